#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// What the receive dialog holds for a delivery: per order line the quantity
// that came, its unit cost and its best-before day, and the supplier's
// invoice. Made afresh from the loaded order each time the dialog opens.
struct PurchaseReceipt
{
    struct Line
    {
        QString productId;
        QString name;
        QString unit;
        QString quantityText; // the ordered quantity at first, grouped
        QString costText;     // the order's unit cost at 4 places, or ""
        std::optional<QDate> bestBefore;
    };

    QList<Line> lines;
    QString invoiceNumber;
    QDate invoiceDate;

    // The order's lines; its invoice number and date, else today. A line's
    // stored best-before day is not filled in.
    static PurchaseReceipt from(const Json &order, QDate today);

    // A line is wrong when its quantity does not read or is negative, or its
    // cost is typed but does not read or is negative.
    bool lineIsWrong(qsizetype index) const;
    bool isValid() const;
    // The request's `lines`: productId, receivedQuantity, then unitCost and
    // expiresAt only where typed or picked.
    Json linesJson() const;
    // What the unsaved-changes guard compares.
    QString snapshot() const;
};

} // namespace velk::office
