/*
 * Maps one delivery's JSON to a board card in a single pass. State and payment are read first as
 * two independent facts, and together they decide the colour, the tags and the buttons; the
 * optional fields become lines of detail text. The callbacks come from the caller and are only
 * moved into the buttons, never called here. The text helper is held by reference and must outlive
 * this object.
 */
#include "floor/board/delivery_cards.h"

#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <QDateTime>

namespace velk::floor {

namespace {

// The key's text; empty when absent or null.
QString deliveryText(const Json &delivery, const char *key)
{
    const auto it = delivery.find(key);
    return it != delivery.end() && !it->is_null() ? json::toText(*it) : QString();
}

} // namespace

BoardCard DeliveryCards::card(const Json &delivery, Taps taps) const
{
    const OrdersL &t = ordersL(m_text.language());
    const auto status = delivery.find("deliveryStatus");
    // A missing or non-string status becomes an empty state, which falls through to yellow and the
    // awaiting-courier tag but gets neither status button, since handing over needs exactly "new".
    const QString state = status != delivery.end() && status->is_string() ? json::toText(*status) : QString();
    const auto paidAt = delivery.find("paidAt");
    // Payment is judged by paidAt alone, not by the amounts: a delivery prepaid in full still
    // counts as unpaid while paidAt is null.
    const bool paid = paidAt != delivery.end() && !paidAt->is_null();

    BoardCard card;
    card.colour = state == u"delivered"    ? boardColour::border
                  : state == u"on_the_way" ? boardColour::blue
                                           : boardColour::yellow;
    card.title = figuresInSentence(QStringLiteral("№ ") + deliveryText(delivery, "number"));
    if (const auto at = delivery.find("at"); at != delivery.end() && at->is_string()) {
        const QDateTime promised = QDateTime::fromString(json::toText(*at), Qt::ISODateWithMs);
        if (promised.isValid())
            card.title +=
                QStringLiteral(" · ") +
                fmt(t.byTime,
                    {{QStringLiteral("time"), figuresInSentence(fmtDateTime(promised.toLocalTime()))}});
    }

    if (state == u"on_the_way")
        card.tags.append({QChar(boardIcon::delivery), t.onTheWay, boardColour::blue});
    else if (state == u"delivered")
        card.tags.append({QChar(boardIcon::paidCheck), t.delivered, boardColour::green});
    else
        card.tags.append({QChar(boardIcon::hourglass), t.awaitingCourier, boardColour::yellow});
    card.tags.append(paid ? BoardTag{QChar(boardIcon::paidCheck), t.paidOrder, boardColour::green}
                          : BoardTag{QChar(boardIcon::moneyOff), t.unpaid, boardColour::yellow});

    QStringList detail;
    detail.append(deliveryText(delivery, "address"));
    QStringList who;
    if (const QString name = deliveryText(delivery, "customerName"); !name.isEmpty())
        who.append(name);
    // A phone keeps its "+" in front in a right-to-left interface.
    if (const QString phone = deliveryText(delivery, "phone"); !phone.isEmpty())
        who.append(figuresInSentence(phone));
    detail.append(who.join(QStringLiteral(", ")));
    if (const auto courier = delivery.find("courierName"); courier != delivery.end() && !courier->is_null())
        detail.append(fmt(t.courierName, {{QStringLiteral("name"), json::toText(*courier)}}));
    QStringList items;
    if (const auto list = delivery.find("items"); list != delivery.end() && list->is_array())
        for (const Json &item : *list)
            if (item.is_object())
                items.append(m_text.itemText(item, false));
    detail.append(items.join(QStringLiteral(", ")));
    // Address, customer and items are appended even when empty, and this step keeps them from
    // becoming blank lines. A null QString equals an empty one, so both kinds go. With only an
    // address and a phone, the detail has two lines.
    detail.removeAll(QString());
    card.detail = detail.join(u'\n');

    const qint64 total = OrderRowText::money(delivery, "total");
    const qint64 prepaid = OrderRowText::money(delivery, "prepaid");
    card.amount = m_text.amount(total);
    // The amount above stays the full total; what was paid ahead is a separate line and is not
    // subtracted. An unpaid 5000 with 2000 prepaid shows 5000 and a line for 2000.
    if (!paid && prepaid > 0)
        card.lines.append(OrderRowText::withAmount(t.paidIn, prepaid));

    const QString id = deliveryText(delivery, "id");
    // Each callback belongs to one button, so it is moved at most once. A "new" unpaid delivery
    // gets two buttons, hand over and pay; one on the way and paid gets only the delivered button;
    // one delivered and paid gets none.
    if (state == u"new")
        card.actions.append({.label = t.handToCourier,
                             .onTap = std::move(taps.sendOut),
                             .name = QStringLiteral("card:out:") + id});
    if (state == u"on_the_way")
        card.actions.append({.label = t.markDelivered,
                             .onTap = std::move(taps.delivered),
                             .name = QStringLiteral("card:delivered:") + id});
    if (!paid)
        card.actions.append({.label = t.pay,
                             .onTap = std::move(taps.pay),
                             .primary = true,
                             .name = QStringLiteral("card:pay:") + id});
    return card;
}

} // namespace velk::floor
