/*
 * Converts a staff record from JSON and back under the same six keys, so a key renamed on one side
 * must be renamed on the other for stored records to stay readable.
 */
#include "core/roster_user.h"

#include "core/menu/record_reading.h"

namespace velk::core {

RosterUser RosterUser::fromJson(const Json &j)
{
    // Checked before the members are read, so a value of the wrong shape is reported as the user
    // itself.
    json::reqObject(j, "user");
    return {
        .id = json::req<QString>(j, "id"),
        .name = json::req<QString>(j, "name"),
        .role = json::req<QString>(j, "role"),
        .positionName = json::opt<QString>(j, "positionName"),
        .permissions = records::optTexts(j, "permissions"),
        .accessTypes = records::optTexts(j, "accessTypes"),
    };
}

Json RosterUser::toJson() const
{
    Json j = Json::object();
    j["id"] = json::fromQString(id);
    j["name"] = json::fromQString(name);
    j["role"] = json::fromQString(role);
    j["positionName"] = positionName ? json::fromQString(*positionName) : Json();
    j["permissions"] = json::fromStringList(permissions);
    j["accessTypes"] = json::fromStringList(accessTypes);
    return j;
}

} // namespace velk::core
