/*
 * Paints an order as a card: a coloured band with name and time, the item rows, and the total at
 * the bottom. Everything comes from m_data, which setData replaces as a whole. The order of
 * painting matters: band and rows are drawn inside a rounded clip, and the pressed shade and the
 * outline come after it is lifted.
 */
#include "floor/ui/tables/order_card.h"

#include "floor/ui/tables/figures_text.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

namespace {

constexpr int kOcPad = 10;

} // namespace

OrderCard::OrderCard(QWidget *parent)
    : QAbstractButton(parent)
{}

// Reads the text scale on each call and cuts to whole pixels: a scale of 1.25 gives 250.
int OrderCard::cardHeight()
{
    return int(200 * kit::TextScale::instance().value());
}

void OrderCard::setData(const Data &data)
{
    // Compares every field of Data, so a refresh with equal content causes no repaint.
    if (data == m_data)
        return;
    m_data = data;
    setText(data.name);
    // `tappable` affects the cursor and the pressed shade only; the button emits clicked either
    // way.
    setCursor(data.tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void OrderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    painter.fillPath(shape, QColor(0x23, 0x23, 0x26));
    // The band is filled as a plain rectangle; this clip is what rounds its upper corners.
    painter.setClipPath(shape);

    const QFont bold = kit::font(15, 700);
    const int bandHeight = QFontMetrics(bold).height() + 2 * 8;
    painter.fillRect(QRect(0, 0, width(), bandHeight), m_data.colour);
    painter.setPen(m_data.onColour);
    painter.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    // Without a time nothing is reserved, and the name gets the whole band.
    const int timeWidth = m_data.time.isEmpty() ? 0 : boldMetrics.horizontalAdvance(m_data.time) + kOcPad;
    const QRect band(kOcPad, 0, width() - 2 * kOcPad, bandHeight);
    painter.drawText(band.adjusted(0, 0, -timeWidth, 0), Qt::AlignLeading | Qt::AlignVCenter,
                     boldMetrics.elidedText(m_data.name, Qt::ElideRight, band.width() - timeWidth));
    if (!m_data.time.isEmpty())
        drawFigures(painter, band, Qt::AlignTrailing | Qt::AlignVCenter, m_data.time);

    const QFont totalFont = kit::font(16, 700);
    const int totalHeight = QFontMetrics(totalFont).height();
    // Fixed from the bottom edge before the rows are drawn, because it is also where they stop.
    // With a height of 200, a total 22 px high and a band of 36, it is 168; rows 19 px high then
    // start at 42, 63 and so on up to 147, which makes six.
    const int totalTop = height() - kOcPad - totalHeight;
    const QFont itemFont = kit::font(14);
    const QFontMetrics itemMetrics(itemFont);
    painter.setFont(itemFont);
    int y = bandHeight + 6;
    const int inner = width() - 2 * kOcPad;
    for (const auto &[name, quantity] : m_data.items) {
        if (y >= totalTop)
            break; // the rest is cut off at the card's edge
        const int qtyWidth = itemMetrics.horizontalAdvance(quantity) + 8;
        painter.setPen(Qt::white);
        painter.drawText(QRect(kOcPad, y, inner - qtyWidth, itemMetrics.height()),
                         Qt::AlignLeading | Qt::AlignVCenter,
                         itemMetrics.elidedText(name, Qt::ElideRight, inner - qtyWidth));
        painter.setPen(QColor::fromRgba(palette::tillSecondary));
        drawFigures(painter, QRect(kOcPad, y, inner, itemMetrics.height()),
                    Qt::AlignTrailing | Qt::AlignVCenter, quantity);
        y += itemMetrics.height() + 2;
    }
    painter.setFont(totalFont);
    painter.setPen(Qt::white);
    drawFigures(painter, QRect(kOcPad, totalTop, inner, totalHeight), Qt::AlignTrailing | Qt::AlignVCenter,
                m_data.total);

    // The outline is 2 px wide and centred on the path, so the clip would cut off its outer half.
    // The path's inset of 1 px keeps that half within the widget.
    painter.setClipping(false);
    if (isDown() && m_data.tappable)
        painter.fillPath(shape, QColor(255, 255, 255, 38));
    painter.strokePath(shape, QPen(m_data.colour, 2));
}

} // namespace velk::floor
