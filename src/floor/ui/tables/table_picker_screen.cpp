/*
 * Builds a page for choosing a table and closes it through the navigator with the choice. Signals
 * from the store, its feed and its outbox run the same pair of steps: readFloor() copies the
 * feed's rows and reservations into hashes keyed by table id, then rebuild() derives m_view from
 * the menu and the selected hall and pushes it to the chips, the plan and the buttons. The order
 * matters, as rebuild() reads what readFloor() left. A tap on a chip changes only m_selectedHall
 * and rebuilds, while a tap on a table ends in pick().
 */
#include "floor/ui/tables/table_picker_screen.h"

#include "core/menu/menu.h"
#include "floor/ui/plan/floor_plan_view.h"
#include "floor/ui/tables/hall_chip.h"
#include "floor/ui/tables/table_button.h"
#include "i18n/floor_l.h"
#include "i18n/l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/theme.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace velk::floor {

namespace {

const QColor kCurrent(0x00, 0x71, 0xE3);
const QColor kBusy(0x0A, 0x84, 0xFF);
const QColor kFree(0x3A, 0x3A, 0x40);
constexpr int kGap = 8;
constexpr int kButtonRow = 72; // one row of table buttons

// Buttons in rows that wrap, 8 apart. Its height follows its width: the
// screen is told each time the rows need another height.
class FlowBox : public QWidget
{
public:
    using QWidget::QWidget;

    // Called after the new minimum height is set, so the receiver can read minimumHeight() at
    // once.
    std::function<void(int height)> onHeight;

    // Lays the direct children out by hand, in child order. In a width of 300, three buttons of
    // 120 by 72 go to x 0 and 128; the third would end at 376, so it wraps to y 80 and the box
    // becomes 152 high.
    void place()
    {
        int x = 0, y = 0, rowHeight = 0;
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QSize size = child->sizeHint();
            // Testing x > 0 keeps a child wider than the box from leaving an empty row above
            // itself.
            if (x > 0 && x + size.width() > width()) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            // x counts from the leading edge, so right to left it is mirrored: at width 300 the
            // first button of 120 starts at 180.
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            child->setGeometry(rtl ? width() - x - size.width() : x, y, size.width(), size.height());
            x += size.width() + kGap;
            rowHeight = std::max(rowHeight, size.height());
        }
        const int height = y + rowHeight;
        // Setting and reporting only a changed height ends the loop in which a new height resizes
        // the scroll area, which resizes this box and calls place() again.
        if (minimumHeight() != height) {
            setMinimumHeight(height);
            if (onHeight)
                onHeight(height);
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
};

} // namespace

TablePickerScreen::TablePickerScreen(QString userId, std::optional<MenuTable> table, QWidget *parent)
    : QWidget(parent)
    , m_userId(std::move(userId))
    , m_table(std::move(table))
{
    // A table without a zone selects the hall with the empty name. With no table the hall stays
    // unset, and the view is asked with no selection at all.
    if (m_table)
        m_selectedHall = m_table->zone.value_or(QString());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, rgba(palette::tillPage));
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(l().table, {.actions = {officeLockAction({.userId = m_userId})}}));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(kGap, kGap, kGap, kGap);
    body->setSpacing(kGap);
    auto *railScroll = new QScrollArea;
    railScroll->setFrameShape(QFrame::NoFrame);
    railScroll->setWidgetResizable(true);
    railScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rail = railScroll;
    auto *railBox = new QWidget;
    railBox->setAutoFillBackground(false);
    m_railColumn = new QVBoxLayout(railBox);
    m_railColumn->setContentsMargins(0, 0, 0, 0);
    m_railColumn->setSpacing(kGap);
    // The stretch stays last and holds the chips at the top; rebuild() inserts each chip before
    // it.
    m_railColumn->addStretch(1);
    railScroll->setWidget(railBox);
    railScroll->viewport()->setAutoFillBackground(false);
    body->addWidget(railScroll);

    auto *side = new QVBoxLayout;
    side->setSpacing(kGap);
    m_plan = new FloorPlanView;
    m_plan->setOnTap([this](const MenuTable &tapped) { pick(tapped); });
    side->addWidget(m_plan, 1);
    m_buttonScroll = new QScrollArea;
    m_buttonScroll->setFrameShape(QFrame::NoFrame);
    m_buttonScroll->setWidgetResizable(true);
    m_buttonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_buttonScroll->viewport()->setAutoFillBackground(false);
    auto *flow = new FlowBox;
    // The rows' height is known only once the block has its width.
    flow->onHeight = [this](int) { fitButtonBlock(); };
    m_buttonBox = flow;
    m_buttonScroll->setWidget(m_buttonBox);
    side->addWidget(m_buttonScroll);
    body->addLayout(side, 1);
    column->addLayout(body, 1);

    m_noTable = new BarButton(kit::icon::noFood, l().noTable,
                              {.onTap = [this] { pick(std::nullopt); }, .selected = !m_table.has_value()});
    m_footer = new OfficeFooterBar(
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->popFrom(this);
        },
        {.backLabel = floorL().back, .trailing = {m_noTable}});
    column->addWidget(m_footer);

    OfflineStore &store = OfflineStore::instance();
    const auto changed = [this] {
        readFloor();
        rebuild();
    };
    // The screen is the context of each connection, so Qt drops them with it and the longer-lived
    // store does not call a destroyed page.
    connect(&store, &OfflineStore::changed, this, changed);
    connect(&store.feed(), &OrdersFeed::changed, this, changed);
    // Sales queued on this till show on the tables before the service has them.
    connect(&store.outbox(), &Outbox::changed, this, changed);
    readFloor();
    rebuild();
    // Fresh busy marks without holding the screen up.
    store.feed().refreshTables();
}

void TablePickerScreen::readFloor()
{
    const TableFloorSummary &summary = OfflineStore::instance().feed().tables();
    m_rows.clear();
    for (const Json &row : summary.tables) {
        const auto id = row.is_object() ? row.find("tableId") : row.end();
        // get_ref needs a string, so the type is tested first. A row that is no object or has no
        // string id is skipped and its table gets no busy mark.
        if (row.is_object() && id != row.end() && id->is_string())
            m_rows.insert(json::toQString(id->get_ref<const std::string &>()), row);
    }
    // Cleared like the rows, so a booking that left the summary disappears. If a table has several
    // reservations, the last one in the list is kept.
    m_reservations.clear();
    for (const TableReservation &reservation : summary.reservations)
        m_reservations.insert(reservation.tableId, reservation);
}

void TablePickerScreen::rebuild()
{
    // The held pointer keeps one menu alive for the whole pass. Without a menu the view is built
    // from empty lists.
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    m_view = TablePickerView::of(menu ? menu->tables : QList<MenuTable>(),
                                 menu ? menu->floorObjects : QList<FloorObject>(), m_selectedHall);

    // Chips: one per hall, updated where they stand.
    while (m_chips.size() > m_view.halls.size())
        delete m_chips.takeLast();
    // Chips are added and removed only at the end, so the index captured here stays the chip's
    // position. The hall is looked up at the click, because the same chip may show another hall by
    // then.
    while (m_chips.size() < m_view.halls.size()) {
        auto *chip = new HallChip;
        const qsizetype index = m_chips.size();
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_view.halls.size()) {
                m_selectedHall = m_view.halls[index];
                rebuild();
            }
        });
        m_railColumn->insertWidget(int(index), chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < m_view.halls.size(); ++i) {
        const QString &hall = m_view.halls[i];
        // An unnamed hall gets a general label, but the comparison with the current hall uses the
        // raw name.
        m_chips[i]->setData(hall.isEmpty() ? floorL().hall : hall, hall == m_view.current);
    }

    m_plan->setVisible(m_view.onPlan);
    if (m_view.onPlan) {
        // Filled only while it shows; a hidden plan keeps its last data until a hall with a plan
        // is chosen.
        m_plan->setData({.tables = m_view.hallTables,
                         .objects = m_view.hallObjects,
                         .rows = m_rows,
                         .reservations = m_reservations,
                         .userId = m_userId,
                         .currency = menu ? menu->currency : QString(),
                         .dimOthers = false});
    }

    while (m_buttons.size() > m_view.buttons.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < m_view.buttons.size()) {
        // Parented to the flow box, where place() finds it as a direct child.
        auto *button = new TableButton(m_buttonBox);
        const qsizetype index = m_buttons.size();
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_view.buttons.size())
                pick(m_view.buttons[index]);
        });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        m_buttons.append(button);
    }
    for (qsizetype i = 0; i < m_view.buttons.size(); ++i) {
        const MenuTable &table = m_view.buttons[i];
        // The order's own table is tested first, so it keeps the current colour even when it is
        // also busy.
        const QColor fill = m_table && m_table->id == table.id ? kCurrent
                            : m_rows.contains(table.id)        ? kBusy
                                                               : kFree;
        m_buttons[i]->setData(table.name, fill);
    }
    m_buttonScroll->setVisible(!m_view.buttons.isEmpty());
    // New, removed or renamed buttons do not resize the box, so no resize event would place them.
    static_cast<FlowBox *>(m_buttonBox)->place();
    // Needed even if the rows kept their height, since onPlan may have changed.
    fitButtonBlock();
}

void TablePickerScreen::fitButtonBlock()
{
    if (!m_view.onPlan) {
        // Undoes an earlier setFixedHeight(), which set both limits.
        m_buttonScroll->setMinimumHeight(0);
        m_buttonScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // A fixed height: the layout would otherwise squeeze the block below its
    // rows in favour of the plan, and a scroll bar would cut the last row.
    const int need = m_buttonBox->minimumHeight();
    // With a rail 600 high, rows of 152 get 152, while rows of 400 are capped at 300 and scroll. A
    // rail of 100 still leaves one row of 72.
    m_buttonScroll->setFixedHeight(std::min(need, std::max(kButtonRow, m_rail->height() / 2)));
}

void TablePickerScreen::pick(std::optional<MenuTable> table)
{
    // An empty table still closes with a TablePick, which sets "no table" apart from Back, where
    // the page is popped without a result.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, TablePick{std::move(table)});
}

void TablePickerScreen::resizeEvent(QResizeEvent *event)
{
    // Measured on the window, not on this page: 600 and wider gives the wide rail.
    m_rail->setFixedWidth(window()->width() >= 600 ? 190 : 112);
    QWidget::resizeEvent(event);
    // The cap on the block depends on the rail's height, so it is worked out again after a resize.
    fitButtonBlock();
}

} // namespace velk::floor
