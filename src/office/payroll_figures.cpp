/*
 * Brings the payroll answer's loosely typed numbers to whole qint64 figures, and words a minute
 * count as hours. The row readers all go through payrollInt, so text, null or an absent member
 * counts as 0.
 */
#include "office/payroll_figures.h"

#include "i18n/string_table.h"

#include <cmath>

namespace velk::office {

qint64 payrollInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned())
        return qint64(value.get<quint64>());
    if (value.is_number_float()) {
        const double x = value.get<double>();
        // llround has no defined result for infinity or NaN.
        return std::isfinite(x) ? std::llround(x) : 0;
    }
    return 0;
}

qint64 payrollIntOf(const Json &row, const char *key)
{
    if (!row.is_object())
        return 0;
    const auto it = row.find(key);
    return it == row.end() ? 0 : payrollInt(*it);
}

qint64 payrollBase(const Json &row)
{
    // Rounding comes first: 0.5 and 0.5 make 2.
    return payrollIntOf(row, "wage") + payrollIntOf(row, "commission");
}

QString payrollHours(const PayrollL &l, qint64 minutes)
{
    return fmt(l.hoursFormat, {{QStringLiteral("h"), QString::number(minutes / 60)},
                               {QStringLiteral("m"), QString::number(minutes % 60)}});
}

} // namespace velk::office
