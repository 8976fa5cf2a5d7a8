#include "office/office_rules.h"

#include "core/format.h"
#include "core/roster_user.h"

#include <cmath>
#include <limits>

namespace velk::inline office {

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

bool officeCan(const RosterUser &user, const QString &permission)
{
    return user.role == QLatin1String("owner") || user.has(permission);
}

bool officeOpens(const RosterUser &user, const QString &accessType)
{
    if (user.role == QLatin1String("owner"))
        return true;
    if (user.accessTypes.isEmpty())
        return accessType == QLatin1String("till");
    return user.accessTypes.contains(accessType);
}

namespace {

// llround of a finite value, held inside the 64-bit range instead of
// overflowing.
std::optional<qint64> roundedMinor(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    constexpr double top = 9.2e18;
    if (value >= top)
        return std::numeric_limits<qint64>::max();
    if (value <= -top)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(value));
}

} // namespace

QString officeMoney(qint64 minor, const QString &currency)
{
    const QString amount = formatMoney(minor);
    return currency.isEmpty() ? amount : amount + u' ' + currency;
}

QString officeMoney(double minor, const QString &currency)
{
    const std::optional<qint64> rounded = roundedMinor(minor);
    return rounded ? officeMoney(*rounded, currency) : QString();
}

OfficeSize officeSizeOf(double width)
{
    if (width < 600)
        return OfficeSize::Phone;
    if (width < 1100)
        return OfficeSize::Tablet;
    return OfficeSize::Desktop;
}

std::optional<qint64> officePercentChange(std::optional<double> current, std::optional<double> previous)
{
    if (!current || !previous || *previous == 0)
        return std::nullopt;
    return roundedMinor((*current - *previous) / *previous * 100);
}

qint64 officeSharePercent(double value, double total)
{
    if (total == 0)
        return 0;
    return roundedMinor(value / total * 100).value_or(0);
}

} // namespace velk::inline office
