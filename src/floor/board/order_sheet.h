#pragma once

#include "core/json.h"
#include "floor/board/board_tag.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::floor {

class OrderRowText;

// What the order actions dialog shows of one order as the board knows it,
// and the moves it offers for the order's state, each with the name the
// dialog closes with ("add", "course", "prepay", "pay", "complete",
// "close").
struct OrderSheet
{
    struct Item
    {
        QString first;         // quantity prefix, "½ " for a half portion, the name
        QStringList modifiers; // "+ name"
        QString note;
    };
    struct Button
    {
        QString label;
        QString choice;
        bool primary = false;
        bool danger = false;
    };

    QString title;
    QList<BoardTag> pills;
    QString opened;      // empty when the order's opening time does not parse
    QString explanation; // above the items; an unpaid check's only
    QList<Item> items;
    QString total;
    QStringList dues; // unpaid only: "внесено …" when prepaid, "к оплате …"
    QString hint;
    QList<Button> buttons;

    static OrderSheet of(const Json &order, const OrderRowText &text);
};

} // namespace velk::floor
