#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>
#include <QRgb>

namespace velk::kitchen {

// How a card's header reads now: its colour, whether its text is dark, and
// its clock (minutes to the overdue limit, negative once late; minutes since
// the order came when no dish has a cook time).
struct KdsCardTiming
{
    enum class Tone { Normal, Warning, Priority, Overdue };

    Tone tone = Tone::Normal;
    bool darkText = false;
    double clockMinutes = 0;

    // `items`: the card's kitchen items, ready ones included.
    static KdsCardTiming of(const Json &order, const QList<const Json *> &items, const QDateTime &now);

    QRgb colour() const;
};

} // namespace velk::kitchen
