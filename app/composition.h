#pragma once

namespace velk::sync {
class LanHub;
} // namespace velk::sync
namespace velk::displays {
class CustomerDisplay;
} // namespace velk::displays

namespace velk {

// The one wiring of the run: fills every seam the areas declare with the
// screens and services of the areas built after them. The shipped client
// calls it at start-up; the gallery and the tests that want the real screens
// behind a seam call it too.
void installComposition();
// Takes every seam out again: a test's run goes on as a process without them.
void removeComposition();

// The LAN hub of the device's store, made on first use; it lives as long as
// the store it serves.
sync::LanHub &deviceLanHub();

// The run's guests' display service, which only the shipped client makes
// (none elsewhere): the sign-in screens keep it idle while they are up.
displays::CustomerDisplay *customerDisplayService();
void setCustomerDisplayService(displays::CustomerDisplay *display);

} // namespace velk
