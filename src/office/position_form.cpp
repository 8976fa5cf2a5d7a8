/*
 * Holds what the position form edits, from the stored object to the body that is saved. The
 * constructor copies name, access types and permissions out of the position, the toggles change
 * those copies, and fields() and snapshot() both read the copies and trim the name. The stored
 * object itself is never changed and afterwards serves for the id and for telling a new position
 * from an old one.
 */
#include "office/position_form.h"

#include "office/ordered_choice.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

QStringList memberTexts(const Json &object, const char *key)
{
    QStringList out;
    // An absent or misshapen list reads as empty.
    if (!object.is_object() || !object.contains(key) || !object[key].is_array())
        return out;
    for (const Json &value : object[key]) {
        const QString text = jsonText(value);
        // Values that aren't strings are dropped, and a repeated one is kept once.
        if (value.is_string() && !out.contains(text))
            out.append(text);
    }
    return out;
}

Json textArray(const QStringList &values)
{
    Json out = Json::array();
    for (const QString &value : values)
        out.push_back(value.toStdString());
    return out;
}

Snapshot textSet(const QStringList &values)
{
    std::vector<Snapshot> members;
    for (const QString &value : values)
        members.emplace_back(value);
    return Snapshot::set(std::move(members));
}

} // namespace

const QStringList &PositionForm::offeredAccess()
{
    static const QStringList offered{QStringLiteral("office"), QStringLiteral("till"), QStringLiteral("kds"),
                                     QStringLiteral("waiter")};
    return offered;
}

PositionForm::PositionForm(std::optional<Json> position)
    : m_position(position && position->is_object() ? position : std::nullopt)
{
    if (!m_position)
        return;
    const Json &p = *m_position;
    name = p.contains("name") ? jsonText(p["name"]) : QString();
    m_access = memberTexts(p, "accessTypes");
    m_permissions = memberTexts(p, "permissions");
}

QString PositionForm::positionId() const
{
    return m_position && m_position->contains("id") ? jsonText((*m_position)["id"]) : QString();
}

void PositionForm::toggleAccess(const QString &type)
{
    toggleOrdered(m_access, type);
}

void PositionForm::togglePermission(const QString &key)
{
    toggleOrdered(m_permissions, key);
}

bool PositionForm::canSave() const
{
    return !name.trimmed().isEmpty() && !m_access.isEmpty();
}

bool PositionForm::showsAccessRequired() const
{
    // With the name blank as well there is no note, though canSave() still refuses.
    return m_access.isEmpty() && !name.trimmed().isEmpty();
}

Json PositionForm::fields() const
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["accessTypes"] = textArray(m_access);
    out["permissions"] = textArray(m_permissions);
    return out;
}

Snapshot PositionForm::snapshot() const
{
    return Snapshot::list({Snapshot(name.trimmed()), textSet(m_access), textSet(m_permissions)});
}

Json PositionForm::updateBody(const QString &id, const Json &fields)
{
    Json out{{"id", id.toStdString()}};
    // Members of `fields` win over those already there, so an "id" among them would replace the
    // one given; fields() makes none.
    out.update(fields);
    return out;
}

} // namespace velk::office
