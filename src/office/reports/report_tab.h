#pragma once

#include "office/reports/report_item.h"
#include "platform/namespaces.h"

#include <QList>

namespace velk::office {

// What a tab builder gives for one report tab: its items in order, or, when
// the report document lacks the part the tab reads, the mark that the server
// must be updated first (such a tab shows that text and prints nothing).
struct ReportTab
{
    QList<ReportItem> items;
    bool needsNewerServer = false;
};

} // namespace velk::office
