/*
 * Paints a disc filled from the colour given at construction, ringed by the chosen state. A click
 * changes nothing here; the owner calls setChosen.
 */
#include "floor/ui/editor/floor_swatch.h"

#include "floor/floor_plan.h"
#include "kit/fonts.h"

#include <QPainter>

namespace velk::floor {

namespace {

constexpr QChar kBlockIcon{0xe14b};

} // namespace

FloorSwatch::FloorSwatch(std::optional<QString> colour, QWidget *parent)
    : QAbstractButton(parent)
    , m_colour(std::move(colour))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void FloorSwatch::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

void FloorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = m_chosen ? 3 : 1;
    // Half the pen lies outside the path, so the disc shrinks by half a ring: 3 px gives 1.5 to
    // 30.5, and the outer edge meets 0 and 32.
    const QRectF disc = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.setPen(QPen(m_chosen ? QColor(0x00, 0x71, 0xE3) : QColor(0x3A, 0x3A, 0x3C), ring));
    // A colour that does not parse leaves the disc see-through, unlike the grey of no colour.
    painter.setBrush(m_colour ? parseHex(*m_colour).value_or(Qt::transparent) : QColor(0x3A, 0x3A, 0x40));
    painter.drawEllipse(disc);
    if (!m_colour) {
        QColor ink(Qt::white);
        ink.setAlphaF(0.54);
        painter.setPen(ink);
        painter.setFont(kit::iconFont(16));
        painter.drawText(rect(), Qt::AlignCenter, QString(kBlockIcon));
    }
}

} // namespace velk::floor
