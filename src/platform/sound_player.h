#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/namespaces.h"

namespace velk::platform {

// One sound, loaded once and kept for replays.
class SoundClip
{
public:
    virtual ~SoundClip() = default;
    // Stops the sound if it is playing and plays it from its beginning. False
    // when it cannot play (the file did not load, the audio device refused):
    // the owner then drops the clip and makes a new one next time.
    virtual bool restart() = 0;
};

// Plays the program's short sounds. The real player sits in the widget
// library (QSoundEffect); tests and runs without audio use the recorder below,
// which shows what would have been heard.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // A clip of the asset file `asset` ("sounds/click.wav"), or none when it
    // cannot be made (no such asset, no audio).
    virtual std::unique_ptr<SoundClip> load(const QString &asset) = 0;
    // Plays the sound at `url` (a file on the service) once, from its
    // beginning, stopping the one this player still plays from an address.
    // False when it cannot start; what goes wrong later is not reported.
    virtual bool playUrl(const QString &url) = 0;
    // Stops the sound playUrl started, if it still plays.
    virtual void stopUrl() = 0;
};

// Remembers every clip made and every sound played, in order.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    std::unique_ptr<SoundClip> load(const QString &asset) override;
    bool playUrl(const QString &url) override;
    void stopUrl() override;

    QStringList requested; // every load asked for, made or not
    QStringList played;    // every restart that played, and every address played
    int urlStops = 0;      // stopUrl calls
    QStringList missing;   // assets that cannot be made
    QStringList failing;   // assets whose clips refuse to play
};

} // namespace velk::platform
