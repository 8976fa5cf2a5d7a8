#pragma once

#include "platform/namespaces.h"

#include <QChar>
#include <QString>

#include <functional>

namespace velk::office {

// One tile of a tile group: an icon glyph of the icon font, a one-line label
// and what a tap runs. The grid calls the action and never waits for it.
struct GroupTile
{
    QChar icon;
    QString label;
    std::function<void()> action;
    // The object name of the tile's cell, which the screen log and the
    // tests know it by; none for a tile nobody looks up.
    QString name = {};
};

} // namespace velk::office
