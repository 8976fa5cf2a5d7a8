#pragma once

#include "platform/namespaces.h"
#include "platform/sound_player.h"

#include <functional>
#include <memory>

namespace velk::kit {

// A player of its own for a screen that plays more than the interface's
// short sounds (the pickup chime): the sound module's player (QSoundEffect),
// loaded with its audio stack on the first call, or none on a machine
// without an audio output or without the module. Tests and the gallery set
// a maker of their own; an empty maker brings the default back.
std::unique_ptr<SoundPlayer> newSoundPlayer();
void setSoundPlayerMaker(std::function<std::unique_ptr<SoundPlayer>()> maker);

// The sound module's player itself, also where the machine has no audio
// output when `evenWithoutOutput`; none when the module is missing (logged
// once).
std::unique_ptr<SoundPlayer> moduleSoundPlayer(bool evenWithoutOutput = false);

// The resource path of a sound asset, ":/assets/<asset>", its resources
// registered.
QString soundAssetPath(const QString &asset);

// Wires the kit's sounds (kit::playSound) to the tap-sound service, and the
// service to `player`: the composition root passes newSoundPlayer()'s, a run
// without audio a RecordingSoundPlayer; nullptr silences both.
void connectTapSound(SoundPlayer *player);

} // namespace velk::kit
