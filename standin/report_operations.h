#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace standin {

class StandIn;

// The operational parts of a location's report document over [fromMs,
// toMs) (all time without bounds): `pnl` (the receipts' revenue and recipe
// cost, the expense register's rows of the location and the organisation,
// the service charge collected) and `timesheet` (the attendance entries
// started in the period, with who). With `extended`, also `kitchen` (per
// dish the average minutes from sending to the ready mark, against the
// dish's, its category's or the location's target), `delivery` (the
// period's deliveries, those on the way now, and per courier the average
// dispatch and transit minutes) and `stock` (routes.h: stockReportPart).
void addOperationsParts(StandIn &service, nlohmann::ordered_json &document, const QString &locationId,
                        std::optional<qint64> fromMs, std::optional<qint64> toMs, bool extended);

} // namespace standin
