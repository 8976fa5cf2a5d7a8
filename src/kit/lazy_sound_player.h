#pragma once

#include "platform/namespaces.h"
#include "platform/sound_player.h"

#include <functional>
#include <memory>

namespace velk::kit {

// A player made at its first use: the interface's sounds must not load the
// audio stack at start, before the first screen, for a till that may never
// click. A maker that gives none (no audio output, no sound module) is not
// asked again; every sound is then silent, as a failing sound is.
class LazySoundPlayer : public SoundPlayer
{
public:
    explicit LazySoundPlayer(std::function<std::unique_ptr<SoundPlayer>()> make);

    std::unique_ptr<SoundClip> load(const QString &asset) override;
    bool playUrl(const QString &url) override;
    void stopUrl() override;

private:
    SoundPlayer *player();

    std::function<std::unique_ptr<SoundPlayer>()> m_make;
    std::unique_ptr<SoundPlayer> m_player;
};

} // namespace velk::kit
