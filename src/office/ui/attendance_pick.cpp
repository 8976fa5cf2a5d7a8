#include "office/ui/attendance_pick.h"

#include "kit/till/pick_date_time.h"
#include "platform/clock.h"

namespace velk::office {

QCoro::Task<std::optional<QDateTime>> pickAttendanceMoment(QWidget *context, QDateTime start)
{
    const QDateTime now = platform::Clock::instance().now().toLocalTime();
    const QDateTime first = now.addSecs(-365 * 86'400);
    const QDateTime last = now.addSecs(86'400);
    co_return co_await pickDateTime(context, std::move(start), first, last);
}

} // namespace velk::office
