/*
 * Holds the process-wide pointer to the PIN cache; nothing here deletes it.
 */
#include "shell/pin_sign_in_cache.h"

namespace velk::shell {

namespace {
PinSignInCache *g_cache = nullptr;
}

PinSignInCache *PinSignInCache::installed()
{
    return g_cache;
}

void PinSignInCache::install(PinSignInCache *cache)
{
    g_cache = cache;
}

} // namespace velk::shell
