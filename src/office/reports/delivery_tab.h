#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The delivery tab: the period's deliveries, those delivered and those on
// the way now as tiles, then per courier how many were delivered, how many
// ride now and the average packing-and-dispatch and transit minutes. A
// period without deliveries shows no data, whatever couriers are listed.
struct DeliveryTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
