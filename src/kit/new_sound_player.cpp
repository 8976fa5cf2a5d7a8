/*
 * Creates sound players and routes the kit's sounds to the tap-sound service. newSoundPlayer()
 * prefers a maker that was set and otherwise uses the entry point of the sound module. Both the
 * module player and asset paths register the resources before use.
 */
#include "kit/new_sound_player.h"
#include "kit/resources.h"

#include "core/tap_sound.h"
#include "kit/sounds.h"
#include "platform/module_entries.h"
#include "platform/module_library.h"

namespace velk::kit {

// The assets are compiled into the static widget library; a static library's
// resources are registered only when asked for.
static void initAssets()
{
    ::initVelkAssets();
}

namespace {

std::function<std::unique_ptr<SoundPlayer>()> &soundPlayerMaker()
{
    // A function-local static is ready even when another static initializer asks for it first.
    static std::function<std::unique_ptr<SoundPlayer>()> maker;
    return maker;
}

using NewPlayer = decltype(&::velkNewSoundPlayer);

NewPlayer newPlayerEntry()
{
    // Looked up once; a missing module is remembered as null as well.
    static const NewPlayer entry =
        platform::ModuleLibrary::entryOf<NewPlayer>(QStringLiteral("velk_sound"), "velkNewSoundPlayer");
    return entry;
}

} // namespace

std::unique_ptr<SoundPlayer> moduleSoundPlayer(bool evenWithoutOutput)
{
    const NewPlayer entry = newPlayerEntry();
    if (!entry)
        return nullptr;
    // The player finds its sounds in the resources.
    initAssets();
    // The entry returns a bare pointer, which the caller owns from here on.
    return std::unique_ptr<SoundPlayer>(entry(evenWithoutOutput));
}

std::unique_ptr<SoundPlayer> newSoundPlayer()
{
    if (const auto &maker = soundPlayerMaker())
        return maker();
    return moduleSoundPlayer();
}

void setSoundPlayerMaker(std::function<std::unique_ptr<SoundPlayer>()> maker)
{
    soundPlayerMaker() = std::move(maker);
}

QString soundAssetPath(const QString &asset)
{
    initAssets();
    return QStringLiteral(":/assets/") + asset;
}

void connectTapSound(SoundPlayer *player)
{
    TapSound::instance().setPlayer(player);
    if (!player) {
        kit::setSoundPlayer({});
        return;
    }
    // The handler captures no player: it goes through the service for each sound.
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
