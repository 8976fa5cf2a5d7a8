#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace standin {

class StandIn;

// The cash parts of a location's report document, made from the shifts the
// service keeps: `shifts` opened in [fromMs, toMs) (every one without
// bounds) with their acceptance, the location's `closedDays`, and for every
// location of the organisation what its drawer should hold now
// (`cashCollection`); with `cashBook`, each of those shifts' ledgers (the
// opening, cash sales grouped by hour, money put in and taken out, payroll
// paid from the till and cash refunds, each with the balance after it, the
// closing the system expects and both counts against it) and the totals.
void addShiftParts(const StandIn &service, nlohmann::ordered_json &document, const QString &locationId,
                   std::optional<qint64> fromMs, std::optional<qint64> toMs, bool cashBook);

} // namespace standin
