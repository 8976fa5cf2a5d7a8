/*
 * Lays out the waiter sections one below another, each a tile with a grid of cells, in a content
 * widget that scrolls vertically. setData takes the whole list, adds tiles and cells where there
 * are too few, hides the surplus, fills the rest and ends in place(), which sets geometry alone
 * and runs again on resize. The cells of all sections share one flat list: m_firstCell tells where
 * each section starts, and m_cellTaps runs parallel to m_cells.
 */
#include "floor/ui/tables/all_tables_view.h"

#include "core/numbers/money_text.h"
#include "floor/tables_rules.h"
#include "floor/ui/tables/table_cell.h"
#include "floor/ui/tables/waiter_tile.h"

#include "core/numbers/format.h"
#include "sync/lenient_json.h"

namespace velk::floor {

namespace {

constexpr int kAtMargin = 12;
constexpr int kAtSectionGap = 12;
constexpr int kAtTileGap = 8;

} // namespace

AllTablesView::AllTablesView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // place() sizes the content itself, so the scroll area must not stretch it.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
}

QList<TableCell *> AllTablesView::cells(qsizetype section) const
{
    if (section < 0 || section >= m_data.sections.size())
        return {};
    const qsizetype first = m_firstCell[section];
    // Counts whole lines, so the free cells after the last row are included.
    const qsizetype count =
        WaiterSection::lines(m_data.sections[section].rows.size()) * WaiterSection::kCellsPerLine;
    return m_cells.mid(first, count);
}

void AllTablesView::setData(TablesListData data)
{
    m_data = std::move(data);
    const QList<WaiterSection> &sections = m_data.sections;
    while (m_tiles.size() < sections.size()) {
        auto *tile = new WaiterTile(m_content);
        const qsizetype index = m_tiles.size();
        // Tiles are reused for other sections, so the click keeps the index and looks up the id
        // when it happens.
        connect(tile, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_data.sections.size() && m_data.onWaiter)
                m_data.onWaiter(m_data.sections[index].id);
        });
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setVisible(i < sections.size());

    // Sections of one and two lines start at cells 0 and 12 and need 36 cells in all.
    m_firstCell.clear();
    qsizetype cellCount = 0;
    for (const WaiterSection &section : sections) {
        m_firstCell.append(cellCount);
        cellCount += WaiterSection::lines(section.rows.size()) * WaiterSection::kCellsPerLine;
    }
    while (m_cells.size() < cellCount) {
        auto *cell = new TableCell(m_content);
        const qsizetype index = m_cells.size();
        connect(cell, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_cellTaps.size() && m_cellTaps[index]) {
                // Without the copy, a setData during the tap would overwrite this entry and
                // destroy the function while it runs.
                const auto tap = m_cellTaps[index]; // a tap may bring new data
                tap();
            }
        });
        cell->show();
        m_cells.append(cell);
    }
    // Sized to the pool, not to cellCount, so hidden cells have an entry too and lose their old
    // tap below.
    m_cellTaps.resize(m_cells.size());
    for (qsizetype i = cellCount; i < m_cells.size(); ++i) {
        m_cells[i]->hide();
        m_cellTaps[i] = {};
    }

    for (qsizetype s = 0; s < sections.size(); ++s) {
        const WaiterSection &section = sections[s];
        const bool own = section.id == m_data.userId;
        m_tiles[s]->setData(int(section.rows.size()), section.name,
                            formatMoneyWithCurrency(section.total, m_data.currency), own);
        const qsizetype first = m_firstCell[s];
        const qsizetype count = WaiterSection::lines(section.rows.size()) * WaiterSection::kCellsPerLine;
        for (qsizetype i = 0; i < count; ++i) {
            TableCell *cell = m_cells[first + i];
            cell->setVisible(true);
            if (i < section.rows.size()) {
                // The row must not be null. It is read here and not kept by the taps, which hold a
                // copy of the table instead.
                const Json &row = *section.rows[i];
                const QString tableId = lenient::text(row, "tableId").value_or(QString());
                const auto table = m_data.tables.constFind(tableId);
                // A row whose table is not in the map still takes its cell, shown as "?" and
                // without a tap.
                const bool known = table != m_data.tables.cend();
                const QColor fill = listBusyColor(row);
                cell->setData(known ? table->name : QStringLiteral("?"), fill, onBusy(fill), known);
                // The copy is made in this branch alone, since the end iterator must not be
                // dereferenced, and it outlives the map that the next setData replaces.
                m_cellTaps[first + i] = known ? std::function<void()>([this, t = *table] {
                    if (m_data.onTable)
                        m_data.onTable(t);
                })
                                              : std::function<void()>();
            } else {
                // Cells past the rows are free; they start a new order in the signed-in user's own
                // section and do nothing in the others.
                cell->setData({}, std::nullopt, {}, own);
                m_cellTaps[first + i] = own ? m_data.onNewOrder : std::function<void()>();
            }
        }
    }
    place();
}

void AllTablesView::place()
{
    const int width = viewport()->width();
    const int column = WaiterSection::columnWidth(width);
    const int cellsLeft = kAtMargin + column + kAtTileGap;
    const int cellsWidth = std::max(12, width - cellsLeft - kAtMargin);
    // Twelve cells in a line have eleven gaps between them.
    const double cellWidth = (cellsWidth - 11.0 * WaiterSection::kCellGap) / WaiterSection::kCellsPerLine;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto mirrored = [&](QRect box) {
        // QRect::right() is the last pixel inside, hence the - 1: in a width of 400, a box at 12
        // that is 100 wide moves to 400 - 111 - 1 = 288 and keeps 12 free on the right.
        return rtl ? QRect(width - box.right() - 1, box.top(), box.width(), box.height()) : box;
    };
    int y = kAtMargin;
    for (qsizetype s = 0; s < m_data.sections.size(); ++s) {
        const qsizetype rows = m_data.sections[s].rows.size();
        const int block = WaiterSection::blockHeight(rows);
        m_tiles[s]->setGeometry(mirrored(QRect(kAtMargin, y, column, block)));
        const qsizetype count = WaiterSection::lines(rows) * WaiterSection::kCellsPerLine;
        for (qsizetype i = 0; i < count; ++i) {
            const int line = int(i / WaiterSection::kCellsPerLine);
            const int place = int(i % WaiterSection::kCellsPerLine);
            // Both edges are cut to whole pixels from the exact position, so errors do not add up
            // along the line. If cellWidth were 50.5 and the gap 4, the first cells would span 0
            // to 50 and 54 to 105.
            const int left = cellsLeft + int(place * (cellWidth + WaiterSection::kCellGap));
            const int right = cellsLeft + int(place * (cellWidth + WaiterSection::kCellGap) + cellWidth);
            m_cells[m_firstCell[s] + i]->setGeometry(
                mirrored(QRect(left, y + line * (WaiterSection::kCellHeight + WaiterSection::kCellGap),
                               right - left, WaiterSection::kCellHeight)));
        }
        y += block + kAtSectionGap;
    }
    // Swaps the gap after the last section for the bottom margin.
    m_content->resize(width, y - kAtSectionGap + kAtMargin);
}

void AllTablesView::resizeEvent(QResizeEvent *event)
{
    // Qt also calls this when the viewport changes size, so a scroll bar that appears or goes
    // leads to a new layout.
    QScrollArea::resizeEvent(event);
    place();
}

} // namespace velk::floor
