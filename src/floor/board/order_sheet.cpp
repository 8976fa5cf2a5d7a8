/*
 * Builds the order dialog's contents in one pass from the order's JSON and an OrderRowText, which
 * supplies the language, the moment and the shared wording. Three facts, read first, steer the
 * rest: whether the order is paid, whether it is ready, and what is known of its table. They
 * choose the pills, dues, hint and buttons. The result is plain data; the choice strings on its
 * buttons are what ties it to the code that acts on them.
 */
#include "floor/board/order_sheet.h"

#include "core/menu/name_map.h"
#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

bool sheetPresent(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QString sheetField(const Json &object, const char *key)
{
    // at() throws on a missing key, so the presence test has to come first. A null value gives an
    // empty string, as a missing one does.
    return sheetPresent(object, key) ? json::toText(object.at(key)) : QString();
}

// "05.03 09:07 · waiter · customer", empty when the time does not parse.
QString openedLine(const Json &order, const OrdersL &t)
{
    // A missing createdAt gives an empty string here, which parses to an invalid time and so drops
    // the whole line, names included.
    const QDateTime created = QDateTime::fromString(sheetField(order, "createdAt"), Qt::ISODateWithMs);
    if (!created.isValid())
        return {};
    QString line =
        fmt(t.openedAt, {{u"time"_s, figuresInSentence(created.toLocalTime().toString(u"dd.MM HH:mm"_s))}});
    // Waiter comes before customer, and the separator is added together with a name, so an absent
    // one leaves no stray dot.
    for (const char *key : {"waiterName", "customerName"})
        if (const QString name = sheetField(order, key); !name.isEmpty())
            line += u" · "_s + name;
    return line;
}

} // namespace

OrderSheet OrderSheet::of(const Json &order, const OrderRowText &text)
{
    const OrdersL &t = ordersL(text.language());
    const bool unpaid = !sheetPresent(order, "paidAt");
    const bool ready = sheetField(order, "status") == u"ready";
    const QString tableId = sheetField(order, "tableId");
    // Needs both an id on the order and a named table in the menu. An id the menu does not know
    // still counts as a table for the button labels below, but blocks adding items.
    const bool tableFound = !tableId.isEmpty() && !text.tableName(tableId).isEmpty();
    const qint64 total = OrderRowText::money(order, "total");
    const qint64 prepaid = OrderRowText::money(order, "prepaid");

    OrderSheet sheet;
    sheet.title = u"№ "_s + sheetField(order, "number") + u" · "_s + text.where(order);
    sheet.pills.append(text.statusTag(order));
    sheet.pills.append(unpaid ? BoardTag{QChar(boardIcon::moneyOff), t.unpaid, boardColour::yellow}
                              : BoardTag{QChar(boardIcon::paidCheck), t.paidOrder, boardColour::green});
    // The pill appears only for a running countdown. When timing falls back to the opening time it
    // is left out, since the opened line carries that.
    if (const RowTiming timing = text.timing(order); timing.countdown)
        sheet.pills.append(
            {QChar(timing.overdue ? boardIcon::alarm : boardIcon::clock), timing.text, timing.colour});
    if (const auto priority = order.find("priority");
        priority != order.end() && priority->is_boolean() && priority->get<bool>())
        sheet.pills.append({QChar(boardIcon::priority), t.priority, boardColour::yellow});
    sheet.opened = openedLine(order, t);

    if (const auto items = order.find("items"); items != order.end() && items->is_array()) {
        for (const Json &item : *items) {
            if (!item.is_object())
                continue;
            Item shown{.first = text.itemText(item, true), .note = sheetField(item, "note")};
            // Modifiers that are not objects or have no name are passed over; the item itself
            // still appears.
            if (const auto modifiers = item.find("modifiers");
                modifiers != item.end() && modifiers->is_array())
                for (const Json &modifier : *modifiers)
                    if (modifier.is_object() && modifier.contains("name"))
                        shown.modifiers.append(u"+ "_s +
                                               NameMap::fromJson(modifier.at("name")).text(text.language()));
            sheet.items.append(std::move(shown));
        }
    }
    sheet.total = text.amount(total);
    // With a total of 80000 and 30000 prepaid this gives two lines, 30000 paid in and 50000 to
    // pay. Without a prepayment only the second appears, and a paid order has neither.
    if (unpaid) {
        if (prepaid > 0)
            sheet.dues.append(OrderRowText::withAmount(t.paidIn, prepaid));
        sheet.dues.append(OrderRowText::withAmount(t.toPay, total - prepaid));
    }

    sheet.hint = unpaid ? t.unpaidPayFirst : ready ? t.refundHint : t.paidWaitKitchen + u' ' + t.refundHint;
    // The order of appending is the order of the list. Adding, prepaying and paying belong to
    // unpaid orders, while a held course can be fired whether the order is paid or not.
    if (unpaid && tableFound)
        sheet.buttons.append({t.addMore, u"add"_s});
    if (sheetPresent(order, "heldCourse"))
        sheet.buttons.append({fmt(t.fireCourse, {{u"n"_s, sheetField(order, "heldCourse")}}), u"course"_s});
    if (unpaid) {
        sheet.buttons.append({t.prepayment, u"prepay"_s});
        sheet.buttons.append({tableId.isEmpty() ? t.pay : t.closeTableTab, u"pay"_s, true});
    } else if (ready) {
        // Completing needs the order both paid and ready. One paid but still cooking gets no
        // primary button, only a held course, if there is one, and close.
        sheet.buttons.append({tableId.isEmpty() ? t.handOut : t.completeOrder, u"complete"_s, true});
    }
    sheet.buttons.append({t.close, u"close"_s});
    return sheet;
}

} // namespace velk::floor
