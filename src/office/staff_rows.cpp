/*
 * Builds the texts and the search of a staff list from roster JSON. staffPositionName resolves an
 * employee's position by id, and both the row line and the search go through it, so they agree on
 * which position an employee has. Members that are missing or of an unexpected type count as
 * absent instead of throwing, so such a row just reads shorter.
 */
#include "office/staff_rows.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"
#include "i18n/staff_l.h"
#include "office/stock_captions.h"

#include <QStringList>
#include <QVariant>

namespace velk::office {

namespace {

// A number of the object above 0.
std::optional<double> aboveZero(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_number())
        return std::nullopt;
    const double value = object[key].get<double>();
    // Zero and negative figures count as not set.
    return value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace

QString roleLabel(const StaffL &texts, const QString &role)
{
    if (role == u"owner")
        return texts.roleOwner;
    if (role == u"admin")
        return texts.roleAdmin;
    if (role == u"cashier")
        return texts.roleCashier;
    if (role == u"barista")
        return texts.roleBarista;
    if (role == u"waiter")
        return texts.roleWaiter;
    if (role == u"cook")
        return texts.roleCook;
    return role;
}

std::optional<QString> staffPositionName(const Json &roster, const Json &staff)
{
    // memberText also turns numbers into text, so the string check keeps a numeric id from
    // matching a text id with the same digits.
    if (!staff.is_object() || !staff.contains("positionId") || !staff["positionId"].is_string())
        return std::nullopt;
    if (!roster.is_object() || !roster.contains("positions") || !roster["positions"].is_array())
        return std::nullopt;
    const QString id = memberText(staff, "positionId");
    for (const Json &position : roster["positions"]) {
        if (position.is_object() && memberText(position, "id") == id)
            return memberText(position, "name");
    }
    return std::nullopt;
}

QString staffRowLine(const Json &roster, const Json &staff, const StaffL &texts)
{
    // The role's label stands in only when no position matches. A cook without position or phone,
    // with salesPercent 5 and hourlyRate 0, reads as the cook label, " · ", then 5 with its
    // suffix.
    QStringList parts{staffPositionName(roster, staff).value_or(roleLabel(texts, memberText(staff, "role")))};
    const QString phone = staff.is_object() && staff.contains("phone") && staff["phone"].is_string()
                              ? memberText(staff, "phone")
                              : QString();
    if (!phone.isEmpty())
        parts.append(phone);
    if (const auto percent = aboveZero(staff, "salesPercent"))
        parts.append(formatQty(*percent) + texts.salesPercentSuffix);
    if (const auto rate = aboveZero(staff, "hourlyRate"))
        parts.append(formatQty(*rate) + texts.perHourSuffix);
    return parts.join(QStringLiteral(" · "));
}

bool staffMatches(const QString &query, const Json &roster, const Json &staff)
{
    QList<QVariant> values{memberText(staff, "name"), memberText(staff, "phone")};
    // Without a matching position, only the name and phone are searched.
    if (const auto position = staffPositionName(roster, staff))
        values.append(*position);
    return officeSearchMatch(query, values);
}

} // namespace velk::office
