#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The cash collection tab: for every location of the organisation, what
// its drawer should hold now ("смена закрыта" without an open shift), and
// under it since when and who works that shift.
struct CashCollectionTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
