#include "../shell_ui/shell_ui_fixture.h"
#include "app/composition.h"
#include "await.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/menu/menu.h"
#include "floor/ui/plan/floor_plan_view.h"
#include "floor/ui/tables/all_tables_view.h"
#include "floor/ui/tables/by_waiter_view.h"
#include "floor/ui/tables/hall_body.h"
#include "floor/ui/tables/hall_button.h"
#include "floor/ui/tables/order_card.h"
#include "floor/ui/tables/plan_chip.h"
#include "floor/ui/tables/table_cell.h"
#include "floor/ui/tables/table_tile.h"
#include "floor/ui/tables/tables_screen.h"
#include "floor/ui/tables/waiter_tile.h"
#include "i18n/current_language.h"
#include "i18n/floor_l.h"
#include "kit/floor_offline_mark.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/till/chip.h"
#include "kit/till/option_chooser.h"
#include "shell/ui/login_screen.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// Has to match the "locationId" spelt out in the rows below.
const QString kTablesLoc = u"loc-center"_s;

// The id "u-me" is what summary rows give as "waiterId" to land in the signed-in user's own
// section.
RosterUser tsUser(const QString &role, const QStringList &accessTypes)
{
    return {.id = u"u-me"_s, .name = u"Я"_s, .role = role, .accessTypes = accessTypes};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser tsUser()
{
    return tsUser(u"waiter"_s, {u"waiter"_s});
}

// Halls of the test's own beside the demo's: "Веранда" of seven tables
// nobody placed, "Сад" with one placed table of four, and "Склад" that only
// decor names.
void tsAddHalls(standin::StandIn &service)
{
    // Halls are not records of their own: a hall comes from the "zone" its tables or floor objects
    // name. Tables without "x" and "y" count as not placed on the plan.
    standin::Json &tables = service.state()["tables"];
    for (int i = 0; i < 7; ++i)
        tables.push_back({{"id", "v-" + std::to_string(i)},
                          {"locationId", "loc-center"},
                          {"name", "В" + std::to_string(i)},
                          {"zone", "Веранда"},
                          {"seats", 4}});
    for (int i = 0; i < 4; ++i) {
        standin::Json table = {{"id", "g-" + std::to_string(i)},
                               {"locationId", "loc-center"},
                               {"name", "С" + std::to_string(i)},
                               {"zone", "Сад"},
                               {"seats", 2}};
        // One placed table is enough to give the hall a plan; the other three have to appear as
        // chips beside it.
        if (i == 0) {
            table["x"] = 100;
            table["y"] = 100;
        }
        tables.push_back(table);
    }
    // Twelve tables, so that a section can be filled with eleven or twelve rows, on either side of
    // the step to a second line of cells.
    for (int i = 0; i < 12; ++i)
        tables.push_back({{"id", "r-" + std::to_string(i)},
                          {"locationId", "loc-center"},
                          {"name", "Р" + std::to_string(i)},
                          {"zone", "Ряд"},
                          {"seats", 2}});
    // No table names this zone, so the hall exists through its decor alone and counts 0/0.
    service.state()["floorObjects"].push_back(
        {{"locationId", "loc-center"}, {"zone", "Склад"}, {"kind", "plant"}, {"x", 10}, {"y", 10}});
}

// An order's row in the summary. Members of `extra` are written over the defaults: with
// {"prepState", "late"} the total stays 100000 and "normal" is replaced.
standin::Json tsRow(const std::string &tableId, standin::Json extra = standin::Json::object())
{
    standin::Json out = {{"tableId", tableId}, {"total", 100000}, {"prepState", "normal"}};
    for (auto &[key, value] : extra.items())
        out[key] = value;
    return out;
}

// The summary the stand-in answers from now on.
void tsAnswerSummary(standin::StandIn &service, const std::vector<standin::Json> &list)
{
    // Built here: a one-element brace list would be taken for the element.
    standin::Json rows = standin::Json::array();
    for (const standin::Json &row : list)
        rows.push_back(row);
    // Drops what an earlier call scripted, so that a test can change the summary halfway, as
    // updatesInPlace() and sections() do.
    service.clearScripts();
    service.script("GET", u"/api/tables/summary"_s,
                   {.body = QByteArray::fromStdString(
                        standin::Json{{"tables", rows}, {"reservations", standin::Json::array()}}.dump())});
    // Waits for the refresh, so the feed already holds the new rows on return and tests can
    // compare at once instead of polling.
    velktest::await(OfflineStore::instance().feed().refreshTables());
}

// The demo location's store with the test's halls, synced once.
struct TsFloor
{
    explicit TsFloor(TestDevice &device)
    {
        // The halls go in before the sync, since the sync is what brings them into the store's
        // menu. The token is set before the store starts, as its requests need it.
        tsAddHalls(device.service);
        velkHttp().identity().setToken(device.service.issueToken(kTablesLoc));
        velktest::await(OfflineStore::instance().start(kTablesLoc));
        velktest::await(OfflineStore::instance().sync());
    }
    // The store is one instance for the whole process; left filled, it would hand this test's
    // tables to the next.
    ~TsFloor() { OfflineStore::instance().clear(); }
};

struct TablesOpened
{
    QWidget window;
    // Neither pointer owns anything here: the navigator is a child of `window` and goes with it.
    Navigator *navigator = nullptr;
    TablesScreen *screen = nullptr;

    // `wired`: the till and the sign-in behind the screen, as the run has
    // them; without, the screen has none to reach.
    explicit TablesOpened(RosterUser who = tsUser(), QSize size = {1280, 800}, bool below = true,
                          bool wired = true)
    {
        // Done before the screen is built, because what its footer offers depends on the seams
        // being there.
        if (wired)
            installComposition();
        window.resize(size);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A plain page for Back to return to. Without it the screen is the bottom page, and Back
        // has to lead to the sign-in instead.
        if (below)
            navigator->push(new QWidget);
        screen = new TablesScreen(ServiceClient(kTablesLoc), std::move(who), true);
        navigator->push(screen);
        window.show();
        // Widths, visibility and the child under a tap are only dependable once the window has
        // been shown and laid out.
        QTest::qWaitForWindowExposed(&window);
        // The screen's own refresh on opening is over.
        velktest::await(OfflineStore::instance().feed().refreshTables());
    }

    // Runs for an unwired screen too, so the next test starts without a composition whichever way
    // this one was opened. The window, being a member, is destroyed after this body.
    ~TablesOpened() { removeComposition(); }

    // Null when no hall has that label, which decorOnlyHall() uses to check that the hall exists.
    HallButton *hall(const QString &label) const
    {
        for (HallButton *button : screen->hallButtons())
            if (button->label() == label)
                return button;
        return nullptr;
    }

    // Looks among the tiles of the hall on show, so the hall has to be chosen first.
    TableTile *tile(const QString &name) const
    {
        for (TableTile *tile : screen->hallBody()->tiles())
            if (tile->face().name == name)
                return tile;
        return nullptr;
    }

    bool showsText(const QString &text) const
    {
        // Searches the whole window and not just the screen, because questions such as the number
        // of guests open on a page above it.
        for (const QLabel *label : window.findChildren<QLabel *>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    }

    // Taps the chip of that text on the chooser on top, once it is there.
    bool pick(const QString &text) const
    {
        // Looked up afresh on each poll, since the chooser may open only after a reply from the
        // service. Hidden chips are passed over, so a click cannot land on one that is not on
        // show.
        Chip *found = nullptr;
        const auto lookUp = [&] {
            if (QWidget *top = navigator->top())
                for (OptionChooser *chooser : top->findChildren<OptionChooser *>())
                    for (Chip *chip : chooser->chips())
                        if (chip->text() == text && chip->isVisible())
                            found = chip;
            return found != nullptr;
        };
        // A chip that does not come within the wait gives false, which fails the caller's QVERIFY
        // at the step that got stuck.
        if (!QTest::qWaitFor(lookUp))
            return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }

    // The chips of the chooser on top, once one is there.
    QStringList choices() const
    {
        // Polling stops at the first pass that finds a visible chip, so labels are not gathered
        // twice. If none comes, the list stays empty and the caller's comparison fails.
        QStringList labels;
        const auto lookUp = [&] {
            if (QWidget *top = navigator->top())
                for (OptionChooser *chooser : top->findChildren<OptionChooser *>())
                    for (Chip *chip : chooser->chips())
                        if (chip->isVisible())
                            labels.append(chip->text());
            return !labels.isEmpty();
        };
        (void)QTest::qWaitFor(lookUp);
        return labels;
    }

    QString toast() const { return velktest::shownToastText(screen); }
};

// A tsTap where a person would put a finger: on whatever child lies at the
// centre of the widget.
void tsTap(QWidget *widget)
{
    // The click goes to the child at the centre, with the point mapped into that child's
    // coordinates. Sent to the outer widget, it would skip a child that lies on top and might
    // swallow the tap.
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

} // namespace

// The tables screen driven like a person would, against the stand-in.
class TablesScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tileStatus_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // Translucent, and shared by a free table and one without a connection; only the text
        // tells these two apart.
        const QColor grey(0xEB, 0xEB, 0xF5, 166);
        // This table's row is also late, so the case shows that a request for the bill goes before
        // the kitchen's state.
        QTest::newRow("bill asked") << u"В0"_s << true << u"Просят счёт"_s << QColor(0xFF, 0xD6, 0x0A);
        QTest::newRow("late") << u"В1"_s << true << u"Кухня опаздывает"_s << QColor(0xFF, 0x45, 0x3A);
        QTest::newRow("warn") << u"В2"_s << true << u"Скоро норматив"_s << QColor(0xFF, 0xD6, 0x0A);
        QTest::newRow("ready") << u"В3"_s << true << u"Всё готово"_s << QColor(0x30, 0xD1, 0x58);
        QTest::newRow("other") << u"В4"_s << true << u"Готовится"_s << QColor(0x0A, 0x84, 0xFF);
        QTest::newRow("free live") << u"В5"_s << true << u"Свободен"_s << grey;
        // The same free table as in the row above, but after a failed refresh: it may no longer
        // claim to be free.
        QTest::newRow("free not live") << u"В5"_s << false << u"Нет связи"_s << grey;
    }
    void tileStatus()
    {
        QFETCH(QString, table);
        QFETCH(bool, live);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        // Five rows for a hall of seven tables: "v-5" and "v-6" have none and so are free.
        tsAnswerSummary(device.service,
                        {tsRow("v-0", {{"billRequestedAt", "2026-03-02T09:00:00Z"}, {"prepState", "late"}}),
                         tsRow("v-1", {{"prepState", "late"}}), tsRow("v-2", {{"prepState", "warn"}}),
                         tsRow("v-3", {{"prepState", "ready"}}), tsRow("v-4")});
        if (!live) {
            // The refresh after the service goes down fails, while the summary from before is
            // still held. That is why the offline mark is expected here.
            device.service.setDown(true);
            velktest::await(OfflineStore::instance().feed().refreshTables());
        }
        // The mark shows once a summary is held and the last refresh failed.
        QCOMPARE(opened.screen->offlineMark()->isVisibleTo(opened.screen), !live);
        QTest::mouseClick(opened.hall(u"Веранда"_s), Qt::LeftButton);
        // No table of this hall is placed, so tiles are shown in place of a plan.
        QVERIFY(!opened.screen->hallBody()->plan()->isVisibleTo(opened.screen));
        TableTile *tile = opened.tile(table);
        QVERIFY(tile);
        QCOMPARE(tile->face().statusText, text);
        QCOMPARE(tile->face().statusColour, colour);
        // Checked without a connection as well: a failed refresh must not empty the count of busy
        // tables.
        QCOMPARE(opened.hall(u"Веранда"_s)->count(), u"5/7"_s);
    }

    void decorOnlyHall()
    {
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        HallButton *store = opened.hall(u"Склад"_s);
        QVERIFY(store);
        QCOMPARE(store->count(), u"0/0"_s);
        // A hall without tables can still be chosen; it explains itself with a text instead of
        // tiles.
        QTest::mouseClick(store, Qt::LeftButton);
        QVERIFY(store->isSelected());
        QVERIFY(opened.screen->hallBody()->emptyText()->isVisibleTo(opened.screen));
        QCOMPARE(opened.screen->hallBody()->emptyText()->text(),
                 u"Столы не настроены. Добавьте их в Velk Office → Столы."_s);
    }

    // One placed table of four: the plan with that table and the other three
    // as chips; a chip's tsTap is the table's tsTap (a free table asks for guests).
    void planWithChips()
    {
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        QTest::mouseClick(opened.hall(u"Сад"_s), Qt::LeftButton);
        HallBody *body = opened.screen->hallBody();
        QVERIFY(body->plan()->isVisibleTo(opened.screen));
        // The plan is given all four tables of the hall, the unplaced ones included; the strip
        // then lists those three.
        QCOMPARE(body->plan()->data().tables.size(), 4);
        QVERIFY(body->strip()->isVisibleTo(opened.screen));
        QStringList chips;
        for (PlanChip *chip : body->chips())
            chips.append(chip->text());
        QCOMPARE(chips, (QStringList{u"С1"_s, u"С2"_s, u"С3"_s}));
        // The second chip is "С2", as the placed "С0" has none; the question has to name the same
        // table.
        QTest::mouseClick(body->chips()[1], Qt::LeftButton);
        QTRY_VERIFY(opened.showsText(u"С2: сколько гостей?"_s));
    }

    void footer_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<bool>("quickCheck");
        // The role is a plain literal: QTest stores a const char * as a QString, which suits the
        // column.
        QTest::newRow("owner") << "owner" << QStringList{u"office"_s} << true;
        QTest::newRow("waiter only") << "waiter" << QStringList{u"waiter"_s} << false;
        // An empty list of access types does not restrict: the quick check is there, unlike for
        // the user who has "waiter" alone.
        QTest::newRow("no access types") << "cashier" << QStringList() << true;
    }
    void footer()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, accessTypes);
        QFETCH(bool, quickCheck);
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened(tsUser(role, accessTypes));
        QStringList labels;
        // A hidden button is marked in its label, so one comparison covers the texts, their order
        // and their visibility.
        for (BarButton *button : opened.screen->modeButtons())
            labels.append(button->label() +
                          (button->isVisibleTo(opened.screen) ? QString() : u" (hidden)"_s));
        QCOMPARE(labels, (QStringList{u"Схема зала"_s, u"Все столы"_s, u"Официанты"_s}));
        // Without the right to it the button is not created at all, so the test is for null and
        // not for visibility.
        QCOMPARE(opened.screen->quickCheckButton() != nullptr, quickCheck);
        QCOMPARE(opened.screen->footer()->backButton()->label(), u"Назад"_s);
    }

    // A language chosen while the screen is open: its footer speaks it.
    void footerFollowsTheLanguage()
    {
        TestDevice device;
        TsFloor floor(device);
        // An owner, because the quick check button is read below and a mere waiter has none.
        TablesOpened opened(tsUser(u"owner"_s, {u"office"_s}));
        // The language is shared by the process and the other tests compare Russian texts. The
        // guard puts it back even when a comparison fails and leaves the function early.
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        CurrentLanguage::instance().setCode(u"uz"_s);
        QStringList labels;
        for (BarButton *button : opened.screen->modeButtons())
            labels.append(button->label());
        labels.append(opened.screen->quickCheckButton()->label());
        labels.append(opened.screen->footer()->backButton()->label());
        // The expected texts come from the language's own table, so rewording a translation does
        // not break the test.
        const FloorL &uz = floorL(u"uz");
        QCOMPARE(labels, (QStringList{uz.floorPlan, uz.allTables, uz.waiters, uz.quickCheck, uz.back}));
    }

    void rail_data()
    {
        QTest::addColumn<int>("width");
        // The two widths stand on either side of the step: at 599 the rail is still narrow, from
        // 600 on it is wide.
        QTest::addColumn<int>("rail");
        QTest::newRow("599") << 599 << 112;
        QTest::newRow("600") << 600 << 190;
    }
    void rail()
    {
        QFETCH(int, width);
        QFETCH(int, rail);
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened(tsUser(), {width, 700});
        // Polled, as the layout may settle only after the window is shown.
        QTRY_COMPARE(opened.screen->hallRail()->width(), rail);
    }

    void backWithNothingBelow()
    {
        TestDevice device;
        TsFloor floor(device);
        // The `false` leaves out the page below, so the screen is the bottom one and Back opens
        // the sign-in.
        TablesOpened opened(tsUser(), {1280, 800}, false);
        tsTap(opened.screen->footer()->backButton());
        QTRY_VERIFY(qobject_cast<LoginScreen *>(opened.navigator->top()));
    }

    // The till, its payment, its slip and the PIN screen are reached
    // through the seams. Without them what would lead there is drawn
    // disabled or left out of a busy table's sheet, and a free table asks
    // nothing; the rest of the sheet stays.
    void withAndWithoutTheTill_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::addColumn<QStringList>("sheet");
        // Both the entries and their order are compared. Of these seven, the four left out of the
        // next row are those that need the till, its payment or its slip.
        QTest::newRow("wired") << true << QStringList{u"Дозаказ"_s,
                                                      u"Подать следующий курс"_s,
                                                      u"Пречек"_s,
                                                      u"Перенести позицию"_s,
                                                      u"Объединить со столом"_s,
                                                      u"Разделить по гостям"_s,
                                                      u"Закрыть счёт"_s};
        QTest::newRow("no seams") << false
                                  << QStringList{u"Подать следующий курс"_s, u"Перенести позицию"_s,
                                                 u"Объединить со столом"_s};
    }
    void withAndWithoutTheTill()
    {
        QFETCH(bool, wired);
        QFETCH(QStringList, sheet);
        TestDevice device;
        TsFloor floor(device);
        RosterUser cashier = tsUser(u"cashier"_s, {u"till"_s});
        cashier.permissions = {u"order.pay"_s};
        // With no page below, Back can lead only to the PIN screen, so its active state depends on
        // the seams as well.
        TablesOpened opened(cashier, {1280, 800}, false, wired);
        // Makes "v-0" busy and leaves "v-1" free, one table for each of the two taps below.
        tsAnswerSummary(device.service, {tsRow("v-0")});
        QVERIFY(opened.screen->quickCheckButton());
        QCOMPARE(opened.screen->quickCheckButton()->isActive(), wired);
        QCOMPARE(opened.screen->footer()->backButton()->isActive(), wired);

        // Returns a copy, and an empty table when the id is unknown.
        const auto table = [](const QString &id) {
            for (const MenuTable &t : OfflineStore::instance().menu()->tables)
                if (t.id == id)
                    return t;
            return MenuTable{};
        };
        opened.screen->flows().tapTable(table(u"v-1"_s));
        if (wired) {
            QTRY_VERIFY(opened.showsText(u"В1: сколько гостей?"_s));
            // The question is taken off and the screen is back on top before the next tap, since
            // choices() reads whatever page is on top.
            QVERIFY(opened.navigator->pop());
            QTRY_COMPARE(opened.navigator->top(), opened.screen);
        } else { // the question would be up at once
            QCOMPARE(opened.navigator->top(), opened.screen);
        }

        opened.screen->flows().tapTable(table(u"v-0"_s));
        QCOMPARE(opened.choices(), sheet);
    }

    void backToTheScreenBelow()
    {
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        tsTap(opened.screen->footer()->backButton());
        // From two pages to one: the screen has left and the plain page is what remains.
        QTRY_COMPARE(opened.navigator->depth(), 1);
        QVERIFY(!qobject_cast<LoginScreen *>(opened.navigator->top()));
    }

    void lines_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("tileHeight");
        // The cells outnumber the rows in both cases, so an empty one always follows the last
        // table. Eleven rows fit twelve cells with one to spare; the twelfth would fill them, so a
        // second dozen is added and the waiter's tile grows from 64 to 134 to stand beside both
        // lines.
        QTest::newRow("11 rows") << 11 << 12 << 64;
        QTest::newRow("12 rows") << 12 << 24 << 134;
    }
    void lines()
    {
        QFETCH(int, rows);
        QFETCH(int, cells);
        QFETCH(int, tileHeight);
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        std::vector<standin::Json> summary;
        // With the signed-in user's id the rows fall into section 0, the one whose tile is
        // highlighted.
        for (int i = 0; i < rows; ++i)
            summary.push_back(tsRow("r-" + std::to_string(i), {{"waiterId", "u-me"}}));
        tsAnswerSummary(device.service, summary);
        // Mode buttons go by position: 0 is the plan, 1 all tables, 2 the waiters, as footer()
        // checks by their labels.
        tsTap(opened.screen->modeButtons()[1]);
        QCOMPARE(opened.screen->mode(), TablesScreen::Mode::all);
        AllTablesView *all = opened.screen->allTables();
        QCOMPARE(all->cells(0).size(), cells);
        QCOMPARE(all->waiterTiles()[0]->height(), tileHeight);
        QVERIFY(all->waiterTiles()[0]->isHighlighted());
        // An empty cell of one's own section leads back to the plan.
        QTest::mouseClick(all->cells(0).last(), Qt::LeftButton);
        QCOMPARE(opened.screen->mode(), TablesScreen::Mode::plan);
    }

    void sections()
    {
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        // Four kinds of row: a waiter's name without an id, neither of them, a table the menu does
        // not know, and an ordinary row of another waiter.
        tsAnswerSummary(device.service, {tsRow("r-0", {{"waiterName", "Без id"}}), tsRow("r-1"),
                                         tsRow("gone", {{"waiterId", "u-other"}, {"waiterName", "Бек"}}),
                                         tsRow("r-2", {{"waiterId", "u-other"}, {"waiterName", "Бек"}})});
        tsTap(opened.screen->modeButtons()[1]);
        AllTablesView *all = opened.screen->allTables();
        QStringList tiles;
        for (WaiterTile *tile : all->waiterTiles())
            tiles.append(u"%1 %2"_s.arg(tile->name()).arg(tile->tables()));
        // The signed-in user comes first even with no tables. The two rows without a waiter's id
        // share one section, named by the row that has a name. The unknown table still counts for
        // its waiter, hence two.
        QCOMPARE(tiles, (QStringList{u"Я 0"_s, u"Без id 2"_s, u"Бек 2"_s}));
        // Cells keep the order of the summary, so the unknown table is the first of its section.
        // It shows "?" and takes no tap, as there is no table to open.
        TableCell *gone = all->cells(2)[0];
        QCOMPARE(gone->text(), u"?"_s);
        QVERIFY(!gone->isTappable());
        QTest::mouseClick(gone, Qt::LeftButton);
        QCOMPARE(opened.navigator->top(), opened.screen); // nothing opened
        // Index 2 is the first cell after that waiter's two tables. Only in one's own section does
        // an empty cell lead to the plan.
        QVERIFY(!all->cells(2)[2]->isTappable());         // another waiter's empty cell

        // Another waiter's tile opens "Официанты" on them.
        QTest::mouseClick(all->waiterTiles()[2], Qt::LeftButton);
        QCOMPARE(opened.screen->mode(), TablesScreen::Mode::byWaiter);
        ByWaiterView *byWaiter = opened.screen->byWaiter();
        // Sections are numbered as the waiter tiles are, so the third tile opens section 2.
        QCOMPARE(byWaiter->shownSection(), 2);
        QCOMPARE(byWaiter->cards().size(), 2);
        QCOMPARE(byWaiter->cards()[0]->data().name, u"?"_s);
        QVERIFY(!byWaiter->cards()[0]->data().tappable);
        // Their last table closed: the signed-in user's section, empty.
        tsAnswerSummary(device.service, {tsRow("r-0")});
        // The section on show no longer exists in the new summary. The view falls back to section
        // 0 rather than keep an index that points past the end or at somebody else.
        QCOMPARE(byWaiter->shownSection(), 0);
        QVERIFY(byWaiter->emptyText()->isVisibleTo(opened.screen));
        QCOMPARE(byWaiter->emptyText()->text(), u"У этого сотрудника сейчас нет открытых столов."_s);
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        // At 699 the column is narrow and from 700 on it is wide; both views have to change at the
        // same width.
        QTest::newRow("699") << 699 << 150;
        QTest::newRow("700") << 700 << 230;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        tsAnswerSummary(device.service, {tsRow("r-0", {{"waiterId", "u-me"}})});
        tsTap(opened.screen->modeButtons()[1]);
        // The body is as wide as the screen.
        opened.window.resize(width, 700);
        // The navigator is not in a layout, so it does not follow the window and is resized by
        // hand, as it was on opening.
        opened.navigator->resize(width, 700);
        QTRY_COMPARE(opened.screen->allTables()->waiterTiles()[0]->width(), column);
        tsTap(opened.screen->modeButtons()[2]);
        QTRY_COMPARE(opened.screen->byWaiter()->rail()->width(), column);
    }

    // A store notification updates the widgets where they stand.
    void updatesInPlace()
    {
        TestDevice device;
        TsFloor floor(device);
        TablesOpened opened;
        QTest::mouseClick(opened.hall(u"Веранда"_s), Qt::LeftButton);
        TableTile *tile = opened.tile(u"В1"_s);
        QCOMPARE(tile->face().statusText, u"Свободен"_s);
        tsAnswerSummary(device.service, {tsRow("v-1", {{"prepState", "ready"}})});
        // Compares the pointers: the tile has to be the same object with a new face. A hall
        // rebuilt on each notification would give another one, and the pointer kept from before
        // would no longer be valid.
        QCOMPARE(opened.tile(u"В1"_s), tile);
        QCOMPARE(tile->face().statusText, u"Всё готово"_s);
        QCOMPARE(opened.hall(u"Веранда"_s)->count(), u"1/7"_s);
    }

    // An item moved and a table merged through the sheet and the screen's
    // own choosers, against the stand-in.
    void moveAndMergeFromTheSheet()
    {
        TestDevice device;
        // Added before the store syncs, so the orders are already there when the screen opens.
        device.service.addDemoTabs();
        TsFloor floor(device);
        RosterUser waiter = tsUser();
        waiter.id = u"u-waiter"_s;
        // Moving and merging are tried as a waiter who holds this permission; the default user has
        // none.
        waiter.permissions = {u"order.move_merge"_s};
        TablesOpened opened(waiter);
        const auto table = [](const QString &id) {
            for (const MenuTable &t : OfflineStore::instance().menu()->tables)
                if (t.id == id)
                    return t;
            return MenuTable{};
        };

        // The move takes three choices in turn: the action on the sheet, the item, then the table
        // to put it on. Each pick() waits for its own chooser.
        opened.screen->flows().tapTable(table(u"t-10"_s));
        QVERIFY(opened.pick(u"Перенести позицию"_s));
        QVERIFY(opened.pick(u"2 x Самса"_s));
        QVERIFY(opened.pick(u"2"_s));
        QTRY_COMPARE(opened.toast(), u"«Самса» перенесена на стол «2»"_s);
        // The merge below offers table "2" for its order, so the feed must know it as busy before
        // the next sheet opens.
        QTRY_VERIFY(opened.screen->flows().floor().busy(u"t-2"_s));

        opened.screen->flows().tapTable(table(u"t-1"_s));
        QVERIFY(opened.pick(u"Объединить со столом"_s));
        QVERIFY(opened.pick(u"2"_s));
        QTRY_COMPARE(opened.toast(), u"Стол «2» объединён со столом «1»"_s);
        // The merged table's order has gone over to table "1", so table "2" is free again once the
        // feed has caught up.
        QTRY_VERIFY(!opened.screen->flows().floor().busy(u"t-2"_s));
    }

    void noTables()
    {
        TestDevice device;
        // TsFloor would add its own halls, so the store is started by hand here. Tables and decor
        // are both emptied before the sync, as decor alone is enough to make a hall.
        device.service.state()["tables"] = standin::Json::array();
        device.service.state()["floorObjects"] = standin::Json::array();
        velkHttp().identity().setToken(device.service.issueToken(kTablesLoc));
        velktest::await(OfflineStore::instance().start(kTablesLoc));
        velktest::await(OfflineStore::instance().sync());
        {
            // The inner block closes the screen before the store is cleared beneath it, the order
            // the other tests get from their declarations.
            TablesOpened opened(tsUser(u"cashier"_s, {u"till"_s}));
            QVERIFY(opened.screen->noTablesText()->isVisibleTo(opened.screen));
            // With nothing to lay out there is no mode to choose, but a cashier can still sell
            // without a table, so the quick check stays.
            for (BarButton *button : opened.screen->modeButtons())
                QVERIFY(!button->isVisibleTo(opened.screen));
            QVERIFY(opened.screen->quickCheckButton());
        }
        OfflineStore::instance().clear();
    }
};

VELK_TEST(TablesScreenTest)
#include "tables_screen_test.moc"
