/*
 * Asks for an attendance moment within fixed limits around the present and, for a form's field,
 * writes the choice into it.
 */
#include "office/ui/attendance_pick.h"

#include "core/numbers/format.h"
#include "kit/office/office_picker_field.h"
#include "kit/till/pick_date_time.h"
#include "platform/clock.h"

#include <QPointer>

namespace velk::office {

QCoro::Task<std::optional<QDateTime>> pickAttendanceMoment(QWidget *context, QDateTime start)
{
    const QDateTime now = platform::Clock::instance().now().toLocalTime();
    // Both limits come from the one reading of the clock and count elapsed seconds: 365 * 86,400 =
    // 31,536,000 back and 86,400 ahead. Across a clock change the local time of day at a limit can
    // differ by an hour.
    const QDateTime first = now.addSecs(-365 * 86'400);
    const QDateTime last = now.addSecs(86'400);
    co_return co_await pickDateTime(context, std::move(start), first, last);
}

QCoro::Task<std::optional<QDateTime>> pickAttendanceField(QWidget *form, OfficePickerField *field,
                                                          QDateTime start)
{
    QPointer<QWidget> live(form);
    const std::optional<QDateTime> picked = co_await pickAttendanceMoment(form, std::move(start));
    if (!live || !picked)
        co_return std::nullopt;
    field->setText(fmtDateTime(*picked));
    co_return picked;
}

} // namespace velk::office
