/*
 * Measures and paints one order line: quantity, title with sub-lines, an optional course tag and
 * the price column. subLinesOf() decides which sub-lines exist, and setRow(), sizeHint(),
 * subLines() and paintEvent() rely on it, so the reserved height matches the number of lines
 * drawn. Widths are settled from the trailing edge inwards: price first, then the tag, and the
 * title takes the rest. Coordinates are computed left to right and mirrored only when drawing.
 */
#include "till/ui/order/line_row.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "till/ui/order/order_panel_glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace velk::till {

namespace {

// No gap follows the quantity column, so the title starts at 10 + 34 = 44. kRowGap separates the
// title, the tag and the price.
constexpr int kRowPadX = 10;
constexpr int kRowPadY = 9;
constexpr int kQtyColumn = 34;
constexpr int kRowGap = 8;
constexpr int kRowSubGap = 2;
constexpr qreal kRowRadius = 10;

QFont titleFont()
{
    return kit::font(15, 600);
}
QFont subFont(bool bold = false)
{
    return kit::font(13, bold ? 700 : 400);
}
QFont tagFont()
{
    return kit::font(11, 600);
}
QFont priceFont()
{
    return kit::font(15, 600);
}
QFont struckFont()
{
    QFont font = kit::font(12);
    font.setStrikeOut(true);
    return font;
}

// A null icon means the text starts at the title's left edge.
struct SubLine
{
    QString text;
    QRgb colour;
    bool bold = false;
    QChar icon;
};

// The order of the appends is the order on screen, and empty texts take no line. A row with only a
// weight and a promotion has two sub-lines.
QList<SubLine> subLinesOf(const OrderPanelView::LineRow &row)
{
    QList<SubLine> out;
    if (!row.weight.isEmpty())
        out.append({row.weight, kit::palette::tillSecondary});
    if (!row.details.isEmpty())
        out.append({row.details, kit::palette::tillSecondary});
    if (!row.discount.isEmpty())
        out.append({row.discount, kit::palette::warning, true});
    if (!row.priceRule.isEmpty())
        out.append({row.priceRule, kit::palette::tillSecondary});
    // `gift` only selects the icon; without a promotion text it has no effect here.
    if (!row.promotion.isEmpty())
        out.append({row.promotion, kit::palette::accent, false, row.gift ? glyphs::gift : glyphs::tag});
    return out;
}

} // namespace

LineRow::LineRow(OrderPanelView::LineRow row, QWidget *parent)
    : QAbstractButton(parent)
    , m_row(std::move(row))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(m_row.title);
    // The size hint is measured from fonts, so a new text scale needs a new layout as well as a
    // repaint. Using `this` as context ends the connection with the row.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

bool LineRow::setRow(const OrderPanelView::LineRow &row)
{
    // The return value tells the caller whether anything changed.
    if (row == m_row)
        return false;
    // Must be worked out before m_row is overwritten. The height depends on the number of
    // sub-lines and on whether there is a struck price, so a change of wording alone needs a
    // repaint but no new layout.
    const bool resized =
        subLinesOf(row).size() != subLinesOf(m_row).size() || row.struck.isEmpty() != m_row.struck.isEmpty();
    m_row = row;
    setText(row.title);
    if (resized)
        updateGeometry();
    update();
    return true;
}

QStringList LineRow::subLines() const
{
    QStringList out;
    for (const SubLine &line : subLinesOf(m_row))
        out.append(line.text);
    return out;
}

QSize LineRow::sizeHint() const
{
    // The taller of the text column and the price column sets the height. With a title and price
    // 20 high, a struck price of 16 and two sub-lines of 17, the columns are 20 + 2 * 19 = 58 and
    // 36, so the row is 9 + 58 + 9 = 76.
    int height = QFontMetrics(titleFont()).height();
    for (qsizetype i = 0, n = subLinesOf(m_row).size(); i < n; ++i)
        height += kRowSubGap + QFontMetrics(subFont()).height();
    const int price = QFontMetrics(priceFont()).height() +
                      (m_row.struck.isEmpty() ? 0 : QFontMetrics(struckFont()).height());
    return {240, kRowPadY + std::max(height, price) + kRowPadY};
}

void LineRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    const Qt::LayoutDirection direction = layoutDirection();
    const auto visual = [&](const QRect &r) { return QStyle::visualRect(direction, area, r); };

    QPainterPath shape;
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), kRowRadius, kRowRadius);
    if (m_row.selected) {
        painter.fillPath(shape, kit::atPercent(kit::palette::accent, 14));
        painter.setPen(QPen(kit::rgba(kit::palette::accent), 1.5));
        painter.drawPath(shape);
    }
    // Painted over the selection fill, so a selected row still shows the press.
    if (isDown())
        painter.fillPath(shape, kit::rgba(kit::palette::pressTint));

    // Figures read left to right in a right-to-left interface too.
    QTextOption figures(Qt::AlignTrailing | Qt::AlignVCenter);
    figures.setTextDirection(Qt::LeftToRight);

    // Quantity or scale.
    const QRect qty(kRowPadX, kRowPadY, kQtyColumn, QFontMetrics(titleFont()).height());
    painter.setPen(kit::rgba(kit::palette::tillText));
    if (m_row.weighed) {
        painter.setFont(kit::iconFont(18));
        painter.drawText(visual(qty), Qt::AlignLeading | Qt::AlignVCenter, QString(glyphs::scale));
    } else {
        painter.setFont(titleFont());
        painter.drawText(visual(qty), Qt::AlignLeading | Qt::AlignVCenter, m_row.qty);
    }

    // Price column.
    const QFontMetrics priceMetrics(priceFont());
    const QFontMetrics struckMetrics(struckFont());
    // Both figures share one column, as wide as the wider of them plus a spare pixel. An empty
    // struck price measures 0 and does not count.
    const int priceWidth = std::max(priceMetrics.horizontalAdvance(m_row.amount),
                                    struckMetrics.horizontalAdvance(m_row.struck)) +
                           1;
    // In a row 300 wide with an amount of 59, priceWidth is 60 and the column starts at 300 - 10 -
    // 60 = 230.
    const QRect priceColumn(area.width() - kRowPadX - priceWidth, kRowPadY, priceWidth,
                            area.height() - 2 * kRowPadY);
    int priceTop = priceColumn.top();
    if (!m_row.struck.isEmpty()) {
        painter.setFont(struckFont());
        painter.setPen(kit::rgba(kit::palette::tillSecondary));
        painter.drawText(
            QRectF(visual(QRect(priceColumn.left(), priceTop, priceWidth, struckMetrics.height()))),
            m_row.struck, figures);
        // The struck price sits on top and pushes the amount down; without it the amount is level
        // with the title.
        priceTop += struckMetrics.height();
    }
    painter.setFont(priceFont());
    painter.setPen(kit::rgba(kit::palette::tillText));
    painter.drawText(QRectF(visual(QRect(priceColumn.left(), priceTop, priceWidth, priceMetrics.height()))),
                     m_row.amount, figures);

    // Course tag.
    int mainRight = priceColumn.left() - kRowGap;
    if (!m_row.course.isEmpty()) {
        const QFontMetrics tag(tagFont());
        // The 12 gives 6 of padding on each side. A course text 38 wide makes a tag of 50 starting
        // at 172, which moves the limit to 164.
        const int width = tag.horizontalAdvance(m_row.course) + 12;
        const QRect box(mainRight - width, kRowPadY + 1, width, tag.height() + 4);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(visual(box)), 6, 6);
        painter.fillPath(pill, kit::atPercent(kit::palette::tillText, 10));
        painter.setFont(tagFont());
        painter.setPen(kit::rgba(kit::palette::tillSecondary));
        painter.drawText(visual(box), Qt::AlignCenter, m_row.course);
        mainRight = box.left() - kRowGap;
    }

    // Title and sub-lines.
    const int left = kRowPadX + kQtyColumn;
    // In the example the title gets 164 - 44 = 120. If the price and the tag use up the row, the
    // clamp gives 0.
    const int width = std::max(0, mainRight - left);
    const QFontMetrics title(titleFont());
    int y = kRowPadY;
    painter.setFont(titleFont());
    painter.setPen(kit::rgba(kit::palette::tillText));
    painter.drawText(visual(QRect(left, y, width, title.height())), Qt::AlignLeading | Qt::AlignVCenter,
                     title.elidedText(m_row.title, Qt::ElideRight, width));
    y += title.height();
    for (const SubLine &line : subLinesOf(m_row)) {
        y += kRowSubGap;
        const QFont font = subFont(line.bold);
        const QFontMetrics metrics(font);
        int x = left;
        painter.setPen(kit::rgba(line.colour));
        if (!line.icon.isNull()) {
            painter.setFont(kit::iconFont(14));
            painter.drawText(visual(QRect(x, y, 16, metrics.height())), Qt::AlignCenter, QString(line.icon));
            // The icon box of 16 and a gap of 4 shift the text, so in the example 100 of the 120
            // remain for it.
            x += 20;
        }
        const int room = std::max(0, left + width - x);
        painter.setFont(font);
        painter.drawText(visual(QRect(x, y, room, metrics.height())), Qt::AlignLeading | Qt::AlignVCenter,
                         metrics.elidedText(line.text, Qt::ElideRight, room));
        y += metrics.height();
    }
}

} // namespace velk::till
