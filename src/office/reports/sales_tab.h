#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

struct ReportContext;

// The sales tab: the period's headline figures (with the change against the
// previous period when the service sends the extended part), then takings by
// payment method, by channel, by employee, and the promotions. The other
// tabs follow its shape: a pure function of the document and the context.
struct SalesTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
    // A channel key's caption; a key it does not know is its own caption.
    static QString channelLabel(const QString &channel, const ReportContext &context);
};

} // namespace velk::office
