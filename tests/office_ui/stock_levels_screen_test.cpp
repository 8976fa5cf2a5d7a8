#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_totalled_table.h"
#include "kit/theme.h"
#include "office/ui/stock_action_button.h"
#include "office/ui/stock_levels_screen.h"
#include "office/ui/stock_movements_screen.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The same id is written out in kStockPath and in seed(), so the three have to change together;
// otherwise the screen would ask for a location that holds no seeded items.
const QString kLevelsLocation = u"loc-center"_s;
const QString kStockPath = u"/api/pos/loc-center/stock"_s;

RosterUser levelsUser(QStringList permissions, QString role = u"manager"_s)
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза"_s,
            .role = std::move(role),
            .permissions = std::move(permissions)};
}

RosterUser levelsUser()
{
    // Both rights together: stock.manage lets the list load and reports.view adds the history
    // entry to the sheet. Tests about access pass a shorter list instead.
    return levelsUser({u"stock.manage"_s, u"reports.view"_s});
}

// Puts the screen in a window of a given size and turns its rows into text lines that a test can
// compare whole. The size is taken at construction because the table picks its columns by the
// width.
struct ShownLevels : velktest::ShownPage<StockLevelsScreen>
{
    explicit ShownLevels(RosterUser user = levelsUser(), QSize size = QSize(1024, 760))
        : ShownPage(new StockLevelsScreen(ServiceClient(kLevelsLocation), std::move(user), u"Остатки"_s),
                    size)
    {}
    StockLevelsScreen *screen() const { return page; }
    OfficeTotalledTable *table() const { return page->table(); }
    // Each shown row's cells, its marks' texts and the balance's colour.
    QStringList lines() const
    {
        QStringList out;
        OfficeTableRows *rows = table()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            const OfficeTableRow &row = rows->shown(i);
            QStringList cells;
            for (const OfficeCell &cell : row.cells)
                cells.append(cell.text);
            // Column 1 is the balance. In a narrow window the unit price has no column of its own
            // and hangs under the balance, so the line gains a part in brackets, such as (22
            // 000/л).
            if (const auto under = row.options.cellSubs.constFind(1); under != row.options.cellSubs.cend())
                cells.append(u"("_s + *under + u")"_s);
            QStringList marks;
            // A mark without text is written as "!", so the line still shows that it is there and
            // in which place; the oil gives [!,просрочено].
            for (const OfficeCellMark &mark : row.options.marks)
                marks.append(mark.text.isEmpty() ? u"!"_s : mark.text);
            cells.append(u"["_s + marks.join(u',') + u"]"_s);
            // A balance with no colour of its own falls back to the ordinary text colour. Whatever
            // is neither error nor warning reads as plain, so a new colour would need its own
            // branch here to be noticed.
            const QRgb balance = row.options.colors.value(1, palette::officeText);
            cells.append(balance == palette::error     ? u"red"_s
                         : balance == palette::warning ? u"amber"_s
                                                       : u"plain"_s);
            out.append(cells.join(u" | "_s));
        }
        return out;
    }
    QLineEdit *search() const { return page->listBody()->searchField()->editor(); }
    // Runs the row's callback directly, with no mouse event, so the table's own mouse handling
    // plays no part. The index counts the rows now shown, after any search, and has to be in
    // range.
    void tapRow(int shownRow) const { table()->rows()->shown(shownRow).options.onTap(); }
    QWidget *sheet() const
    {
        // Null means either an empty navigator or a top page with no sheet inside it, so tests can
        // poll this until the sheet turns up.
        return navigator->top() ? navigator->top()->findChild<QWidget *>(u"stockActions"_s) : nullptr;
    }
};

} // namespace

// The stock levels against the stand-in over loopback: who may see them,
// the table with its marks and total, and an item's sheet.
class StockLevelsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    void seed(const char *items)
    {
        // Replaces the whole list, so seed("[]") in a test leaves nothing of the items that init()
        // put there.
        m_service.state()["store"]["loc-center"]["stock"] = standin::Json::parse(items);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // The reset comes first, as scripts and logged requests from the previous test would
        // otherwise change this one's answers and counts. Seeding follows it, so the items are
        // laid over the fresh state.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kLevelsLocation);
        // Greens stand at 0 with no cost or minimum, oil is below zero and expired, salt is above
        // its minimum but expires soon, and flour has nothing to flag. Costs are in minor units:
        // 2200000 reads as 22 000 and the salt's 1 as 0.01.
        seed(R"([{"id":"st-greens","name":"Зелень","unit":"кг","balance":0,"type":"raw"},
                 {"id":"st-oil","name":"Масло","unit":"л","balance":-1.5,"minQuantity":2,"costPerUnit":2200000,
                  "expiry":"expired"},
                 {"id":"st-salt","name":"Соль","unit":"г","balance":2500.5,"minQuantity":500,"costPerUnit":1,
                  "expiry":"soon"},
                 {"id":"st-flour","name":"Мука","unit":"кг","balance":42.5,"minQuantity":10,"costPerUnit":650001}])");
    }
    void cleanup() { m_location.reset(); }

    // The right is the user's own, an owner's too: the text alone, no retry
    // and no request.
    void noAccess()
    {
        ShownLevels shown(levelsUser({u"reports.view"_s}, u"owner"_s));
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), u"У вашей роли нет доступа к складу"_s);
        QVERIFY(!shown.screen()->loadError()->retryButton());
        QCOMPARE(m_service.count("GET", kStockPath), 0);
    }

    // A refusal reads as no connection as any failure does, and so does an
    // answer that holds no list; the retry loads again.
    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 403 << R"({"message":"Нет"})"_ba;
        // Status 0 is no HTTP status; it tells loadFailures() to take the service down instead of
        // scripting an answer.
        QTest::newRow("service down") << 0 << QByteArray();
        // An object where the list should be has to count as a failure, not as empty stock.
        QTest::newRow("no list under its key") << 200 << R"({"items":{"id":"st-oil"}})"_ba;
        QTest::newRow("not JSON") << 200 << R"([{"id":"st-oil"},)"_ba;
    }
    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // With times = 1 the scripted answer is spent on the first load, so the retry gets the
        // seeded list. The script or the outage goes in before the page is built, because the page
        // loads on its own.
        if (status)
            m_service.script("GET", kStockPath, {.status = status, .body = body, .times = 1});
        else
            m_service.setDown(true);
        ShownLevels shown;
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), u"Нет связи с сервером"_s);
        // Changes nothing for the scripted rows, whose service was up all along; after an outage
        // it has to come before the retry click.
        m_service.setDown(false);
        QVERIFY(shown.screen()->loadError()->retryButton());
        QTest::mouseClick(shown.screen()->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
    }

    void emptyStock()
    {
        seed("[]");
        ShownLevels shown;
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        QCOMPARE(shown.screen()->emptyLabel()->text(), u"Ингредиентов пока нет"_s);
    }

    // The marks and colours, the columns by the window's width, and the
    // total of exact values rounded once, kept to the rows a search shows.
    void tableAndTotal_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // A row's value is balance times cost in minor units, shown in whole units: oil -1.5 × 2
        // 200 000 = -3 300 000, so -33 000; salt 2 500.5 × 1 = 2 500.5, so 25; flour 42.5 × 650
        // 001 = 27 625 042.5, so 276 250. A balance of exactly 0 is amber, one below zero red.
        QTest::newRow("wide") << 1024
                              << QStringList{u"Зелень | 0 кг | 0/кг | 0 | [!] | amber"_s,
                                             u"Масло | -1.5 л | 22 000/л | -33 000 | [!,просрочено] | red"_s,
                                             u"Соль | 2 500.5 г | 0.01/г | 25 | [скоро истекает] | plain"_s,
                                             u"Мука | 42.5 кг | 6 500.01/кг | 276 250 | [] | plain"_s};
        QTest::newRow("narrow") << 560
                                << QStringList{
                                       u"Зелень | 0 кг | 0 | (0/кг) | [!] | amber"_s,
                                       u"Масло | -1.5 л | -33 000 | (22 000/л) | [!,просрочено] | red"_s,
                                       u"Соль | 2 500.5 г | 25 | (0.01/г) | [скоро истекает] | plain"_s,
                                       u"Мука | 42.5 кг | 276 250 | (6 500.01/кг) | [] | plain"_s};
    }
    void tableAndTotal()
    {
        QFETCH(int, width);
        ShownLevels shown(levelsUser(), QSize(width, 760));
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // The widths 1024 and 560 lie on either side of the limit of 600. The wait lets the layout
        // follow the window before the lines are read.
        QTRY_COMPARE(shown.table()->isWide(), width >= 600);
        QTEST(shown.lines(), "lines");
        // −3 300 000 + 2 500.5 + 27 625 042.5 minor units, rounded once.
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого на складе: 243 275"_s);
        // Upper case finds "Соль", so the search ignores case for Cyrillic too. Rows and total
        // change within setText(), as no wait follows it.
        shown.search()->setText(u"СОЛ"_s);
        QCOMPARE(shown.lines().size(), 1);
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого на складе: 25"_s);
        // Nothing matches, so the total is hidden and a label takes its place, instead of a total
        // of 0.
        shown.search()->setText(u"сахар"_s);
        QVERIFY(shown.screen()->listBody()->noMatchesLabel()->isVisible());
        QVERIFY(!shown.table()->totalLabel()->isVisible());
    }

    // The window narrowed past 600 with a search typed: the narrow rows are
    // made, the search still holds them and the total follows; widened
    // again, the wide columns come back the same way.
    void layoutSwitchKeepsTheSearch()
    {
        ShownLevels shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        shown.search()->setText(u"мук"_s);
        QCOMPARE(shown.lines(), QStringList{u"Мука | 42.5 кг | 6 500.01/кг | 276 250 | [] | plain"_s});
        // The navigator is resized by hand as well, so the page gets the new width whether or not
        // the window passes it on.
        shown.window.resize(560, 760);
        shown.navigator->resize(560, 760);
        QTRY_VERIFY(!shown.table()->isWide());
        // The search is not typed again, so the rebuilt rows must have taken its text along; with
        // the filter lost, four lines would come back here.
        QCOMPARE(shown.lines(), QStringList{u"Мука | 42.5 кг | 276 250 | (6 500.01/кг) | [] | plain"_s});
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого на складе: 276 250"_s);
        shown.window.resize(1024, 760);
        shown.navigator->resize(1024, 760);
        QTRY_VERIFY(shown.table()->isWide());
        QCOMPARE(shown.lines(), QStringList{u"Мука | 42.5 кг | 6 500.01/кг | 276 250 | [] | plain"_s});
        // All four rows return, so the search hid the other three through both rebuilds and did
        // not drop them.
        shown.search()->clear();
        QCOMPARE(shown.lines().size(), 4);
    }

    // The sheet says what is in stock; the history is for who reads reports
    // and opens on the item's last month.
    void sheet()
    {
        ShownLevels shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // Row 1 is the oil, in the order of the seeded list; its id is what the movements request
        // has to carry further down.
        shown.tapRow(1);
        QTRY_VERIFY(shown.sheet());
        QCOMPARE(shown.sheet()->findChild<QLabel *>(u"stockActionsBalance"_s)->text(),
                 u"Сейчас на складе: -1.5 л"_s);
        auto *history = shown.sheet()->findChild<StockActionButton *>(u"stockAction_history"_s);
        QVERIFY(history);
        QCOMPARE(history->captionLabel()->text(), u"Движение товара"_s);
        // The sheet is as tall as its entries: nothing scrolls out of view.
        auto *scroll = shown.sheet()->parentWidget()->parentWidget();
        // The button's rectangle is carried into the coordinates of the widget two parents up and
        // has to lie wholly inside it. This and the height are polled, since the layout may settle
        // after the sheet appears.
        QTRY_VERIFY(QRect(QPoint(), scroll->size())
                        .contains(QRect(history->mapTo(scroll, QPoint()), history->size())));
        QTRY_COMPARE(history->height(), history->heightForWidth(history->width()));
        QTest::mouseClick(history, Qt::LeftButton);
        StockMovementsScreen *movements = nullptr;
        QTRY_VERIFY((movements = qobject_cast<StockMovementsScreen *>(shown.navigator->top())));
        QCOMPARE(movements->period(), std::optional(StockPeriod::Month));
        QTRY_COMPARE(m_service.count("GET", kStockPath + u"/movements"_s), 1);
        QCOMPARE(m_service.logFor("GET", kStockPath + u"/movements"_s).first().queryValue(u"productId"_s),
                 u"st-oil"_s);

        // A second page, with stock.manage alone: its sheet still opens and offers a supply. The
        // user is an owner here, so the history entry depends on reports.view and not on the role.
        ShownLevels without(levelsUser({u"stock.manage"_s}, u"owner"_s));
        QTRY_COMPARE(without.screen()->showing(), u"list"_s);
        without.tapRow(0);
        QTRY_VERIFY(without.sheet());
        QVERIFY(!without.sheet()->findChild<StockActionButton *>(u"stockAction_history"_s));
        QVERIFY(without.sheet()->findChild<StockActionButton *>(u"stockAction_supply"_s));
    }

    // A reload keeps the rows on screen and they take no taps until it ends.
    void reloadKeepsRowsAndTapsWait()
    {
        ShownLevels shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // A held answer lets the request be counted while the screen stays busy until
        // releaseHeld(), which gives a steady moment to test in. The count of 2 is the first load
        // plus this one.
        m_service.script("GET", kStockPath, {.times = 1, .applyFirst = true, .held = true});
        shown.screen()->load();
        QTRY_COMPARE(m_service.count("GET", kStockPath), 2);
        QVERIFY(shown.screen()->busy());
        QCOMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.lines().size(), 4);
        // The callback is run directly, so the refusal has to come from the code behind it and not
        // from a disabled widget. Events are processed once to give a wrongly opened sheet the
        // chance to appear.
        shown.tapRow(0);
        QCoreApplication::processEvents();
        QVERIFY(!shown.sheet());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.screen()->busy());
        shown.tapRow(0);
        QTRY_VERIFY(shown.sheet());
    }
};

// A class with Q_OBJECT that is defined in a .cpp needs its moc output included after it, or its
// meta-object, through which QTest finds the slots, stays undefined.
VELK_TEST(StockLevelsScreenTest)

#include "stock_levels_screen_test.moc"
