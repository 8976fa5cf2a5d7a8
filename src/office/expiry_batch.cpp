/*
 * Turns one lot object from the service into a typed batch and words it for the expiring list.
 * Parsing happens once, in fromJson; the wording methods only read the stored fields and take
 * their sentence templates from the caller, so the same batch can be worded again in another
 * language without a new parse.
 */
#include "office/expiry_batch.h"

#include "core/numbers/format.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/string_table.h"
#include "office/stock_captions.h"

#include <cmath>

namespace velk::office {

namespace {

QString qtyWithUnit(const Decimal &qty, const QString &unit)
{
    // With an empty unit the join leaves a trailing space, which the trim removes: "4.5", not "4.5
    // ".
    return (formatQty(qty) + u' ' + unit).trimmed();
}

} // namespace

ExpiryBatch ExpiryBatch::fromJson(const Json &lot)
{
    ExpiryBatch batch;
    batch.id = memberText(lot, "id");
    batch.productId = memberText(lot, "productId");
    batch.name = memberText(lot, "name");
    batch.unit = memberText(lot, "unit");
    batch.expiresAt = memberText(lot, "expiresAt");
    if (lot.is_object() && lot.contains("receivedAt") && lot["receivedAt"].is_string())
        batch.receivedAt = QString::fromStdString(lot["receivedAt"].get<std::string>());
    if (lot.is_object() && lot.contains("daysLeft") && lot["daysLeft"].is_number()) {
        // Whole days toward zero; a day count far beyond any shelf life is clamped.
        const double days = std::trunc(lot["daysLeft"].get<double>());
        // The clamp has to come before the cast, because converting a double outside the qint64
        // range is undefined behaviour.
        batch.daysLeft = std::isfinite(days) ? qint64(std::clamp(days, -1e9, 1e9)) : 0;
    }
    batch.remaining = Decimal::fromJson(lot, "remaining");
    batch.qtyReceived = Decimal::fromJson(lot, "qtyReceived");
    return batch;
}

QString ExpiryBatch::status(const i18n::StockExpiryL &texts) const
{
    // The template gets a positive count: -3 is worded with "3".
    if (daysLeft < 0)
        return fmt(texts.expiredDays, {{QStringLiteral("n"), figuresInSentence(QString::number(-daysLeft))}});
    if (daysLeft == 0)
        return texts.expiresToday;
    return fmt(texts.expiresIn, {{QStringLiteral("n"), figuresInSentence(QString::number(daysLeft))}});
}

QString ExpiryBatch::bestBefore(const i18n::StockExpiryL &texts) const
{
    return texts.bestBefore + u' ' + figuresInSentence(fmtDay(expiresAt));
}

QString ExpiryBatch::received(const i18n::StockExpiryL &texts) const
{
    // Ten characters is the length of "YYYY-MM-DD", so "2026-03-01T08:15" is cut to "2026-03-01".
    if (receivedAt.size() < 10)
        return {};
    return fmt(texts.receivedOn, {{QStringLiteral("date"), figuresInSentence(fmtDay(receivedAt.left(10)))}});
}

QString ExpiryBatch::remainingText() const
{
    return qtyWithUnit(remaining, unit);
}

QString ExpiryBatch::ofReceived(const i18n::StockExpiryL &texts) const
{
    // Unlike in qtyWithUnit, the figure goes through figuresInSentence before the unit is joined.
    return fmt(texts.ofReceived, {{QStringLiteral("received"),
                                   (figuresInSentence(formatQty(qtyReceived)) + u' ' + unit).trimmed()}});
}

} // namespace velk::office
