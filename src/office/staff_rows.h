#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::i18n {
struct StaffL;
} // namespace velk::i18n

namespace velk::office {

// How the staff list reads an employee of the roster answer
// ({staff, positions, locations}).

// The label of a base role; a role outside the six as it is.
QString roleLabel(const StaffL &texts, const QString &role);
// The name of the roster's first position with the employee's `positionId`;
// none when no position has it.
std::optional<QString> staffPositionName(const Json &roster, const Json &staff);
// The grey line under the name: the position name (else the role's label),
// the phone, "12.5% с продаж" and "50 000/ч" (each above 0), joined by " · ".
QString staffRowLine(const Json &roster, const Json &staff, const StaffL &texts);
// The search over the name, the phone and the position name; never the
// role's label.
bool staffMatches(const QString &query, const Json &roster, const Json &staff);

} // namespace velk::office
