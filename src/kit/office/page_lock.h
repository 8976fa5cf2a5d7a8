#pragma once

#include "core/roster_user.h"
#include "core/store_status.h"
#include "platform/namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::kit {

// Locks a page: a PIN screen over it that hands back the user who continues
// it, or none when someone else signed in and the page is gone. The PIN
// screen lives above the kit, so the composition root puts it in place; the
// kit's lock action only calls it.
using PageLock = std::function<QCoro::Task<std::optional<RosterUser>>(QWidget *page, QString locationId,
                                                                      std::optional<QString> lockedById)>;

// None: locking does nothing.
void setPageLock(PageLock lock);

QCoro::Task<std::optional<RosterUser>> runPageLock(QWidget *page, QString locationId,
                                                   std::optional<QString> lockedById);

// The device store's status the lock actions follow: a lock shows only while
// the store has a location, and locks that location. The composition root
// puts it in place with the lock; none: no lock action shows.
void setPageLockStatus(const StoreStatus *status);
const StoreStatus *pageLockStatus();

} // namespace velk::kit
