#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "core/service/stock_requests.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// What a stock movement's dialog holds as typed (a supply, a write-off or a
// balance correction of one item, a line of a stock document, a production),
// and what of it goes to the service. The quantity stays the exact decimal
// that was typed all the way into the request.
struct StockMovementForm
{
    // "supply", "writeoff", "inventory_adjust"; "production" makes the item.
    QString type;
    QString quantityText;
    QString priceText;
    QString noteText;
    std::optional<QDate> expiresAt;

    bool isSupply() const { return type == u"supply"; }
    // A single correction sets the balance, and nothing in stock is a balance.
    // A document line always moves something.
    bool zeroAllowed(bool documentLine) const { return !documentLine && type == u"inventory_adjust"; }

    // The typed quantity; none when the text does not read as a number.
    std::optional<Decimal> quantity() const;
    // Above 0, or exactly 0 where zeroAllowed().
    bool canSave(bool documentLine = false) const;
    // A supply's price per unit in minor units, only when one was typed; 0
    // for a typed price that does not read.
    std::optional<qint64> costPerUnit() const;
    // The trimmed note, none when blank.
    std::optional<QString> note() const;
    // A supply's best-before day, none otherwise.
    std::optional<QDate> expiry() const;
    // What the dialog's guard compares: the trimmed texts and the day.
    Snapshot snapshot() const;

    // Sends the movement (or the production) of the item by `userId`.
    QCoro::Task<Json> post(StockRequests api, QString productId, QString userId) const;
};

} // namespace velk::office
