#include "shell/ui/sign_in_hooks.h"

SignInHooks &signInHooks()
{
    static SignInHooks hooks;
    return hooks;
}
