/*
 * Turns one banquet's JSON into a card for the board. The small readers answer an absent field
 * with an empty string, an invalid time or an empty object, and card() leaves out the matching
 * title part, tag or line, so a sparse record still gives a usable card. The order id decides
 * whether the card has the till tag or the two action buttons.
 */
#include "floor/board/banquet_cards.h"

#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <QDateTime>

namespace velk::floor {

namespace {

// A missing key and a JSON null both read as an empty string, so callers test just for emptiness.
QString banquetText(const Json &banquet, const char *key)
{
    const auto it = banquet.find(key);
    return it != banquet.end() && !it->is_null() ? json::toText(*it) : QString();
}

// A start that is missing, not text or not parsable gives an invalid time, which callers check
// with isValid() before using it.
QDateTime startOf(const Json &banquet)
{
    const auto it = banquet.find("startsAt");
    if (it == banquet.end() || !it->is_string())
        return {};
    return QDateTime::fromString(json::toText(*it), Qt::ISODateWithMs);
}

// The pre-order, an empty object when missing or not an object.
Json preorderOf(const Json &banquet)
{
    const auto it = banquet.find("preorder");
    return it != banquet.end() && it->is_object() ? *it : Json::object();
}

} // namespace

bool BanquetCards::isToday(const Json &banquet) const
{
    const QDateTime start = startOf(banquet);
    // Both moments become local before their dates are compared: a start of 22:30 UTC belongs to
    // the next day on a device three hours ahead.
    return start.isValid() && start.toLocalTime().date() == m_text.now().toLocalTime().date();
}

bool BanquetCards::isOpened(const Json &banquet)
{
    return !banquetText(banquet, "orderId").isEmpty();
}

// Taps comes by value so that its callbacks can be moved into the actions; for an opened banquet
// they are dropped unused.
BoardCard BanquetCards::card(const Json &banquet, Taps taps) const
{
    const OrdersL &t = ordersL(m_text.language());
    const bool today = isToday(banquet);
    const bool opened = isOpened(banquet);

    BoardCard card;
    card.colour = today ? boardColour::blue : boardColour::border;
    QStringList title;
    if (const QDateTime start = startOf(banquet); start.isValid())
        title.append(figuresInSentence(fmtDateTime(start.toLocalTime())));
    title.append(banquetText(banquet, "guestName").trimmed());
    title.append(banquetText(banquet, "tableName").trimmed());
    // Removes the blank parts before joining, or a banquet without a guest name would show two
    // separators in a row. An empty string equals a null one here, so names that were just spaces
    // go too.
    title.removeAll(QString());
    card.title = title.join(QStringLiteral(" · "));

    // Any value but null makes the tag, a count of 0 included.
    if (const auto guests = banquet.find("guests"); guests != banquet.end() && !guests->is_null())
        card.tags.append({QChar(boardIcon::people),
                          fmt(t.guests, {{QStringLiteral("n"), figuresInSentence(json::toText(*guests))}}),
                          boardColour::grey});
    if (today)
        card.tags.append({QChar(boardIcon::calendar), t.today, boardColour::blue});
    if (opened)
        card.tags.append({QChar(boardIcon::till), t.openInTill, boardColour::green});

    const Json preorder = preorderOf(banquet);
    QStringList detail;
    // A phone keeps its "+" in front in a right-to-left interface.
    if (const QString phone = banquetText(banquet, "guestPhone"); !phone.isEmpty())
        detail.append(figuresInSentence(phone));
    if (const QString note = banquetText(banquet, "note"); !note.isEmpty())
        detail.append(QStringLiteral("«") + note + QStringLiteral("»"));
    // Counts the entries of the array, not quantities inside them; an empty list adds no line.
    if (const auto lines = preorder.find("lines");
        lines != preorder.end() && lines->is_array() && !lines->empty())
        detail.append(fmt(t.preorderItems, {{QStringLiteral("n"), QString::number(lines->size())}}));
    detail.removeAll(QString());
    card.detail = detail.join(u'\n');

    // A numeric total is shown even when it is 0, while the prepayment below needs to be above
    // zero.
    if (const auto total = preorder.find("total"); total != preorder.end() && total->is_number())
        card.amount = m_text.amount(OrderRowText::money(*total));
    if (const qint64 prepaid = OrderRowText::money(banquet, "prepaid"); prepaid > 0)
        card.lines.append(OrderRowText::withAmount(t.prepaidAmount, prepaid));

    // Once an order id is set, neither action is offered. The names end in the banquet's id, which
    // tells the buttons of different cards apart.
    if (!opened) {
        const QString id = banquetText(banquet, "id");
        card.actions.append({.label = t.openInTillAction,
                             .onTap = std::move(taps.open),
                             .primary = true,
                             .name = QStringLiteral("card:open:") + id});
        card.actions.append({.label = t.cancelBanquet,
                             .onTap = std::move(taps.cancel),
                             .danger = true,
                             .name = QStringLiteral("card:cancel:") + id});
    }
    return card;
}

} // namespace velk::floor
