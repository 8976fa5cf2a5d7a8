#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_bar_chart.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "kit/press_ink.h"
#include "office/ui/dashboard_screen.h"
#include "office/ui/reports_screen.h"
#include "office/ui/stock_levels_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kDashboardLocation = u"loc-center"_s;
const QString kDashboardPath = u"/api/pos/loc-center/dashboard"_s;

// Only the role cashier gets the id u-cashier; a manager goes by u-owner, as the owner does.
// Braced initialisers run in order, so the id is chosen before role is moved from; with the two
// swapped, the comparison would read a moved-from string.
RosterUser dashboardUser(QString role, QStringList permissions)
{
    return {.id = role == u"cashier" ? u"u-cashier"_s : u"u-owner"_s,
            .role = std::move(role),
            .permissions = std::move(permissions)};
}

// Labels are the indexes and amounts rise from 100, so the last bucket is the peak: 14 buckets
// peak at label 13 with 113. The revenue figure is passed separately and is not the sum of the
// buckets, which lets a case have bars and a revenue of 0.
QByteArray buckets(int count, bool byHour, qint64 revenue)
{
    QByteArray out =
        R"({"kpis":{"revenue":{"now":)" + QByteArray::number(revenue) + R"(,"prev":0}},"buckets":[)";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + QStringLiteral(R"({"label":"%1","amount":%2})").arg(i).arg(100 + i).toUtf8();
    return out + R"(],"byHour":)" + (byHour ? "true" : "false") + "}";
}

// Reads all rows, the placeholder included: a panel without data holds one row with the single
// cell "Нет данных", which is what noData expects.
QStringList cellsOf(OfficeListPanel *panel)
{
    QStringList out;
    for (const OfficeTableRow &row : panel->rows()->all()) {
        QStringList cells;
        for (const OfficeCell &cell : row.cells)
            cells.append(cell.text);
        out.append(cells.join(u'|'));
    }
    return out;
}

} // namespace

// The dashboard over the stand-in: the answer laid out by size class, the
// peak and the shares worked out, the permission, the ways on, and
// overlapping loads.
class DashboardScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Opens the page in a window of the given size. The size matters here, since the grid, the
    // axis labels and the table columns depend on the width.
    struct Shown : velktest::ShownPage<DashboardScreen>
    {
        Shown(RosterUser user, QSize size = QSize(1280, 800))
            : ShownPage(new DashboardScreen(ServiceClient(kDashboardLocation), std::move(user)), size)
        {}
        // Index 0 is today, 1 yesterday and 3 the month, as the tests below use them.
        QAbstractButton *chip(int index) const { return page->chips()->chips()[index]; }
        QLabel *periodLabel() const { return page->chips()->findChild<QLabel *>(u"periodLabel"_s); }
        // One string per tile, its value and its change. The expected lists run revenue, checks,
        // average check, discounts, cancelled, whatever the order in the answer.
        QStringList deltas() const
        {
            QStringList out;
            for (OfficeKpiTile *tile : page->tiles()->findChildren<OfficeKpiTile *>())
                out.append(tile->kpi().value + u' ' + OfficeKpiTile::deltaText(tile->kpi()).trimmed());
            return out;
        }
        QStringList axis() const
        {
            QStringList out;
            // A label left out to save room comes back empty and is skipped. The bound is simply
            // above the largest case, 30 buckets, and has to grow if a longer one is added.
            for (int i = 0; i < 64; ++i) {
                const QString label = page->chart()->axisLabel(i);
                if (!label.isEmpty())
                    out.append(label);
            }
            return out;
        }
        int lowLines() const
        {
            return page->lowStockCard()->findChildren<QWidget *>(u"lowStockName"_s).size();
        }
    };

    // Gives the query of the latest dashboard request, or an empty string if there was none. The
    // path is checked because the log holds other requests too. The text is returned whole, so
    // comparisons cover the order of the parameters.
    QString lastQuery() const
    {
        QString out;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == kDashboardPath)
                out = request.query.query();
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The till's menu is read before the page opens: money carries its
    // currency from the first answer on.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDashboardLocation);
        velktest::await(sync::OfflineStore::instance().sync());
        // Checked here so that a failed sync shows up as such, and not as wrong money texts in
        // each test.
        QVERIFY(sync::OfflineStore::instance().menu());
    }
    void cleanup() { m_location.reset(); }

    void layout_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns"); // of the tile grid
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("chartTitle");
        QTest::addColumn<QStringList>("axis"); // the labels shown
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QStringList>("employees");
        QTest::addColumn<QString>("lowTitle");
        QTest::addColumn<int>("lowLines");

        // With no earlier figure to compare with, the change reads as a dash.
        const QStringList zeroTiles{u"0 UZS -"_s, u"0 -"_s, u"0 UZS -"_s, u"0 UZS -"_s, u"0 -"_s};
        const QStringList noData{u"Нет данных"_s};
        // An answer with nothing in it must still give a full page: zeros, placeholders, and the
        // title by days because byHour is missing.
        QTest::newRow("empty answer")
            << QByteArray("{}") << 1280 << 5 << zeroTiles << u"Выручка по дням"_s << QStringList{} << noData
            << noData << u"Заканчивается на складе"_s << 0;
        // The change is (now - prev) / prev: checks 3 against 4 give -25%, discounts 150 against
        // 100 give +50%. A prev of 0 gives a dash, and equal figures give 0% without an arrow.
        // Discounts of 150 are 1.5 and read 2 UZS.
        QTest::newRow("prev 0 and changes")
            << QByteArray(R"({"kpis":{"revenue":{"now":20000,"prev":0},"checks":{"now":3,"prev":4},)"
                          R"("discounts":{"now":150,"prev":100},"cancelled":{"now":1,"prev":2},)"
                          R"("avgCheck":{"now":500,"prev":500}}})")
            << 900 << 3
            << QStringList{u"200 UZS -"_s, u"3 ▼ -25%"_s, u"5 UZS 0%"_s, u"2 UZS ▲ +50%"_s, u"1 ▼ -50%"_s}
            << u"Выручка по дням"_s << QStringList{} << noData << noData << u"Заканчивается на складе"_s << 0;
        // 700 stands at both 10 and 11, and the title names 10. By the hour, ":00" is added to the
        // label in the title while the axis keeps the bare number.
        QTest::newRow("equal peaks, the first named")
            << QByteArray(
                   R"({"kpis":{"revenue":{"now":1900}},"byHour":true,"buckets":[)"
                   R"({"label":"9","amount":500},{"label":"10","amount":700},{"label":"11","amount":700}]})")
            << 1280 << 5 << QStringList{u"19 UZS -"_s, u"0 -"_s, u"0 UZS -"_s, u"0 UZS -"_s, u"0 -"_s}
            << u"Продажи по часам · пик: 10:00"_s << QStringList{u"9"_s, u"10"_s, u"11"_s} << noData << noData
            << u"Заканчивается на складе"_s << 0;
        // The buckets hold 100, 101 and 102, yet no peak is named: the revenue tile decides that,
        // not the bars.
        QTest::newRow("revenue 0, no peak")
            << buckets(3, true, 0) << 1280 << 5 << zeroTiles << u"Продажи по часам"_s
            << QStringList{u"0"_s, u"1"_s, u"2"_s} << noData << noData << u"Заканчивается на складе"_s << 0;
        const QStringList upTo14{u"0"_s, u"1"_s, u"2"_s, u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,
                                 u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s};
        const QStringList tiles100{u"1 UZS -"_s, u"0 -"_s, u"0 UZS -"_s, u"0 UZS -"_s, u"0 -"_s};
        // The longest hourly axis here that keeps each label at 420 wide; the next case has one
        // more bucket and is thinned.
        QTest::newRow("14 hours on a phone")
            << buckets(14, true, 100) << 420 << 2 << tiles100 << u"Продажи по часам · пик: 13:00"_s << upTo14
            << noData << noData << u"Заканчивается на складе"_s << 0;
        // At this width every fourth label is left. The peak at 14 is named in the title though
        // its own label is not on the axis.
        QTest::newRow("15 hours on a phone")
            << buckets(15, true, 100) << 420 << 2 << tiles100 << u"Продажи по часам · пик: 14:00"_s
            << QStringList{u"0"_s, u"4"_s, u"8"_s, u"12"_s} << noData << noData
            << u"Заканчивается на складе"_s << 0;
        // The same 15 buckets in a wide window keep every second label, so the thinning depends on
        // the width as well as on the count.
        QTest::newRow("15 hours on a desktop")
            << buckets(15, true, 100) << 1280 << 5 << tiles100 << u"Продажи по часам · пик: 14:00"_s
            << QStringList{u"0"_s, u"2"_s, u"4"_s, u"6"_s, u"8"_s, u"10"_s, u"12"_s, u"14"_s} << noData
            << noData << u"Заканчивается на складе"_s << 0;
        // By days the peak is the bare label, 29, without ":00". Every third label is left.
        QTest::newRow("30 days") << buckets(30, false, 100) << 1280 << 5 << tiles100
                                 << u"Выручка по дням · пик: 29"_s
                                 << QStringList{u"0"_s,  u"3"_s,  u"6"_s,  u"9"_s,  u"12"_s,
                                                u"15"_s, u"18"_s, u"21"_s, u"24"_s, u"27"_s}
                                 << noData << noData << u"Заканчивается на складе"_s << 0;
        // A share is revenue over categoriesTotal: 10000 of 30000 is 33%. The average check is
        // revenue over checks, 1000 / 3 reading 3 UZS; with 0 checks it is the revenue itself, so
        // nothing is divided by zero. A missing name is blank for a product and a dash for an
        // employee.
        QTest::newRow("shares, a zero-check employee")
            << QByteArray(
                   R"({"categoriesTotal":30000,"topProducts":[{"name":"Латте","qty":2.5,"revenue":10000},)"
                   R"({"qty":1,"revenue":0}],"employees":[{"name":"Тимур","checks":0,"revenue":50000},)"
                   R"({"checks":3,"revenue":1000}]})")
            << 1280 << 5 << zeroTiles << u"Выручка по дням"_s << QStringList{}
            << QStringList{u"1|Латте|2.5|100 UZS|33%"_s, u"2||1|0 UZS|0%"_s}
            << QStringList{u"Тимур|0|500 UZS|500 UZS"_s, u"-|3|3 UZS|10 UZS"_s}
            << u"Заканчивается на складе"_s << 0;
        // The rows are shorter here than in the case above: the product has no share cell and the
        // employee no average, leaving four and three cells.
        QTest::newRow("a zero total, on a phone")
            << QByteArray(R"({"topProducts":[{"name":"Латте","qty":2,"revenue":10000}],)"
                          R"("employees":[{"name":"Тимур","checks":2,"revenue":50000}]})")
            << 420 << 2 << zeroTiles << u"Выручка по дням"_s << QStringList{}
            << QStringList{u"1|Латте|2|100 UZS"_s} << QStringList{u"Тимур|2|500 UZS"_s}
            << u"Заканчивается на складе"_s << 0;
        QByteArray twelve = R"({"lowStock":[)";
        // Both %1 in the text take the same i, so item 5 is "Товар 5" with a quantity of 5, below
        // its minimum of 20 like the others.
        for (int i = 0; i < 12; ++i)
            twelve += (i ? "," : "") +
                      QStringLiteral(R"({"name":"Товар %1","qty":%1,"unit":"кг","min":20})").arg(i).toUtf8();
        twelve += "]}";
        // The title counts all twelve items while the card lists eight of them.
        QTest::newRow("twelve low items")
            << twelve << 1280 << 5 << zeroTiles << u"Выручка по дням"_s << QStringList{} << noData << noData
            << u"Заканчивается на складе · 12"_s << 8;
    }

    // The Part's edge cases, each as the service answers them.
    void layout()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(QStringList, tiles);
        QFETCH(QString, chartTitle);
        QFETCH(QStringList, axis);
        QFETCH(QStringList, products);
        QFETCH(QStringList, employees);
        QFETCH(QString, lowTitle);
        QFETCH(int, lowLines);
        m_service.script("GET", kDashboardPath, {.body = answer});
        // The permission list is empty: the owner role alone opens the report.
        Shown shown(dashboardUser(u"owner"_s, {}), QSize(width, 900));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        // The size class is waited for because the layout may settle after the report appears, and
        // the checks that follow read columns and cells that depend on it.
        QTRY_COMPARE(shown.page->sizeClass(), officeSizeOf(width));
        QCOMPARE(qobject_cast<OfficeTileGrid *>(shown.page->tiles())->columns(), columns);
        QCOMPARE(shown.deltas(), tiles);
        QCOMPARE(shown.page->chartTitle(), chartTitle);
        QCOMPARE(shown.axis(), axis);
        // Bars stand whenever there are buckets, a peak named or not.
        QCOMPARE(shown.page->chart()->isEmptyChart(), axis.isEmpty());
        QCOMPARE(cellsOf(shown.page->productsPanel()), products);
        QCOMPARE(cellsOf(shown.page->employeesPanel()), employees);
        QCOMPARE(shown.page->lowStockTitle(), lowTitle);
        QCOMPARE(shown.lowLines(), lowLines);
        // An owner passes stock.manage too.
        QVERIFY(shown.page->allStockButton());
    }

    // A cashier without reports.view: the text, no retry, no footer button,
    // nothing sent, and the refresh says the same again.
    void withoutThePermission()
    {
        Shown shown(dashboardUser(u"cashier"_s, {u"order.pay"_s}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), u"У вашей роли нет доступа к отчётам"_s);
        QVERIFY(!shown.page->errorPanel()->retryButton());
        QVERIFY(!shown.page->allReportsButton());
        shown.page->refreshButton()->click();
        // No wait is needed, as no request should go out. The count of 0 below covers both the
        // opening and this refresh.
        QCOMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(m_service.count("GET", kDashboardPath), 0);
    }

    // A manager with reports.view but not stock.manage sees no stock button.
    void stockButtonNeedsTheRight()
    {
        // The counterpart of layout(), where the owner has the stock button without any permission
        // listed.
        Shown shown(dashboardUser(u"manager"_s, {u"reports.view"_s}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QVERIFY(!shown.page->allStockButton());
        QVERIFY(shown.page->allReportsButton());
    }

    // A refusal shows its text, anything else the page's own, with a retry.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The body has no message, so the text for a refusal is built from the status code.
        QTest::newRow("refused") << 422 << u"Ошибка сервера (422)"_s;
        QTest::newRow("server down") << 503 << u"Нет связи с сервером: дашборд строится онлайн"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        m_service.script("GET", kDashboardPath, {.status = status, .body = "{}"});
        Shown shown(dashboardUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), text);
        QVERIFY(shown.page->errorPanel()->retryButton());
    }

    // Today at first; every chip, the chosen one too, asks again, in the
    // order userId, period, locale.
    void chipsReload()
    {
        Shown shown(dashboardUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        // The load has to end before the chips are clicked; the counts below then start from
        // exactly one request.
        QTRY_VERIFY(!shown.page->isLoading());
        QCOMPARE(lastQuery(), u"userId=u-owner&period=today&locale=ru"_s);
        // Today is already chosen, and clicking it must load all the same.
        shown.chip(0)->click();
        QTRY_COMPARE(m_service.count("GET", kDashboardPath), 2);
        QTRY_VERIFY(!shown.page->isLoading());
        shown.chip(3)->click();
        QTRY_COMPARE(m_service.count("GET", kDashboardPath), 3);
        QTRY_VERIFY(!shown.page->isLoading());
        QCOMPARE(lastQuery(), u"userId=u-owner&period=month&locale=ru"_s);
        QVERIFY(qobject_cast<OfficeChip *>(shown.chip(3))->isSelected());
    }

    // Yesterday's answer held back until after today's: today's figures stay.
    void latestAnswerWins()
    {
        Shown shown(dashboardUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        // times = 1 uses the script up on yesterday's request, so today's is answered in the
        // normal way and overtakes it.
        m_service.script(
            "GET", kDashboardPath,
            {.body = R"({"periodLabel":"вчера","kpis":{"revenue":{"now":100}}})", .times = 1, .held = true});
        shown.chip(1)->click();
        // Yesterday's request must have arrived before today's is sent, or the held answer would
        // go to the wrong one.
        QTRY_COMPARE(m_service.count("GET", kDashboardPath), 2);
        shown.chip(0)->click();
        QTRY_COMPARE(m_service.count("GET", kDashboardPath), 3);
        // Loading is over once the latest request has its answer, even though the older one is
        // still open.
        QTRY_VERIFY(!shown.page->isLoading());
        const QStringList today = shown.deltas();
        const QString label = shown.periodLabel()->text();
        // The spy starts after today's load has ended, so the one signal it counts belongs to the
        // held answer.
        QSignalSpy ended(shown.page.data(), &DashboardScreen::loadEnded);
        QCOMPARE(m_service.releaseHeld(), 1);
        // Waiting for this signal makes the test mean something: without it the figures could be
        // compared before the late answer had been handled. It carries false, the sign that the
        // load was not put on the page.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(shown.page->period(), u"today"_s);
        QCOMPARE(shown.deltas(), today);
        QCOMPARE(shown.periodLabel()->text(), label);
    }

    // "Все отчёты" and "Все остатки" open their pages; coming back loads
    // nothing again.
    void waysOn()
    {
        Shown shown(dashboardUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        QTest::mouseClick(shown.page->allReportsButton()->ink(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReportsScreen *>(shown.navigator->top()));
        shown.navigator->pop();
        // QCOMPARE needs both sides of one type, hence the cast. The wait lets the return finish
        // before the next button is used.
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.page.data()));
        shown.page->allStockButton()->click();
        QTRY_VERIFY(qobject_cast<StockLevelsScreen *>(shown.navigator->top()));
        shown.navigator->pop();
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.page.data()));
        // The one request is from the opening; neither return sent another.
        QCOMPARE(m_service.count("GET", kDashboardPath), 1);
    }
};

VELK_TEST(DashboardScreenTest)
#include "dashboard_screen_test.moc"
