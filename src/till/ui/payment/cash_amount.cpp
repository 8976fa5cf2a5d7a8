/*
 * Paints a tile from the button's text and a selected flag; setData() changes both and repaints
 * only when one differs.
 */
#include "till/ui/payment/cash_amount.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QPainter>
#include <QTextOption>

namespace velk::till {

CashAmount::CashAmount(const QString &label, bool selected, QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(selected)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kit::setFont(this, 16, 600);
}

void CashAmount::setData(const QString &label, bool selected)
{
    if (label == text() && selected == m_selected)
        return;
    setText(label);
    m_selected = selected;
    update();
}

QSize CashAmount::sizeHint() const
{
    // Leaves 12 on each side of the label, more than the 6 that paintEvent() keeps free.
    return {fontMetrics().horizontalAdvance(text()) + 24, kHeight};
}

QSize CashAmount::minimumSizeHint() const
{
    // Independent of the label, so a layout may squeeze a tile below its hinted width.
    return {48, kHeight};
}

void CashAmount::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? 2 : 1;
    const QColor colour = rgba(m_selected ? palette::accent : palette::tillOutline);
    painter.setPen(QPen(colour, border));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so half its width would fall outside the widget. Moving
    // in by 1 for a border of 2, or 0.5 for a border of 1, keeps the whole stroke visible.
    const qreal inset = border / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kTillRadius, kTillRadius);
    painter.setPen(rgba(m_selected ? palette::accent : palette::tillText));
    painter.setFont(font());
    // Mostly figures: "5 000" keeps its order in a right-to-left interface.
    QTextOption centred(Qt::AlignCenter);
    centred.setTextDirection(Qt::LeftToRight);
    painter.drawText(QRectF(rect().adjusted(6, 0, -6, 0)), text(), centred);
}

} // namespace velk::till
