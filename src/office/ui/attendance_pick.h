#pragma once

#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The timesheet's date-time pick: the kit's date-time entry from a year
// back to a day ahead of the present moment, starting at `start`.
QCoro::Task<std::optional<QDateTime>> pickAttendanceMoment(QWidget *context, QDateTime start);

} // namespace velk::office
