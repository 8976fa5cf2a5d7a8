#include "displays/board_chime.h"

#include "platform/sound_player.h"

namespace velk::displays {

BoardChime::BoardChime() = default;

BoardChime::~BoardChime() = default;

void BoardChime::play(SoundPlayer *player, const BoardSettings &settings)
{
    if (!player)
        return;
    // An address's sound stops here; a clip of another asset by letting it go.
    player->stopUrl();
    if (const std::optional<QString> asset = settings.soundAsset()) {
        if (!m_clip || m_asset != *asset) {
            m_clip.reset();
            m_clip = player->load(*asset);
            m_asset = *asset;
        }
        if (m_clip && !m_clip->restart())
            m_clip.reset();
        return;
    }
    m_clip.reset();
    if (const std::optional<QString> url = settings.customSoundUrl())
        player->playUrl(*url);
}

void BoardChime::release()
{
    m_clip.reset();
}

} // namespace velk::displays
