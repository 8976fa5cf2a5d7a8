#pragma once

#include <QThreadPool>

#include <memory>

#include "platform/namespaces.h"

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::sync {

// A menu owned the way the store hands it out: whoever lets go of it last
// (the store swapping in a newer one, a screen moving on), it is taken apart
// on a thread of `pool`, never on the caller's. Taking apart a large menu,
// tens of thousands of products each with its texts and lists, holds a
// thread for a tenth of a second, too long for the UI thread. Taken apart
// where it is let go once the pool is gone.
std::shared_ptr<Menu> sharedMenu(Menu menu, QThreadPool *pool = QThreadPool::globalInstance());

} // namespace velk::sync
