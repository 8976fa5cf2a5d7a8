#include "kit/sound_effect_player.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

// The assets are compiled into the static widget library; a static library's
// resources are registered only when asked for.
static void initAssets()
{
    Q_INIT_RESOURCE(assets);
}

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

SoundEffectPlayer::SoundEffectPlayer()
{
    initAssets();
}

QString SoundEffectPlayer::resourcePath(const QString &asset)
{
    return QStringLiteral(":/assets/") + asset;
}

std::unique_ptr<SoundClip> SoundEffectPlayer::load(const QString &asset)
{
    const QString path = resourcePath(asset);
    if (!QFile::exists(path))
        return nullptr;
    return std::make_unique<EffectClip>(path);
}
