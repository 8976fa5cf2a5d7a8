#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::i18n {
struct StockExpiryL;
} // namespace velk::i18n

namespace velk::office {

// One batch of the expiring-batches list: what is left of a delivery that
// came with a best-before day. The service works out the days left and the
// remainder (older stock used first); the list only words them.
struct ExpiryBatch
{
    QString id;
    QString productId;
    QString name;
    QString unit;
    QString expiresAt;   // "YYYY-MM-DD"
    QString receivedAt;  // as sent; its first ten characters are the day
    qint64 daysLeft = 0; // whole days, cut toward zero: -0.5 is 0
    Decimal remaining;
    Decimal qtyReceived;

    // Reads one lot; a value of another type reads as empty or 0, so one odd
    // lot never blanks the list.
    static ExpiryBatch fromJson(const Json &lot);

    bool expired() const { return daysLeft < 0; }
    // "просрочено 3 дн.", "истекает сегодня", "через 5 дн.".
    QString status(const i18n::StockExpiryL &texts) const;
    // "Годен до 05.03.2026".
    QString bestBefore(const i18n::StockExpiryL &texts) const;
    // "приход 01.03.2026"; "" without a whole day in `receivedAt`.
    QString received(const i18n::StockExpiryL &texts) const;
    // "4.5 кг" and "из 10 кг".
    QString remainingText() const;
    QString ofReceived(const i18n::StockExpiryL &texts) const;
};

} // namespace velk::office
