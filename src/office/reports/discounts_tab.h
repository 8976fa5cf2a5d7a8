#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The discounts tab: the total, who gave discounts and every discounted check,
// a check discounted by 20 % or more in red. Without a discounted check there
// is nothing to show, whoever is listed. The checks' rows are made as they
// are needed, from the document the tab keeps.
struct DiscountsTab
{
    static ReportTab build(core::Json document, const ReportContext &context);
};

} // namespace velk::office
