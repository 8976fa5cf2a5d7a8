#pragma once

#include "floor/board/board_action.h"
#include "floor/board/board_tag.h"
#include "platform/namespaces.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

namespace velk::floor {

// One card of a board section, made afresh at every repaint. Empty texts are
// not drawn.
struct BoardCard
{
    QRgb colour = 0;
    QString title;
    QList<BoardTag> tags;
    QString detail;
    QString amount;
    QStringList lines;
    QList<BoardAction> actions;
    // A tap on one button turns all of the card's off until the next repaint.
    bool oneTap = false;
};

} // namespace velk::floor
