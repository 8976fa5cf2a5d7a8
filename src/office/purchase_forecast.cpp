/*
 * Reads the service's purchase forecast into plain items and makes the page's texts from them.
 * fromJson() replaces missing or mistyped figures with defaults instead of dropping the row. The
 * items keep the figures as received, so rounding and truncation happen only while a text is made,
 * and checks and sums work on the full values.
 */
#include "office/purchase_forecast.h"

#include "core/numbers/format.h"
#include "i18n/forecast_l.h"
#include "i18n/string_table.h"

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// Infinity and NaN count as missing, because the integer conversions further on have no defined
// result for them.
std::optional<double> finiteNumber(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A whole count of days from the answer: a fraction dropped, the default
// when missing.
int daysIn(const Json &object, const char *key, int fallback)
{
    const std::optional<double> value = finiteNumber(object, key);
    // Clamped before the cast, as a double outside the range of int must not be converted: 14.9
    // gives 14, 3e9 gives 1000000. A zero or negative count is kept; the fallback is only for a
    // missing or unusable one.
    return value ? int(std::clamp(std::trunc(*value), -1e6, 1e6)) : fallback;
}

// Minor units to whole units, the minor units truncated first.
qint64 truncatedMinor(double minor)
{
    // The bounds fit qint64 and stay below 2^53, up to which a double holds whole numbers exactly.
    // 1299.9 becomes 1299 and -5.7 becomes -5.
    return qint64(std::clamp(std::trunc(minor), -9.0e15, 9.0e15));
}

} // namespace

PurchaseForecast PurchaseForecast::fromJson(const Json &answer)
{
    PurchaseForecast out;
    out.observedDays = daysIn(answer, "observedDays", 30);
    out.coverDays = daysIn(answer, "coverDays", 14);
    // An answer that is no object gives end() as well, so one check covers both cases. The day
    // counts are already set by then, so intro() still has its numbers.
    const auto list = answer.is_object() ? answer.find("forecast") : answer.end();
    if (list == answer.end() || !list->is_array())
        return out;
    out.items.reserve(qsizetype(list->size()));
    for (const Json &row : *list) {
        Item item;
        if (row.is_object()) {
            if (const auto name = row.find("name"); name != row.end() && !name->is_null())
                item.name = json::toText(*name);
            if (const auto unit = row.find("unit"); unit != row.end() && unit->is_string())
                item.unit = QString::fromStdString(unit->get<std::string>());
            // Stays optional, because no figure differs from zero: zero days runs short, no figure
            // does not. The other figures fall back to 0.
            item.daysLeft = finiteNumber(row, "daysLeft");
            item.dailyUse = finiteNumber(row, "dailyUse").value_or(0);
            const auto semi = row.find("semiFinished");
            item.semiFinished = semi != row.end() && semi->is_boolean() && semi->get<bool>();
            item.suggestedPurchase = finiteNumber(row, "suggestedPurchase").value_or(0);
            item.estimatedCost = finiteNumber(row, "estimatedCost").value_or(0);
        }
        // Appended even when the row is no object, as an item of defaults, so positions in items
        // match those in the answer.
        out.items.append(std::move(item));
    }
    return out;
}

QString PurchaseForecast::Item::detail() const
{
    const ForecastL &t = forecastL();
    QStringList parts;
    // Rounded to one decimal for the text only: 2.96 becomes 29.6, then 30, and shows as 3.
    if (daysLeft)
        parts.append(fmt(t.lastsDays,
                         {{QStringLiteral("days"), formatQty(double(std::llround(*daysLeft * 10)) / 10)}}));
    else
        parts.append(t.noUsage);
    if (dailyUse > 0)
        parts.append(fmt(t.dailyUseText,
                         {{QStringLiteral("qty"), formatQty(dailyUse)}, {QStringLiteral("unit"), unit}}));
    if (semiFinished)
        parts.append(t.semiFinishedNote);
    return parts.join(QStringLiteral(" · "));
}

bool PurchaseForecast::Item::runsShort() const
{
    // Exactly 3 is not short, while 2.96 is, although detail() shows it as 3.
    return daysLeft && *daysLeft < 3;
}

QString PurchaseForecast::Item::quantity() const
{
    return formatQty(suggestedPurchase) + u' ' + unit;
}

QString PurchaseForecast::Item::cost() const
{
    return formatMoney(truncatedMinor(estimatedCost));
}

QString PurchaseForecast::intro() const
{
    return fmt(forecastL().intro, {{QStringLiteral("days"), QString::number(observedDays)},
                                   {QStringLiteral("cover"), QString::number(coverDays)}});
}

QString PurchaseForecast::total(const QList<int> &shown) const
{
    double sum = 0;
    for (int index : shown) {
        // Positions outside the list are skipped; a repeated one counts again.
        if (index >= 0 && index < items.size() && !items[index].semiFinished)
            sum += items[index].estimatedCost;
    }
    // Truncated once, after adding: two costs of 10.6 make 21, though each alone shows as 10.
    return formatMoney(truncatedMinor(sum));
}

} // namespace velk::office
