#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/pin_backdrop.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kit {
class CoverPicture;
class SignInSpinner;
} // namespace velk::kit

namespace velk::shell {

class FrostKey;
class PinDots;

// The sign-in and lock screen of a paired device: a four-digit PIN on a
// keypad over the location's cover picture, with the clock and the device
// menu. Signed in, it either opens the user's landing page in its own place
// or, with `returnUser`, closes with the signed-in RosterUser for the page
// that locked.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    LoginScreen(QString locationId, bool returnUser = false, QWidget *parent = nullptr);
    ~LoginScreen() override;

    // What a start's first PIN screen reads and draws before anything else,
    // started on workers before the screen is made: the backdrop for a
    // window of `windowSize` (without a cover: it comes over the network)
    // and the product mark. The first screen takes them; dropAhead() lets
    // go of what it did not take.
    static void prepareAhead(QSize windowSize);
    static void dropAhead();

    const QString &locationId() const { return m_locationId; }
    bool returnUser() const { return m_returnUser; }
    const PinEntry &entry() const { return m_entry; }

    // The keypad's operations (the keys call them).
    void tap(int digit);
    void backspace();

    // The device menu; each entry closes it and then acts.
    QCoro::Task<> openDeviceMenu();
    QCoro::Task<> unlinkDevice();

    // True from 940 wide: the clock and the panel side by side.
    bool isWideLayout() const { return m_wide; }
    bool shiftNoticeShown() const;
    QString clockText() const;
    QString dateText() const;
    QString statusText() const;
    // The cover picture has loaded, or failed and the fallback stays.
    bool coverSettled() const;
    bool hasCoverPicture() const;

    // The background, blurred, for the frosted keys (screen coordinates).
    const QImage &blurredBackdrop();

    static constexpr int kWideFrom = 940;

    // The PIN check's outside reactions as this screen wires them.
    static PinCheckHooks checkHooks(const QString &locationId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class MenuEntry { Admin, Settings, Unlink, Support, About };

    QCoro::Task<> submit();
    QCoro::Task<> openAuth();
    QCoro::Task<> reconnect(ReconnectOffer offer);
    void showAbout();
    void onStore();
    void showShiftNotice(bool shown);
    void tick();
    void repaintEntry();
    void retranslate();
    void applyLayout();
    QString coverUrl() const;
    void invalidateBackdrop();
    // The cover cropped to the screen under its veil (or the fallback),
    // made once per size and cover: every paint of the screen and of the
    // keys draws from it instead of scaling the picture again.
    const QImage &backdrop();

    const QString m_locationId;
    const bool m_returnUser;
    std::optional<ServiceClient> m_api;
    ServiceClient &api();

    PinEntry m_entry;
    QDateTime m_now;
    bool m_started = false;
    bool m_wide = true;

    CoverPicture *m_cover = nullptr;
    PinBackdrop m_backdrop;
    ClockTimer *m_clockTimer = nullptr;

    QToolButton *m_gear = nullptr;
    QWidget *m_mark = nullptr;
    QLabel *m_powered = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_centre = nullptr;
    QBoxLayout *m_row = nullptr;
    QWidget *m_notice = nullptr;
    QLabel *m_noticeTitle = nullptr;
    QLabel *m_noticeText = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_date = nullptr;
    PinDots *m_dots = nullptr;
    QLabel *m_error = nullptr;
    SignInSpinner *m_spinner = nullptr;
    QList<FrostKey *> m_keys;
};

// Locks a page: a PIN screen over it that hands the signed-in user back. The
// user the page acts for continues (and is returned); anyone else lands on
// their own landing page in place of every route, and the page is gone
// (none). With no user named, nobody continues the page.
QCoro::Task<std::optional<RosterUser>> lockPage(QWidget *page, QString locationId,
                                                std::optional<QString> lockedById);

} // namespace velk::shell
