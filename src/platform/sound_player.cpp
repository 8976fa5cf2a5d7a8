/*
 * Records sounds instead of playing them: loads, plays and stops land in the player's public lists
 * and counter, while its `missing` and `failing` lists decide which requests are refused.
 */
#include "platform/sound_player.h"

namespace velk::platform {

namespace {

class RecordedClip : public SoundClip
{
public:
    RecordedClip(RecordingSoundPlayer &player, QString asset)
        : m_player(player)
        , m_asset(std::move(asset))
    {}

    bool restart() override
    {
        // Looked up at each restart, so a clip already loaded can be made to fail later.
        if (m_player.failing.contains(m_asset))
            return false;
        m_player.played.append(m_asset);
        return true;
    }

private:
    // A reference: the player must outlive its clips.
    RecordingSoundPlayer &m_player;
    QString m_asset;
};

} // namespace

std::unique_ptr<SoundClip> RecordingSoundPlayer::load(const QString &asset)
{
    requested.append(asset);
    if (missing.contains(asset))
        return nullptr;
    return std::make_unique<RecordedClip>(*this, asset);
}

bool RecordingSoundPlayer::playUrl(const QString &url)
{
    if (failing.contains(url))
        return false;
    played.append(url);
    return true;
}

void RecordingSoundPlayer::stopUrl()
{
    ++urlStops;
}

} // namespace velk::platform
