/*
 * Draws one parked order as a fixed-height button. setEntry() stores the entry and asks for a
 * repaint, and paintEvent() derives the whole layout from that entry. The total is measured first,
 * the icon has a fixed size, and the title with its detail gets the width that remains.
 * Right-to-left layouts swap the sides by separate arithmetic, so a change of spacing has to be
 * made in both branches.
 */
#include "till/ui/holds/parked_row.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "kit/title_over_detail.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velk::till {

namespace {

constexpr QChar kBookmark{0xe866};
constexpr int kSide = 16;
constexpr int kIconPx = 24;
constexpr int kGap = 12;

QFont totalFont()
{
    return kit::font(15, 700);
}

} // namespace

ParkedRow::ParkedRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // ParkedSheet multiplies kHeight by the number of rows to size its list, so the row must keep
    // to this height.
    setMinimumHeight(kHeight);
}

void ParkedRow::setEntry(const till::ParkedEntry &entry)
{
    // Refreshing the sheet with unchanged data therefore costs no repaint.
    if (entry == m_entry)
        return;
    m_entry = entry;
    // The title is only painted and never set as button text, so assistive tools need it as the
    // accessible name.
    setAccessibleName(entry.title);
    updateGeometry();
    update();
}

QSize ParkedRow::sizeHint() const
{
    return {360, kHeight};
}

void ParkedRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.fillRect(rect(), kit::rgba(kit::palette::tillOutline));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = QRectF(rect()).adjusted(kSide, 0, -kSide, 0);

    // The total first: the name gives way to it.
    const QFontMetricsF totalMetrics(totalFont());
    const qreal totalWidth = totalMetrics.horizontalAdvance(m_entry.total);
    const QRectF totalBox = rtl ? QRectF(inner.left(), inner.top(), totalWidth, inner.height())
                                : QRectF(inner.right() - totalWidth, inner.top(), totalWidth, inner.height());
    painter.setFont(totalFont());
    painter.setPen(kit::rgba(kit::palette::tillText));
    painter.drawText(totalBox, Qt::AlignVCenter | Qt::AlignHCenter, m_entry.total);

    const QRectF iconBox = rtl ? QRectF(inner.right() - kIconPx, (height() - kIconPx) / 2.0, kIconPx, kIconPx)
                               : QRectF(inner.left(), (height() - kIconPx) / 2.0, kIconPx, kIconPx);
    painter.setFont(kit::iconFont(kIconPx));
    painter.setPen(kit::rgba(kit::palette::tillSecondary));
    painter.drawText(iconBox, Qt::AlignCenter, QString(kBookmark));

    // In a row 360 wide with a total 60 wide, inner is 328 and the text gets 328 - 24 - 60 - 24 =
    // 220. It runs from 52 to 272, which leaves the gap of 12 before the total at 284. A very wide
    // total leaves 0, not a negative width.
    const qreal textWidth = std::max<qreal>(0, inner.width() - kIconPx - totalWidth - 2 * kGap);
    const qreal textLeft = rtl ? inner.left() + totalWidth + kGap : inner.left() + kIconPx + kGap;
    const kit::TitleOverDetail text{.title = m_entry.title,
                                    .titleColour = kit::palette::tillText,
                                    .detail = m_entry.items,
                                    .detailColour = kit::palette::tillSecondary};
    text.paint(painter, QRectF(textLeft, 0, textWidth, height()), layoutDirection());
}

} // namespace velk::till
