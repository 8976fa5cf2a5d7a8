#pragma once

#include <QString>
#include <QTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// A time of day on the 24-hour clock (seconds 0), from the hour and minute
// page of the date-time entry, titled `title`. Cancelling, or the asking page
// closing meanwhile, gives nothing.
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget *context, QTime initial, QString title);

} // namespace velk::kit
