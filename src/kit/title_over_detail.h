#pragma once

#include <QRgb>
#include <QString>

#include "platform/namespaces.h"

class QPainter;
class QRectF;

namespace velk::kit {

// The text of a tappable row or card: a title (15 px semi-bold) over a
// detail line (13 px), the pair centred on the box's height, each line cut
// with an ellipsis at the box's width and set on the side the interface
// reads from.
struct TitleOverDetail
{
    QString title;
    QRgb titleColour = 0;
    QString detail;
    QRgb detailColour = 0;
    // Dates and times read left to right in either direction of the
    // interface; only their place follows it.
    bool titleLeftToRight = false;

    void paint(QPainter &painter, const QRectF &box, Qt::LayoutDirection direction) const;
};

} // namespace velk::kit
