#pragma once

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace standin {

class StandIn;

// GET /cash-flow and /dashboard: figures of a period computed from the
// receipts, refunds, cancellations, expenses, cash operations and stock the
// stand-in holds; both need reports.view (an owner passes).
void installOfficeFigures(StandIn &service);

// The short Russian name of a stock unit ("kg" is "кг"), as the office's
// answers write it; an unknown unit as it is.
QString unitLabel(const QString &unit);

// The expense register's rows that concern a location (its own and the
// organisation's), each with its day and amount.
std::vector<std::pair<QDate, qint64>> expensesOf(const StandIn &service, const QString &location);

} // namespace standin
