#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include "kit/screen_namespaces.h"

class QPainter;

namespace velk::till {

// Names on tiles and tabs: one font size chosen so that the widest word fits
// on a line, then the whole text centred in at most a few lines.
class FitName
{
public:
    // From `largest` down to `smallest`, then on down to 8 if the widest word
    // still does not fit; never below 8. Words are measured at `weight` and
    // the text scale. Remembered by text, width, sizes, weight and scale.
    static int size(const QString &text, qreal width, int largest, int smallest, int weight, double scale);

    // The interface font at a size before the text scale.
    static QFont font(int size, int weight, double scale);

    // The text centred in `rect` at the size, line height 1.15, at most
    // `lines` lines, the last cut with an ellipsis.
    static void paint(QPainter &painter, const QRectF &rect, const QString &text, int lines,
                      const QColor &colour, int size, int weight, double scale);

    // Fits and paints in one step.
    static void fit(QPainter &painter, const QRectF &rect, const QString &text, int lines,
                    const QColor &colour, int largest, int smallest, int weight, double scale);
};

} // namespace velk::till
