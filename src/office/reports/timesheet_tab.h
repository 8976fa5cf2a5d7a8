#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::office {

struct ReportContext;

// The timesheet tab: every attendance entry of the period in the order
// received, who, for how long ("8 ч 45 мин") and from when to when; an
// entry still open is measured to the moment the tab is made and ends "на
// смене".
struct TimesheetTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
    // Whole hours and the whole minutes left over of [start, end): "8 ч 45
    // мин". A length below 0 (an end before its start) reads as none.
    static QString length(const QDateTime &start, const QDateTime &end, const ReportContext &context);
};

} // namespace velk::office
