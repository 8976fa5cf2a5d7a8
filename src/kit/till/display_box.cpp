/*
 * Stacks lines of text in a column over a rounded tile that the widget paints itself.
 */
#include "kit/till/display_box.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::kit {

DisplayBox::DisplayBox(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 10, 16, 10);
    m_column->setSpacing(2);
}

QLabel *DisplayBox::addLine(qreal px, int weight, QRgb colour)
{
    QLabel *line = tillLabel(QString(), px, weight, colour, this, false);
    // AlignAbsolute stops Qt from mirroring AlignRight in a right-to-left layout, which would move
    // the figures to the left edge.
    line->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_column->addWidget(line);
    return line;
}

void DisplayBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, kTillTile, kTillRadius);
}

} // namespace velk::kit
