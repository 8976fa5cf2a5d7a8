#pragma once

#include "core/json.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::office {

// The position form's state, apart from its widgets: the name typed, the
// access types and permissions chosen, each an ordered choice that keeps
// what the position held (unknown values too, unseen) before what was
// ticked since.
class PositionForm
{
public:
    // The access types the form offers as chips, in their order.
    static const QStringList &offeredAccess();

    // `position`: the position object; none for a new one.
    explicit PositionForm(std::optional<Json> position);

    bool isNew() const { return !m_position; }
    QString positionId() const;

    QString name;
    const QStringList &access() const { return m_access; }
    const QStringList &permissions() const { return m_permissions; }
    void toggleAccess(const QString &type);
    void togglePermission(const QString &key);

    // A trimmed name and at least one access type.
    bool canSave() const;
    // The red note: no access type while the trimmed name is not empty.
    bool showsAccessRequired() const;
    // {name (trimmed), accessTypes, permissions}.
    Json fields() const;
    // [trimmed name, access set, permission set].
    Snapshot snapshot() const;

    // The update's body: `id` first, then the fields.
    static Json updateBody(const QString &id, const Json &fields);

private:
    std::optional<Json> m_position;
    QStringList m_access;
    QStringList m_permissions;
};

} // namespace velk::office
