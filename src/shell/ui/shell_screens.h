#pragma once

#include "core/roster_user.h"
#include "kit/screen_namespaces.h"

#include <QString>

class QWidget;

namespace velk::shell {

// The screens the shell opens but does not own: the pairing screen of a
// device that is not paired, the office home of a signed-in user and the
// kitchen display. The composition root implements them once
// (setShellScreens). The shell's own sign-in screens are here too, so that a
// test can put pages of its own in their place.
class ShellScreens
{
public:
    virtual ~ShellScreens() = default;

    // The first screen of a device that is not paired.
    virtual QWidget *pairing() = 0;
    // The office home of a signed-in user.
    virtual QWidget *officeHome(const QString &locationId, const RosterUser &user) = 0;
    // The kitchen display of the location; nullptr while it is not built,
    // and the shell shows a page naming it instead.
    virtual QWidget *kitchenDisplay(const QString &locationId) = 0;

    // The PIN sign-in screen of a paired device, opening the landing screen
    // in its own place.
    virtual QWidget *login(const QString &locationId);
    // The PIN sign-in screen that closes with the signed-in RosterUser (the
    // lock of a page).
    virtual QWidget *unlock(const QString &locationId);
    // Where a signed-in user lands: the kitchen display for a kitchen-only
    // user, else the office home.
    virtual QWidget *landing(const QString &locationId, const RosterUser &user);
};

// The screens of the run, or none before the composition root sets them.
ShellScreens *shellScreens();
void setShellScreens(ShellScreens *screens);

// Each makes a new page from the run's screens. Without them the shell's own
// sign-in screens still open; a screen of another area is a page naming it.
QWidget *makePairingScreen();
QWidget *makeLoginScreen(const QString &locationId);
QWidget *makeUnlockScreen(const QString &locationId);
// The one landing rule of a sign-in by PIN: marks the user as signed in and
// opens where they land.
QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user);
// The office home, where an administrator or a new owner lands whatever the
// access types.
QWidget *makeCabinetScreen(const QString &locationId, const RosterUser &user);
QWidget *makeKdsScreen(const QString &locationId);

} // namespace velk::shell
