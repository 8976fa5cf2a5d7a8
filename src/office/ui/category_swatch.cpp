/*
 * Paints a fixed 40 px circle button from a colour, an icon and a mark; the setters store the new
 * state and ask for a repaint, and paintEvent() works everything out from it.
 */
#include "office/ui/category_swatch.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::office {

CategorySwatch::CategorySwatch(std::optional<QRgb> fill, QChar icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_icon(icon)
{
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
}

void CategorySwatch::setFill(std::optional<QRgb> fill, QChar icon)
{
    m_fill = fill;
    m_icon = icon;
    update();
}

void CategorySwatch::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void CategorySwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, 40, 40);
    // Inset by 6 on each side, 40 - 12 = 28. The ring covers the outer 2 px, which leaves 4 px
    // clear between ring and disc.
    const QRectF disc = m_marked ? whole.adjusted(6, 6, -6, -6) : whole;
    if (m_marked) {
        painter.setPen(QPen(kit::rgba(kit::palette::accent), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(whole.adjusted(1, 1, -1, -1));
    }
    if (m_fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(*m_fill));
        painter.drawEllipse(disc);
    } else {
        painter.setPen(QPen(kit::rgba(kit::palette::officeOutline), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the outline, so an inset of half its 1.5 px width keeps the rim
        // inside the disc.
        painter.drawEllipse(disc.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (!m_icon.isNull()) {
        painter.setFont(kit::iconFont(m_marked ? 14 : 18));
        painter.setPen(m_fill ? QColor(Qt::white) : kit::rgba(kit::palette::officeSecondary));
        painter.drawText(disc, Qt::AlignCenter, QString(m_icon));
    }
}

} // namespace velk::office
