#pragma once

#include "core/menu/board_settings.h"
#include "platform/namespaces.h"

#include <QString>

#include <memory>

namespace velk::platform {
class SoundClip;
class SoundPlayer;
} // namespace velk::platform

namespace velk::displays {

// The pickup board's sound: the built-in asset of the settings, else their
// uploaded file, else nothing. Whatever still sounds stops first; the clip
// of an asset is kept for the next time. Failures are ignored.
class BoardChime
{
public:
    BoardChime();
    ~BoardChime();

    void play(SoundPlayer *player, const BoardSettings &settings);
    // Lets the clip go (before its player goes).
    void release();

private:
    std::unique_ptr<SoundClip> m_clip;
    QString m_asset;
};

} // namespace velk::displays
