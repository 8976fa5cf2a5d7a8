#pragma once

#include "core/roster_user.h"

#include <QString>

#include <functional>

class QWidget;

// The screens the shell opens but does not own: the pairing screen, the PIN
// sign-in screen in both of its modes and a signed-in user's landing. The
// composition root or a test may put others in their place; a member left
// empty opens the real screen.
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
    // Where a signed-in user lands (office home, till, kitchen display).
    std::function<QWidget *(QString locationId, RosterUser user)> landing;
};

// The screens of the run.
ShellScreens &shellScreens();

// Each makes a new page from the registered factory, else a blank page.
QWidget *makePairingScreen();
QWidget *makeLoginScreen(const QString &locationId);
QWidget *makeUnlockScreen(const QString &locationId);
QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user);
