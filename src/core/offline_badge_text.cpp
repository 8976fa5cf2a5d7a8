/*
 * Builds the badge's flags and text from the connection state and two counts, adding a part for
 * each condition that holds, so the separator appears only between parts.
 */
#include "core/offline_badge_text.h"

#include "i18n/device_l.h"
#include "i18n/l.h"

#include <QStringList>

namespace velk::core {

OfflineBadgeText OfflineBadgeText::of(bool online, int pending, int rejected, bool deviceRefused)
{
    OfflineBadgeText badge;
    badge.offline = !online;
    badge.shown = !online || pending > 0 || rejected > 0;
    QStringList parts;
    // A refused device changes the wording only while offline; online, the flag has no effect.
    if (!online)
        parts.append(deviceRefused ? deviceL().deviceRefused : l().offline);
    if (pending > 0)
        parts.append(QStringLiteral("⏳") + QString::number(pending));
    if (rejected > 0)
        parts.append(QStringLiteral("⚠") + QString::number(rejected));
    badge.text = parts.join(u' ');
    return badge;
}

} // namespace velk::core
