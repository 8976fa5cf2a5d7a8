/*
 * Forwards sound calls to a player that load() and playUrl() create on demand, while stopUrl()
 * never creates one.
 */
#include "kit/lazy_sound_player.h"

#include <utility>

namespace velk::kit {

LazySoundPlayer::LazySoundPlayer(std::function<std::unique_ptr<SoundPlayer>()> make)
    : m_make(std::move(make))
{}

SoundPlayer *LazySoundPlayer::player()
{
    if (m_make) {
        // The maker is emptied before it runs, so neither a null result nor a nested call can run
        // it twice.
        m_player = std::exchange(m_make, nullptr)();
    }
    return m_player.get();
}

std::unique_ptr<SoundClip> LazySoundPlayer::load(const QString &asset)
{
    SoundPlayer *made = player();
    return made ? made->load(asset) : nullptr;
}

bool LazySoundPlayer::playUrl(const QString &url)
{
    SoundPlayer *made = player();
    return made && made->playUrl(url);
}

void LazySoundPlayer::stopUrl()
{
    if (m_player)
        m_player->stopUrl();
}

} // namespace velk::kit
