#include "shell/ui/shell_screens.h"

#include "core/api.h"
#include "kit/theme.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/login_screen.h"
#include "shell/ui/pin_sign_in_hooks.h"
#include "sync/ui/pairing_screen.h"

#include <QWidget>

namespace {} // namespace

ShellScreens &shellScreens()
{
    static ShellScreens screens;
    return screens;
}

QWidget *makePairingScreen()
{
    const auto &make = shellScreens().pairing;
    return make ? make() : new PairingScreen;
}

QWidget *makeLoginScreen(const QString &locationId)
{
    const auto &make = shellScreens().login;
    return make ? make(locationId) : new LoginScreen(locationId);
}

QWidget *makeUnlockScreen(const QString &locationId)
{
    const auto &make = shellScreens().unlock;
    return make ? make(locationId) : new LoginScreen(locationId, true);
}

QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user)
{
    setSignedInUserId(user.id);
    const auto &make = shellScreens().landing;
    if (make)
        return make(locationId, user);
    const VelkApi api(locationId);
    return landingFor(user.accessTypes) == LoginLanding::Kds ? makeKdsScreen(api)
                                                             : makeCabinetScreen(api, user);
}
