/*
 * Hands out one global hooks pointer, never deleted here; callers must allow for null.
 */
#include "shell/ui/sign_in_hooks.h"

namespace velk::shell {

namespace {

SignInHooks *g_hooks = nullptr;

} // namespace

SignInHooks *signInHooks()
{
    return g_hooks;
}

void setSignInHooks(SignInHooks *hooks)
{
    g_hooks = hooks;
}

} // namespace velk::shell
