#pragma once

namespace velk::inline core {
struct RosterUser;
} // namespace velk::inline core
using namespace velk;
class QString;
class QWidget;

// Stands in for the office home until it is built: a signed-in user lands on
// a page with the office bars, so the lock, the support modal and the update
// page can be reached.
QWidget *makeOfficeHomePlaceholder(const QString &locationId, const RosterUser &user);
