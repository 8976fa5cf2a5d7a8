#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The cancellations and refunds tab: cancelled orders, items deleted from
// orders (red once they had gone to the kitchen) and refunds with their
// payment method, under three tiles of their counts.
struct LossesTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
