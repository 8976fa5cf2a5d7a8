#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

struct ReportContext;

// The stock tab: the value on hand, what was bought and what was written
// off (always shown, even as zeros), purchases by supplier, write-offs by
// reason (red), each stocktake with its shortage and surplus and its
// counted lines, and a movement ledger of every item over the period. A
// ledger item with an id opens its movement history through the context's
// onStockItem.
struct StockTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
    // A quantity with its unit: "1 234.5 г", "-0.5 kg"; the units g, ml and
    // pcs in the language's words, any other unit as sent. A quantity that
    // is missing or not a number counts as 0.
    static QString quantity(const core::Json &quantity, const QString &unit, const ReportContext &context);
};

} // namespace velk::office
