#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velk::inline ui {

// Where the sign-in screens call into areas built after them. The
// composition root sets each member; one left empty does nothing. The
// screens a sign-in lands on are ShellScreens'.
struct SignInHooks
{
    // The device settings of the location, opened over the context.
    std::function<void(QWidget *context, QString locationId)> showDeviceSettings;
    // The support modal.
    std::function<void(QWidget *context)> showSupport;
    // Paired calls while a PIN screen is up: the guest display stays idle.
    std::function<void()> lockScreenShown;
    std::function<void()> lockScreenHidden;
};

SignInHooks &signInHooks();

} // namespace velk::inline ui
