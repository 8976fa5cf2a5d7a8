#include "office/stock_level.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"

namespace velk::office {

namespace {

QString textOf(const Json &item, const char *key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? json::toQString(it->get_ref<const std::string &>())
                                               : QString();
}

} // namespace

StockLevel StockLevel::fromJson(const Json &item)
{
    StockLevel level;
    if (!item.is_object())
        return level;
    level.id = textOf(item, "id");
    level.name = textOf(item, "name");
    level.unit = textOf(item, "unit");
    level.balance = Decimal::fromJson(item, "balance", Decimal());
    level.minQuantity = Decimal::fromJson(item, "minQuantity", Decimal());
    // A cost sent with a fraction keeps its whole minor units.
    level.costPerUnit = Decimal::fromJson(item, "costPerUnit", Decimal()).roundedWhole();
    level.type = textOf(item, "type");
    const auto expiry = item.find("expiry");
    if (expiry != item.end() && !expiry->is_null())
        level.expiry = json::toText(*expiry);
    return level;
}

Decimal StockLevel::value() const
{
    return balance * Decimal(costPerUnit);
}

QString StockLevel::balanceText() const
{
    return (formatQty(balance) + u' ' + unit).trimmed();
}

QString StockLevel::costText() const
{
    return formatMoneyExact(costPerUnit) + u'/' + unit;
}

QString StockLevel::valueText() const
{
    return formatMoney(value());
}

bool StockLevel::matches(const QString &query) const
{
    return officeSearchMatch(query, {name});
}

qint64 StockLevel::total(const QList<StockLevel> &levels, const QList<int> &shown)
{
    Decimal sum;
    for (const int row : shown)
        sum += levels[row].value();
    return sum.roundedWhole();
}

} // namespace velk::office
