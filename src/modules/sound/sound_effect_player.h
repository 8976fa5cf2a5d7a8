#pragma once

#include "platform/sound_player.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace velk::platform {

// Plays the program's sounds with QSoundEffect: the file stays loaded after it
// played and starts with low latency. Lives in the sound module, so that
// only a run that plays a sound loads the audio stack.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    // A clip of the asset in the program's resources (":/assets/<asset>").
    std::unique_ptr<SoundClip> load(const QString &asset) override;
    // Through a QMediaPlayer made on the first address played.
    bool playUrl(const QString &url) override;
    void stopUrl() override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_media;
};

} // namespace velk::platform
