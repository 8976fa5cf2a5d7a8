/*
 * Lays out a shift report as the lines of a paper slip, from top to bottom: head, times and
 * cashier, sales, payment methods, then the drawer's cash. The figures come ready from the report
 * and are only read and formatted, so totals are not checked against each other here. A Z report
 * adds the counted cash and the discrepancy.
 */
#include "till/shift/shift_report_lines.h"

#include "core/menu/menu.h"
#include "i18n/l.h"
#include "i18n/shift_report_l.h"
#include "platform/clock.h"
#include "printing/payment_methods.h"
#include "printing/receipt_printer.h"
#include "printing/slip.h"
#include "sync/lenient_json.h"

#include <cstdlib>

namespace velk::till {

namespace {

QString money(qint64 minor)
{
    return ReceiptPrinter::receiptMoney(minor);
}

QString caption(const QString &text)
{
    return text + u':';
}

} // namespace

QStringList shiftReportLines(const Json &report, const QString &cashierName, const QString &currency,
                             int width, bool isZ, const Menu *menu)
{
    const ReceiptLayout layout = menu ? menu->receiptSettings : ReceiptLayout{};
    const ShiftReportL &t = shiftReportL(layout.language);
    const auto amount = [&](const char *key) { return lenient::money(report, key); };

    Slip slip;
    slip.width = width;
    slip.venue(layout.hasLogo(), layout.headerName(lenient::text(report, "locationName")));
    slip.title(isZ ? t.z : t.x);
    if (const std::optional<QString> openedText = lenient::text(report, "openedAt")) {
        // A moment with an offset is turned into the till's local time: 09:00 UTC prints as 12:00
        // at UTC+3.
        const QDateTime openedAt = QDateTime::fromString(*openedText, Qt::ISODateWithMs);
        if (openedAt.isValid())
            slip.text(t.opened + QStringLiteral(": ") + ReceiptPrinter::dateTime(openedAt.toLocalTime()));
    }
    slip.text(t.printed + QStringLiteral(": ") +
              ReceiptPrinter::dateTime(Clock::instance().now().toLocalTime()));
    slip.text(t.cashier + QStringLiteral(": ") + cashierName);
    slip.rule();

    slip.pair(caption(t.revenue), money(amount("revenue")), true);
    // The count goes through the same lenient reader as the money but is printed as a plain
    // number.
    slip.pair(caption(t.checks), QString::number(amount("orderCount")));
    slip.pair(caption(t.avg), money(amount("averageCheck")));
    // These rows appear only when above zero, so a shift without tips or refunds gets no rows for
    // them.
    for (const auto &[key, label] :
         {std::pair{"tips", t.tips}, {"serviceCharge", t.service}, {"refunds", t.refunds}}) {
        if (amount(key) > 0)
            slip.pair(caption(label), money(amount(key)));
    }
    slip.rule();

    const L &names = l(layout.language);
    // Both the member and its type are tested, so a report without methods just leaves two rules
    // with nothing between them.
    if (const Json *byMethod = lenient::member(report, "byMethod"); byMethod && byMethod->is_object()) {
        for (const auto &[key, value] : byMethod->items())
            slip.pair(caption(paymentMethodLabel(names, json::toQString(key), menu)),
                      money(lenient::money(value)));
    }
    slip.rule();

    slip.pair(caption(t.openingCash), money(amount("openingCash")));
    slip.pair(caption(t.cashSales), money(amount("cashSales")));
    slip.pair(caption(t.deposits), money(amount("deposits")));
    slip.pair(caption(t.withdrawals), money(amount("withdrawals")));
    if (amount("cashRefunds") > 0)
        slip.pair(caption(t.cashRefunds), money(amount("cashRefunds")));
    slip.pair(caption(t.expected), money(amount("expectedCash")), true);
    if (isZ) {
        slip.pair(caption(t.counted), money(amount("countedCash")));
        // The sign picks the caption and the amount prints without it: -1500 reads as a shortage
        // of 1500 minor units, 0 as a surplus of 0. The smallest value is handled apart because
        // the result of std::llabs is undefined for it.
        const qint64 discrepancy = amount("discrepancy");
        // The magnitude of the most negative amount does not fit; it cannot
        // be a real shortage, so it saturates.
        const qint64 magnitude = discrepancy == std::numeric_limits<qint64>::min()
                                     ? std::numeric_limits<qint64>::max()
                                     : std::llabs(discrepancy);
        slip.pair(caption(discrepancy < 0 ? t.shortage : t.surplus), money(magnitude), true);
    }
    slip.gap();
    slip.text(t.currency + QStringLiteral(": ") + currency, false, true);
    return slip.lines;
}

} // namespace velk::till
