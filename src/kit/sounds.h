#pragma once

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {

// The short sounds the kit plays (an error toast plays Error). The tap-sound
// service of the shell installs the player at start-up and decides whether
// anything is heard; until then, and in tests that install none, a sound is
// nothing.
enum class Sound { Click, Error, Success };

void setSoundPlayer(std::function<void(Sound)> player);
// Starts the sound and returns at once.
void playSound(Sound sound);

} // namespace velk::kit
