#pragma once

#include "core/json.h"
#include "core/menu/receipt_layout.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class ClockTimer;
}

namespace velk::sync {
class OfflineStore;
}

namespace velk::printing {

// The state of the receipt layout page without its widgets: the settings
// object as the service sent it (kept whole, so keys this page does not know
// survive a save), the text fields, the phrase fields, and the load, save and
// logo upload with their busy and saved flags.
//
// Switches and drop-downs write into the object at once (the preview follows
// them); the text fields reach it only on save.
class ReceiptSettingsPage : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSavedShownMs = 1500;
    static const QString kPermission;

    // The text fields, in the order the page shows them.
    struct Texts
    {
        QString headerText;
        QString legalName;
        QString inn;
        QString promoQrUrl;
        QString promoQrText;
        QString footerText;
        bool operator==(const Texts &) const = default;
    };

    // A save is synced into the store's menu before it counts as done.
    ReceiptSettingsPage(OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent = nullptr);
    ~ReceiptSettingsPage() override;

    // Loads the settings; without the permission only sets the error.
    QCoro::Task<> load();
    // Copies the fields in, sends the object and syncs the store. The error
    // to show as a toast, or none.
    QCoro::Task<std::optional<QString>> save();
    // Uploads a picture and takes its address as the logo; the error to show
    // as a toast, or none. Nothing before the settings are loaded.
    QCoro::Task<std::optional<QString>> uploadLogo(QByteArray bytes, QString fileName);

    const std::optional<Json> &settings() const { return m_settings; }
    const std::optional<QString> &orgLogo() const { return m_orgLogo; }
    const std::optional<QString> &error() const { return m_error; }
    // The load error offers a retry except when the permission is missing.
    bool canRetry() const;
    bool isBusy() const { return m_busy; }
    bool isSaved() const { return m_saved; }

    // A switch (absent reads as on), the drop-downs' values with their
    // defaults, and writes of any of these keys.
    bool flag(const char *key) const;
    QString language() const;
    // The VAT percent as a whole number, 12 when absent.
    int vatPercent() const;
    QString footerMode() const;
    void set(const char *key, Json value);

    // The layout the preview shows.
    ReceiptLayout layout() const;

    // The picture of the thumbnail: the layout's own logo, else the
    // organisation's when the layout has none; a relative address is taken
    // against `base`, an absolute one only over http(s). None: no thumbnail.
    std::optional<QString> logoAddress(const QString &base) const;
    bool hasOwnLogo() const;
    // The organisation's logo comes back, if there is one.
    void removeLogo();

    Texts texts;
    QStringList phrases;
    void addPhrase();
    void removePhrase(int index);

    // What the unsaved-changes guard compares.
    Snapshot snapshot() const;

Q_SIGNALS:
    // Something the page shows changed.
    void changed();
    // The page holds what the service holds: the guard takes its baseline.
    void baselineTaken();

private:
    void setBusy(bool busy);
    void writeFields();

    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    std::optional<Json> m_settings;
    std::optional<QString> m_orgLogo;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_saved = false;
    platform::ClockTimer *m_savedTimer = nullptr;
};

} // namespace velk::printing
