#include "till/session/till_context.h"

#include "sync/offline_store.h"

namespace velk::till {

TillContext TillContext::of(OfflineStore &store)
{
    // The store outlives every till it is handed to.
    return {store, [&store] { return store.menu(); }};
}

} // namespace velk::till
