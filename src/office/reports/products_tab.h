#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The products tab: every product sold with its revenue, quantity, cost and,
// where the service knows it, the margin in percent.
struct ProductsTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
