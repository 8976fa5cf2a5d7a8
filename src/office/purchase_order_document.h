#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

// The lines of a purchase order as its detail page shows them: quantities,
// prices and amounts as captions, amounts exact until they are rounded once
// to minor units.
struct PurchaseOrderDocument
{
    struct Line
    {
        QString name;
        QString bestBefore; // "30.09.2026", "" without `expiresAt`
        QString quantity;   // "10 кг"
        QString received;   // "8", "" without `receivedQuantity`
        QString price;      // "12.5", "" without `unitCost`
        QString amount;     // the money text, "" without `unitCost`
    };

    QList<Line> lines;
    bool hasReceived = false; // a line has `receivedQuantity`
    bool hasCost = false;     // a line has `unitCost`: prices, amounts and the total show
    QString total;            // the money text, "" unless hasCost

    static PurchaseOrderDocument of(const Json &order);
    // The line's received quantity, else its ordered one, else 0.
    static Decimal lineQty(const Json &line);
};

// The footer's actions an order's status offers, in order: "order",
// "receive", "cancel" for a draft; "receive", "cancel" once ordered;
// "invoice" once received; none for any other status or none at all.
QStringList purchaseOrderActions(const Json &order);

} // namespace velk::office
