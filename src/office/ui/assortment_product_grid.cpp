/*
 * Draws check-box rows straight onto one widget and turns a press and release on the same row into
 * a signal carrying that product's id. Painting and hit testing both take their geometry from
 * itemRect, so what is drawn and what reacts agree. A tap changes no tick here; the new state
 * shows once the owner passes it to setItems.
 */
#include "office/ui/assortment_product_grid.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace velk::office {

namespace {

constexpr int kBox = 22;
constexpr int kPad = 12;

} // namespace

AssortmentProductGrid::AssortmentProductGrid(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 14);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AssortmentProductGrid::setItems(QList<Item> items)
{
    // The height depends only on the item count and the width, so a changed tick needs a repaint
    // but no new layout.
    const bool sameCount = items.size() == m_items.size();
    m_items = std::move(items);
    if (!sameCount)
        updateGeometry();
    update();
}

void AssortmentProductGrid::setLocked(bool locked)
{
    m_locked = locked;
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

int AssortmentProductGrid::columnsAt(int width) const
{
    return width > kTwoColumnsAbove ? 2 : 1;
}

int AssortmentProductGrid::columns() const
{
    return columnsAt(width());
}

int AssortmentProductGrid::heightForWidth(int width) const
{
    const int columns = columnsAt(width);
    // Rounds up to whole rows: 5 items in two columns give (5 + 1) / 2 = 3 rows, 132 px; no items
    // give 0.
    return int((m_items.size() + columns - 1) / columns) * kRowHeight;
}

QSize AssortmentProductGrid::sizeHint() const
{
    return {400, heightForWidth(400)};
}

QRect AssortmentProductGrid::itemRect(int index) const
{
    const int columns = this->columns();
    // At 700 px, two columns are (700 - 16) / 2 = 342 px each and the second starts at 358; right
    // to left, item 0 takes that second place.
    const int columnWidth = (width() - (columns - 1) * kColumnGap) / columns;
    int column = index % columns;
    if (layoutDirection() == Qt::RightToLeft)
        column = columns - 1 - column;
    return {column * (columnWidth + kColumnGap), (index / columns) * kRowHeight, columnWidth, kRowHeight};
}

int AssortmentProductGrid::itemAt(const QPoint &point) const
{
    const int columns = this->columns();
    const int row = point.y() / kRowHeight;
    for (int column = 0; column < columns; ++column) {
        const int index = row * columns + column;
        // The rectangle test rejects the gap between the columns and points outside the rows,
        // which the divided row number alone would let through.
        if (index >= 0 && index < m_items.size() && itemRect(index).contains(point))
            return index;
    }
    return -1;
}

void AssortmentProductGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const int columns = this->columns();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Only rows touching the exposed area are drawn: y 100 to 200 in two columns covers rows 2 to
    // 4, so items 4 up to but not including 10.
    const int first = std::max(0, event->rect().top() / kRowHeight) * columns;
    const int last = std::min(int(m_items.size()), (event->rect().bottom() / kRowHeight + 1) * columns);
    const QFont box = kit::iconFont(kBox);
    const QFont text = font();
    for (int i = first; i < last; ++i) {
        const Item &item = m_items[i];
        const QRect cell = itemRect(i);
        if (i == m_pressed)
            painter.fillRect(cell, kit::rgba(kit::palette::pressTint));
        // QRect::right() is the last pixel inside the cell, hence the + 1 that leaves exactly 12
        // px clear.
        const QRect boxRect(rtl ? cell.right() - kPad - kBox + 1 : cell.left() + kPad,
                            cell.top() + (kRowHeight - kBox) / 2, kBox, kBox);
        painter.setFont(box);
        QColor boxColour = kit::rgba(item.checked ? kit::palette::accent : kit::palette::officeSecondary);
        if (m_locked)
            boxColour.setAlphaF(0.5);
        painter.setPen(boxColour);
        painter.drawText(boxRect, Qt::AlignCenter,
                         QString(item.checked ? kit::icon::checkBox : kit::icon::checkBoxBlank));
        const int textStart = kPad + kBox + kPad;
        const QRect textRect =
            rtl ? QRect(cell.left() + kPad, cell.top(), cell.width() - textStart - kPad, kRowHeight)
                : QRect(cell.left() + textStart, cell.top(), cell.width() - textStart - kPad, kRowHeight);
        painter.setFont(text);
        // Inactive products (hidden from the till) stand in grey.
        painter.setPen(kit::rgba(item.active ? kit::palette::officeText : kit::palette::officeSecondary));
        const QString shown = painter.fontMetrics().elidedText(item.name, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, int(Qt::AlignVCenter | Qt::AlignLeading), shown);
    }
}

void AssortmentProductGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressed = m_locked ? -1 : itemAt(event->position().toPoint());
    update();
}

void AssortmentProductGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // itemAt returns only existing indexes, so this comparison also keeps the lookup in range if
    // the items were replaced during the press.
    if (!m_locked && pressed >= 0 && pressed == itemAt(event->position().toPoint()))
        emit tapped(m_items[pressed].id);
}

} // namespace velk::office
