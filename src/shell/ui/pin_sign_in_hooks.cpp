/*
 * Hands every caller the same SignInHooks, built empty on the first call.
 */
#include "shell/ui/pin_sign_in_hooks.h"

SignInHooks &signInHooks()
{
    static SignInHooks hooks;
    return hooks;
}
