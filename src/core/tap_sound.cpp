/*
 * Plays short sounds through a player it does not own, subject to an on/off switch kept in the
 * preferences. load() reads the switch and setEnabled() changes and stores it. play() returns
 * early while the switch is off or no player is set; otherwise it fills the sound's clip slot on
 * first use and restarts the clip.
 */
#include "core/tap_sound.h"

#include "platform/prefs.h"
#include "platform/sound_player.h"

namespace velk::core {

namespace {
const QString kTapSoundKey = QStringLiteral("velk.tapSound");
}

TapSound &TapSound::instance()
{
    static TapSound sound;
    return sound;
}

TapSound::TapSound(Prefs *prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{}

TapSound::~TapSound() = default;

Prefs &TapSound::prefs() const
{
    return m_prefs ? *m_prefs : Prefs::instance();
}

void TapSound::setPlayer(SoundPlayer *player)
{
    // Setting the same player again keeps the clips already made.
    if (player == m_player)
        return;
    // Clips belong to the player that made them.
    for (auto &clip : m_clips)
        clip.reset();
    m_player = player;
}

QString TapSound::assetOf(Sound sound)
{
    switch (sound) {
    case Sound::Click:
        return QStringLiteral("sounds/click.wav");
    case Sound::Error:
        return QStringLiteral("sounds/error.wav");
    case Sound::Success:
        return QStringLiteral("sounds/success.wav");
    }
    return {};
}

void TapSound::load()
{
    // With nothing stored the sounds are on.
    m_enabled = prefs().boolean(kTapSoundKey).value_or(true);
    Q_EMIT changed();
}

void TapSound::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT changed();
    prefs().setBoolean(kTapSoundKey, on);
    if (on)
        click();
}

void TapSound::play(Sound sound)
{
    if (!m_enabled || !m_player)
        return;
    // The enum value is the index, so m_clips needs a slot for each Sound.
    std::unique_ptr<SoundClip> &clip = m_clips[size_t(sound)];
    if (!clip)
        clip = m_player->load(assetOf(sound));
    if (clip && !clip->restart())
        clip.reset();
}

} // namespace velk::core
