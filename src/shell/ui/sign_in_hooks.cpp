#include "shell/ui/sign_in_hooks.h"

namespace velk::inline ui {

SignInHooks &signInHooks()
{
    static SignInHooks hooks;
    return hooks;
}

} // namespace velk::inline ui
