/*
 * Paints a rounded chip with a centred name, and asks for a height that depends on whether the
 * name fits on one line. heightForWidth makes only that quick estimate; paintEvent does the real
 * wrapping and shortens what would need a third line. A new name therefore has to trigger both a
 * new layout and a repaint.
 */
#include "floor/ui/tables/hall_chip.h"

#include "kit/fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::floor {

namespace {

constexpr int kMinHeight = 64;
constexpr int kPadding = 10;
const QColor kAccent(0x00, 0x71, 0xE3);
const QColor kGrey(0x3A, 0x3A, 0x40);

} // namespace

HallChip::HallChip(QWidget *parent)
    : QAbstractButton(parent)
{
    kit::setFont(this, 15, 700);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void HallChip::setData(const QString &name, bool current)
{
    if (name == text() && current == m_current)
        return;
    setText(name);
    m_current = current;
    updateGeometry();
    update();
}

QSize HallChip::sizeHint() const
{
    return {150, heightForWidth(150)};
}

int HallChip::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    // Compares the unwrapped name with the width inside the padding. At a width of 150 there is
    // room for 130, so a name of 140 counts as two lines. With lines of 24 px that gives 48 + 20 =
    // 68, above the minimum of 64.
    const int lines = metrics.horizontalAdvance(text()) > width - 2 * kPadding ? 2 : 1;
    return std::max(kMinHeight, lines * metrics.height() + 2 * kPadding);
}

void HallChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_current ? kAccent : kGrey);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    if (isDown()) {
        painter.setBrush(QColor(255, 255, 255, 38));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QRect room = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Two lines at most: what does not fit ends in an ellipsis.
    const QFontMetrics metrics(font());
    QString shown = text();
    if (metrics.boundingRect(room, Qt::TextWordWrap, shown).height() > 2 * metrics.height()) {
        // The ellipsis is measured with the text, as it may wrap too. Stopping at one character
        // keeps the loop finite in a very narrow chip.
        while (shown.size() > 1 &&
               metrics.boundingRect(room, Qt::TextWordWrap, shown + QChar(0x2026)).height() >
                   2 * metrics.height())
            shown.chop(1);
        shown += QChar(0x2026);
    }
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, shown);
}

} // namespace velk::floor
