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
};

} // namespace velk::office
