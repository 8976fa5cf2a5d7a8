/*
 * Runs the floor page, whose stacked body shows a note for an empty menu, the plan of a hall, the
 * list of all tables or the list by waiter. Signals from the store, its feed and its outbox call
 * readFloor(), which hands the summary to m_flows, and then showState(), which fills the body for
 * the current mode from the menu and that floor. Choosing a mode, hall or waiter sets a member and
 * goes through showState() as well. Taps on tables go to m_flows, which reaches back for dialogs,
 * toasts and payment through the callbacks made by seam().
 */
#include "floor/ui/tables/tables_screen.h"

#include "core/menu/menu.h"
#include "floor/floor_plan.h"
#include "floor/tables_rules.h"
#include "floor/ui/tables/all_tables_view.h"
#include "floor/ui/tables/by_waiter_view.h"
#include "floor/ui/tables/empty_state.h"
#include "floor/ui/tables/floor_glyphs.h"
#include "floor/ui/tables/floor_screen_seams.h"
#include "floor/ui/tables/hall_body.h"
#include "floor/ui/tables/hall_button.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/floor_offline_mark.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "platform/clock.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

constexpr int kTsRailGap = 8;

QString tsWaiterTitle(const RosterUser &user)
{
    return fmt(floorL().waiterTitle, {{u"name"_s, user.name}});
}

} // namespace

bool TablesScreen::loaded()
{
    return OfflineStore::instance().feed().tablesLoaded();
}

bool TablesScreen::live()
{
    return OfflineStore::instance().feed().tablesLive();
}

TablesScreen::TablesScreen(ServiceClient api, RosterUser user, bool personal, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_user(std::move(user))
    , m_personal(personal)
    , m_seams(floorScreenSeams())
{
    setObjectName(u"tables"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::tillPage));
    setPalette(colours);
    // The api parameter can be moved here because m_api took its copy in the initialiser list. The
    // flows must exist before the footer asks canOpenTill() and before the first readFloor().
    m_flows = new TableFlows(OfflineStore::instance(), std::move(api), m_user, seam(), this);

    const FloorL &texts = floorL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    OfflineStore &store = OfflineStore::instance();
    m_offlineMark = new FloorOfflineMark(texts.offline, QColor(0xFF, 0xD6, 0x0A));
    auto *refresh = new OfficeIconButton(floorGlyph::refresh, 24, Qt::white, 20);
    refresh->setToolTip(texts.refresh);
    refresh->setObjectName(u"refresh"_s);
    connect(refresh, &QAbstractButton::clicked, this, [this] { m_flows->refresh(); });
    auto *space = new QWidget;
    space->setFixedWidth(12);
    m_appBar = officeAppBar(m_personal ? tsWaiterTitle(m_user) : texts.tables,
                            {.actions = {m_offlineMark, new OfflineBadge(OfflineStoreStatus::of(store)),
                                         refresh, officeLockAction({.userId = m_user.id}), space}});
    column->addWidget(m_appBar);

    m_body = new QStackedWidget;
    m_noTables = floorEmptyState(texts.noTablesSetUp);
    m_body->addWidget(m_noTables);

    m_planPage = new QWidget;
    auto *planRow = new QHBoxLayout(m_planPage);
    planRow->setContentsMargins(0, 0, 0, 0);
    planRow->setSpacing(0);
    m_rail = new QScrollArea;
    m_rail->setFrameShape(QFrame::NoFrame);
    m_rail->setWidgetResizable(true);
    m_rail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rail->viewport()->setAutoFillBackground(false);
    auto *railBox = new QWidget;
    railBox->setAutoFillBackground(false);
    m_railColumn = new QVBoxLayout(railBox);
    m_railColumn->setContentsMargins(kTsRailGap, kTsRailGap, kTsRailGap, kTsRailGap);
    m_railColumn->setSpacing(kTsRailGap);
    // Keeps the hall buttons at the top; showState() inserts them before this stretch.
    m_railColumn->addStretch(1);
    m_rail->setWidget(railBox);
    m_rail->setFixedWidth(190);
    planRow->addWidget(m_rail);
    m_hallBody = new HallBody([this](const MenuTable &table) { m_flows->tapTable(table); });
    planRow->addWidget(m_hallBody, 1);
    m_body->addWidget(m_planPage);

    m_all = new AllTablesView;
    m_body->addWidget(m_all);
    m_byWaiter = new ByWaiterView;
    m_body->addWidget(m_byWaiter);
    column->addWidget(m_body, 1);

    // The order here is repeated in the label list of bindTexts() below and in showFooter(), which
    // both match buttons by position. A mode added or moved here must be changed there too.
    const QList<std::tuple<QChar, QString, Mode>> modes{{floorGlyph::map, texts.floorPlan, Mode::plan},
                                                        {floorGlyph::table, texts.allTables, Mode::all},
                                                        {floorGlyph::badge, texts.waiters, Mode::byWaiter}};
    QList<QWidget *> trailing;
    for (const auto &[glyph, label, mode] : modes) {
        // The capture copies the mode by name, as a structured binding belongs to this loop and
        // the handler outlives it.
        auto *button = new BarButton(glyph, label, {.onTap = [this, mode = mode] { setMode(mode); }});
        m_modeButtons.append(button);
        trailing.append(button);
    }
    // Users who may not open the till get no button at all, so m_quickCheck stays null and is
    // tested before its label is changed.
    if (opensTill(m_user)) {
        // Drawn disabled where the screen cannot reach the till.
        std::function<void()> quickCheck;
        if (m_flows->canOpenTill())
            quickCheck = [this] { m_flows->openQuickCheck(); };
        m_quickCheck = new BarButton(floorGlyph::bolt, texts.quickCheck, {.onTap = std::move(quickCheck)});
        trailing.append(m_quickCheck);
    }
    m_footer = officeFooterBar([this] { back(); }, {.backLabel = texts.back, .leading = trailing});
    column->addWidget(m_footer);
    // A language chosen while the screen is open: its bars speak it at once.
    bindTexts(this, [this, refresh] {
        // Asked again at each change, so the labels come from the language now in force.
        const FloorL &now = floorL();
        m_appBar->setTitle(m_personal ? tsWaiterTitle(m_user) : now.tables);
        m_offlineMark->setText(now.offline);
        refresh->setToolTip(now.refresh);
        m_footer->backButton()->setLabel(now.back);
        const QStringList modeLabels{now.floorPlan, now.allTables, now.waiters};
        // Follows the order in which the buttons were created.
        for (qsizetype i = 0; i < m_modeButtons.size(); ++i)
            m_modeButtons[i]->setLabel(modeLabels.value(i));
        if (m_quickCheck)
            m_quickCheck->setLabel(now.quickCheck);
    });

    ToastHost::attach(this);

    const auto changed = [this] {
        readFloor();
        showState();
    };
    // With this screen as the context, Qt ends the connections when it is destroyed, though the
    // store lives on.
    connect(&store, &OfflineStore::changed, this, changed);
    connect(&store.feed(), &OrdersFeed::changed, this, changed);
    // Operations queued on this till lie over the summary.
    connect(&store.outbox(), &Outbox::changed, this, changed);
    // Shows what the feed already holds before a refresh is asked for, so the page does not wait
    // for the service to answer.
    readFloor();
    showState();
    m_flows->refresh();
}

// Defined here, where BusyScope is a complete type, as the unique_ptr in m_busy needs to delete
// it.
TablesScreen::~TablesScreen() = default;

// Builds the callbacks through which m_flows uses this screen. The lambdas are not coroutines
// themselves: each hands on the task of the function it calls, so its captures are read before it
// returns. They hold this, so they may be called only while the screen exists.
TableSeam TablesScreen::seam()
{
    TableSeam seam{
        .pickOption = [this](QString title, QStringList labels) -> QCoro::Task<std::optional<int>> {
            // The chips keep the order of the labels, so the index picked is also an index into
            // the caller's list.
            QList<OptionChip> chips;
            for (const QString &label : labels)
                chips.append({.label = label});
            return pickOptionIndex(this, std::move(chips), std::move(title));
        },
        .pickNumber = [this](QString title, qint64 initial, qint64 min,
                             qint64 max) -> QCoro::Task<std::optional<qint64>> {
            return pickNumber(this, std::move(title), initial, min, max);
        },
        .confirm = [this](QString title, QString message, QString confirm,
                          QString cancel) -> QCoro::Task<bool> {
            return confirmAction(this, {.title = std::move(title),
                                        .message = std::move(message),
                                        .confirmLabel = std::move(confirm),
                                        .cancelLabel = std::move(cancel)});
        },
        .busy =
            [this](bool on) {
                // The overlay lasts as long as the scope object. A second call with true creates
                // the new scope before the old one is dropped; false with no scope does nothing.
                if (on)
                    m_busy = std::make_unique<BusyScope>(this);
                else
                    m_busy.reset();
            },
        .toast = [this](QString text, bool error) { showFloorToast(ToastHost::attach(this), text, error); },
    };
    // The payment, the till itself and the slip are the till's screens,
    // reached through the seams; without them the flows leave them out.
    if (!m_seams)
        return seam;
    // Captured after the null check, so the callbacks below use it without testing again. The
    // object must live as long as the flows can call them.
    FloorScreenSeams *seams = m_seams;
    seam.takePayment = [this, seams](QString currency, qint64 due,
                                     bool extras) -> QCoro::Task<std::optional<PaymentResult>> {
        return seams->takePayment(this, std::move(currency), due, extras);
    };
    seam.openTill = [this, seams](TillOpening opening) -> QCoro::Task<> {
        return seams->openTill(this, m_api, m_user, std::move(opening));
    };
    seam.showSlip = [this, seams](QString title, QStringList lines,
                                  PrinterSettings printer) -> QCoro::Task<> {
        // The label is chosen when the slip opens: it offers printing only with a configured
        // printer and otherwise says there is none.
        const QString label = printer.configured() ? floorL().print : floorL().noPrinter;
        return seams->showSlip(this, std::move(title), std::move(lines), printer, label);
    };
    return seam;
}

void TablesScreen::readFloor()
{
    // Replaces the whole floor kept in m_flows. Taps and showState() then work from that same
    // state, so this must run before a redraw that should show the new summary.
    m_flows->setFloor(TablesFloor::of(OfflineStore::instance().feed().tables()));
}

void TablesScreen::setMode(Mode mode)
{
    // Tapping the mode already shown does not fill the page again.
    if (mode == m_mode)
        return;
    m_mode = mode;
    showState();
}

void TablesScreen::showWaiter(const QString &waiterId)
{
    // Both members are set before the one redraw, so a waiter chosen in the list of all tables
    // switches the mode and selects the waiter in one step.
    m_selectedWaiter = waiterId;
    m_mode = Mode::byWaiter;
    showState();
}

void TablesScreen::selectHall(const QString &hall)
{
    // The name is copied first because a hall button passes a reference into m_hallNames, which
    // showState() replaces. Whether the hall still exists is checked there.
    m_selectedHall = hall;
    showState();
}

QList<HallButton *> TablesScreen::hallButtons() const
{
    // m_halls never shrinks: with five buttons made and three halls left, the last two are hidden,
    // and only the first three are returned.
    return m_halls.mid(0, m_hallNames.size());
}

// Fills only the page of the current mode; the other pages keep older data until their mode is
// chosen, which leads here again.
void TablesScreen::showState()
{
    OfflineStore &store = OfflineStore::instance();
    const std::shared_ptr<const Menu> menu = store.menu();
    const QList<MenuTable> tables = menu ? menu->tables : QList<MenuTable>();
    const QList<FloorObject> objects = menu ? menu->floorObjects : QList<FloorObject>();
    const QString currency = menu ? menu->currency : QString();
    const TablesFloor &floor = m_flows->floor();

    // Shown only for tables that were loaded but are no longer live. Before the first load it
    // stays hidden.
    m_offlineMark->setVisible(loaded() && !live());
    // Comes before the early return, so the mode buttons also disappear when the menu has no
    // tables.
    showFooter(!tables.isEmpty());
    if (tables.isEmpty()) {
        m_body->setCurrentWidget(m_noTables);
        return;
    }

    if (m_mode == Mode::plan) {
        m_hallNames = hallKeys(tables, objects);
        // A chosen hall that is gone gives way to the first one, but m_selectedHall is kept. With
        // halls A and B and C chosen, A is shown; once C is back, C is shown again.
        m_currentHall = m_selectedHall && m_hallNames.contains(*m_selectedHall) ? *m_selectedHall
                        : m_hallNames.isEmpty()                                 ? QString()
                                                                                : m_hallNames.first();
        // Buttons are only added here and surplus ones are hidden below, so a button whose click
        // led here through selectHall() still exists when its handler returns. The handler looks
        // the name up by index at the click, since a button can change halls.
        while (m_halls.size() < m_hallNames.size()) {
            auto *button = new HallButton;
            const qsizetype index = m_halls.size();
            connect(button, &QAbstractButton::clicked, this, [this, index] {
                if (index < m_hallNames.size())
                    selectHall(m_hallNames[index]);
            });
            m_railColumn->insertWidget(int(index), button);
            m_halls.append(button);
        }
        for (qsizetype i = 0; i < m_halls.size(); ++i) {
            const bool used = i < m_hallNames.size();
            m_halls[i]->setVisible(used);
            if (!used)
                continue;
            const QString &hall = m_hallNames[i];
            int total = 0;
            int busy = 0;
            // Counts by the hall that hallOf() gives, the names having come from hallKeys().
            // Twelve tables with five taken show as 5/12.
            for (const MenuTable &table : tables) {
                if (hallOf(table) != hall)
                    continue;
                ++total;
                busy += floor.busy(table.id) ? 1 : 0;
            }
            m_halls[i]->setData(hall.isEmpty() ? floorL().hall : hall, u"%1/%2"_s.arg(busy).arg(total),
                                hall == m_currentHall);
        }
        // The floor goes in by address, not as a copy: it belongs to m_flows, and each redraw in
        // this mode passes it again. On a personal screen the tables of others are dimmed.
        m_hallBody->setData({.hall = m_currentHall,
                             .halls = m_hallNames,
                             .tables = tables,
                             .objects = objects,
                             .floor = &floor,
                             .live = live(),
                             .userId = m_user.id,
                             .currency = currency,
                             .dimOthers = m_personal,
                             .now = Clock::instance().now()});
        m_body->setCurrentWidget(m_planPage);
        logBusy(tables, floor);
        return;
    }

    TablesListData data;
    data.sections = WaiterSection::of(floor, m_user.id, m_user.name);
    // Keyed by id so that a list row can find its table; if an id occurs twice, the later table
    // wins.
    for (const MenuTable &table : tables)
        data.tables.insert(table.id, table);
    data.userId = m_user.id;
    data.currency = currency;
    data.receiptLanguage = menu ? menu->receiptSettings.language : u"ru"_s;
    data.selectedWaiter = m_selectedWaiter;
    data.onTable = [this](const MenuTable &table) { m_flows->tapTable(table); };
    // Starts no order by itself: it switches to the plan, where the table is then tapped.
    data.onNewOrder = [this] { setMode(Mode::plan); };
    data.onWaiter = [this](const QString &waiterId) { showWaiter(waiterId); };
    if (m_mode == Mode::all) {
        // Filled before it becomes the current page, so old rows do not flash up. The data is
        // moved, which is possible because just one branch runs.
        m_all->setData(std::move(data));
        m_body->setCurrentWidget(m_all);
    } else {
        m_byWaiter->setData(std::move(data));
        m_body->setCurrentWidget(m_byWaiter);
    }
}

// Called only in plan mode, after the plan has its data.
void TablesScreen::logBusy(const QList<MenuTable> &tables, const TablesFloor &floor)
{
    // The tables the plan shows taken, for support logs and the end-to-end
    // roads: a tap on a table before its order is known starts a new one.
    if (!lcScreen().isInfoEnabled())
        return;
    QStringList busy;
    for (const MenuTable &table : tables) {
        if (floor.busy(table.id))
            busy.append(table.name);
    }
    const QString text = busy.join(u", "_s);
    // showState() runs on every change of the store, feed or outbox, so a line is written only
    // when the list of names differs from the last one logged.
    if (text == m_loggedBusy)
        return;
    m_loggedBusy = text;
    qCInfo(lcScreen).noquote() << "tables busy:" << text;
}

void TablesScreen::showFooter(bool hasTables)
{
    // Must keep the order and the length of the constructor's list of modes, as order[i] is read
    // for each button.
    const QList<Mode> order{Mode::plan, Mode::all, Mode::byWaiter};
    for (qsizetype i = 0; i < m_modeButtons.size(); ++i) {
        m_modeButtons[i]->setVisible(hasTables);
        m_modeButtons[i]->setSelected(order[i] == m_mode);
    }
}

void TablesScreen::back()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // With a page below, Back just uncovers it. As the only page, the screen is replaced by the
    // login screen for the same location, or stays if there are no seams.
    if (navigator->depth() > 1) {
        navigator->popFrom(this);
        return;
    }
    if (m_seams)
        navigator->replaceAll(m_seams->loginScreen(m_api.locationId));
}

// Back leads to the PIN screen only through the seams: as the only screen
// without them, it is drawn disabled.
void TablesScreen::showEvent(QShowEvent *event)
{
    // Decided at each show, not in the constructor, because the navigator and its depth are known
    // only once the screen has been placed in it.
    const Navigator *navigator = Navigator::of(this);
    const bool leads = m_seams || (navigator && navigator->depth() > 1);
    BarButton *button = m_footer->backButton();
    // The handler is replaced only when the answer changed; an empty function makes the button
    // inactive.
    if (leads != button->isActive())
        button->setOnTap(leads ? std::function<void()>([this] { back(); }) : std::function<void()>());
    QWidget::showEvent(event);
}

void TablesScreen::resizeEvent(QResizeEvent *event)
{
    // Measured on the screen itself: 599 gives the narrow rail, 600 the wide one. The width set in
    // the constructor holds only until the first resize.
    m_rail->setFixedWidth(width() >= 600 ? 190 : 112);
    QWidget::resizeEvent(event);
}

} // namespace velk::floor
