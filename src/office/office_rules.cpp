/*
 * Answers access questions from the user's role and lists, formats money and sorts widths into
 * layout classes, all without state.
 */
#include "office/office_rules.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "core/roster_user.h"

namespace velk::office {

bool officeCan(const RosterUser &user, const QString &permission)
{
    return user.role == QLatin1String("owner") || user.has(permission);
}

bool officeOpens(const RosterUser &user, const QString &accessType)
{
    if (user.role == QLatin1String("owner"))
        return true;
    // The till is only the default for an empty list: a user listed for "kds" alone does not open
    // the till.
    if (user.accessTypes.isEmpty())
        return accessType == QLatin1String("till");
    return user.accessTypes.contains(accessType);
}

QString officeMoney(qint64 minor, const QString &currency)
{
    return formatMoneyWithCurrency(minor, currency);
}

QString officeMoney(double minor, const QString &currency)
{
    const std::optional<qint64> rounded = officeRounded(minor);
    // The qint64 argument picks the other overload, so this does not call itself.
    return rounded ? officeMoney(*rounded, currency) : QString();
}

OfficeSize officeSizeOf(double width)
{
    // Lower bounds are inclusive: 600 is Tablet, 1100 is Desktop.
    if (width < 600)
        return OfficeSize::Phone;
    if (width < 1100)
        return OfficeSize::Tablet;
    return OfficeSize::Desktop;
}

} // namespace velk::office
