#include "await.h"
#include "device_zone.h"
#include "report_page_service.h"
#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "core/service/wire_time.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "office/reports/report_period.h"
#include "office/ui/reports/report_rows_panel.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "office/ui/stock_movements_screen.h"
#include "platform/clock.h"
#include "standin.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QTabBar>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace operations_report_tabs_test {

const QString kOpsLocation = u"loc-center"_s;
// This path and the next repeat the id in kOpsLocation and must change along with it.
const QString kOpsReports = u"/api/pos/loc-center/reports"_s;
const QString kOpsMovements = u"/api/pos/loc-center/stock/movements"_s;

// Positions in the page's tab bar: Kitchen, Delivery and Pnl follow on as 8, 9 and 10. The same
// numbers open the page, switch its tabs and choose the tab to print, so a tab inserted before
// them shifts these values.
enum OpsTab { Stock = 7, Kitchen, Delivery, Pnl, Timesheet = 14 };

QString opsColour(QRgb colour)
{
    if (colour == kReportRed)
        return u"red"_s;
    if (colour == kReportGreen)
        return u"green"_s;
    // A colour other than the two known ones still leaves a mark, so an unexpected one fails the
    // comparison instead of going unseen.
    return u"colour"_s;
}

// One item as the page lays it out: "label | value | sub" (an empty sub
// still shows its bar), the value's colour, a row that opens something.
QString opsLine(const ReportItem &item)
{
    // Apart from Stats and View, a kind is read from its first block with std::get, which throws
    // if the block is of another type. Item kind and block type therefore have to agree.
    switch (item.kind) {
    case ReportItem::Kind::Stats: {
        QStringList tiles;
        for (const auto &[label, value] : item.stats)
            tiles.append(label + u": "_s + value);
        return tiles.join(u"; "_s);
    }
    case ReportItem::Kind::Section:
        return u"# "_s + std::get<ReportHeading>(item.blocks.front()).text;
    case ReportItem::Kind::Note:
        return u"note: "_s + std::get<ReportNote>(item.blocks.front()).text;
    case ReportItem::Kind::Row: {
        const ReportLine &line = std::get<ReportLine>(item.blocks.front());
        // A sub that is absent drops the last bar, while one that is present but empty keeps it.
        // "Выручка | 10 000 UZS" has none; "Рустам | 3 доставлено | " has an empty one.
        QString text = line.label + u" | "_s + line.value + (line.sub ? u" | "_s + *line.sub : QString());
        if (line.colour)
            text += u" ["_s + opsColour(*line.colour) + u']';
        if (item.onTap)
            text += u" >"_s;
        return text;
    }
    case ReportItem::Kind::View:
        return u"view"_s;
    }
    return {};
}

QStringList opsLines(const ReportTab &tab)
{
    // Yields one fixed line in place of the items, so the older-server rows differ from an empty
    // tab, which gives no lines.
    if (tab.needsNewerServer)
        return {u"update the server"_s};
    QStringList lines;
    for (const ReportItem &item : madeReportItems(tab.items))
        lines.append(opsLine(item));
    return lines;
}

// Takes the members of the "extended" object without their outer braces: `"kitchen":[]` becomes
// {"sales":{},"extended":{"kitchen":[]}}. Documents written without that object stand for an older
// server on the stock, kitchen and delivery tabs.
QByteArray withExtended(const QString &inner)
{
    return (u"{\"sales\":{},\"extended\":{"_s + inner + u"}}"_s).toUtf8();
}

// Hosts a reports screen in a real window with a navigator, so that a tapped row has somewhere to
// push its history.
struct OpsPage
{
    QWidget window;
    Navigator *navigator = nullptr;
    // A QPointer turns null if the navigator destroys the screen, so it can't be left dangling.
    QPointer<ReportsScreen> screen;

    explicit OpsPage(int tab)
    {
        window.resize(1280, 800);
        navigator = new Navigator(&window);
        // No layout manages the navigator, so it is given the window's size by hand.
        navigator->resize(window.size());
        // An empty page lies underneath, so the reports screen is not the bottom of the stack.
        navigator->push(new QWidget);
        screen = new ReportsScreen(ServiceClient(kOpsLocation),
                                   RosterUser{.id = u"u-owner"_s,
                                              .name = u"Азиза Каримова"_s,
                                              .role = u"owner"_s,
                                              .permissions = QStringList{u"reports.view"_s}},
                                   tab);
        navigator->push(screen);
        window.show();
    }
    // Reads the tab's items and not its painted widgets, so layout and fonts play no part in the
    // comparison.
    QStringList lines() const { return opsLines(screen->shownTab()); }
    // On the stock tab the ledger is the last section, so the last rows panel placed is the
    // ledger's. Gives null when the tab has no such panel.
    ReportRowsPanel *lastPanel() const
    {
        ReportRowsPanel *last = nullptr;
        for (const QPointer<QWidget> &placed : screen->tabView()->placed()) {
            // A placed widget may be gone already; qobject_cast passes its null through and the
            // entry is skipped.
            if (auto *panel = qobject_cast<ReportRowsPanel *>(placed.data()))
                last = panel;
        }
        return last;
    }
    // Null while no history is open, so tests use it to wait both for the screen to appear and for
    // it to go.
    StockMovementsScreen *history() const { return window.findChild<StockMovementsScreen *>(); }
};

// The test clock for as long as it lives.
struct OpsClock
{
    platform::TestClock clock;
    // Has to be created before the page, so that the page's first load already sees the fixed
    // time; being destroyed after the page, it also covers the page's whole life.
    explicit OpsClock(const QDateTime &now)
        : clock(now)
    {
        platform::Clock::setInstance(&clock);
    }
    // Clears the shared pointer before `clock` goes, so that nothing reads a destroyed clock.
    ~OpsClock() { platform::Clock::setInstance(nullptr); }
};

// Pixels of `colour` in the right half of a rendered page: where values stand.
int valuePixels(const QImage &page, QRgb colour)
{
    int found = 0;
    for (int y = 0; y < page.height(); ++y) {
        // Only exact matches count, so the blended pixels at the edges of smoothed glyphs are left
        // out.
        for (int x = page.width() / 2; x < page.width(); ++x)
            found += page.pixel(x, y) == colour ? 1 : 0;
    }
    return found;
}

} // namespace operations_report_tabs_test

using namespace operations_report_tabs_test;

// The kitchen, delivery, stock, P&L and timesheet tabs of the reports page
// laying out documents the stand-in serves, a ledger item opening its
// movement history over the report's period, P&L on paper, and the
// stand-in's own parts of the document.
class OperationsReportTabsTest : public QObject
{
    Q_OBJECT

    ReportPageService m_report;
    // Another name for the service inside m_report, so it must stay declared after it.
    standin::StandIn &m_service = m_report.service;

    // The common path of the data-driven tests. The body is scripted before OpsPage exists, and
    // the lines are read only when the tabs show. A failed check returns from here alone, which is
    // enough while callers do nothing after this call.
    void lay(int tab, const QByteArray &document, const QStringList &expected)
    {
        m_service.script("GET", kOpsReports, {.body = document});
        OpsPage page(tab);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        QCOMPARE(page.lines(), expected);
        ReportPageService::checkEmptyText(page.screen, expected);
    }

    // The names have to match the QFETCH variables of each test, which look columns up by name.
    static void addColumns()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("lines");
    }

    // The page on the stock tab of the stand-in's own document, on "period".
    void openStockTab(OpsPage &page, ReportPeriod period)
    {
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // The page has loaded once before the period is chosen, so the report log ends with the
        // request for `period`.
        velktest::await(page.screen->choose(period));
        QTRY_VERIFY(!page.screen->isLoading());
    }

    // Taps the ledger row named `name` and waits for the history it opens to
    // ask the stand-in; gives that request.
    standin::Request tapLedgerItem(OpsPage &page, const QString &name)
    {
        // A missing panel skips the loop and ends in the same "no ledger row" failure as an
        // unknown name. If two rows carried the same name, the later one would be tapped.
        ReportRowsPanel *panel = page.lastPanel();
        int row = -1;
        for (int i = 0; panel && i < panel->rowCount(); ++i) {
            if (std::get<ReportLine>(panel->row(i).blocks.front()).label == name)
                row = i;
        }
        if (row < 0) {
            // qFail() records the failure but does not leave the test; the caller goes on with an
            // empty request.
            QTest::qFail(qPrintable(u"no ledger row "_s + name), __FILE__, __LINE__);
            return {};
        }
        // Counted before the click, because the log may already hold requests of an earlier
        // history, as it does on the second tap in ledgerOpensTheHistory().
        const int before = m_service.count("GET", kOpsMovements);
        // The panel is one widget for all its rows, so the click is aimed at the middle of the
        // wanted row's rectangle.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(row).center());
        if (!QTest::qWaitFor([&] { return m_service.count("GET", kOpsMovements) > before; }, 10000)) {
            QTest::qFail("the history asked nothing", __FILE__, __LINE__);
            return {};
        }
        return m_service.logFor("GET", kOpsMovements).last();
    }

private Q_SLOTS:
    void initTestCase() { m_report.listen(); }
    // Qt Test runs init() and cleanup() around each data row, so each document is laid out on a
    // newly started location, while listening begins once for the class.
    void init() { m_report.start(kOpsLocation); }
    void cleanup() { m_report.stop(); }

    void kitchen_data()
    {
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        QTest::newRow("no dishes: no note, nothing") << withExtended(uR"("kitchen":[])"_s) << QStringList();
        // The extended part is present but has no kitchen list, so this counts as an empty tab and
        // not as an older server.
        QTest::newRow("the list left out") << withExtended(uR"("delivery":{"total":0})"_s) << QStringList();
        // The percentage is shown as received: 14 minutes against 12 would be about 17% over, yet
        // the line says 30%. A norm of null acts like one left out, so Чай shows its count alone.
        // Averages keep a fraction only when they have one, as in 6.5 and 14.
        QTest::newRow("over the norm red with the full sub, under it plain, no norm the count alone")
            << withExtended(uR"("kitchen":[
                 {"name":"Плов","count":25,"averageMinutes":14,"norm":12,"overNormPercent":30},
                 {"name":"Лагман","count":8,"averageMinutes":10,"norm":12,"overNormPercent":0},
                 {"name":"Самса","count":25,"averageMinutes":6.5},
                 {"name":"Чай","count":3,"averageMinutes":2,"norm":null}])"_s)
            << QStringList{u"note: От отправки на кухню до отметки «готово» на KDS. Норма из карточки блюда, "
                           "категории или точки."_s,
                           u"Плов | 14 мин | 25 шт · норма 12 мин · дольше нормы 30% [red]"_s,
                           u"Лагман | 10 мин | 8 шт · норма 12 мин · дольше нормы 0%"_s,
                           u"Самса | 6.5 мин | 25 шт"_s, u"Чай | 2 мин | 3 шт"_s};
    }
    void kitchen()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Kitchen, document, lines);
    }

    void delivery_data()
    {
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        // The total decides: at 0 the tab stays empty, even with a courier who has an active
        // delivery.
        QTest::newRow("none in the period, though couriers are listed")
            << withExtended(uR"("delivery":{"total":0,"delivered":0,"active":1,
                 "byCourier":[{"name":"Рустам","delivered":0,"active":1}]})"_s)
            << QStringList();
        QTest::newRow("no couriers: the tiles and the heading alone")
            << withExtended(uR"("delivery":{"total":5,"delivered":4,"active":1})"_s)
            << QStringList{u"Доставок: 5; Доставлено: 4; В пути сейчас: 1"_s, u"# По курьерам"_s};
        // A courier's zero active count is left out, so Олим's sub holds only the transit time and
        // Рустам's is empty. In Жасур's sub "в пути" appears twice, first as the number under way
        // and then as the average minutes. Counts such as 12000 get no thousands space, unlike
        // money.
        QTest::newRow("a courier with nothing more: an empty line; every part in its order; numbers plain")
            << withExtended(uR"("delivery":{"total":12000,"delivered":11000,"active":2,"byCourier":[
                 {"name":"Рустам","delivered":3,"active":0},
                 {"name":"Жасур","delivered":10500,"active":2,"averageDispatchMinutes":12,
                  "averageTransitMinutes":25},
                 {"name":"Олим","delivered":1,"active":0,"averageTransitMinutes":7.5}]})"_s)
            << QStringList{u"Доставок: 12000; Доставлено: 11000; В пути сейчас: 2"_s, u"# По курьерам"_s,
                           u"Рустам | 3 доставлено | "_s,
                           u"Жасур | 10500 доставлено | в пути 2 · сборка и выезд 12 мин · в пути 25 мин"_s,
                           u"Олим | 1 доставлено | в пути 7.5 мин"_s};
    }
    void delivery()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Delivery, document, lines);
    }

    void stock_data()
    {
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        // Unlike the kitchen and delivery tabs, an empty stock part still shows its tiles, but no
        // section headings.
        QTest::newRow("every list empty: three zero tiles")
            << withExtended(uR"("stock":{"ledger":[],"purchases":[],"writeoffs":[],"inventories":[]})"_s)
            << QStringList{u"Запас на складе: 0 UZS; Закуплено: 0 UZS; Списано: 0 UZS"_s};
        // Amounts are in hundredths: 6500000 shows as 65 000 UZS. The stock tile sums first and
        // rounds after: 6500000 - 75025 = 6424975, or 64 249.75, shown as 64 250. Соль has no
        // opening, which reads as 0, and its movements of zero are left out.
        QTest::newRow("an item with only its opening; no id: no chevron; closing below 0 red")
            << withExtended(uR"("stock":{"ledger":[
                 {"id":"st-flour","name":"Мука","unit":"kg","opening":10,"supply":0,"production":0,"sales":0,
                  "returns":0,"consumed":0,"writeoff":0,"adjust":0,"other":0,"closing":10,"closingValue":6500000},
                 {"name":"Соль","unit":"g","supply":0,"production":0,"sales":-1500.5,"returns":0,"consumed":0,
                  "writeoff":0,"adjust":0,"other":0,"closing":-1500.5,"closingValue":-75025}]})"_s)
            << QStringList{u"Запас на складе: 64 250 UZS; Закуплено: 0 UZS; Списано: 0 UZS"_s,
                           u"# Движение за период"_s, u"Мука | 10 kg · 65 000 UZS | начало 10 kg >"_s,
                           u"Соль | -1 500.5 г · -750 UZS | начало 0 г · продажи -1 500.5 г [red]"_s};
        // Purchases sum to 150000000, shown as 1 500 000 UZS. A stocktake at 04:30Z appears as
        // 09:30, while a time without a zone keeps its 09:00. A surplus of 30864 rounds up to 309,
        // a difference of 0 is green, and the shortage line is red only when there is a shortage.
        // The ledger's opening and movements add up to its closing 5741, and each non-zero
        // movement shows in a fixed order.
        QTest::newRow("every part: suppliers, reasons in red, stocktakes, the ledger's movements in order")
            << withExtended(uR"("stock":{
                 "purchases":[{"supplier":"ФруктОпт","amount":120000000,"documents":2},
                              {"supplier":"Молочный двор","amount":30000000,"documents":1}],
                 "writeoffs":[{"reason":"Порча","cost":500000,"count":3}],
                 "inventories":[
                   {"at":"2026-03-05T04:30:00Z","by":"Азиза Каримова","shortage":-97500,"surplus":30864,
                    "lines":[{"name":"Сахар","unit":"pcs","expected":8,"counted":10,"diff":2,"value":30864},
                             {"name":"Мука","unit":"kg","expected":44,"counted":43.5,"diff":-0.5,"value":-97500},
                             {"name":"Стаканы","unit":"pcs","expected":480,"counted":480,"diff":0,"value":0}]},
                   {"at":"2026-03-06T09:00:00","by":"Тимур","shortage":0,"surplus":0}],
                 "ledger":[{"id":"st-milk","name":"Молоко","unit":"ml","opening":2000,"supply":5000,
                   "production":100,"sales":-1200,"returns":200,"consumed":-300,"writeoff":-50,"adjust":-10,
                   "other":1,"closing":5741,"closingValue":688920}]})"_s)
            << QStringList{u"Запас на складе: 6 889 UZS; Закуплено: 1 500 000 UZS; Списано: 5 000 UZS"_s,
                           u"# Закупки по поставщикам"_s,
                           u"ФруктОпт | 1 200 000 UZS | 2 накладн."_s,
                           u"Молочный двор | 300 000 UZS | 1 накладн."_s,
                           u"# Списания по причинам"_s,
                           u"Порча | 5 000 UZS | 3 раз [red]"_s,
                           u"# Инвентаризация 05.03.2026 09:30 · Азиза Каримова"_s,
                           u"Недостача / излишек | -975 UZS / +309 UZS [red]"_s,
                           u"Сахар | +2 шт | учёт 8 шт · факт 10 шт · 309 UZS [green]"_s,
                           u"Мука | -0.5 kg | учёт 44 kg · факт 43.5 kg · -975 UZS [red]"_s,
                           u"Стаканы | 0 шт | учёт 480 шт · факт 480 шт · 0 UZS [green]"_s,
                           u"# Инвентаризация 06.03.2026 09:00 · Тимур"_s,
                           u"Недостача / излишек | 0 UZS / +0 UZS"_s,
                           u"# Движение за период"_s,
                           u"Молоко | 5 741 мл · 6 889 UZS | начало 2 000 мл · приход 5 000 мл · произведено "
                           "100 мл · продажи -1 200 мл · возврат с отмен 200 мл · в производство -300 мл · "
                           "списано -50 мл · инвентаризация -10 мл · прочее 1 мл >"_s};
    }
    void stock()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Stock, document, lines);
    }

    void pnl_data()
    {
        addColumns();
        // The "pnl" object stands beside "sales", outside "extended". Costs are sent as positive
        // amounts and shown behind a typographic minus, whereas a negative net profit, as in the
        // next row, has a plain hyphen; the expected texts must keep the two characters apart.
        QTest::newRow("net left out: 0, a profit; no service charge, no margin")
            << QByteArray(R"({"sales":{},"pnl":{"revenue":1000000,"cogs":400000,"grossProfit":600000,
                 "grossMarginPercent":null,"expenses":600000,"serviceCharge":null,"netProfit":null}})")
            << QStringList{u"Выручка: 10 000 UZS; Валовая прибыль: 6 000 UZS; Чистая прибыль: 0 UZS"_s,
                           u"# Расшифровка"_s,
                           u"Выручка | 10 000 UZS"_s,
                           u"Себестоимость (по техкартам) | −4 000 UZS"_s,
                           u"Валовая прибыль | 6 000 UZS"_s,
                           u"Расходы | −6 000 UZS"_s,
                           u"Чистая прибыль | 0 UZS [green]"_s};
        QTest::newRow("a loss in red; a service charge of 0 left out; the margin as received")
            << QByteArray(R"({"sales":{},"pnl":{"revenue":2000000,"cogs":1310000,"grossProfit":690000,
                 "grossMarginPercent":34.5,"expenses":900000,"serviceCharge":0,"netProfit":-210000}})")
            << QStringList{u"Выручка: 20 000 UZS; Валовая прибыль: 6 900 UZS; Чистая прибыль: -2 100 UZS"_s,
                           u"# Расшифровка"_s,
                           u"Выручка | 20 000 UZS"_s,
                           u"Себестоимость (по техкартам) | −13 100 UZS"_s,
                           u"Валовая прибыль | 6 900 UZS | маржа 34.5%"_s,
                           u"Расходы | −9 000 UZS"_s,
                           u"Чистая прибыль | -2 100 UZS [red]"_s};
        // One hundredth rounds to "+0 UZS", yet the line is there, so its presence depends on the
        // raw amount and not on the rounded text. The net profit of 1 likewise shows as 0 and
        // green.
        QTest::newRow("a service charge of one minor unit shows")
            << QByteArray(R"({"sales":{},"pnl":{"revenue":0,"cogs":0,"grossProfit":0,"grossMarginPercent":35,
                 "expenses":0,"serviceCharge":1,"netProfit":1}})")
            << QStringList{u"Выручка: 0 UZS; Валовая прибыль: 0 UZS; Чистая прибыль: 0 UZS"_s,
                           u"# Расшифровка"_s,
                           u"Выручка | 0 UZS"_s,
                           u"Себестоимость (по техкартам) | −0 UZS"_s,
                           u"Валовая прибыль | 0 UZS | маржа 35%"_s,
                           u"Расходы | −0 UZS"_s,
                           u"Плата за обслуживание | +0 UZS"_s,
                           u"Чистая прибыль | 0 UZS [green]"_s};
    }
    void pnl()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Pnl, document, lines);
    }

    // Durations drop the seconds: 59 seconds give 0 minutes, and 22:10:00 to 06:05:30 gives 7
    // hours 55 minutes across midnight. The entries mix times without a zone, in UTC and with an
    // offset, and all come out on the business clock.
    void timesheet_data()
    {
        addColumns();
        QTest::newRow("no entries") << QByteArray(R"({"sales":{},"timesheet":null})") << QStringList();
        // The clock stands at 12:30 on 10.03.2026 in Tashkent.
        QTest::newRow("a day, a minute short of one, a night, an open entry counted to now")
            << QByteArray(R"({"sales":{},"timesheet":[
                 {"userName":"Тимур","clockedInAt":"2026-03-09T09:00:00","clockedOutAt":"2026-03-09T17:45:00"},
                 {"userName":"Лола","clockedInAt":"2026-03-09T04:00:00Z","clockedOutAt":"2026-03-09T04:00:59Z"},
                 {"userName":"Дильшод","clockedInAt":"2026-03-09T22:10:00+05:00",
                  "clockedOutAt":"2026-03-10T06:05:30+05:00"},
                 {"userName":"Нигора","clockedInAt":"2026-03-10T07:00:00+05:00","clockedOutAt":null}]})")
            << QStringList{u"Тимур | 8 ч 45 мин | 09.03.2026 09:00 - 09.03.2026 17:45"_s,
                           u"Лола | 0 ч 0 мин | 09.03.2026 09:00 - 09.03.2026 09:00"_s,
                           u"Дильшод | 7 ч 55 мин | 09.03.2026 22:10 - 10.03.2026 06:05"_s,
                           u"Нигора | 5 ч 30 мин | 10.03.2026 07:00 - на смене"_s};
    }
    void timesheet()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        // 07:30 UTC is the 12:30 named above, so the entry open since 07:00 has run for 5 hours 30
        // minutes.
        OpsClock clock(QDateTime(QDate(2026, 3, 10), QTime(7, 30), Qt::UTC));
        lay(Timesheet, document, lines);
    }

    // "7 дней" in Berlin across the change to summer time (29.03.2026): the
    // ledger's item opens its history over the same UTC bounds the report
    // asked for; back, the stock tab stands as it was. Over all time the
    // history starts on its own default period.
    void ledgerOpensTheHistory()
    {
        const velktest::DeviceZone berlin("Europe/Berlin");
        OpsClock clock(QDateTime(QDate(2026, 3, 31), QTime(10, 0), Qt::UTC));
        OpsPage page(Stock);
        openStockTab(page, ReportPeriod::Week);
        // The page asked once on opening and again for the chosen week; the last request is the
        // week's.
        const standin::Request report = m_service.logFor("GET", kOpsReports).last();
        // The week runs from midnight on 25 March to midnight after the 31st, Berlin time. The
        // first falls at 23:00 UTC, one hour ahead of UTC, and the second at 22:00 UTC, two hours
        // ahead. The span is 167 hours, so counting back seven times 24 hours would miss the start
        // by one.
        QCOMPARE(report.queryValue(u"from"_s), u"2026-03-24T23:00:00.000Z"_s);
        QCOMPARE(report.queryValue(u"to"_s), u"2026-03-31T22:00:00.000Z"_s);
        const QStringList before = page.lines();
        // value(0) gives an empty string when no line matches, so a missing item fails with the
        // full list printed instead of reading out of range.
        QVERIFY2(before.filter(u"Мука пшеничная | "_s).value(0).endsWith(u" >"_s),
                 qPrintable(before.join(u'\n')));

        const standin::Request asked = tapLedgerItem(page, u"Мука пшеничная"_s);
        QCOMPARE(asked.queryValue(u"productId"_s), u"st-flour"_s);
        QCOMPARE(asked.queryValue(u"from"_s), report.queryValue(u"from"_s));
        QCOMPARE(asked.queryValue(u"to"_s), report.queryValue(u"to"_s));
        QTRY_VERIFY(page.history());
        QCOMPARE(page.history()->findChild<OfficeAppBar *>()->title(), u"Движение товара: Мука пшеничная"_s);
        QTRY_COMPARE(page.history()->showing(), u"history"_s);

        // Taken while the history is open, to show that going back reuses the loaded report
        // without asking again.
        const int reports = m_service.count("GET", kOpsReports);
        QVERIFY(page.navigator->pop());
        // Popping need not destroy the history at once, so its absence is awaited; the next tap
        // needs history() to find the new one.
        QTRY_VERIFY(!page.history());
        QCOMPARE(page.screen->tabBar()->currentIndex(), int(Stock));
        QCOMPARE(page.lines(), before);
        QCOMPARE(m_service.count("GET", kOpsReports), reports);

        velktest::await(page.screen->choose(ReportPeriod::All));
        QTRY_VERIFY(!page.screen->isLoading());
        tapLedgerItem(page, u"Мука пшеничная"_s);
        QTRY_VERIFY(page.history());
        QCOMPARE(page.history()->period(), std::optional(StockPeriod::Month));
        // Computed from the same fixed clock as the page uses, so the bounds can be compared
        // exactly.
        const StockRange own = StockRange::of(StockPeriod::Month, clock.clock.now());
        const standin::Request opened = m_service.logFor("GET", kOpsMovements).last();
        QCOMPARE(opened.queryValue(u"from"_s), wire::utcIso(*own.from));
        QCOMPARE(opened.queryValue(u"to"_s), wire::utcIso(*own.to));
    }

    // P&L on paper: the net profit's value green for a profit, red for a loss.
    void pnlPrinted_data()
    {
        QTest::addColumn<qint64>("net");
        QTest::addColumn<QRgb>("shown");
        QTest::addColumn<QRgb>("absent");
        // The second colour must not appear among the values at all, so each row tests both the
        // right colour and the lack of the other.
        QTest::newRow("a profit") << qint64(150000000) << kReportGreen << kReportRed;
        QTest::newRow("a loss") << qint64(-150000000) << kReportRed << kReportGreen;
    }
    void pnlPrinted()
    {
        QFETCH(qint64, net);
        QFETCH(QRgb, shown);
        QFETCH(QRgb, absent);
        // Only the net figure varies. Gross profit less expenses is 150000000 in both rows, so the
        // loss row passes only if the page prints the net profit it received and does not work it
        // out.
        const QByteArray document =
            QByteArray(
                R"({"sales":{},"pnl":{"revenue":900000000,"cogs":300000000,"grossProfit":600000000,)"
                R"("grossMarginPercent":66.7,"expenses":450000000,"serviceCharge":null,"netProfit":)") +
            QByteArray::number(net) + "}}";
        m_service.script("GET", kOpsReports, {.body = document});
        OpsPage page(Pnl);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        const QByteArray pdf = ReportPageService::printTab(page.screen, Pnl);
        QVERIFY(pdf.startsWith("%PDF"));
        QPdfDocument read;
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        read.load(&buffer);
        QVERIFY(read.pageCount() >= 1);
        // Page sizes are in points, 72 to the inch; doubling them renders at 144 dots per inch,
        // which gives the digits more pixels of solid colour to count.
        const QSize size = read.pagePointSize(0).toSize() * 2;
        const QImage first = read.render(0, size);
        // Asks for more than 10 pixels so that a few stray matches don't pass for a printed
        // number. The count is given on failure.
        QVERIFY2(valuePixels(first, shown) > 10, qPrintable(QString::number(valuePixels(first, shown))));
        QCOMPARE(valuePixels(first, absent), 0);
    }

    // The stand-in's own document of yesterday (the past shift): the
    // kitchen's times of its dishes against their norms, the receipts'
    // profit, the stock ledger with the sales' use; and of the week the
    // seed's deliveries of the last hours (one not yet given to a courier)
    // and the timesheet's open entry.
    void theStandInsOwnParts()
    {
        m_service.addPastShift();
        m_service.addDemoOrders();
        m_service.addTimesheetDemo();
        OpsPage page(Kitchen);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        velktest::await(page.screen->choose(ReportPeriod::Yesterday));
        QTRY_VERIFY(!page.screen->isLoading());
        // Changes the tab and reads it at once: one loaded report feeds the tabs, so only a new
        // period needs waiting for.
        const auto linesOf = [&page](int tab) {
            page.screen->tabBar()->setCurrentIndex(tab);
            return page.lines();
        };
        QStringList lines = linesOf(Kitchen);
        QString all = lines.join(u'\n');
        QVERIFY2(lines.value(0).startsWith(u"note: "_s), qPrintable(all));
        // Five minutes against a norm of 4 is 25% over, 16 against 12 is 33%, and a dish under its
        // norm shows 0% without red.
        QVERIFY2(lines.contains(u"Латте | 5 мин | 3 шт · норма 4 мин · дольше нормы 25% [red]"_s),
                 qPrintable(all));
        QVERIFY2(lines.contains(u"Лагман | 16 мин | 1 шт · норма 12 мин · дольше нормы 33% [red]"_s),
                 qPrintable(all));
        QVERIFY2(lines.contains(u"Плов | 12 мин | 1 шт · норма 15 мин · дольше нормы 0%"_s), qPrintable(all));

        lines = linesOf(Pnl);
        all = lines.join(u'\n');
        // The exact sum is left open; the test asks only that the revenue tile is there and is not
        // zero.
        QVERIFY2(lines.value(0).startsWith(u"Выручка: "_s) && !lines.value(0).startsWith(u"Выручка: 0 UZS"_s),
                 qPrintable(all));
        QVERIFY2(lines.filter(u"Валовая прибыль | "_s).value(0).contains(u" | маржа "_s), qPrintable(all));

        lines = linesOf(Stock);
        all = lines.join(u'\n');
        QVERIFY2(lines.value(0).startsWith(u"Запас на складе: "_s), qPrintable(all));
        // The three cups used match the count of three lattes on the kitchen tab.
        QVERIFY2(lines.filter(u"Стаканы 300 мл | "_s).value(0).contains(u" · продажи -3 шт"_s),
                 qPrintable(all));

        velktest::await(page.screen->choose(ReportPeriod::Week));
        QTRY_VERIFY(!page.screen->isLoading());
        lines = linesOf(Delivery);
        all = lines.join(u'\n');
        // Three deliveries with one delivered and one under way leave one that is in neither
        // count, so the tiles need not add up to the total.
        QCOMPARE(lines.value(0), u"Доставок: 3; Доставлено: 1; В пути сейчас: 1"_s);
        QVERIFY2(lines.contains(
                     u"Рустам Курбанов | 1 доставлено | в пути 1 · сборка и выезд 14 мин · в пути 28 мин"_s),
                 qPrintable(all));
        lines = linesOf(Timesheet);
        all = lines.join(u'\n');
        // This test runs without OpsClock, so the hours of an open entry change with the time of
        // the run, and only the end of the line is checked.
        QVERIFY2(lines.filter(u"Нигора Саидова | "_s).value(0).endsWith(u" - на смене"_s), qPrintable(all));
    }
};

VELK_TEST(OperationsReportTabsTest)

#include "operations_report_tabs_test.moc"
