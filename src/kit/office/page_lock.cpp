/*
 * Holds one lock function and one status pointer for the whole process, both empty until set, and
 * runs the lock as an awaited task.
 */
#include "kit/office/page_lock.h"

namespace velk::kit {

namespace {

PageLock &installedLock()
{
    static PageLock lock;
    return lock;
}

const StoreStatus *&installedStatus()
{
    static const StoreStatus *status = nullptr;
    return status;
}

} // namespace

void setPageLock(PageLock lock)
{
    installedLock() = std::move(lock);
}

QCoro::Task<std::optional<RosterUser>> runPageLock(QWidget *page, QString locationId,
                                                   std::optional<QString> lockedById)
{
    // Copied: the awaited lock may be replaced while it runs.
    const PageLock lock = installedLock();
    if (!lock)
        co_return std::nullopt;
    co_return co_await lock(page, std::move(locationId), std::move(lockedById));
}

void setPageLockStatus(const StoreStatus *status)
{
    // Only the pointer is kept, not a copy, so the status must live until another pointer or null
    // replaces it.
    installedStatus() = status;
}

const StoreStatus *pageLockStatus()
{
    return installedStatus();
}

} // namespace velk::kit
