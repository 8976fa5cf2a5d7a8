/*
 * Hands a menu's deletion to a thread pool through the shared pointer's deleter.
 */
#include "sync/shared_menu.h"

#include "core/menu/menu.h"

#include <QPointer>

namespace velk::sync {

std::shared_ptr<Menu> sharedMenu(Menu menu, QThreadPool *pool)
{
    // QPointer turns null once the pool is destroyed.
    return std::shared_ptr<Menu>(new Menu(std::move(menu)), [pool = QPointer<QThreadPool>(pool)](Menu *last) {
        if (pool)
            pool->start([last] { delete last; });
        else
            delete last;
    });
}

} // namespace velk::sync
