/*
 * Measures and paints one promotion chip from its Content. sizeHint() adds up what the parts need
 * and caps the sum at kMaxWidth; layoutIn() goes the other way and divides a given rectangle among
 * the parts, the texts taking what icon and price leave. shownTitle() and shownBody() cut to that
 * width, and paintEvent() draws the result. Both calculations rest on the same paddings, gaps and
 * fonts, so a change to one must be made in the other, or texts are cut in a chip of its hinted
 * size.
 */
#include "till/ui/order/promo_chip.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace velk::till {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kIcon = 20;
constexpr int kIconGap = 8;
constexpr int kPriceGap = 12;
constexpr int kLineGap = 2;
constexpr qreal kPromoChipRadius = 12;

QFont titleFont()
{
    return kit::font(12, 700);
}

QFont bodyFont()
{
    return kit::font(14);
}

// The interface font's digits are tabular by default, so prices line up.
QFont priceFont()
{
    return kit::font(14, 600);
}

} // namespace

PromoChip::PromoChip(Content content, QWidget *parent)
    : PressInk(nullptr, parent)
    , m_content(std::move(content))
{
    setRadius(kPromoChipRadius);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The fonts are built afresh on each call, so a new text scale needs only a new size hint and
    // a repaint.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void PromoChip::setContent(const Content &content)
{
    // Equal content costs no relayout, which matters because the strip sets the content of the
    // chips it keeps on each update.
    if (content == m_content)
        return;
    m_content = content;
    updateGeometry();
    update();
}

int PromoChip::textWidth() const
{
    // A pixel over the advance: eliding measures a shade wider than the
    // advance does and would cut a text that fits.
    return 1 + std::max(QFontMetrics(titleFont()).horizontalAdvance(m_content.title),
                        QFontMetrics(bodyFont()).horizontalAdvance(m_content.body));
}

QSize PromoChip::sizeHint() const
{
    // A text width of 101 gives 12 + 20 + 8 + 101 + 12 = 153; a price 50 wide adds 12 + 50, making
    // 215. The price gap counts only when there is a price.
    int width = kPadX + kIcon + kIconGap + textWidth() + kPadX;
    if (!m_content.price.isEmpty())
        width += kPriceGap + QFontMetrics(priceFont()).horizontalAdvance(m_content.price);
    const int height =
        kPadY + QFontMetrics(titleFont()).height() + kLineGap + QFontMetrics(bodyFont()).height() + kPadY;
    return {std::min(width, kMaxWidth), height};
}

// In a box 240 wide with a price 50 wide, the icon spans 12 to 31, the texts start at 40, the
// price starts at 178 and the texts end before 166, which leaves them 126.
PromoChip::Layout PromoChip::layoutIn(const QRect &box) const
{
    const int titleHeight = QFontMetrics(titleFont()).height();
    const int bodyHeight = QFontMetrics(bodyFont()).height();
    const int priceWidth =
        m_content.price.isEmpty() ? 0 : QFontMetrics(priceFont()).horizontalAdvance(m_content.price);
    const QRect inner = box.adjusted(kPadX, kPadY, -kPadX, -kPadY);

    Layout at;
    at.icon = QRect(inner.left(), box.center().y() - kIcon / 2, kIcon, kIcon);
    // QRect::right() is the last column inside the rectangle, one less than left plus width; hence
    // the + 1 here and in the lines below.
    at.price = QRect(inner.right() - priceWidth + 1, inner.top(), priceWidth, inner.height());
    const int textLeft = at.icon.right() + 1 + kIconGap;
    const int textRight = priceWidth ? at.price.left() - kPriceGap : inner.right() + 1;
    // Clamped so that a box too narrow for icon and price gives the texts no width instead of a
    // negative one.
    const int textWidth = std::max(0, textRight - textLeft);
    at.title = QRect(textLeft, inner.top(), textWidth, titleHeight);
    at.body = QRect(textLeft, at.title.bottom() + 1 + kLineGap, textWidth, bodyHeight);
    // Mirroring comes last, so the sums above can assume left to right. It moves the rectangles
    // but keeps their widths: in a box 240 wide the icon's 12 to 31 becomes 208 to 227.
    for (QRect *r : {&at.icon, &at.title, &at.body, &at.price})
        *r = QStyle::visualRect(layoutDirection(), box, *r);
    return at;
}

QString PromoChip::shownTitle() const
{
    // Measured against the current size of the widget, so the result changes when the chip is
    // resized.
    return QFontMetrics(titleFont())
        .elidedText(m_content.title, Qt::ElideRight, layoutIn(rect()).title.width());
}

QString PromoChip::shownBody() const
{
    return QFontMetrics(bodyFont()).elidedText(m_content.body, Qt::ElideRight, layoutIn(rect()).body.width());
}

void PromoChip::paintEvent(QPaintEvent *event)
{
    const bool offer = m_content.offer;
    const QColor fill = offer ? atPercent(palette::accent, 10) : atPercent(palette::tillText, 6);
    const QColor border = offer ? atPercent(palette::accent, 45) : atPercent(palette::tillText, 18);
    const QColor mark = offer ? rgba(palette::accent) : rgba(palette::tillSecondary);
    const QColor text = offer ? rgba(palette::tillText) : rgba(palette::tillSecondary);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side, so the 1-wide outline lies wholly inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPromoChipRadius, kPromoChipRadius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);

    const Layout at = layoutIn(rect());
    const Qt::Alignment start = Qt::AlignLeading | Qt::AlignVCenter;
    painter.setFont(kit::iconFont(18));
    painter.setPen(mark);
    painter.drawText(at.icon, Qt::AlignCenter,
                     QString(offer ? kit::icon::addCircleOutline : kit::icon::cardGiftcard));
    painter.setFont(titleFont());
    painter.drawText(at.title, start, shownTitle());
    painter.setFont(bodyFont());
    painter.setPen(text);
    painter.drawText(at.body, start, shownBody());
    if (!m_content.price.isEmpty()) {
        // Digits grouped by a space stay in reading order in a right-to-left
        // interface too.
        QTextOption figures(Qt::AlignCenter);
        figures.setTextDirection(Qt::LeftToRight);
        painter.setFont(priceFont());
        painter.drawText(QRectF(at.price), m_content.price, figures);
    }
    // Ended before the base class paints, since Qt allows only one active painter on a widget at a
    // time.
    painter.end();
    PressInk::paintEvent(event);
}

} // namespace velk::till
