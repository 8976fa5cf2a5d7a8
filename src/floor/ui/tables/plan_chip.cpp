/*
 * Paints a table's name in a pill whose width follows the text. Because of that, setName asks the
 * layout for new geometry as well as a repaint, and skips both when the name is unchanged.
 */
#include "floor/ui/tables/plan_chip.h"

#include "kit/fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

PlanChip::PlanChip(QWidget *parent)
    : QAbstractButton(parent)
{
    kit::setFont(this, 15, 600);
    setCursor(Qt::PointingHandCursor);
}

void PlanChip::setName(const QString &name)
{
    if (name == text())
        return;
    setText(name);
    updateGeometry();
    update();
}

QSize PlanChip::sizeHint() const
{
    // A name 60 px wide gives 92; one of 10 px would give 42 and is raised to 48.
    return {std::max(48, fontMetrics().horizontalAdvance(text()) + 2 * 16), 40};
}

void PlanChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A radius of half the height makes both ends full half circles.
    shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(shape, QColor(0x3A, 0x3A, 0x40));
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 38));
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace velk::floor
