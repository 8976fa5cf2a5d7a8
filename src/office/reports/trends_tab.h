#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The dynamics tab: when the money comes in. The peak hour of the period and
// its revenue, then revenue bars by hour (the hours with orders), by day of
// the week and, over more than one day, by calendar day; each list's bars are
// scaled by its own largest revenue.
struct TrendsTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
