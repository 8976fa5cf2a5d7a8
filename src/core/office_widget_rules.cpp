/*
 * Matches search text against values and turns ratios into whole percents, with both percentage
 * rules rounding through officeRounded.
 */
#include "core/office_widget_rules.h"

#include <cmath>
#include <limits>

namespace velk::core {

bool officeSearchMatch(const QString &query, const QList<QVariant> &values)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    for (const QVariant &value : values) {
        if (value.isNull())
            continue;
        if (value.toString().toLower().contains(q))
            return true;
    }
    return false;
}

std::optional<qint64> officeRounded(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Just under 2^63 (about 9.22e18), so llround never gets a value it cannot represent.
    constexpr double top = 9.2e18;
    if (value >= top)
        return std::numeric_limits<qint64>::max();
    if (value <= -top)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(value));
}

std::optional<qint64> officePercentChange(std::optional<double> current, std::optional<double> previous)
{
    if (!current || !previous || *previous == 0)
        return std::nullopt;
    // 150 against 120 gives 30 / 120 * 100 = 25.
    return officeRounded((*current - *previous) / *previous * 100);
}

qint64 officeSharePercent(double value, double total)
{
    if (total == 0)
        return 0;
    // A quotient that overflows or is NaN has no rounded value and shows as 0.
    return officeRounded(value / total * 100).value_or(0);
}

} // namespace velk::core
