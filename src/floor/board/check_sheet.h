#pragma once

#include "core/json.h"
#include "floor/board/order_sheet.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::floor {

class OrderRowText;

// What the board shows of one unpaid check: its row in the unpaid table and
// its dialog, which offers "pay", "cancel" and "close".
struct CheckSheet
{
    QString number; // "№ 12"
    QString where;  // the table's name, or "Без стола"
    QString total;
    QString opened; // empty when the opening time does not parse
    QString itemsLine;
    OrderSheet dialog;

    static CheckSheet of(const Json &check, const OrderRowText &text);
};

} // namespace velk::floor
