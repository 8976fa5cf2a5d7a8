#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::office {

struct ReportContext;

// The profit and loss tab: revenue, gross and net profit as tiles, then the
// breakdown from revenue through the cost by recipe cards, the expenses and
// any service charge down to the net profit, green at 0 or more and red
// below. The figures are the service's; nothing is added up here.
struct PnlTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
    // "маржа 34.5%" with the percent as received; none for null.
    static std::optional<QString> marginSub(const core::Json &percent, const ReportContext &context);
};

} // namespace velk::office
