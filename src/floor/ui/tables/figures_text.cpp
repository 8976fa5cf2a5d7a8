#include "floor/ui/tables/figures_text.h"

#include <QPainter>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QTextOption>

namespace velk::floor {

void drawFigures(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QString &text)
{
    // The text runs left to right, so its leading and trailing are turned
    // into the sides the widget's own direction means before it is drawn.
    QTextOption option(QStyle::visualAlignment(painter.layoutDirection(), alignment));
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(box), text, option);
}

} // namespace velk::floor
