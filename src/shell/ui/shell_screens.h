#pragma once

#include "core/roster_user.h"

#include <QString>

#include <functional>

class QWidget;

namespace velk::inline ui {

// The screens the shell opens but does not own: the pairing screen, the PIN
// sign-in screen in both of its modes, a signed-in user's landing and the
// two screens it lands on. The composition root or a test may put others in
// their place; a member left empty opens the real screen, or a placeholder
// naming it while its area is not built.
struct ShellScreens
{
    // The first screen of a device that is not paired.
    std::function<QWidget *()> pairing;
    // The PIN sign-in screen of a paired device, opening the landing screen
    // in its own place.
    std::function<QWidget *(QString locationId)> login;
    // The PIN sign-in screen that closes with the signed-in RosterUser (the
    // lock of a page).
    std::function<QWidget *(QString locationId)> unlock;
    // Where a signed-in user lands: replaces the whole choice below.
    std::function<QWidget *(QString locationId, RosterUser user)> landing;
    // The office home of a signed-in user.
    std::function<QWidget *(QString locationId, RosterUser user)> cabinet;
    // The kitchen display of the location.
    std::function<QWidget *(QString locationId)> kds;
};

// The screens of the run.
ShellScreens &shellScreens();

// Each makes a new page from the registered factory, else a blank page.
QWidget *makePairingScreen();
QWidget *makeLoginScreen(const QString &locationId);
QWidget *makeUnlockScreen(const QString &locationId);
// The one landing rule of a sign-in by PIN: marks the user as signed in and
// opens the kitchen display for a kitchen-only user, else the office home.
QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user);
// The office home, where an administrator or a new owner lands whatever the
// access types.
QWidget *makeCabinetScreen(const QString &locationId, const RosterUser &user);
QWidget *makeKdsScreen(const QString &locationId);

} // namespace velk::inline ui
