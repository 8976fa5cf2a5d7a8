#pragma once

#include "shell/ui/sign_in_hooks.h"

using namespace velk::shell;

namespace velk {

// The sign-in's calls into later areas as the run has them.
class AppSignInHooks : public SignInHooks
{
public:
    void showDeviceSettings(QWidget *context, const QString &locationId) override;
    // To the guests' display of the run, when there is one.
    void lockScreenShown() override;
    void lockScreenHidden() override;
};

} // namespace velk
