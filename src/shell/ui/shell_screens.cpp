#include "shell/ui/shell_screens.h"

#include "kit/offline_badge.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/login_screen.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace velk::shell {

namespace {

ShellScreens *g_screens = nullptr;

// Stands where a screen is not there yet (the kitchen display, or any
// screen of another area while the run has none): it names the screen, so a
// run shows where the sign-in went. Its top bar holds the connection pill
// the screen's own bar will hold.
class ScreenPlaceholder : public QWidget
{
public:
    ScreenPlaceholder(const QString &objectName, const QString &caption)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        auto *top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(
            new OfflineBadge(sync::OfflineStoreStatus::of(sync::OfflineStore::instance()), false, this));
        column->addLayout(top);
        QLabel *label = plainLabel(caption, 20, 500, 0xFFFFFFFF, this);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
    }
};

// The landing rule: the kitchen display for a kitchen-only user, else the
// office home.
QWidget *ruledLanding(const QString &locationId, const RosterUser &user)
{
    return landingFor(user.accessTypes) == LoginLanding::Kds ? makeKdsScreen(locationId)
                                                             : makeCabinetScreen(locationId, user);
}

} // namespace

QWidget *ShellScreens::login(const QString &locationId)
{
    return new LoginScreen(locationId);
}

QWidget *ShellScreens::unlock(const QString &locationId)
{
    return new LoginScreen(locationId, true);
}

QWidget *ShellScreens::landing(const QString &locationId, const RosterUser &user)
{
    return ruledLanding(locationId, user);
}

ShellScreens *shellScreens()
{
    return g_screens;
}

void setShellScreens(ShellScreens *screens)
{
    g_screens = screens;
}

QWidget *makePairingScreen()
{
    if (g_screens)
        return g_screens->pairing();
    return new ScreenPlaceholder(QStringLiteral("pairing"), QStringLiteral("Pairing"));
}

QWidget *makeLoginScreen(const QString &locationId)
{
    return g_screens ? g_screens->login(locationId) : new LoginScreen(locationId);
}

QWidget *makeUnlockScreen(const QString &locationId)
{
    return g_screens ? g_screens->unlock(locationId) : new LoginScreen(locationId, true);
}

QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user)
{
    setSignedInUser(user);
    return g_screens ? g_screens->landing(locationId, user) : ruledLanding(locationId, user);
}

QWidget *makeCabinetScreen(const QString &locationId, const RosterUser &user)
{
    if (g_screens)
        return g_screens->officeHome(locationId, user);
    return new ScreenPlaceholder(QStringLiteral("officeHome"), QStringLiteral("Office · ") + user.name);
}

QWidget *makeKdsScreen(const QString &locationId)
{
    if (QWidget *display = g_screens ? g_screens->kitchenDisplay(locationId) : nullptr)
        return display;
    return new ScreenPlaceholder(QStringLiteral("kds"), QStringLiteral("KDS"));
}

} // namespace velk::shell
