#pragma once

#include "core/menu/menu_source.h"
#include "platform/namespaces.h"

#include <memory>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::till {

// What a till's logic is handed by whoever opens it: the offline store it
// queues into, caches in and follows, and where the menu it sells from is
// read. The menu is read at each use (a sync replaces it whole); a session
// over a store sells from that store's menu, a test may sell from its own.
struct TillContext
{
    OfflineStore &store;
    MenuSource::Provider menu;

    // The store and its own menu.
    static TillContext of(OfflineStore &store);
};

} // namespace velk::till
