#pragma once

#include <QString>

#include "kit/screen_namespaces.h"

class QWidget;

namespace velk::shell {

// Where the sign-in screens call into areas built after them. The
// composition root implements it once (setSignInHooks); while none is set,
// the sign-in menu's device settings entry is drawn disabled. The screens a
// sign-in lands on are ShellScreens'.
class SignInHooks
{
public:
    virtual ~SignInHooks() = default;

    // The device settings of the location, opened over the context.
    virtual void showDeviceSettings(QWidget *context, const QString &locationId) = 0;
    // Paired calls while a PIN screen is up: the guest display stays idle.
    virtual void lockScreenShown() = 0;
    virtual void lockScreenHidden() = 0;
};

// The run's hooks, or none before the composition root sets them.
SignInHooks *signInHooks();
void setSignInHooks(SignInHooks *hooks);

} // namespace velk::shell
