#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// What the till's bottom bar is made from: the active order, the location's
// switches and the user's rights, as the till knows them at this moment.
struct TillBarInputs
{
    qint64 due = 0; // the order's total less its prepaid amount clamped to 0..total
    QString currency;
    bool wide = false; // the panel stands beside the board: no "Чек" button
    qint64 itemCount = 0;
    bool tables = false; // table service with tables on the menu
    int newOrders = 0;
    int parkedCount = 0;
    bool priority = false;
    bool kitchen = false; // sending unpaid to the kitchen is offered
    bool hasLines = false;
    bool deliverySet = false;
    bool delivery = false; // own delivery on, or the order carries one
    bool canPay = false;
    // Other areas' screens the bar opens, as the till can reach them: a
    // button whose screen is not there is drawn disabled.
    bool tablesScreen = false;
    bool ordersBoard = false;
    bool toolsHub = false;

    bool operator==(const TillBarInputs &) const = default;
};

} // namespace velk::till
