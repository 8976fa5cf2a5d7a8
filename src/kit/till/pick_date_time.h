#pragma once

#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// A local date and time (seconds 0): a day on a month page between the
// bounds, then the hour and minute. An initial moment outside the bounds
// starts at the nearer bound. Cancelling either page, or the asking page
// closing meanwhile, gives nothing. The till's forms and the office's
// timesheet ask through it, each with its own bounds.
QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget *context, QDateTime initial, QDateTime first,
                                                   QDateTime last);

} // namespace velk::kit
