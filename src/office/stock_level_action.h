#pragma once

#include "core/roster_user.h"
#include "office/stock_level.h"
#include "platform/namespaces.h"

#include <QList>
#include <QRgb>
#include <QString>

namespace velk::office {

// A button of a stock item's action sheet: the key the sheet closes with,
// its caption, the hint under it and its colour.
struct StockLevelAction
{
    QString key;
    QString caption;
    QString hint;
    QRgb colour = 0;

    // The sheet's buttons for an item, in their order: the movement history
    // only for a user who may read reports.
    static QList<StockLevelAction> forItem(const StockLevel &level, const RosterUser &user);
};

} // namespace velk::office
