#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <functional>

namespace velk::platform {
class SoundPlayer;
} // namespace velk::platform

namespace velk::displays {

// What the pickup logic needs of its page: toasts on the page's own host
// and the audio player. The page fills it with the kit's; tests answer in
// its stead.
struct PickupSeam
{
    // An error or a success toast; `action` (with its label) when the toast
    // offers one.
    std::function<void(QString text, bool error, QString actionLabel, std::function<void()> action)> toast;
    // The audio player, made on the first chime and kept until close; none
    // (or nullptr) plays nothing.
    std::function<SoundPlayer *()> audio;
    // The page lets its player go.
    std::function<void()> releaseAudio;
};

} // namespace velk::displays
