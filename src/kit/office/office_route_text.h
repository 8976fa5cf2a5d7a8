#pragma once

#include "platform/namespaces.h"

#include <QFont>
#include <QRect>
#include <QRgb>
#include <QString>

class QPainter;

namespace velk::kit {

// A route from one place to another: the source, an arrow and the
// destination in the interface's direction, each name set in its own
// script's direction, the arrow drawn from source to destination (leftwards
// right to left) whatever script the names are in. On one line when it fits,
// else the source and the arrow over the destination, each cut with an
// ellipsis.
class OfficeRouteText
{
public:
    static constexpr int kGap = 6;

    static int height(const QFont &font, const QString &from, const QString &to, int width);
    static void paint(QPainter &painter, const QRect &rect, const QFont &font, QRgb colour,
                      const QString &from, const QString &to, Qt::LayoutDirection direction);
    // The arrow's width in a font.
    static int arrowWidth(const QFont &font);
    // Whether the route fits one line of `width`.
    static bool fitsOneLine(const QFont &font, const QString &from, const QString &to, int width);
};

} // namespace velk::kit
