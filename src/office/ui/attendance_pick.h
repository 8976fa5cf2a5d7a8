#pragma once

#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {
class OfficePickerField;
} // namespace velk::kit

namespace velk::office {

// The timesheet's date-time pick: the kit's date-time entry from a year
// back to a day ahead of the present moment, starting at `start`.
QCoro::Task<std::optional<QDateTime>> pickAttendanceMoment(QWidget *context, QDateTime start);
// The same for a form's field: the moment picked shows in `field`; none when
// the pick was cancelled or the form has closed meanwhile.
QCoro::Task<std::optional<QDateTime>> pickAttendanceField(QWidget *form, OfficePickerField *field,
                                                          QDateTime start);

} // namespace velk::office
