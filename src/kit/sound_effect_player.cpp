/*
 * Plays bundled assets as preloaded clips and outside addresses through a media player, and
 * decides which player the program gets. connectTapSound() closes the chain: a kit sound goes to
 * TapSound, which holds the player given here.
 */
#include "kit/sound_effect_player.h"
#include "kit/resources.h"

#include "core/tap_sound.h"
#include "kit/sounds.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace velk::kit {

// The assets are compiled into the static widget library; a static library's
// resources are registered only when asked for.
static void initAssets()
{
    ::initVelkAssets();
}

namespace {

class EffectClip : public SoundClip
{
public:
    // The resource path ":/assets/a.wav" becomes the address "qrc:/assets/a.wav".
    explicit EffectClip(const QString &path) { m_effect.setSource(QUrl(QStringLiteral("qrc") + path)); }

    bool restart() override
    {
        if (m_effect.status() == QSoundEffect::Error)
            return false;
        // Cuts off a run still playing, so quick repeats start over.
        m_effect.stop();
        // A sound still loading plays as soon as it is ready.
        m_effect.play();
        return true;
    }

private:
    QSoundEffect m_effect;
};

} // namespace

SoundEffectPlayer::SoundEffectPlayer()
{
    // Must come before load(), whose QFile::exists() would not find an unregistered resource.
    initAssets();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
SoundEffectPlayer::~SoundEffectPlayer() = default;

bool SoundEffectPlayer::playUrl(const QString &url)
{
    const QUrl address(url);
    if (!address.isValid() || address.isEmpty())
        return false;
    if (!m_media) {
        m_output = std::make_unique<QAudioOutput>();
        m_media = std::make_unique<QMediaPlayer>();
        m_media->setAudioOutput(m_output.get());
    }
    // The same player serves each address, so a new one replaces what is playing.
    m_media->stop();
    m_media->setLoops(1);
    m_media->setSource(address);
    m_media->play();
    // Loading goes on after this returns: true means only that no error is known yet, not that
    // sound is heard.
    return m_media->error() == QMediaPlayer::NoError;
}

void SoundEffectPlayer::stopUrl()
{
    if (m_media)
        m_media->stop();
}

namespace {

std::function<std::unique_ptr<SoundPlayer>()> &soundPlayerMaker()
{
    static std::function<std::unique_ptr<SoundPlayer>()> maker;
    return maker;
}

} // namespace

std::unique_ptr<SoundPlayer> newSoundPlayer()
{
    // A maker that is set has the last word, even when it returns null; the check for an audio
    // output is then skipped.
    if (const auto &maker = soundPlayerMaker())
        return maker();
    if (QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    return std::make_unique<SoundEffectPlayer>();
}

void setSoundPlayerMaker(std::function<std::unique_ptr<SoundPlayer>()> maker)
{
    soundPlayerMaker() = std::move(maker);
}

QString SoundEffectPlayer::resourcePath(const QString &asset)
{
    return QStringLiteral(":/assets/") + asset;
}

std::unique_ptr<SoundClip> SoundEffectPlayer::load(const QString &asset)
{
    const QString path = resourcePath(asset);
    // A missing asset gives null here rather than a clip that fails on each restart.
    if (!QFile::exists(path))
        return nullptr;
    return std::make_unique<EffectClip>(path);
}

void connectTapSound(SoundPlayer *player)
{
    TapSound::instance().setPlayer(player);
    // Clears the kit's hook too, so playSound() does nothing.
    if (!player) {
        kit::setSoundPlayer({});
        return;
    }
    kit::setSoundPlayer([](kit::Sound sound) {
        switch (sound) {
        case kit::Sound::Click:
            TapSound::instance().click();
            break;
        case kit::Sound::Error:
            TapSound::instance().error();
            break;
        case kit::Sound::Success:
            TapSound::instance().success();
            break;
        }
    });
}

} // namespace velk::kit
