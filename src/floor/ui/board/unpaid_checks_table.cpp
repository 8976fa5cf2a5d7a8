/*
 * Paints the unpaid checks as rows of fixed height and turns a press and release on one row into a
 * call of the tap callback. setChecks keeps the checks beside a CheckSheet of display text for
 * each, and the two lists share one index. rowRect and rowAt are inverse mappings between index
 * and pixels, so painting and hit testing agree only while both use the same row pitch.
 */
#include "floor/ui/board/unpaid_checks_table.h"

#include "floor/board/board_colours.h"
#include "floor/board/order_row_text.h"
#include "floor/ui/board/board_table_paint.h"
#include "i18n/orders_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace velk::floor {

namespace {

constexpr int kSide = 16;

} // namespace

UnpaidChecksTable::UnpaidChecksTable(std::function<void(const Json &)> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("unpaidChecks"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Sheets are rebuilt in the order of the checks, since paintRow reads m_sheets by the index that a
// tap uses on m_checks.
void UnpaidChecksTable::setChecks(QList<Json> checks, const OrderRowText &text)
{
    const bool grew = checks.size() != m_checks.size();
    m_checks = std::move(checks);
    m_sheets.clear();
    for (const Json &check : m_checks)
        m_sheets.append(CheckSheet::of(check, text));
    // A press begun on the old rows must not open whichever check now has that index.
    m_pressed = -1;
    // The height depends on the count alone, so the layout is told of a change either way, fewer
    // rows as well as more.
    if (grew)
        updateGeometry();
    update();
}

int UnpaidChecksTable::heightForWidth(int) const
{
    // Each row has a one-pixel line above it, and one more closes the table: two checks take 2 *
    // 85 + 1 = 171 pixels.
    return m_checks.isEmpty() ? 0 : int(m_checks.size()) * (kRow + 1) + 1;
}

QSize UnpaidChecksTable::sizeHint() const
{
    return {width() > 0 ? width() : 800, heightForWidth(width())};
}

QRect UnpaidChecksTable::rowRect(int index) const
{
    // Row 1 starts at 1 + 85 = 86 and ends at 169; pixel 85 is the line between it and row 0.
    return QRect(1, 1 + index * (kRow + 1), width() - 2, kRow);
}

int UnpaidChecksTable::rowAt(int y) const
{
    const int from = y - 1;
    // Division truncates towards zero, so without this test y = 0 would count as row 0.
    if (from < 0)
        return -1;
    const int index = from / (kRow + 1);
    // The remainder rules out the lines: y = 85 gives 84 % 85 = 84, which is no row, while y = 86
    // gives row 1.
    return index < m_checks.size() && from % (kRow + 1) < kRow ? index : -1;
}

void UnpaidChecksTable::mousePressEvent(QMouseEvent *event)
{
    m_pressed = rowAt(event->position().toPoint().y());
    update();
}

void UnpaidChecksTable::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    // The press is cleared before the callback runs, so the highlight goes even when the release
    // lands on another row or a line and no tap counts.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    if (row >= 0 && row == pressed && m_onTap)
        m_onTap(m_checks[row]);
}

void UnpaidChecksTable::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    boardTable::paintFrame(p, rect(), [&] {
        for (int i = 0; i < m_checks.size(); ++i) {
            const QRect r = rowRect(i);
            if (i > 0)
                p.fillRect(QRect(0, r.top() - 1, width(), 1), QColor::fromRgba(boardColour::border));
            if (r.intersects(event->rect()))
                paintRow(p, i, r);
        }
    });
}

void UnpaidChecksTable::paintRow(QPainter &p, int index, const QRect &r) const
{
    const CheckSheet &sheet = m_sheets[index];
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Boxes are laid out left to right and mirrored here: at width 800 the stripe at 1 to 4 moves
    // to 795 to 798.
    const auto place = [&](QRect box) {
        if (rtl)
            box.moveLeft(width() - box.right() - 1);
        return box;
    };
    if (index == m_pressed)
        p.fillRect(r, QColor(255, 255, 255, 18));
    p.fillRect(place(QRect(r.left(), r.top(), 4, r.height())), QColor::fromRgba(boardColour::yellow));

    // Six pixels are kept above and below the three lines: (84 - 12) / 3 = 24 each.
    const int lineHeight = (r.height() - 12) / 3;
    const int left = r.left() + kSide;
    const int right = r.right() - kSide - 28;
    const int width = right - left;
    int y = r.top() + 6;
    p.setPen(Qt::white);
    p.setFont(kit::font(15, 700));
    // The number may take a third of the width and the total half, so a long one can't push out
    // the other; the place gets what is left after two gaps of 10, never below zero. Both are
    // measured in the bold font, so the lighter one is set only afterwards.
    const int numberWidth = std::min(width / 3, p.fontMetrics().horizontalAdvance(sheet.number) + 2);
    boardTable::cell(p, place(QRect(left, y, numberWidth, lineHeight)), sheet.number, rtl);
    const int amountWidth = std::min(width / 2, p.fontMetrics().horizontalAdvance(sheet.total) + 2);
    boardTable::cell(p, place(QRect(right - amountWidth, y, amountWidth, lineHeight)), sheet.total, rtl,
                     true);
    p.setFont(kit::font(15));
    boardTable::cell(p,
                     place(QRect(left + numberWidth + 10, y,
                                 std::max(0, width - numberWidth - amountWidth - 20), lineHeight)),
                     sheet.where, rtl);

    y += lineHeight;
    p.setPen(QColor::fromRgba(boardColour::yellow));
    p.setFont(iconFont(18));
    p.drawText(place(QRect(left, y, 20, lineHeight)), Qt::AlignCenter, QString(QChar(boardIcon::moneyOff)));
    p.setFont(kit::font(14, 600));
    const QString unpaid = ordersL().unpaid;
    const int unpaidWidth = std::min(width / 2, p.fontMetrics().horizontalAdvance(unpaid) + 2);
    boardTable::cell(p, place(QRect(left + 26, y, unpaidWidth, lineHeight)), unpaid, rtl);
    p.setPen(QColor::fromRgba(boardColour::grey));
    p.setFont(kit::font(14));
    boardTable::cell(p, place(QRect(left + 26 + unpaidWidth + 10, y, width / 2, lineHeight)), sheet.opened,
                     rtl);

    y += lineHeight;
    // The items rely on the grey pen and the size 14 font set for the opening time.
    boardTable::cell(p, place(QRect(left, y, width, lineHeight)), sheet.itemsLine, rtl);
    boardTable::chevron(p, place(QRect(r.right() - kSide - 22, r.center().y() - 12, 24, 24)), rtl);
}

} // namespace velk::floor
