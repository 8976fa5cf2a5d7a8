#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace velk::office {

// The periods of the audit log, in the order of its chips.
enum class AuditPeriod { Today, Week, Month, All };

// The instants a period of the log asks for, from a local midnight to a
// local midnight (the end excluded), counted in calendar days from
// `localToday`: a week or a month across a clock change still starts at
// midnight. None for all time.
std::optional<std::pair<QDateTime, QDateTime>> auditRange(AuditPeriod period, const QDate &localToday);

// The detail line of a row's `detail`: the amount (else the discount) as
// whole units without sign or currency, else the quantity; the percent; the
// number after "№"; the reason; joined by " · ". Empty without parts.
QString auditDetailLine(const Json &detail);

// The grey second line of a row: who, when (local "dd.MM.yyyy HH:mm", left
// out when `at` is no date-time) and the detail line, joined by " · ".
QString auditSecondLine(const Json &row);

} // namespace velk::office
