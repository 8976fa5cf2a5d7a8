/*
 * Holds one play function for the whole program and hands it each sound; without one, playSound()
 * does nothing.
 */
#include "kit/sounds.h"

namespace velk::kit {

namespace {
std::function<void(Sound)> &player()
{
    static std::function<void(Sound)> current;
    return current;
}
} // namespace

void setSoundPlayer(std::function<void(Sound)> play)
{
    player() = std::move(play);
}

void playSound(Sound sound)
{
    if (player())
        player()(sound);
}

} // namespace velk::kit
