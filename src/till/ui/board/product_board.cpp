/*
 * Puts together the rail of group tiles, the heading bar and the product grid, and places them by
 * hand instead of with a Qt layout. setData() stores the view and counts, fills the rail tiles and
 * the heading, then runs relayout() and passes the grid its data through applyGrid(). Taps on the
 * rail leave through m_callbacks, which the heading and the grid also point to. isWide() decides
 * both the arrangement and the look of the tiles, so crossing that width runs setData() again with
 * the stored state.
 */
#include "till/ui/board/product_board.h"

#include "core/workplace_prefs.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "till/ui/board/board_heading_bar.h"
#include "till/ui/board/group_tile.h"
#include "till/ui/board/product_grid.h"

#include <QEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace velk::till {

namespace {

constexpr int kStripHeight = 52;
constexpr int kCompactTileWidth = 128;
constexpr int kRailTileHeight = 72;
constexpr int kStripGap = 8;

} // namespace

ProductBoard::ProductBoard(BoardCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    m_railScroll = new QScrollArea(this);
    m_railScroll->setFrameShape(QFrame::NoFrame);
    // relayout() sizes the content itself; a resizable scroll area would stretch it to its own
    // size.
    m_railScroll->setWidgetResizable(false);
    m_railContent = new QWidget;
    m_railScroll->setWidget(m_railContent);
    m_divider = new QWidget(this);
    // Without this a plain child widget would not fill itself with the palette colour set below.
    m_divider->setAutoFillBackground(true);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, rgba(palette::tillOutline));
    m_divider->setPalette(line);
    m_heading = new BoardHeadingBar(&m_callbacks, this);
    m_grid = new ProductGrid(&m_callbacks, this);
    new ScreenPlaces(this, QStringLiteral("board rail"),
                     [](const QString &name) { return name.startsWith(u"boardRail-"); });
    // A changed preference only sends the stored view and counts to the grid again; rail and
    // heading are not touched.
    connect(&WorkplacePrefs::instance(), &WorkplacePrefs::changed, this, &ProductBoard::applyGrid);
}

void ProductBoard::setData(const BoardView &view, const QString &query, const QHash<QString, int> &counts)
{
    m_view = view;
    m_counts = counts;
    // The list of tiles only grows. When a rail shrinks from 8 entries to 5, three tiles are
    // hidden below and wait for reuse.
    while (m_railTiles.size() < view.rail.size()) {
        auto *tile = new GroupTile(m_railContent);
        tile->setOnTap([this, tile] {
            // The search empties first, then the choice is made.
            m_heading->clearSearch();
            // A copy, so the id stays valid if the callback sets new data on this very tile before
            // it returns.
            const BoardRailEntry entry = tile->entry();
            if (entry.kind == BoardRailEntry::Kind::Category) {
                if (m_callbacks.chooseGroup)
                    m_callbacks.chooseGroup(entry.id);
            } else if (m_callbacks.chooseHeading) {
                m_callbacks.chooseHeading(entry.id);
            }
        });
        m_railTiles.append(tile);
    }
    for (qsizetype i = 0; i < m_railTiles.size(); ++i) {
        const bool used = i < view.rail.size();
        if (used)
            m_railTiles[i]->setEntry(view.rail[i], !isWide());
        m_railTiles[i]->setVisible(used);
    }
    m_heading->setData(view, query);
    // Reads the number of rail entries from m_view, which therefore has to be stored by now.
    relayout();
    applyGrid();
    // The rail's groups in order, for support logs and the end-to-end roads.
    if (lcScreen().isInfoEnabled()) {
        QStringList labels;
        for (const BoardRailEntry &entry : view.rail)
            labels.append(entry.label);
        // Setting the same labels again logs nothing.
        if (const QString said = labels.join(QStringLiteral(" | ")); said != m_loggedRail) {
            m_loggedRail = said;
            qCInfo(lcScreen).noquote() << "till rail:" << said;
        }
    }
}

void ProductBoard::setCounts(const QHash<QString, int> &counts)
{
    // Kept here too, because applyGrid() and a change of width hand the counts to the grid again.
    m_counts = counts;
    m_grid->setCounts(counts);
}

void ProductBoard::applyGrid()
{
    const WorkplacePrefs &prefs = WorkplacePrefs::instance();
    m_grid->setData(m_view, m_counts,
                    {.tileSize = prefs.tileSize(), .showPrices = prefs.showPrices(), .narrow = !isWide()});
}

void ProductBoard::resizeEvent(QResizeEvent *event)
{
    const bool wasWide = event->oldSize().width() >= kWideFrom;
    QWidget::resizeEvent(event);
    relayout();
    // New geometry is not enough when the width crosses the limit, as from 640 to 600: the tiles'
    // compact look and the grid's narrow setting change as well. The query is read back from the
    // field because the board keeps no copy.
    if (wasWide != isWide())
        setData(m_view, m_heading->field()->text(), m_counts);
}

void ProductBoard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Positions are mirrored at the moment they are set, so a new direction needs all of them set
    // again.
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

void ProductBoard::relayout()
{
    const QRect all = rect();
    auto place = [&](QWidget *widget, const QRect &box) {
        widget->setGeometry(QStyle::visualRect(layoutDirection(), all, box));
    };
    // Leaves out hidden spare tiles, which would otherwise lengthen the rail.
    const qsizetype shown = std::min(m_railTiles.size(), m_view.rail.size());
    QRect gridArea;
    if (isWide()) {
        // The rail takes 36% of the width within limits: 223 px on a board of 620, and 320 instead
        // of 360 on one of 1000.
        const int side = std::clamp(int(width() * 0.36), 220, 320);
        m_railScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_railScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        place(m_railScroll, QRect(0, 0, side, height()));
        m_divider->show();
        place(m_divider, QRect(side, 0, 1, height()));
        // Two columns with a 1 px seam: a 320 px rail has tiles of 159 px, the second starting at
        // 160.
        const int tileWidth = (side - 1) / 2;
        const int rows = int((shown + 1) / 2);
        // Five tiles make three rows, 3 * 73 - 1 = 218 px; there is no seam after the last row,
        // and an empty rail stays at 0 instead of -1.
        m_railContent->resize(side, std::max(0, rows * (kRailTileHeight + 1) - 1));
        for (qsizetype i = 0; i < shown; ++i) {
            const QRect box(int(i % 2) * (tileWidth + 1), int(i / 2) * (kRailTileHeight + 1), tileWidth,
                            kRailTileHeight);
            m_railTiles[i]->setGeometry(QStyle::visualRect(layoutDirection(), m_railContent->rect(), box));
        }
        gridArea = QRect(side + 1, 0, width() - side - 1, height());
    } else {
        m_railScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_railScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        place(m_railScroll, QRect(0, 0, width(), kStripHeight));
        m_divider->hide();
        // All tiles in a single row, so five need 5 * 129 - 1 = 644 px. The scroll bars are
        // hidden, but the content keeps its full width and the strip its scroll range.
        m_railContent->resize(std::max(0, int(shown) * (kCompactTileWidth + 1) - 1), kStripHeight);
        for (qsizetype i = 0; i < shown; ++i) {
            const QRect box(int(i) * (kCompactTileWidth + 1), 0, kCompactTileWidth, kStripHeight);
            m_railTiles[i]->setGeometry(QStyle::visualRect(layoutDirection(), m_railContent->rect(), box));
        }
        gridArea = QRect(0, kStripHeight + kStripGap, width(), height() - kStripHeight - kStripGap);
    }
    // The heading keeps the height it already has, and the grid takes what is left below it.
    const int headingHeight = m_heading->height();
    place(m_heading, QRect(gridArea.left(), gridArea.top(), gridArea.width(), headingHeight));
    place(m_grid, gridArea.adjusted(0, headingHeight, 0, 0));
}

} // namespace velk::till
