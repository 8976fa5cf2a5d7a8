#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// The office rules the kit's office widgets apply (the search field, the KPI
// tile, the share list), below the kit; office/office_rules.h holds the rest.

// True when the query, trimmed and lower-cased, is empty or is contained in
// the lower-cased text of any value that is not null. Values are not trimmed
// and nothing but the case is normalised.
bool officeSearchMatch(const QString &query, const QList<QVariant> &values);

// A percentage of change (current against previous), halves away from zero;
// nothing without a previous figure other than 0.
std::optional<qint64> officePercentChange(std::optional<double> current, std::optional<double> previous);
// A value's share of a total in whole percent (halves away from zero, not
// limited to 100); 0 for a total of 0.
qint64 officeSharePercent(double value, double total);

// llround of a finite value, held inside the 64-bit range instead of
// overflowing; nothing for a value that is not finite.
std::optional<qint64> officeRounded(double value);

} // namespace velk::core
