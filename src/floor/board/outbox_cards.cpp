/*
 * Turns one outbox entry's JSON into a BoardCard, by one of two paths: rejected() for a refused
 * entry, pending() for one still queued. Both ask offlineOpTitle for a title first and go by the
 * entry's "_kind" only when it gives none, with the sale as the fallback. The OrderRowText passed
 * in supplies the language, the money format and the table and product names; it is held by
 * reference, so it must outlive this object.
 */
#include "floor/board/outbox_cards.h"

#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "i18n/l.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"
#include "sync/offline_op_title.h"

namespace velk::floor {

namespace {

// Empty when the key is absent or not text; both callers then end up at the sale, unless
// offlineOpTitle names the entry.
QString kindOf(const Json &entry)
{
    const auto it = entry.find("_kind");
    return it != entry.end() && it->is_string() ? json::toText(*it) : QString();
}

// Takes any value but null, not only text, so a numeric value still comes out as text.
QString entryText(const Json &entry, const char *key)
{
    const auto it = entry.find(key);
    return it != entry.end() && !it->is_null() ? json::toText(*it) : QString();
}

} // namespace

// The amount of the key when it is a number; empty otherwise.
QString OutboxCards::amountOf(const Json &entry, const char *key) const
{
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number())
        return {};
    return m_text.amount(OrderRowText::money(*it));
}

BoardCard OutboxCards::rejected(const Json &entry) const
{
    const OrdersL &t = ordersL(m_text.language());
    const QString kind = kindOf(entry);
    BoardCard card;
    card.colour = boardColour::red;
    if (std::optional<QString> title = offlineOpTitle(entry, m_text.language()))
        card.title = *title;
    else if (kind == u"cash")
        card.title = t.cashRejected;
    else if (kind == u"close_tab")
        card.title = t.closeTabRejected;
    else
        card.title = t.saleRejected;
    card.tags = {{QChar(boardIcon::error), t.rejectedSection, boardColour::red}};
    card.detail = entryText(entry, "_error");
    // A cash entry has its sum under "amount", the others under "total". Without a number there
    // the amount stays empty, where pending() would show 0 for a sale.
    card.amount = amountOf(entry, kind == u"cash" ? "amount" : "total");
    return card;
}

BoardCard OutboxCards::pending(const Json &entry) const
{
    const OrdersL &t = ordersL(m_text.language());
    const QString kind = kindOf(entry);
    BoardCard card;
    card.colour = boardColour::grey;
    card.tags = {{QChar(boardIcon::scheduleSend), t.queued, boardColour::grey}};
    // An entry titled here returns early, and its amount stays empty when "total" is missing or
    // not a number.
    if (std::optional<QString> title = offlineOpTitle(entry, m_text.language())) {
        card.title = *title;
        card.amount = amountOf(entry, "total");
        return card;
    }
    // The close, the cash and the sale always show an amount, 0 without one.
    const auto amount = [&](const char *key) { return m_text.amount(OrderRowText::money(entry, key)); };
    if (kind == u"close_tab") {
        card.title =
            fmt(t.closeTabTitle, {{QStringLiteral("table"), m_text.tableName(entryText(entry, "tableId"))}});
        card.amount = amount("total");
        return card;
    }
    if (kind == u"cash") {
        card.title = t.cashOp;
        card.amount = amount("amount");
        return card;
    }
    const QString tableId = entryText(entry, "tableId");
    // The no-table text covers both a sale without a table id and an id for which tableName gives
    // nothing.
    QString table = tableId.isEmpty() ? QString() : m_text.tableName(tableId);
    if (table.isEmpty())
        table = l(m_text.language()).noTable;
    card.title = t.sale + QStringLiteral(" · ") + table;
    QStringList lines;
    if (const auto it = entry.find("lines"); it != entry.end() && it->is_array()) {
        const UnitTexts units = m_text.units();
        for (const Json &line : *it) {
            if (!line.is_object())
                continue;
            const auto q = line.find("quantity");
            // A line without a numeric quantity counts as 1, while an explicit 0 stays 0.
            const double qty = q != line.end() && q->is_number() ? q->get<double>() : 1;
            const std::optional<OrderRowText::Product> product = m_text.product(entryText(line, "productId"));
            // A product that m_text does not know keeps its place in the detail as "?", with its
            // quantity but no unit, so the number of lines still matches the sale.
            lines.append(qtyPrefix(qty, product ? product->unit : std::nullopt, units) +
                         (product ? product->name : QStringLiteral("?")));
        }
    }
    card.detail = lines.join(QStringLiteral(", "));
    card.amount = amount("total");
    return card;
}

} // namespace velk::floor
