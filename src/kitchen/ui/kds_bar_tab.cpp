/*
 * Paints a tab as an icon above its label, on a rounded light ground when marked. Clicking is left
 * to QAbstractButton, and setMarked changes only the look, without a signal.
 */
#include "kitchen/ui/kds_bar_tab.h"

#include "kit/fonts.h"
#include "kitchen/display/kds_colours.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::kitchen {

KdsBarTab::KdsBarTab(char16_t icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void KdsBarTab::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

QSize KdsBarTab::sizeHint() const
{
    const QFontMetrics metrics(kit::font(12, 600));
    // Measured in capitals and in the painted font: a label 60 wide gives 60 + 24 = 84, a label of
    // 40 the minimum of 72.
    return {std::max(72, metrics.horizontalAdvance(text().toUpper()) + 24), 56};
}

void KdsBarTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect().adjusted(2, 4, -2, -4);
    if (m_marked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kdsColour::markedTab));
        p.drawRoundedRect(r, 8, 8);
    }
    const QColor content = m_marked ? QColor::fromRgba(kdsColour::dark) : QColor(Qt::white);
    p.setPen(content);
    p.setFont(kit::iconFont(22));
    // At the hinted height of 56 the inset rectangle is 48 high: the icon takes 24 from 2 down,
    // the label the 22 below 26.
    p.drawText(QRect(r.left(), r.top() + 2, r.width(), 24), Qt::AlignCenter, QString(QChar(m_icon)));
    p.setFont(kit::font(12, 600));
    p.drawText(QRect(r.left(), r.top() + 26, r.width(), r.height() - 26), Qt::AlignHCenter | Qt::AlignTop,
               text().toUpper());
}

} // namespace velk::kitchen
