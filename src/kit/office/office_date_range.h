#pragma once

#include <QDate>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

struct OfficeDateRange
{
    QDate start;
    QDate end;
    bool operator==(const OfficeDateRange &) const = default;
};

// The selectable span of the range picker on the current clock: 1 January of
// (this year - 3) to today, local dates.
std::pair<QDate, QDate> officeRangeBounds();
// Shows the date-range picker; nothing when it is closed without a choice.
QCoro::Task<std::optional<OfficeDateRange>> pickOfficeRange(QWidget *view,
                                                            std::optional<OfficeDateRange> initial);

} // namespace velk::kit
