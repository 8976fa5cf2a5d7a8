/*
 * Lays out child tiles by hand in a grid whose height follows from its width, and builds a
 * two-pane split on a box layout. heightForWidth() and resizeEvent() share the same cell width and
 * row height functions, so the height reported for a width is the one the tiles then fill.
 */
#include "kit/office/office_tile_grid.h"

#include <QBoxLayout>

namespace velk::kit {

namespace {

int heightFor(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

constexpr int kGridGap = 10;

} // namespace

OfficeTileGrid::OfficeTileGrid(int columns, const QList<QWidget *> &tiles, QWidget *parent)
    : QWidget(parent)
    , m_columns(std::max(1, columns))
    , m_tiles(tiles)
{
    for (QWidget *tile : m_tiles)
        tile->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OfficeTileGrid::cellWidth(int width) const
{
    // At width 400 with 3 columns, (400 - 20) / 3 gives 126, and the 2 px left over stay at the
    // row's end. A width smaller than the gaps would go negative, hence the clamp.
    return std::max(0, (width - kGridGap * (m_columns - 1)) / m_columns);
}

int OfficeTileGrid::rowHeight(int row, int cell) const
{
    int height = 0;
    for (int i = row * m_columns; i < std::min<int>(int(m_tiles.size()), (row + 1) * m_columns); ++i)
        height = std::max(height, heightFor(m_tiles[i], cell));
    return height;
}

int OfficeTileGrid::heightForWidth(int width) const
{
    // Rounds up so a short last row counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. No
    // tiles give no rows and height 0.
    const int rows = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    const int cell = cellWidth(width);
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += rowHeight(r, cell) + (r > 0 ? kGridGap : 0);
    return height;
}

QSize OfficeTileGrid::sizeHint() const
{
    const int width = 180 * m_columns;
    return {width, heightForWidth(width)};
}

QSize OfficeTileGrid::minimumSizeHint() const
{
    // Width 0 lets a layout squeeze the grid below its hint; the height is the one computed for
    // cells of zero width.
    return {0, heightForWidth(0)};
}

void OfficeTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cell = cellWidth(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    const int rows = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    for (int r = 0; r < rows; ++r) {
        const int height = rowHeight(r, cell);
        for (int c = 0; c < m_columns; ++c) {
            const int i = r * m_columns + c;
            if (i >= m_tiles.size())
                break;
            const int x = c * (cell + kGridGap);
            // Right to left mirrors the column: at width 400 with cells of 126, column 0 starts at
            // 274. Each tile keeps its own height, so a shorter one sits at the top of its row.
            m_tiles[i]->setGeometry(rtl ? width() - x - cell : x, y, cell, heightFor(m_tiles[i], cell));
        }
        y += height + kGridGap;
    }
}

QWidget *officeSplit(bool sideBySide, QWidget *first, QWidget *second, int firstWeight, int secondWeight,
                     QWidget *parent)
{
    auto *split = new QWidget(parent);
    split->setObjectName(QStringLiteral("officeSplit"));
    auto *layout = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, split);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (sideBySide) {
        for (QWidget *pane : {first, second}) {
            QSizePolicy policy = pane->sizePolicy();
            // Ignoring the panes' width hints leaves the split to the weights; otherwise a pane
            // with a wide hint could take more than its share.
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            pane->setSizePolicy(policy);
        }
        // At 612 wide, weights 2 and 1 share 600 as 400 and 200. Top alignment keeps the shorter
        // pane from being stretched to the taller one.
        layout->addWidget(first, std::max(1, firstWeight), Qt::AlignTop);
        layout->addWidget(second, std::max(1, secondWeight), Qt::AlignTop);
    } else {
        layout->addWidget(first);
        layout->addWidget(second);
    }
    return split;
}

} // namespace velk::kit
