#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// A staff member as the till knows it; the offline PIN cache stores the same
// record through toJson.
struct RosterUser
{
    QString id; // sent as `userId` by every request acting for this person
    QString name;
    QString role; // "owner" is special to a few checks, never to has()
    std::optional<QString> positionName;
    QStringList permissions; // "area.action"
    QStringList accessTypes; // "till", "waiter", "kds", "office"

    static RosterUser fromJson(const Json &j);
    // All six keys; positionName null when none, both lists always present.
    Json toJson() const;

    // Listed exactly (case-sensitive). No role passes by itself: callers that
    // let an owner through test the role before asking.
    bool has(const QString &permission) const { return permissions.contains(permission); }

    bool operator==(const RosterUser &) const = default;
};

} // namespace velk::core
