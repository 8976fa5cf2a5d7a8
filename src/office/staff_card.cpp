/*
 * Converts an employee's record into editable texts and back into the body of a save. The
 * constructor takes over just the stored members that have the expected type, and the form then
 * edits the texts and choices. Trimming and number parsing wait until fields(), on which both
 * body() and snapshot() are built, so the guard compares what would be sent. valid() looks at
 * neither the two number texts nor needsPassword(); those are separate questions for the caller.
 */
#include "office/staff_card.h"

#include "core/numbers/format.h"
#include "office/ordered_choice.h"
#include "office/stock_captions.h"

#include <QRegularExpression>

#include <cmath>

namespace velk::office {

namespace {

Json listOrEmpty(Json value)
{
    // Later code loops over these lists and asks their size(), and a JSON scalar would count there
    // as one element.
    return value.is_array() ? std::move(value) : Json::array();
}

// A whole value goes out as a whole number, as it was typed.
Json typedNumber(double value)
{
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value))
        return nullptr;
    // The bound stays below 2^53, up to which a double holds every whole number exactly, and keeps
    // the cast within qint64. So 10.0 goes out as 10, while 7.5 stays a decimal.
    if (value == std::trunc(value) && std::fabs(value) < 9e15)
        return qint64(value);
    return value;
}

} // namespace

// A value that is not an object counts as no employee: isNew() is then true and body() carries no
// id.
StaffCard::StaffCard(std::optional<Json> staff, Json positions, Json locations)
    : m_staff(staff && staff->is_object() ? staff : std::nullopt)
    , m_positions(listOrEmpty(std::move(positions)))
    , m_locations(listOrEmpty(std::move(locations)))
{
    if (!m_staff)
        return;
    const Json &s = *m_staff;
    name = memberText(s, "name");
    phone = memberText(s, "phone");
    pin = memberText(s, "pinCode");
    // The commission as it was received: 10 stays 10, 10.0 stays 10.0.
    if (s.contains("salesPercent") && s["salesPercent"].is_number())
        commission = QString::fromStdString(s["salesPercent"].dump());
    if (s.contains("hourlyRate") && s["hourlyRate"].is_number()) {
        const double rate = s["hourlyRate"].get<double>();
        // A stored rate of 0 is shown as an empty field, the same as no rate.
        if (rate != 0)
            hourlyRate = formatQty(rate);
    }
    if (s.contains("positionId") && s["positionId"].is_string())
        m_positionId = memberText(s, "positionId");
    if (s.contains("locationIds") && s["locationIds"].is_array()) {
        // First-seen order is kept and repeats are dropped: a, b, a becomes a, b.
        for (const Json &id : s["locationIds"]) {
            if (id.is_string() && !m_locationIds.contains(jsonText(id)))
                m_locationIds.append(jsonText(id));
        }
    }
}

QString StaffCard::staffId() const
{
    return m_staff ? memberText(*m_staff, "id") : QString();
}

QList<StaffCard::PositionChoice> StaffCard::positionChoices(const QString &noPosition) const
{
    QList<PositionChoice> out{{std::nullopt, noPosition}};
    for (const Json &position : m_positions)
        out.append({memberText(position, "id"), memberText(position, "name")});
    return out;
}

int StaffCard::shownPositionIndex() const
{
    if (!m_positionId)
        return 0;
    for (size_t i = 0; i < m_positions.size(); ++i) {
        // One is added for the "no position" entry that leads positionChoices(), so the roster's
        // first position is choice 1.
        if (memberText(m_positions[i], "id") == *m_positionId)
            return int(i) + 1;
    }
    // The unknown id only looks like "no position" here; fields() goes on sending it until
    // setPositionId() replaces it.
    return 0;
}

bool StaffCard::offersLocations() const
{
    return m_locations.size() > 1;
}

QList<std::pair<QString, QString>> StaffCard::locations() const
{
    QList<std::pair<QString, QString>> out;
    for (const Json &location : m_locations)
        out.append({memberText(location, "id"), memberText(location, "name")});
    return out;
}

void StaffCard::toggleLocation(const QString &id)
{
    toggleOrdered(m_locationIds, id);
}

bool StaffCard::valid() const
{
    // fields() trims the PIN in the same way, so the four digits tested are the ones sent.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return !name.trimmed().isEmpty() && !phone.trimmed().isEmpty() &&
           fourDigits.match(pin.trimmed()).hasMatch();
}

bool StaffCard::needsPassword() const
{
    if (!m_positionId)
        return false;
    for (const Json &position : m_positions) {
        if (memberText(position, "id") != *m_positionId)
            continue;
        const QString role = memberText(position, "baseRole");
        return role == u"owner" || role == u"admin";
    }
    return false;
}

Json StaffCard::commissionValue(const QString &text)
{
    // A plain decimal number: a sign, "." as the point, an exponent.
    static const QRegularExpression plain(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return nullptr;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok ? typedNumber(value) : Json(nullptr);
}

Json StaffCard::hourlyRateValue(const QString &text)
{
    const std::optional<double> value = parseQtyInput(text);
    return value ? typedNumber(*value) : Json(nullptr);
}

Json StaffCard::fields() const
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["phone"] = phone.trimmed().toStdString();
    out["pinCode"] = pin.trimmed().toStdString();
    // No position is sent as an explicit null, unlike an empty password, which is left out.
    out["positionId"] = m_positionId ? Json(m_positionId->toStdString()) : Json(nullptr);
    out["salesPercent"] = commissionValue(commission);
    out["hourlyRate"] = hourlyRateValue(hourlyRate);
    // Untrimmed, and only when typed: an empty field keeps the stored one.
    if (!password.isEmpty())
        out["password"] = password.toStdString();
    Json ids = Json::array();
    for (const QString &id : m_locationIds)
        ids.push_back(id.toStdString());
    out["locationIds"] = std::move(ids);
    return out;
}

Json StaffCard::body() const
{
    if (!m_staff)
        return fields();
    Json out{{"id", staffId().toStdString()}};
    // fields() has no id member, so the merge cannot overwrite the one set above.
    out.update(fields());
    return out;
}

Snapshot StaffCard::snapshot() const
{
    // Parsed values are compared, not raw texts: retyping 10 as 10.0, or adding a space after the
    // name, is no change. A commission that cannot be read compares equal to an empty one, since
    // both are null.
    return Snapshot::fromJson(fields());
}

} // namespace velk::office
