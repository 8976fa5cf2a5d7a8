#pragma once

#include "displays/ui/display_scene_item.h"

#include <QColor>
#include <QList>
#include <QStringList>

class QPainter;

namespace velk::displays {

// What one frame of the guests' display shows, in drawing order, with the
// measures of its order lines the view needs to scroll them.
struct DisplayScene
{
    QColor background;
    QList<DisplaySceneItem> items;
    // The order lines list: its content's height, the height it shows, and
    // where its last line stands within the content (none without lines).
    qreal linesContent = 0;
    qreal linesView = 0;
    std::optional<QRectF> lastLine;
    // Where the order lines are drawn, and their items: [linesBegin,
    // linesEnd) of `items`, each clipped to the rectangle over the page's
    // ground, which nothing else draws into. None without the list.
    std::optional<QRectF> linesClip;
    qsizetype linesBegin = 0;
    qsizetype linesEnd = 0;

    void paint(QPainter &painter) const;
    // The items [from, to) only, as paint() draws them.
    void paintRange(QPainter &painter, qsizetype from, qsizetype to) const;
    // The texts drawn, in order.
    QStringList texts() const;
    // The first item under that key; none when nothing shows it.
    const DisplaySceneItem *find(const QString &key) const;
    // The texts whose key starts with the prefix.
    QStringList textsUnder(const QString &prefix) const;
};

} // namespace velk::displays
