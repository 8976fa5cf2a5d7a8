/*
 * Derives a stock movement's values from the texts typed in its dialog, anew on each call, so no
 * parsed copy can fall out of step with the fields. The same accessors serve the save check and
 * the request that post() sends.
 */
#include "office/stock_movement_form.h"

#include "core/numbers/format.h"

#include <QVariant>

namespace velk::office {

std::optional<Decimal> StockMovementForm::quantity() const
{
    const QString text = quantityText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return Decimal::parse(text);
}

bool StockMovementForm::canSave(bool documentLine) const
{
    const std::optional<Decimal> typed = quantity();
    if (!typed)
        return false;
    // A typed -1 is refused for every type, while 0 passes only for an inventory_adjust outside a
    // document.
    return typed->sign() > 0 || (typed->isZero() && zeroAllowed(documentLine));
}

std::optional<qint64> StockMovementForm::costPerUnit() const
{
    const QString text = priceText.trimmed();
    if (!isSupply() || text.isEmpty())
        return std::nullopt;
    return parseMoneyExactInput(text).value_or(0);
}

std::optional<QString> StockMovementForm::note() const
{
    const QString text = noteText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QDate> StockMovementForm::expiry() const
{
    return isSupply() ? expiresAt : std::nullopt;
}

Snapshot StockMovementForm::snapshot() const
{
    // Trimming keeps added outer spaces from counting as a change.
    return Snapshot::list({quantityText.trimmed(), priceText.trimmed(), noteText.trimmed(),
                           expiresAt ? Snapshot::other(QVariant(*expiresAt)) : Snapshot()});
}

QCoro::Task<Json> StockMovementForm::post(StockRequests api, QString productId, QString userId) const
{
    // Only a form whose save was offered is sent: its quantity reads.
    const Decimal typed = quantity().value_or(Decimal());
    // A production sends only the item, quantity and user; price, expiry and note are left behind.
    if (type == u"production")
        co_return co_await api.postProduction(std::move(productId), typed, std::move(userId));
    co_return co_await api.postStockMovement(std::move(productId), typed, type, std::move(userId),
                                             costPerUnit(), expiry(), note());
}

} // namespace velk::office
