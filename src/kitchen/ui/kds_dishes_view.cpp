/*
 * Draws the list of dishes still to cook by hand, as fixed-height rows with no child widgets.
 * relayout() takes a summary of the desk's cards for the chosen station into m_rows, and the size
 * hint, the minimum height and the painter all work from that copy. A repaint alone therefore
 * shows the same rows again; after the desk changes, relayout() has to run first.
 */
#include "kitchen/ui/kds_dishes_view.h"

#include "kit/fonts.h"
#include "kitchen/display/kds_colours.h"
#include "kitchen/display/kds_desk.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>

namespace velk::kitchen {

namespace {

constexpr int kDishesMargin = 8;
constexpr int kDishesBox = 52;

} // namespace

KdsDishesView::KdsDishesView(KdsDesk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
{
    setObjectName(QStringLiteral("kdsDishes"));
    // Qt no longer clears the background before a paint, so paintEvent must fill the whole exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize KdsDishesView::sizeHint() const
{
    return {400, int(m_rows.size()) * kRowHeight + 2 * kDishesMargin};
}

void KdsDishesView::relayout()
{
    m_rows = KdsDishRow::summarize(m_desk.cards(), m_desk.station());
    // Inside a resizable scroll area only the minimum height makes the list scroll. Three rows
    // need 3 * 48 + 2 * 8 = 160.
    setMinimumHeight(int(m_rows.size()) * kRowHeight + 2 * kDishesMargin);
    update();
}

void KdsDishesView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last pixel inside, hence the - 1. In a view 400 wide, a box at 16 and
    // 52 wide has right() 67 and moves to 332, leaving 16 free on the other side.
    const auto place = [&](const QRect &r) {
        return rtl ? QRect(width() - r.right() - 1, r.top(), r.width(), r.height()) : r;
    };
    const QRect panel(kDishesMargin, kDishesMargin, width() - 2 * kDishesMargin,
                      int(m_rows.size()) * kRowHeight);
    p.fillRect(panel, QColor::fromRgba(kdsColour::card));
    const QFont countFont = kit::font(18, 700);
    const QFont nameFont = kit::font(17, 700);
    const QFont numbersFont = kit::font(14, 500);
    QTextOption ltr(Qt::AlignCenter);
    ltr.setTextDirection(Qt::LeftToRight);
    for (int i = 0; i < m_rows.size(); ++i) {
        const QRect row(panel.left(), panel.top() + i * kRowHeight, panel.width(), kRowHeight);
        if (!row.intersects(event->rect()))
            continue;
        const KdsDishRow &dish = m_rows[i];
        const QRect box(row.left() + 8, row.top() + 6, kDishesBox, kRowHeight - 12);
        p.fillRect(place(box), QColor::fromRgba(kdsColour::fresh));
        p.setPen(Qt::white);
        p.setFont(countFont);
        p.drawText(QRectF(place(box)), QString::number(dish.count), ltr);
        QStringList numbers;
        for (const QString &number : dish.numbers)
            numbers.append(QStringLiteral("№") + number);
        const QString numbersText = numbers.join(QStringLiteral("  "));
        // The order numbers take at most half the row, so a long list is elided and the name keeps
        // its room.
        const int numbersWidth =
            std::min(QFontMetrics(numbersFont).horizontalAdvance(numbersText) + 4, row.width() / 2);
        const QRect numbersBox(row.right() - 12 - numbersWidth, row.top(), numbersWidth, kRowHeight);
        p.setPen(QColor::fromRgba(kdsColour::doneName));
        p.setFont(numbersFont);
        // The text direction is fixed to left to right, so the alignment has to be turned by hand
        // for a mirrored layout.
        QTextOption end(Qt::AlignRight | Qt::AlignVCenter);
        end.setTextDirection(Qt::LeftToRight);
        if (rtl)
            end.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p.drawText(QRectF(place(numbersBox)),
                   QFontMetrics(numbersFont).elidedText(numbersText, Qt::ElideRight, numbersWidth), end);
        const QRect name(box.right() + 12, row.top(), numbersBox.left() - box.right() - 24, kRowHeight);
        p.setPen(QColor::fromRgba(kdsColour::dark));
        p.setFont(nameFont);
        p.drawText(place(name), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(nameFont).elidedText(dish.name, Qt::ElideRight, name.width()));
        p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), QColor::fromRgba(kdsColour::divider));
    }
}

} // namespace velk::kitchen
