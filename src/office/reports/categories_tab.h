#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The categories tab: revenue, share, food cost and margin per category, each
// category a row that opens onto its products. A food cost above 45 % is red.
// The printout lists every category's products under it, open or not.
struct CategoriesTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
