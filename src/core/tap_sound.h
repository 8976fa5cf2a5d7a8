#pragma once

#include <QObject>

#include <array>
#include <memory>

#include "platform/namespaces.h"

namespace velk::platform {
class Prefs;
class SoundClip;
class SoundPlayer;
} // namespace velk::platform

namespace velk::core {

// The short sounds of the interface: a click on taps, an error with every
// error toast, a success after a payment. The user can switch them off on this
// device (velk.tapSound). Each sound keeps one clip, made on first use; a
// replay cuts the same sound off and starts it again, and the three never
// stop each other. Sound failures are silent: the clip is dropped and made
// again at the next play.
class TapSound : public QObject
{
    Q_OBJECT
public:
    enum class Sound { Click, Error, Success };

    static TapSound &instance();
    explicit TapSound(Prefs *prefs = nullptr, QObject *parent = nullptr);
    ~TapSound() override;

    // Where the sounds go; without a player nothing is heard. Not owned.
    void setPlayer(SoundPlayer *player);

    bool enabled() const { return m_enabled; }
    void load();
    // Switching on plays one click, after the choice is stored.
    void setEnabled(bool on);

    void click() { play(Sound::Click); }
    void error() { play(Sound::Error); }
    void success() { play(Sound::Success); }
    void play(Sound sound);

    // "sounds/click.wav" and so on, in the program's assets.
    static QString assetOf(Sound sound);

Q_SIGNALS:
    void changed();

private:
    Prefs &prefs() const;

    Prefs *m_prefs = nullptr;
    SoundPlayer *m_player = nullptr;
    bool m_enabled = true;
    std::array<std::unique_ptr<SoundClip>, 3> m_clips;
};

} // namespace velk::core
