#pragma once

// Stands in for the office home until it is built: a signed-in user lands on
// a page with the office bars. Also wires the PIN screen's support entry.
void registerPlaceholderScreens();
