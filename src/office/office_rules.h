#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace velk::inline core {
struct RosterUser;
} // namespace velk::inline core

namespace velk::inline office {

// Small rules that every back-office page shares.

// True when the query, trimmed and lower-cased, is empty or is contained in
// the lower-cased text of any value that is not null. Values are not trimmed
// and nothing but the case is normalised.
bool officeSearchMatch(const QString &query, const QList<QVariant> &values);

// The permission test of office features: an owner passes every permission,
// anyone else exactly the ones listed.
bool officeCan(const RosterUser &user, const QString &permission);

// Whether the user works in a place of the given access type ("till",
// "waiter", "kds", "office"): an owner everywhere; a user with no access
// types listed at the till only.
bool officeOpens(const RosterUser &user, const QString &accessType);

// An amount in minor units as whole currency units ("1 501"), then a space
// and the currency text when there is one. A fractional amount is rounded to
// whole minor units first (halves away from zero); an amount that is not a
// finite number reads as "".
QString officeMoney(double minor, const QString &currency);
QString officeMoney(qint64 minor, const QString &currency);

// The layout class of an available width.
enum class OfficeSize { Phone, Tablet, Desktop };
OfficeSize officeSizeOf(double width);

// A percentage of change (current against previous), halves away from zero;
// nothing without a previous figure other than 0.
std::optional<qint64> officePercentChange(std::optional<double> current, std::optional<double> previous);
// A value's share of a total in whole percent (halves away from zero, not
// limited to 100); 0 for a total of 0.
qint64 officeSharePercent(double value, double total);

} // namespace velk::inline office
