/*
 * Paints the orders as one widget and finds the tapped row by arithmetic, with no child widgets
 * for the rows. setRows stores the orders with the object that makes their texts; painting and
 * mouse handling then work from the row index. heightForWidth, rowRect and rowAt share one pixel
 * scheme of header, row height and one-pixel dividers, so a change to one has to be made in the
 * others and in paintEvent's first-row sum. Positions are worked out left to right and mirrored
 * for right-to-left layouts.
 */
#include "floor/ui/board/active_orders_table.h"

#include "core/numbers/format.h"
#include "floor/board/board_colours.h"
#include "floor/ui/board/board_table_paint.h"
#include "i18n/orders_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

namespace {

constexpr int kSide = 16;

} // namespace

ActiveOrdersTable::ActiveOrdersTable(std::function<void(const Json &)> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("activeOrders"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ActiveOrdersTable::setRows(QList<Json> rows, OrderRowText text)
{
    // True for a shorter list as well. At a given width the height depends on the count alone, so
    // equal counts need only a repaint.
    const bool grew = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    m_text = std::move(text);
    // The index may now stand for another order, so a press begun on the old rows must not end as
    // a tap.
    m_pressed = -1;
    if (grew)
        updateGeometry();
    update();
}

// The 2 is the frame's top and bottom pixel, and a row brings one divider; narrow has none before
// the first row, hence the -1. Three orders take 40 + 3 * 57 + 2 = 213 wide and 3 * 85 - 1 + 2 =
// 256 narrow.
int ActiveOrdersTable::heightForWidth(int width) const
{
    const bool isWide = width >= kWide;
    return top(isWide) + int(m_rows.size()) * ((isWide ? kWideRow : kNarrowRow) + 1) + (isWide ? 0 : -1) + 2;
}

QSize ActiveOrdersTable::sizeHint() const
{
    const int w = width() > 0 ? width() : 800;
    return {w, heightForWidth(w)};
}

// Wide rows start at 42, 99, 156 and so on, narrow ones at 1, 86, 171. One pixel stays free at
// both sides for the frame.
QRect ActiveOrdersTable::rowRect(int index) const
{
    const bool isWide = wide();
    const int rowHeight = isWide ? kWideRow : kNarrowRow;
    // Wide: a divider before every row; narrow: between rows.
    const int y = 1 + top(isWide) + index * (rowHeight + 1) + (isWide ? 1 : 0);
    return QRect(1, y, width() - 2, rowHeight);
}

// Inverse of rowRect for the height alone; header, dividers and the space past the last row give
// -1. Wide, y = 98 leaves 56, the divider after row 0, while y = 99 is row 1. Negative values are
// turned away before the division, which would round small ones to row 0.
int ActiveOrdersTable::rowAt(int y) const
{
    const bool isWide = wide();
    const int rowHeight = isWide ? kWideRow : kNarrowRow;
    const int from = y - 1 - top(isWide) - (isWide ? 1 : 0);
    if (from < 0)
        return -1;
    const int index = from / (rowHeight + 1);
    if (index >= m_rows.size() || from % (rowHeight + 1) >= rowHeight)
        return -1;
    return index;
}

void ActiveOrdersTable::mousePressEvent(QMouseEvent *event)
{
    m_pressed = rowAt(event->position().toPoint().y());
    update();
}

void ActiveOrdersTable::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    // A tap counts only if it ends on the row where it began. The exchange clears the highlight
    // before the order is handed on.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (row >= 0 && row == pressed && m_onTap)
        m_onTap(m_rows[row]);
}

void ActiveOrdersTable::paintHeader(QPainter &p, int width) const
{
    const OrdersL &t = ordersL();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.setPen(QColor::fromRgba(boardColour::grey));
    p.setFont(kit::font(13, 600));
    // The items column takes what the fixed columns, the side margins and 28 pixels for the
    // chevron leave: 318 at 1000 wide. paintRow repeats these widths, so header and rows stay in
    // line only if both are changed together.
    const int itemsWidth = std::max(40, width - 2 * kSide - 72 - 130 - 140 - 110 - 170 - 28);
    const QList<std::pair<QString, int>> columns = {{t.columnNumber, 72},
                                                    {t.columnTable, 130},
                                                    {t.columnStatus, 140},
                                                    {t.columnTime, 110},
                                                    {t.columnItems, itemsWidth}};
    int x = kSide;
    for (const auto &[title, w] : columns) {
        QRect box(x, 0, w - 8, kHeaderHeight);
        if (rtl)
            box.moveLeft(width - box.right() - 1);
        boardTable::cell(p, box, title, rtl);
        x += w;
    }
    QRect amount(x, 0, 170, kHeaderHeight);
    if (rtl)
        amount.moveLeft(width - amount.right() - 1);
    boardTable::cell(p, amount, t.columnAmount, rtl, true);
}

void ActiveOrdersTable::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    boardTable::paintFrame(p, rect(), [&] {
        const bool isWide = wide();
        if (isWide)
            paintHeader(p, width());
        const int rowHeight = isWide ? kWideRow : kNarrowRow;
        // Only the rows the event covers, from the one just above it.
        const int first = std::max(0, (event->rect().top() - top(isWide) - 2) / (rowHeight + 1) - 1);
        // Wide, an event from y = 270 gives (270 - 40 - 2) / 57 - 1 = 3, one row early, as row 4
        // starts at 270 itself. The loop ends at the first row below the event, so the cost
        // follows the repainted area and not the number of orders.
        for (int i = first; i < m_rows.size(); ++i) {
            const QRect r = rowRect(i);
            if (r.top() > event->rect().bottom())
                break;
            if (isWide || i > 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(boardColour::border));
                p.drawRect(QRect(0, r.top() - 1, width(), 1));
            }
            if (r.bottom() < event->rect().top())
                continue;
            paintRow(p, i, r, isWide);
        }
    });
}

void ActiveOrdersTable::paintRow(QPainter &p, int index, const QRect &r, bool isWide) const
{
    if (!m_text)
        return;
    const Json &order = m_rows[index];
    const OrderRowText &text = *m_text;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Mirrors a box across the widget: at 1000 wide, one from 17 to 80 moves to 919 to 982.
    // `right()` is the last pixel inside, hence the -1.
    const auto place = [&](QRect box) {
        if (rtl)
            box.moveLeft(width() - box.right() - 1);
        return box;
    };
    if (index == m_pressed)
        p.fillRect(r, QColor(255, 255, 255, 18));
    if (const std::optional<QRgb> stripe = text.stripe(order))
        p.fillRect(place(QRect(r.left(), r.top(), 4, r.height())), QColor::fromRgba(*stripe));

    const auto number = order.find("number");
    const QString numberText =
        QStringLiteral("№ ") +
        (number != order.end() && !number->is_null() ? json::toText(*number) : QString());
    const QString where = text.where(order);
    const BoardTag status = text.statusTag(order);
    const RowTiming timing = text.timing(order);
    const QString items = text.itemsLine(order);
    const QString amount = text.amount(OrderRowText::money(order, "total"));
    const BoardTag payment = text.paymentLine(order);

    // Takes a box that `place` has already mirrored, so it picks the icon's side itself and must
    // not mirror again. The icon has 20 pixels and the text starts 26 in.
    const auto drawStatus = [&](QRect box) {
        p.setPen(QColor::fromRgba(status.colour));
        p.setFont(iconFont(18));
        const QRect icon = rtl ? QRect(box.right() - 19, box.top(), 20, box.height())
                               : QRect(box.left(), box.top(), 20, box.height());
        p.drawText(icon, Qt::AlignCenter, QString(status.icon));
        p.setFont(kit::font(14, 600));
        boardTable::cell(p, rtl ? box.adjusted(0, 0, -26, 0) : box.adjusted(26, 0, 0, 0), status.text, rtl);
    };
    const auto drawChevron = [&](int centreY) {
        boardTable::chevron(p, place(QRect(r.right() - kSide - 22, centreY - 12, 24, 24)), rtl);
    };

    if (isWide) {
        const int itemsWidth = std::max(40, r.width() - 2 * kSide - 72 - 130 - 140 - 110 - 170 - 28);
        int x = r.left() + kSide;
        p.setPen(Qt::white);
        p.setFont(kit::font(15, 700));
        boardTable::cell(p, place(QRect(x, r.top(), 64, r.height())), numberText, rtl);
        x += 72;
        p.setFont(kit::font(15));
        boardTable::cell(p, place(QRect(x, r.top(), 122, r.height())), where, rtl);
        x += 130;
        drawStatus(place(QRect(x, r.top(), 132, r.height())));
        x += 140;
        p.setPen(QColor::fromRgba(timing.colour));
        p.setFont(kit::font(15, 600));
        boardTable::cell(p, place(QRect(x, r.top(), 102, r.height())), timing.text, rtl);
        x += 110;
        p.setPen(QColor::fromRgba(boardColour::grey));
        p.setFont(kit::font(14));
        boardTable::cell(p, place(QRect(x, r.top(), itemsWidth - 8, r.height())), items, rtl);
        x += itemsWidth;
        const int half = r.height() / 2;
        p.setPen(Qt::white);
        p.setFont(kit::font(15, 700));
        boardTable::cell(p, place(QRect(x, r.top() + 6, 170, half - 6)), amount, rtl, true);
        p.setPen(QColor::fromRgba(payment.colour));
        p.setFont(kit::font(13, 600));
        boardTable::cell(p, place(QRect(x, r.top() + half, 170, half - 6)), payment.text, rtl, true);
        drawChevron(r.center().y());
        return;
    }
    // Three lines of 24 pixels with 6 above and below; `right` stops short of the chevron. Number
    // and amount are measured first and capped at a third and a half of the width, and `where`
    // gets the rest less two gaps of 10.
    const int lineHeight = (r.height() - 12) / 3;
    const int left = r.left() + kSide;
    const int right = r.right() - kSide - 28;
    const int width = right - left;
    int y = r.top() + 6;
    p.setPen(Qt::white);
    p.setFont(kit::font(15, 700));
    const int numberWidth = std::min(width / 3, p.fontMetrics().horizontalAdvance(numberText) + 2);
    boardTable::cell(p, place(QRect(left, y, numberWidth, lineHeight)), numberText, rtl);
    p.setFont(kit::font(15, 700));
    const int amountWidth = std::min(width / 2, p.fontMetrics().horizontalAdvance(amount) + 2);
    boardTable::cell(p, place(QRect(right - amountWidth, y, amountWidth, lineHeight)), amount, rtl, true);
    p.setFont(kit::font(15));
    boardTable::cell(p,
                     place(QRect(left + numberWidth + 10, y,
                                 std::max(0, width - numberWidth - amountWidth - 20), lineHeight)),
                     where, rtl);
    y += lineHeight;
    // Set before measuring, since fontMetrics() reads the painter's current font; drawStatus uses
    // the same one for the text. The 26 is the icon's share.
    p.setFont(kit::font(14, 600));
    const int statusWidth = 26 + p.fontMetrics().horizontalAdvance(status.text) + 2;
    drawStatus(place(QRect(left, y, std::min(statusWidth, width / 2), lineHeight)));
    p.setPen(QColor::fromRgba(timing.colour));
    p.setFont(kit::font(14, 600));
    boardTable::cell(p, place(QRect(left + std::min(statusWidth, width / 2) + 10, y, width / 2, lineHeight)),
                     timing.text, rtl);
    y += lineHeight;
    p.setFont(kit::font(13, 600));
    const int payWidth = std::min(width / 2, p.fontMetrics().horizontalAdvance(payment.text) + 2);
    p.setPen(QColor::fromRgba(payment.colour));
    boardTable::cell(p, place(QRect(right - payWidth, y, payWidth, lineHeight)), payment.text, rtl, true);
    p.setPen(QColor::fromRgba(boardColour::grey));
    p.setFont(kit::font(14));
    boardTable::cell(p, place(QRect(left, y, std::max(0, width - payWidth - 10), lineHeight)), items, rtl);
    drawChevron(r.center().y());
}

} // namespace velk::floor
