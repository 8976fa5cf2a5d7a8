#pragma once

#include "shell/ui/sign_in_hooks.h"

using namespace velk::shell;

namespace velk {

// The sign-in's calls into later areas as the run has them.
class AppSignInHooks : public SignInHooks
{
public:
    void showDeviceSettings(QWidget *context, const QString &locationId) override;
    // The customer display joins these when it is built; until then there
    // is no guest display to keep idle.
    void lockScreenShown() override {}
    void lockScreenHidden() override {}
};

} // namespace velk
