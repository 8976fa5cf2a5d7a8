#pragma once

#include "platform/namespaces.h"
#include "platform/sound_player.h"

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace velk::kit {

// Plays the program's sounds with QSoundEffect: the file stays loaded after it
// played and starts with low latency. The composition root installs it on
// TapSound.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    std::unique_ptr<SoundClip> load(const QString &asset) override;
    // Through a QMediaPlayer made on the first address played.
    bool playUrl(const QString &url) override;
    void stopUrl() override;

    // The resource path of an asset: ":/assets/<asset>".
    static QString resourcePath(const QString &asset);

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_media;
};

// A player of its own for a screen that plays more than the interface's
// short sounds (the pickup chime): a SoundEffectPlayer, or none on a machine
// without an audio output (no sound can be heard there, and a sound effect
// without a device can hold the program at exit). Tests and the gallery set
// a maker of their own; an empty maker brings the default back.
std::unique_ptr<SoundPlayer> newSoundPlayer();
void setSoundPlayerMaker(std::function<std::unique_ptr<SoundPlayer>()> maker);

// Wires the kit's sounds (kit::playSound) to the tap-sound service, and the
// service to `player`: the composition root passes a SoundEffectPlayer, a run
// without audio a RecordingSoundPlayer; nullptr silences both.
void connectTapSound(SoundPlayer *player);

} // namespace velk::kit
