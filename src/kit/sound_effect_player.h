#pragma once

#include "platform/namespaces.h"
#include "platform/sound_player.h"

namespace velk::kit {

// Plays the program's sounds with QSoundEffect: the file stays loaded after it
// played and starts with low latency. The composition root installs it on
// TapSound.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    std::unique_ptr<SoundClip> load(const QString &asset) override;

    // The resource path of an asset: ":/assets/<asset>".
    static QString resourcePath(const QString &asset);
};

// Wires the kit's sounds (kit::playSound) to the tap-sound service, and the
// service to `player`: the composition root passes a SoundEffectPlayer, a run
// without audio a RecordingSoundPlayer; nullptr silences both.
void connectTapSound(SoundPlayer *player);

} // namespace velk::kit
