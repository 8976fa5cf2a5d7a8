/*
 * Turns parked orders into display rows, one per order and in the same sequence, with all texts
 * made in the language current at the call.
 */
#include "till/holds/parked_entry.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/l.h"
#include "i18n/string_table.h"

namespace velk::till {

QList<ParkedEntry> ParkedEntry::of(const QList<TillOrder> &parked, const QString &currency)
{
    QList<ParkedEntry> entries;
    entries.reserve(parked.size());
    for (const TillOrder &order : parked) {
        QString title = order.displayName({.banquet = l().banquet, .orderNumber = l().orderNumber});
        if (order.table)
            title += QStringLiteral(" · ") + order.table->name;
        // clientUuid ties the row back to its order; the other fields are finished texts, so a
        // later change to the order needs a new list.
        entries.append({.clientUuid = order.clientUuid,
                        .title = title,
                        .items = fmt(l().itemsCount, {{QStringLiteral("n"), QString::number(order.count())}}),
                        .total = formatMoneyWithCurrency(order.total(), currency)});
    }
    return entries;
}

} // namespace velk::till
