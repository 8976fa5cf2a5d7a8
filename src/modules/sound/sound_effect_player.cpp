#include "sound_effect_player.h"

#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace velk::platform {

namespace {

class EffectClip : public SoundClip
{
public:
    explicit EffectClip(const QString &path) { m_effect.setSource(QUrl(QStringLiteral("qrc") + path)); }

    bool restart() override
    {
        if (m_effect.status() == QSoundEffect::Error)
            return false;
        m_effect.stop();
        // A sound still loading plays as soon as it is ready.
        m_effect.play();
        return true;
    }

private:
    QSoundEffect m_effect;
};

} // namespace

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() = default;

// The assets sit in the program's resources, which the program registered
// before asking for a player.
std::unique_ptr<SoundClip> SoundEffectPlayer::load(const QString &asset)
{
    const QString path = QStringLiteral(":/assets/") + asset;
    if (!QFile::exists(path))
        return nullptr;
    return std::make_unique<EffectClip>(path);
}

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
    m_media->stop();
    m_media->setLoops(1);
    m_media->setSource(address);
    m_media->play();
    return m_media->error() == QMediaPlayer::NoError;
}

void SoundEffectPlayer::stopUrl()
{
    if (m_media)
        m_media->stop();
}

} // namespace velk::platform

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

// No player on a machine without an audio output: no sound can be heard
// there, and a sound effect without a device can hold the program at exit.
extern "C" Q_DECL_EXPORT velk::platform::SoundPlayer *velkNewSoundPlayer(bool evenWithoutOutput)
{
    if (!evenWithoutOutput && QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    return new velk::platform::SoundEffectPlayer;
}
