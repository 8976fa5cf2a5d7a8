#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The kitchen tab: per dish, how long the kitchen took on average from the
// order's sending to the ready mark, against the dish's target time where
// it has one (the value red when over it). A note explains the measure
// above the dishes; without dishes the period shows no data.
struct KitchenTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
