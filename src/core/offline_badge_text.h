#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// What the offline badge says: "Офлайн" while the service cannot be
// reached ("Вход отклонён" in its place when the service answers but refuses
// the device's credential), "⏳" and the money entries waiting, "⚠" and the
// refused ones, joined by a space; nothing at all when online with nothing
// waiting.
struct OfflineBadgeText
{
    bool shown = false;
    bool offline = false; // the struck cloud rather than the sync icon
    QString text;

    static OfflineBadgeText of(bool online, int pending, int rejected, bool deviceRefused = false);
};

} // namespace velk::core
