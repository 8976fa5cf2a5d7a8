/*
 * Turns the JSON of one unpaid check into finished display texts. The row fields (number, place,
 * total, opening time, item line) are filled first, and the dialog is then built from those same
 * strings, so row and dialog agree and the dialog steps must stay after the ones they copy from.
 * Nothing is sent or kept between calls.
 */
#include "floor/board/check_sheet.h"

#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "i18n/l.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

// An absent key and a JSON null both give an empty text, so callers test for emptiness alone.
QString checkField(const Json &check, const char *key)
{
    const auto it = check.find(key);
    return it != check.end() && !it->is_null() ? json::toText(*it) : QString();
}

} // namespace

CheckSheet CheckSheet::of(const Json &check, const OrderRowText &text)
{
    const OrdersL &t = ordersL(text.language());
    CheckSheet sheet;
    sheet.number = u"№ "_s + checkField(check, "number");
    sheet.where = checkField(check, "tableName");
    if (sheet.where.isEmpty())
        sheet.where = l(text.language()).noTable;
    sheet.total = text.amount(OrderRowText::money(check, "total"));
    // A missing or malformed time gives an invalid QDateTime, and the row and the dialog then both
    // keep an empty opening text.
    const QDateTime opened = QDateTime::fromString(checkField(check, "openedAt"), Qt::ISODateWithMs);
    if (opened.isValid())
        sheet.opened = figuresInSentence(fmtDateTime(opened.toLocalTime()));

    // Quantity and name only: a check's items carry no portions, modifiers
    // or notes worth its cashier's time.
    QStringList line;
    OrderSheet &dialog = sheet.dialog;
    // Entries that are not objects are skipped, so they leave no gap in the joined line or in the
    // dialog.
    if (const auto items = check.find("items"); items != check.end() && items->is_array())
        for (const Json &item : *items)
            if (item.is_object()) {
                const QString shown = text.itemText(item, false);
                line.append(shown);
                dialog.items.append({.first = shown});
            }
    sheet.itemsLine = line.join(u", "_s);

    dialog.title = sheet.number + u" · "_s + sheet.where;
    dialog.pills = {{QChar(boardIcon::moneyOff), t.unpaid, boardColour::yellow},
                    {QChar(boardIcon::paidCheck), t.completed, boardColour::grey}};
    dialog.opened = sheet.opened;
    dialog.explanation = t.unpaidNotice;
    dialog.total = sheet.total;
    dialog.buttons = {{.label = t.pay, .choice = u"pay"_s, .primary = true},
                      {.label = t.cancelOrder, .choice = u"cancel"_s, .danger = true},
                      {.label = t.close, .choice = u"close"_s}};
    return sheet;
}

} // namespace velk::floor
