#include "../shell_ui/shell_ui_fixture.h"
#include "await.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/ui/plan/floor_plan_view.h"
#include "floor/ui/tables/hall_chip.h"
#include "floor/ui/tables/table_button.h"
#include "floor/ui/tables/table_picker_screen.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "till/table_pick.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kLocation = u"loc-center"_s;

// The demo location's store, synced once with the stand-in, for the life of
// the test's device.
struct SyncedStore
{
    explicit SyncedStore(TestDevice &device)
    {
        velkHttp().identity().setToken(device.service.issueToken(kLocation));
        velktest::await(OfflineStore::instance().start(kLocation));
        velktest::await(OfflineStore::instance().sync());
    }
    ~SyncedStore() { OfflineStore::instance().clear(); }
};

// A tap where a person would put a finger: on whatever child lies at the
// centre of the widget.
void tapPicker(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre);
    if (!target)
        target = widget;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, centre));
}

MenuTable tableOf(const QString &id)
{
    for (const MenuTable &table : OfflineStore::instance().menu()->tables) {
        if (table.id == id)
            return table;
    }
    return {};
}

// A window with a sample page under the picker, and what the picker closed
// with.
struct Opened
{
    QWidget window;
    Navigator *navigator = nullptr;
    TablePickerScreen *picker = nullptr;
    // Shared with the waiting coroutine, which may outlive the fixture.
    std::shared_ptr<std::optional<RouteResult>> answer = std::make_shared<std::optional<RouteResult>>();
    const std::optional<RouteResult> &result = *answer;

    Opened(const QString &userId, std::optional<MenuTable> table)
    {
        window.resize(1280, 800);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        picker = new TablePickerScreen(userId, std::move(table));
        run(navigator->push(picker), answer);
        window.show();
        // The footer lays its commands out once shown.
        QTest::qWaitForWindowExposed(&window);
    }

    static QCoro::Task<> run(RouteFuture future, std::shared_ptr<std::optional<RouteResult>> into)
    {
        *into = co_await future;
    }

    QStringList chips() const
    {
        QStringList out;
        for (const HallChip *chip : picker->hallChips())
            out.append(chip->text() + (chip->isCurrent() ? u" *"_s : u""_s));
        return out;
    }

    QStringList buttons() const
    {
        QStringList out;
        for (const TableButton *button : picker->tableButtons())
            out.append(button->text() + u" "_s + button->fill().name());
        return out;
    }

    // Every table button is on screen whole, not cut by its scrolling block.
    bool buttonsWhole() const
    {
        for (const TableButton *button : picker->tableButtons()) {
            if (button->visibleRegion().boundingRect() != button->rect())
                return false;
        }
        return true;
    }
};

} // namespace

class TablePickerScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // The current table's hall is current at first; a mixed hall shows its
    // plan and buttons for its unplaced tables.
    void opensAtTheTablesHall()
    {
        TestDevice device;
        SyncedStore store(device);
        Opened opened(u"u-anna"_s, tableOf(u"t-11"_s));
        QCOMPARE(opened.chips(), (QStringList{u"Основной зал"_s, u"Терраса *"_s}));
        QCOMPARE(opened.picker->view().current, u"Терраса"_s);
        QVERIFY(opened.picker->plan()->isVisibleTo(opened.picker));
        QCOMPARE(opened.buttons(), (QStringList{u"11 #0071e3"_s, u"12 #3a3a40"_s}));

        QVERIFY(opened.buttonsWhole());
        // Narrow, the two buttons wrap into two rows: the block below the
        // plan grows to show both whole.
        opened.window.resize(400, 800);
        opened.navigator->resize(opened.window.size());
        QTRY_VERIFY(opened.picker->tableButtons()[1]->y() > 0);
        QTRY_VERIFY(opened.buttonsWhole());
        QVERIFY(opened.picker->plan()->height() > 200);

        QTest::mouseClick(opened.picker->hallChips()[0], Qt::LeftButton);
        QCOMPARE(opened.chips(), (QStringList{u"Основной зал *"_s, u"Терраса"_s}));
        QCOMPARE(opened.buttons(), (QStringList{u"4 #3a3a40"_s}));
    }

    // An order for a table shows on its button while the picker is open.
    void busyTablesRecolour()
    {
        TestDevice device;
        SyncedStore store(device);
        Opened opened(u"u-anna"_s, std::nullopt);
        QCOMPARE(opened.buttons(), (QStringList{u"4 #3a3a40"_s}));
        // The picker's own refresh on opening is over before the order comes.
        velktest::await(OfflineStore::instance().feed().refreshTables());
        standin::Json &orders = device.service.state()["orders"];
        orders.push_back({{"id", "o-picker"},
                          {"locationId", "loc-center"},
                          {"tableId", "t-4"},
                          {"status", "open"},
                          {"total", 120000},
                          {"lines", standin::Json::array()}});
        velktest::await(OfflineStore::instance().feed().refreshTables());
        QTRY_COMPARE(opened.buttons(), (QStringList{u"4 #0a84ff"_s}));
    }

    // Picking answers the table; "no table" an empty pick; Back nothing.
    void answers()
    {
        TestDevice device;
        SyncedStore store(device);
        {
            Opened opened(u"u-anna"_s, std::nullopt);
            QTest::mouseClick(opened.picker->tableButtons()[0], Qt::LeftButton);
            QTRY_VERIFY(opened.result.has_value());
            const std::optional<TablePick> pick = resultAs<TablePick>(*opened.result);
            QVERIFY(pick && pick->table);
            QCOMPARE(pick->table->id, u"t-4"_s);
        }
        {
            Opened opened(u"u-anna"_s, tableOf(u"t-1"_s));
            tapPicker(opened.picker->noTableButton());
            QTRY_VERIFY(opened.result.has_value());
            const std::optional<TablePick> pick = resultAs<TablePick>(*opened.result);
            QVERIFY(pick && !pick->table);
        }
        {
            Opened opened(u"u-anna"_s, tableOf(u"t-1"_s));
            tapPicker(opened.picker->footer()->backButton());
            QTRY_VERIFY(opened.result.has_value());
            QVERIFY(!(*opened.result).has_value());
        }
    }

    // Without a menu: no halls, no plan, no buttons; only the footer.
    void noMenu()
    {
        Opened opened(u"u-anna"_s, std::nullopt);
        QVERIFY(opened.picker->hallChips().isEmpty());
        QVERIFY(opened.picker->tableButtons().isEmpty());
        QVERIFY(!opened.picker->plan()->isVisibleTo(opened.picker));
        tapPicker(opened.picker->noTableButton());
        QTRY_VERIFY(opened.result.has_value());
        QVERIFY(resultAs<TablePick>(*opened.result));
    }
};

VELK_TEST(TablePickerScreenTest)
#include "table_picker_screen_test.moc"
