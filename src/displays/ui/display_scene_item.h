#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace velk::displays {

// One thing the guests' display draws: a text, a filled box, a picture or
// one of its symbols, with the name of what it shows so that a test can find
// it the way a guest would read it.
struct DisplaySceneItem
{
    enum class Kind { Text, Box, Picture, Circle, Check, Scales, Line };

    Kind kind = Kind::Text;
    QString key; // "total", "caption.total", "line.2.title", ...
    QRectF rect;
    QString text;
    QFont font;
    QColor colour;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    qreal radius = 0;
    QImage image;
    QRectF source; // the part of the image drawn; empty: the whole image
    bool smooth = true;
    qreal opacity = 1;
    std::optional<QRectF> clip;
};

} // namespace velk::displays
