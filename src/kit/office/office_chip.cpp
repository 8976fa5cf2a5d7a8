/*
 * Paints a pill-shaped choice chip and sizes it from its label and an optional mark. The setters
 * store the state and ask for a new layout and a repaint, since the mark changes the width
 * sizeHint() reports. paintEvent() draws the pill, then the press tint, then a check or glyph, and
 * centres the label in what is left.
 */
#include "kit/office/office_chip.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

OfficeChip::OfficeChip(const QString &label, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(selected)
{
    setText(label);
    // The button's own checked state is unused: a click leaves m_selected alone until someone
    // calls setSelected().
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 14, 500);
    setProperty("selected", selected);
}

void OfficeChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    updateGeometry();
    update();
}

void OfficeChip::setLeadingGlyph(QChar glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
}

void OfficeChip::setShowsCheck(bool shows)
{
    m_showsCheck = shows;
    updateGeometry();
    update();
}

QSize OfficeChip::sizeHint() const
{
    // The 22 is the 18 wide mark plus a gap of 4. A label 60 wide asks for 60 + 32 = 92, or 114
    // with a mark.
    const int check = (m_selected && m_showsCheck) || !m_glyph.isNull() ? 22 : 0;
    return {fontMetrics().horizontalAdvance(text()) + 32 + check, 36};
}

void OfficeChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = area.height() / 2;
    painter.setPen(QPen(rgba(palette::officeOutline), 1));
    painter.setBrush(rgba(m_selected ? palette::actionFill : palette::officeSurface));
    painter.drawRoundedRect(area, radius, radius);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(palette::pressTint));
        painter.drawRoundedRect(area, radius, radius);
    }
    QRect content = rect().adjusted(16, 0, -16, 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_selected && m_showsCheck) {
        painter.setPen(Qt::white);
        painter.setFont(kit::iconFont(18));
        const QRect mark =
            rtl ? QRect(content.right() - 18, 0, 18, height()) : QRect(content.left(), 0, 18, height());
        painter.drawText(mark, Qt::AlignCenter, QString(kit::icon::check));
        // At width 114 the content starts as 82 wide; taking off 22 leaves 60, just the label
        // sizeHint() measured.
        content.adjust(rtl ? 0 : 22, 0, rtl ? -22 : 0, 0);
    } else if (!m_glyph.isNull() && !m_selected) {
        painter.setPen(rgba(isEnabled() ? palette::officeSecondary : palette::tillDisabled));
        painter.setFont(kit::iconFont(16));
        const QRect mark =
            rtl ? QRect(content.right() - 18, 0, 18, height()) : QRect(content.left(), 0, 18, height());
        painter.drawText(mark, Qt::AlignCenter, QString(m_glyph));
        content.adjust(rtl ? 0 : 22, 0, rtl ? -22 : 0, 0);
    }
    painter.setFont(font());
    QColor ink = m_selected ? QColor(Qt::white) : rgba(palette::officeText);
    // Tested last, so the disabled colour also replaces the white of a selected chip.
    if (!isEnabled())
        ink = rgba(palette::tillDisabled);
    painter.setPen(ink);
    painter.drawText(content, Qt::AlignCenter, text());
}

} // namespace velk::kit
