#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace standin {

class StandIn;

// Notes a change the stand-in made for the audit log (staff, positions,
// payroll): the action's key and Russian label, who, the location, and the
// detail, at the current time.
void recordAudit(StandIn &service, const QString &locationId, const char *action, const QString &label,
                 const QString &userId,
                 const nlohmann::ordered_json &detail = nlohmann::ordered_json::object());

// GET /audit-log: what the stand-in handled at the location, newest first,
// 50 a page, over [from, to) when both come; needs reports.view.
void installAuditLog(StandIn &service);

} // namespace standin
