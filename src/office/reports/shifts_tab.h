#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::office {

struct ReportContext;

// The cash shifts of the period, one row each in the order received: its
// times, the cashier's count against what the system expected (a shortage
// red, a surplus amber), the checks and whether it was accepted and its day
// closed. A closed shift reacts to a tap only for a user holding
// "shift.accept" (owners included: no bypass), and runs the context's
// onShift.
struct ShiftsTab
{
    static constexpr QRgb kAmber = 0xFFB25000;

    static ReportTab build(const core::Json &document, const ReportContext &context);
    // The business day key (UTC+5) of an instant: "2025-04-01".
    static QString businessDate(const QDateTime &instant);
    // A moment of the document; none for a value that does not read as one.
    static std::optional<QDateTime> moment(const core::Json &value);
    // The document's closed day keys (absent or null: none; other entries
    // than texts left out).
    static QStringList closedDays(const core::Json &document);
};

} // namespace velk::office
