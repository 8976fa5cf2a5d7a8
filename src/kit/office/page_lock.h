#pragma once

#include "core/roster_user.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::inline kit {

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

} // namespace velk::inline kit
