#pragma once

#include "core/json.h"
#include "core/menu/board_settings.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "displays/board_chime.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::platform {
class ClockTimer;
class SoundPlayer;
} // namespace velk::platform

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::displays {

// What the board settings logic needs of its page: the questions, the
// toasts, the unsaved-changes guard and the audio player. The page fills it
// with the kit's; tests answer in its stead.
struct BoardSettingsSeam
{
    // The unsaved-changes question without a save choice: true to discard.
    std::function<QCoro::Task<bool>()> confirmDiscard;
    // "Выдать новую ссылку?": true to go on.
    std::function<QCoro::Task<bool>()> confirmRotate;
    std::function<void(QString text, bool error)> toast;
    // The enclosing guard takes a new baseline.
    std::function<void()> rebase;
    // The audio player, made on the first playback; none plays nothing.
    std::function<SoundPlayer *()> audio;
};

// One sound of the board's own library.
struct LibrarySound
{
    QString name;
    QString url;

    bool operator==(const LibrarySound &) const = default;
};

// The pickup board settings page apart from its widgets: the settings map of
// the shown location (kept whole, so keys the page does not know, the sound
// library among them, travel back on save), the three texts as typed, the
// board link, what is unsaved, and the moves: loading, saving, a new link,
// switching location, the preview's call and playing a sound.
//
// Answers belong to the location they were asked for: a load, save or new
// link that ends after the page switched location is dropped, and of two
// loads only the newer applies.
class PickupBoardSettingsState : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSavedMarkMs = 1'500;
    static constexpr int kSampleNumber = 35;
    static constexpr int kMaxTextUnits = BoardSettings::kMaxTextUnits;

    // The store is the till's: a save of the own location refreshes its menu,
    // which carries the board the pickup screen shows.
    PickupBoardSettingsState(sync::OfflineStore &store, ServiceClient api, RosterUser user,
                             BoardSettingsSeam seam, QObject *parent = nullptr);
    ~PickupBoardSettingsState() override;

    // ---- the state ----
    const std::optional<Json> &settings() const { return m_settings; }
    const QString &token() const { return m_token; }
    const QString &orgName() const { return m_orgName; }
    const std::optional<QString> &orgLogo() const { return m_orgLogo; }
    // None: the device's own location.
    const std::optional<QString> &chosenLocation() const { return m_chosen; }
    // The location shown: the chosen one or the own one.
    QString shownLocation() const;
    const QString &ownLocation() const { return m_api.locationId; }
    const QString &userId() const { return m_user.id; }
    const QList<std::pair<QString, QString>> &locations() const { return m_locations; }
    const std::optional<QString> &error() const { return m_error; }
    bool busy() const { return m_busy; }
    bool saved() const { return m_saved; }
    bool uploading() const { return m_uploading; }
    void setUploading(bool on);
    const std::optional<QString> &flashNumber() const { return m_flash; }
    bool noAccess() const;

    // The three texts as typed ("brandText", "cookingTitle", "readyTitle").
    QString text(const char *key) const;
    void setText(const char *key, const QString &text);

    // ---- derived ----
    // The settings with the three texts as typed: what is saved, previewed
    // and played.
    Json merged() const;
    // The merged settings as the board reads them.
    BoardSettings effective() const;
    Json snapshot() const;
    bool dirty() const;
    // The television's address: the service base, "/board/" and the token.
    QString link() const;
    // The board's own logo, else the organisation's.
    std::optional<QString> logoInUse() const;
    // The preview's brand: the trimmed brand text, else the organisation name.
    QString previewBrand() const;
    QList<LibrarySound> library() const;
    // A stored text of the key, none when it holds no text.
    std::optional<QString> storedText(const char *key) const;

    // ---- moves ----
    QCoro::Task<> load();
    // True once the answer is applied; false when nothing was saved.
    QCoro::Task<bool> save();
    QCoro::Task<> rotate();
    QCoro::Task<> switchLocation(QString id);
    void set(const QString &key, Json value);
    void showFlash();
    // Plays the sound of these settings (the current ones when none).
    void play(std::optional<BoardSettings> settings = std::nullopt);
    // The sound drop-down's choice; true when it asks for a file instead.
    bool chooseSound(const QString &sound);
    // A sound the service stored for this board: chosen, appended to the
    // library and played.
    void addUploadedSound(const QString &name, const QString &url);
    void pickLibrarySound(const LibrarySound &sound);
    void playLibrarySound(const LibrarySound &sound);
    void deleteLibrarySound(const LibrarySound &sound);
    // Stops the timers and lets the audio go; nothing lands after it.
    void close();
    bool isOpen() const { return !m_closed; }

Q_SIGNALS:
    void changed();

private:
    void apply(const Json &answer);
    void rebase();
    void toast(const QString &text, bool error);
    void notify();

    sync::OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    BoardSettingsSeam m_seam;
    std::optional<Json> m_settings;
    QString m_token;
    QString m_orgName;
    std::optional<QString> m_orgLogo;
    std::optional<QString> m_chosen;
    QList<std::pair<QString, QString>> m_locations;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_saved = false;
    bool m_uploading = false;
    std::optional<QString> m_flash;
    QString m_brandText;
    QString m_cookingTitle;
    QString m_readyTitle;
    QString m_baseline;
    quint64 m_loads = 0; // the newest load's number
    ClockTimer *m_flashTimer;
    ClockTimer *m_savedTimer;
    BoardChime m_chime;
    bool m_closed = false;
};

} // namespace velk::displays
