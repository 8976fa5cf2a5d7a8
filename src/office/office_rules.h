#pragma once

#include "core/office_widget_rules.h" // the search match and the percentages
#include "platform/namespaces.h"

#include <QString>

namespace velk::core {
struct RosterUser;
} // namespace velk::core

namespace velk::office {

// Small rules that every back-office page shares; the ones the kit's office
// widgets apply too are in core/office_widget_rules.h.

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

} // namespace velk::office
