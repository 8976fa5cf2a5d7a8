#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

namespace velk::office {

struct ReportContext;

// The cash book: the period's money in and out of the drawers, then for
// each shift its ledger, the opening balance, every movement with the
// balance after it, the closing balance the system expects and the
// cashier's and the manager's counts against it. A document without a cash
// book comes from an older service: the tab asks for an update. The ledgers'
// rows are made as they are needed, from the document the tab keeps.
struct CashBookTab
{
    static ReportTab build(core::Json document, const ReportContext &context);
    // "09:05": the moment's own hour and minute.
    static QString hm(const QDateTime &time);
    // When a ledger line happened: its hour and minute on the opening's
    // local calendar day, else its day and month before them ("02.04 01:15").
    static QString stamp(const QDateTime &time, const QDateTime &opening);
};

} // namespace velk::office
