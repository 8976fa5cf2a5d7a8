/*
 * Shows one hall's tables as a drawn plan with a strip of chips, as a grid of tiles, or as an
 * empty text. The constructor builds all of these once; each setData picks the layout and then
 * shows, hides and refills the widgets. Chips and tiles are pooled and tied to an index, while
 * m_chipTables and m_tileTables say which table stands at that index now. Taps from the plan, the
 * chips and the tiles all end in m_onTap. The tiles are placed by hand, after each setData and on
 * each resize.
 */
#include "floor/ui/tables/hall_body.h"

#include "floor/floor_plan.h"
#include "floor/tile_face.h"
#include "floor/ui/plan/floor_plan_view.h"
#include "floor/ui/tables/empty_state.h"
#include "floor/ui/tables/plan_chip.h"
#include "floor/ui/tables/table_tile.h"
#include "i18n/floor_l.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

constexpr int kHbodyTileWidth = 156;
constexpr int kHbodyGap = 8;
constexpr int kHbodyMargin = 12;

class hbodyStripBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0x23, 0x23, 0x26)); }
};

} // namespace

HallBody::HallBody(std::function<void(const MenuTable &)> onTap, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_planBox = new QWidget;
    auto *planMargin = new QVBoxLayout(m_planBox);
    planMargin->setContentsMargins(kHbodyMargin, kHbodyMargin, kHbodyMargin, kHbodyMargin);
    m_plan = new FloorPlanView;
    // Goes through m_onTap at tap time, and the check lets a HallBody be built with an empty
    // callback.
    m_plan->setOnTap([this](const MenuTable &table) {
        if (m_onTap)
            m_onTap(table);
    });
    planMargin->addWidget(m_plan);
    column->addWidget(m_planBox, 1);

    m_strip = new hbodyStripBox;
    auto *stripScroll = new QScrollArea;
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stripScroll->setWidgetResizable(true);
    stripScroll->viewport()->setAutoFillBackground(false);
    auto *stripContent = new QWidget;
    m_stripRow = new QHBoxLayout(stripContent);
    m_stripRow->setContentsMargins(kHbodyMargin, 8, kHbodyMargin, 8);
    m_stripRow->setSpacing(kHbodyGap);
    QLabel *caption = new QLabel(floorL().notOnPlan + u':');
    caption->setTextFormat(Qt::PlainText);
    kit::setFont(caption, 14, 600);
    QPalette colours = caption->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(palette::tillSecondary));
    caption->setPalette(colours);
    m_stripRow->addWidget(caption);
    // The stretch stays the last item of the row and pushes the caption and chips to the leading
    // side. Chips are inserted before it.
    m_stripRow->addStretch(1);
    stripScroll->setWidget(stripContent);
    auto *stripColumn = new QVBoxLayout(m_strip);
    stripColumn->setContentsMargins(0, 0, 0, 0);
    stripColumn->addWidget(stripScroll);
    // 60 px: a chip's 40, the row's margins of 8 above and below, and 4 more.
    m_strip->setFixedHeight(40 + 16 + 4);
    column->addWidget(m_strip);

    m_tileScroll = new QScrollArea;
    m_tileScroll->setFrameShape(QFrame::NoFrame);
    m_tileScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is not resized by the scroll area, because placeTiles works out its size from
    // the number of rows.
    m_tileScroll->setWidgetResizable(false);
    m_tileScroll->viewport()->setAutoFillBackground(false);
    m_tileContent = new QWidget;
    m_tileContent->setAutoFillBackground(false);
    m_tileScroll->setWidget(m_tileContent);
    column->addWidget(m_tileScroll, 1);

    m_empty = floorEmptyState(floorL().noTablesSetUp);
    column->addWidget(m_empty, 1);
}

// `data` is read only during the call and `data.floor` is not kept, so the floor need not outlive
// it. Without a floor the plan gets empty rows and reservations, and the tiles get neither.
void HallBody::setData(const Data &data)
{
    QList<MenuTable> hallTables;
    for (const MenuTable &table : data.tables) {
        if (hallOf(table) == data.hall)
            hallTables.append(table);
    }
    // One table with both coordinates is enough to choose the plan. The hall's other tables then
    // become chips instead of switching the hall to tiles.
    const bool onPlan =
        std::any_of(hallTables.cbegin(), hallTables.cend(), [](const MenuTable &t) { return t.x && t.y; });
    const bool empty = hallTables.isEmpty();

    m_planBox->setVisible(onPlan);
    // Cleared even when no plan is shown, so that the chip loops below hide every chip left from
    // the previous hall.
    m_chipTables.clear();
    if (onPlan) {
        QList<FloorObject> objects;
        for (const FloorObject &object : data.objects) {
            if (objectInHall(object, data.hall, data.halls))
                objects.append(object);
        }
        for (const MenuTable &table : hallTables) {
            if (!table.x || !table.y)
                m_chipTables.append(table);
        }
        m_plan->setData(
            {.tables = hallTables,
             .objects = objects,
             .rows = data.floor ? data.floor->rows : QHash<QString, Json>(),
             .reservations = data.floor ? data.floor->reservations : QHash<QString, TableReservation>(),
             .userId = data.userId,
             .currency = data.currency,
             .dimOthers = data.dimOthers});
    }
    // The pool only grows. After a hall with 7 chips, one with 3 reuses the first 3 and hides the
    // others.
    while (m_chips.size() < m_chipTables.size()) {
        auto *chip = new PlanChip;
        const qsizetype index = m_chips.size();
        // The chip remembers its index, not its table, so a reused chip opens the table it names
        // now. The bound check covers an index past the end of a shorter list.
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_chipTables.size() && m_onTap) {
                // Copied before the call: if the handler led to setData, a reference into
                // m_chipTables would be left dangling.
                const MenuTable table = m_chipTables[index];
                m_onTap(table);
            }
        });
        // Item 0 of the row is the caption, so chip 0 goes in at 1, chip 1 at 2, each of them
        // before the stretch.
        m_stripRow->insertWidget(int(index) + 1, chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setVisible(i < m_chipTables.size());
        if (i < m_chipTables.size())
            m_chips[i]->setName(m_chipTables[i].name);
    }
    m_strip->setVisible(onPlan && !m_chipTables.isEmpty());

    // Left empty when the plan or the empty text is shown, which hides every pooled tile below and
    // makes placeTiles return at once.
    m_tileTables = onPlan || empty ? QList<MenuTable>() : hallTables;
    m_tileScroll->setVisible(!onPlan && !empty);
    while (m_tiles.size() < m_tileTables.size()) {
        auto *tile = new TableTile(m_tileContent);
        const qsizetype index = m_tiles.size();
        connect(tile, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_tileTables.size() && m_onTap) {
                // A copy for the same reason as with the chips: the handler may cause the list to
                // be replaced.
                const MenuTable table = m_tileTables[index];
                m_onTap(table);
            }
        });
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const bool used = i < m_tileTables.size();
        m_tiles[i]->setVisible(used);
        // A spare tile keeps its old content while hidden; it is refilled before it is shown
        // again.
        if (!used)
            continue;
        const MenuTable &table = m_tileTables[i];
        const Json *row = data.floor ? data.floor->row(table.id) : nullptr;
        const TableReservation *reservation = data.floor ? data.floor->reservation(table.id) : nullptr;
        m_tiles[i]->setData(TileFace::of(table, row, data.live, data.currency, data.now),
                            reservation ? std::optional(*reservation) : std::nullopt);
    }
    m_empty->setVisible(empty);
    // The number of tiles may have changed without any resize, so they are placed here too.
    placeTiles();
}

// Lays the tiles out in equal columns across the viewport and sizes the content to match. It
// relies on m_tiles being at least as long as m_tileTables, which setData ensures before calling
// it.
void HallBody::placeTiles()
{
    if (m_tileTables.isEmpty())
        return;
    // At least 1, so that a viewport narrower than its margins still gives one column and a
    // positive width.
    const int inner = std::max(1, m_tileScroll->viewport()->width() - 2 * kHbodyMargin);
    // Rounds inner / 164 up, so columns are added rather than tiles stretched far beyond 156. A
    // viewport of 800 leaves 776 inside: 939 / 164 gives 5 columns, each (776 - 32) / 5 = 148.8
    // wide.
    const int perRow = std::max(1, (inner + kHbodyTileWidth + kHbodyGap - 1) / (kHbodyTileWidth + kHbodyGap));
    const double width = (inner - (perRow - 1) * double(kHbodyGap)) / perRow;
    const int height = TableTile::tileHeight();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int total = m_tileScroll->viewport()->width();
    for (qsizetype i = 0; i < m_tileTables.size(); ++i) {
        const int row = int(i / perRow);
        const int place = int(i % perRow);
        // Both edges are cut to whole pixels from the exact position, so rounding does not add up
        // along the row. At 148.8 the first tile spans 12 to 160 and the second 168 to 317: widths
        // of 148 and 149, with the gap still 8.
        const int left = kHbodyMargin + int(place * (width + kHbodyGap));
        const int right = kHbodyMargin + int(place * (width + kHbodyGap) + width);
        const QRect box(left, kHbodyMargin + row * (height + kHbodyGap), right - left, height);
        // Mirrors the box within the viewport for right-to-left. QRect::right() is left + width -
        // 1, hence the extra 1: the first tile above moves from 12 to 800 - 159 - 1 = 640.
        m_tiles[i]->setGeometry(rtl ? QRect(total - box.right() - 1, box.top(), box.width(), box.height())
                                    : box);
    }
    // Rounded up so that a partly filled last row counts: 12 tables at 5 per row give 16 / 5 = 3.
    const int rows = int((m_tileTables.size() + perRow - 1) / perRow);
    m_tileContent->resize(total, 2 * kHbodyMargin + rows * height + (rows - 1) * kHbodyGap);
}

void HallBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

} // namespace velk::floor
