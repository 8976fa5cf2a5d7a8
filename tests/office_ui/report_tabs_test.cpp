#include "await.h"
#include "pdf_words.h"
#include "report_page_service.h"
#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "i18n/current_language.h"
#include "kit/navigator.h"
#include "kit/paper/print_destination_chooser.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "office/reports/report_period.h"
#include "office/ui/reports/report_rows_panel.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace report_tabs_test {

// The location id is part of the path below: the page asks with this id, and the scripted answers
// are tied to that path, so the two must change together.
const QString kLocation = u"loc-center"_s;
const QString kPath = u"/api/pos/loc-center/reports"_s;

// The values are tab indexes, handed to the page, its tab bar and printTab, so they must follow
// the page's tab order. They run from 1 to 6; index 0 is not tested here.
enum Tab { Dynamics = 1, Categories, Products, Abc, Discounts, Losses };

// One row as the page lays it out: "label | value | sub", the value's colour
// ("red"), the bar's share, an expandable row's sub colour and its children
// one step in.
QString rowText(const ReportItem &item, const QString &indent = {})
{
    // A row keeps its text in its first block. std::get throws if that block is of another kind,
    // so an item that is not a row must not be passed in.
    const ReportLine &line = std::get<ReportLine>(item.blocks.front());
    // The value and its separator are written even when the value is empty, but a row without a
    // sub gets no second separator.
    QString text =
        indent + line.label + u" | "_s + line.value + (line.sub ? u" | "_s + *line.sub : QString());
    // A colour other than the report red is still marked, so an unexpected one breaks the
    // comparison instead of passing unnoticed.
    if (line.colour)
        text += *line.colour == kReportRed ? u" [red]"_s : u" [colour]"_s;
    // The test is for a bar being there, not for its size: a share of 0 is written as "[bar 0]".
    if (item.bar)
        text += u" [bar "_s + json::numberText(*item.bar) + u']';
    // Grey stands here for whatever sub colour is not the report red.
    if (item.expandable)
        text += item.subColour == kReportRed ? u" [sub red]"_s : u" [sub grey]"_s;
    return text;
}

// Flattens a tab from its items, not from its widgets, so the result doesn't depend on scrolling
// or on which rows are open.
QStringList itemLines(const ReportTab &tab)
{
    // The mark replaces the whole list and must stay the same text as in
    // ReportPageService::checkEmptyText, which looks for it.
    if (tab.needsNewerServer)
        return {u"update the server"_s};
    QStringList lines;
    // Items are made first because the switch has no case for Kind::Rows, a run of rows made on
    // demand; left as it is, such a run would add no line.
    for (const ReportItem &item : madeReportItems(tab.items)) {
        switch (item.kind) {
        // A tile strip becomes one line, "label: value" pairs joined by "; ", so a missing or
        // reordered tile shows up in the comparison.
        case ReportItem::Kind::Stats: {
            QStringList tiles;
            for (const auto &[label, value] : item.stats)
                tiles.append(label + u": "_s + value);
            lines.append(tiles.join(u"; "_s));
            break;
        }
        case ReportItem::Kind::Section:
            lines.append(u"# "_s + std::get<ReportHeading>(item.blocks.front()).text);
            break;
        case ReportItem::Kind::Note:
            lines.append(u"note: "_s + std::get<ReportNote>(item.blocks.front()).text);
            break;
        case ReportItem::Kind::Row:
            lines.append(rowText(item));
            for (const ReportItem &child : item.children)
                lines.append(rowText(child, u"  "_s));
            break;
        // An embedded widget has no text to compare, but the placeholder still pins its place
        // among the other items.
        case ReportItem::Kind::View:
            lines.append(u"view"_s);
            break;
        }
    }
    return lines;
}

// `inner` is the member list of the "extended" object, without its braces. That object is what
// tells a newer server: a document lacking it gives the update mark on the tabs that need it,
// while one with an empty list inside gives no data.
QByteArray extended(const QString &inner)
{
    return (u"{\"sales\":{},\"extended\":{"_s + inner + u"}}"_s).toUtf8();
}

// `products` is a run of JSON objects separated by commas. The document has no "extended" object,
// so the categories tab takes it for an older server's.
QByteArray withProducts(const QString &products)
{
    return (u"{\"sales\":{},\"products\":["_s + products + u"]}"_s).toUtf8();
}

// One case's window with the reports page in it. The navigator is a child of the window and goes
// with it, and the guarded pointer to the page turns null if the page is deleted earlier.
struct Page
{
    QWidget window;
    QPointer<ReportsScreen> screen;

    explicit Page(int tab)
    {
        window.resize(1280, 800);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A plain page lies underneath, so the reports page is not the navigator's bottom one.
        navigator->push(new QWidget);
        screen = new ReportsScreen(ServiceClient(kLocation),
                                   RosterUser{.id = u"u-owner"_s,
                                              .name = u"Азиза"_s,
                                              .role = u"owner"_s,
                                              .permissions = QStringList{u"reports.view"_s}},
                                   tab);
        navigator->push(screen);
        window.show();
    }
    QStringList lines() const { return itemLines(screen->shownTab()); }
    // Picks the panel with the given index among the widgets placed in the tab, passing over
    // widgets of other types and ones already deleted, for which the cast gives null.
    ReportRowsPanel *panel(int index = 0) const
    {
        QList<ReportRowsPanel *> panels;
        for (const QPointer<QWidget> &placed : screen->tabView()->placed()) {
            if (auto *panel = qobject_cast<ReportRowsPanel *>(placed.data()))
                panels.append(panel);
        }
        // An index past the end gives null rather than a failure, so the caller has to check the
        // result.
        return panels.value(index);
    }
};

} // namespace report_tabs_test

using namespace report_tabs_test;

// The dynamics, categories, products, ABC, discounts and cancellations tabs
// of the reports page, each laying out documents the stand-in serves.
class ReportTabsTest : public QObject
{
    Q_OBJECT

    ReportPageService m_report;
    standin::StandIn &m_service = m_report.service;

    // The tab of the scripted document as the page lays it out.
    void lay(int tab, const QByteArray &document, const QStringList &expected)
    {
        // The answer has to be in place before the page is built, since the page loads its report
        // by itself. The load is asynchronous, hence the polling for the tabs.
        m_service.script("GET", kPath, {.body = document});
        Page page(tab);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // A failed check leaves lay() but not the test function that called it, so the callers
        // make lay() their last step.
        QCOMPARE(page.lines(), expected);
        ReportPageService::checkEmptyText(page.screen, expected);
        // No row of these tabs reacts to a tap.
        for (const ReportItem &item : madeReportItems(page.screen->shownTab().items))
            QVERIFY(!item.onTap);
    }

    // The names must match the QFETCH variables in the test functions, which look the columns up
    // by name.
    static void addColumns()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("lines");
    }

private Q_SLOTS:
    void initTestCase() { m_report.listen(); }
    // Qt Test calls this before each data row, not once per function, so a row starts with the
    // service reset and scripts its own answer.
    void init() { m_report.start(kLocation); }
    void cleanup() { m_report.stop(); }

    void dynamics_data()
    {
        // Amounts in the documents are hundredths of the sum shown: 500000 is laid out as "5 000
        // UZS".
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        // Orders decide, not revenue: the one hour has revenue of 100000 but 0 orders, so it is
        // left out, and without an hour the filled weekday and day lists are not shown either.
        QTest::newRow("no hour with orders: nothing, whatever the other lists hold")
            << extended(uR"("byHour":[{"hour":9,"revenue":100000,"orders":0}],
                 "byWeekday":[{"label":"Пн","revenue":100000,"orders":1}],
                 "byDay":[{"date":"2025-03-05","revenue":1,"orders":1},{"date":"2025-03-06","revenue":1,"orders":1}])"_s)
            << QStringList();
        // Hours 13 and 18 tie at 800000 and the peak tile names 13. Bars are shares of the largest
        // revenue, so hour 9 gets 500000 / 800000 = 0.625. Hour 12 has no orders and gets no row.
        QTest::newRow("equal revenues: the earlier hour is the peak; no weekdays still heads its part")
            << extended(
                   uR"("byHour":[{"hour":9,"revenue":500000,"orders":2},{"hour":12,"revenue":0,"orders":0},
                 {"hour":13,"revenue":800000,"orders":3},{"hour":18,"revenue":800000,"orders":4}])"_s)
            << QStringList{u"Пиковый час: 13:00–14:00; Выручка в пик: 8 000 UZS"_s,
                           u"# По часам"_s,
                           u"09:00 | 5 000 UZS | 2 чеков [bar 0.625]"_s,
                           u"13:00 | 8 000 UZS | 3 чеков [bar 1]"_s,
                           u"18:00 | 8 000 UZS | 4 чеков [bar 1]"_s,
                           u"# По дням недели"_s};
        // Hour 7 sold nothing but has an order, so its row stays, with bar 0. The peak's end is
        // the hour plus one, which gives 24:00 after 23. A single day would only repeat the total,
        // and the day part is absent.
        QTest::newRow(
            "an hour of nothing sold with one order, the last hour of the day; one day: no day part")
            << extended(
                   uR"("byHour":[{"hour":7,"revenue":0,"orders":1},{"hour":23,"revenue":300000,"orders":2}],
                 "byWeekday":[{"label":"Вт","revenue":300000,"orders":3}],
                 "byDay":[{"date":"2025-03-05","revenue":300000,"orders":3}])"_s)
            << QStringList{u"Пиковый час: 23:00–24:00; Выручка в пик: 3 000 UZS"_s,
                           u"# По часам"_s,
                           u"07:00 | 0 UZS | 1 чеков [bar 0]"_s,
                           u"23:00 | 3 000 UZS | 2 чеков [bar 1]"_s,
                           u"# По дням недели"_s,
                           u"Вт | 3 000 UZS | 3 чеков [bar 1]"_s};
        // With a largest value of 0 the share is 0 instead of a division by zero. The weekday
        // revenue of -5 is a twentieth of a sum, shown as 0 with an empty bar. The days are scaled
        // by their own largest, 400, so 100 gives 0.25, untouched by the zeros of the hours.
        QTest::newRow("all revenues 0: every bar empty; two days: both bars, each list by its own largest")
            << extended(uR"("byHour":[{"hour":9,"revenue":0,"orders":1},{"hour":10,"revenue":0,"orders":2}],
                 "byWeekday":[{"label":"Ср","revenue":0,"orders":1},{"label":"Чт","revenue":-5,"orders":1}],
                 "byDay":[{"date":"2025-03-05","revenue":100,"orders":1},{"date":"2025-12-31","revenue":400,"orders":2}])"_s)
            << QStringList{u"Пиковый час: 9:00–10:00; Выручка в пик: 0 UZS"_s,
                           u"# По часам"_s,
                           u"09:00 | 0 UZS | 1 чеков [bar 0]"_s,
                           u"10:00 | 0 UZS | 2 чеков [bar 0]"_s,
                           u"# По дням недели"_s,
                           u"Ср | 0 UZS | 1 чеков [bar 0]"_s,
                           u"Чт | 0 UZS | 1 чеков [bar 0]"_s,
                           u"# По дням"_s,
                           u"05.03 | 1 UZS | 1 чеков [bar 0.25]"_s,
                           u"31.12 | 4 UZS | 2 чеков [bar 1]"_s};
    }
    void dynamics()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Dynamics, document, lines);
    }

    void products_data()
    {
        addColumns();
        // A document without products is an empty period on this tab, not an older server.
        QTest::newRow("no products") << QByteArray(R"({"sales":{}})") << QStringList();
        // The null percentage drops the whole margin part from the second row instead of showing
        // 0%. The cheese has a weight unit, so 2.5 is written to three decimals, as "2,500 кг",
        // while the others are counted in pieces.
        QTest::newRow("margin in percent only when there is one; weighed goods by their weight")
            << withProducts(
                   uR"({"name":"Латте","revenue":2500000,"quantity":10,"cost":800000,"margin":1700000,
                   "marginPercent":68,"class":"star"},
                 {"name":"Круассан","revenue":900000,"quantity":3,"cost":300000,"margin":600000,"marginPercent":null},
                 {"name":"Сыр","revenue":500000,"quantity":2.5,"weightUnit":"kg","cost":100000,"margin":400000,
                   "marginPercent":12.5})"_s)
            << QStringList{u"Латте | 25 000 UZS | 10 шт · себестоимость 8 000 UZS · маржа 68%"_s,
                           u"Круассан | 9 000 UZS | 3 шт · себестоимость 3 000 UZS"_s,
                           u"Сыр | 5 000 UZS | 2,500 кг · себестоимость 1 000 UZS · маржа 12.5%"_s};
    }
    void products()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Products, document, lines);
    }

    void abc_data()
    {
        addColumns();
        // A product whose class is not among the known ones is left out, and with nothing else in
        // the document the tab counts as empty.
        QTest::newRow("no product in a known class")
            << withProducts(uR"({"name":"Чай","revenue":1,"margin":1,"class":"unknown"})"_s) << QStringList();
        // Classes come in a fixed order, not the document's: the dog listed first ends up last.
        // Inside a class the document's order stays, so tea with a margin of 100 precedes soup
        // with 2000. The value is the margin, not the revenue: 170000 gives 1 700 UZS. A class
        // without a caption is headed by its raw name.
        QTest::newRow("four classes in their order, one left out, an unknown class in none")
            << withProducts(
                   uR"({"name":"Чай","revenue":1,"quantity":4,"margin":100,"class":"dog","classLabel":"Собаки"},
                 {"name":"Латте","revenue":1,"quantity":10,"margin":170000,"marginPercent":68,"class":"star",
                   "classLabel":"Звёзды"},
                 {"name":"Вода","revenue":1,"quantity":1,"margin":1,"class":"other","classLabel":"Прочее"},
                 {"name":"Сыр","revenue":1,"quantity":2.5,"weightUnit":"kg","margin":40000,"marginPercent":12.5,
                   "class":"plowhorse"},
                 {"name":"Суп","revenue":1,"quantity":1,"margin":2000,"class":"dog"})"_s)
            << QStringList{u"# Звёзды · 1"_s,
                           u"note: много продаётся и хорошо зарабатывает: держать"_s,
                           u"Латте | 1 700 UZS | 10 шт · маржа 68%"_s,
                           u"# plowhorse · 1"_s,
                           u"note: продаётся много, но маржа низкая: пересмотреть цену или техкарту"_s,
                           u"Сыр | 400 UZS | 2.5 шт · маржа 12.5%"_s,
                           u"# Собаки · 2"_s,
                           u"note: мало продаж и низкая маржа: кандидат на вывод из меню"_s,
                           u"Чай | 1 UZS | 4 шт"_s,
                           u"Суп | 20 UZS | 1 шт"_s};
        // The heading takes its caption from the first product of the class and doesn't search
        // further, so the caption on the second product goes unused.
        QTest::newRow("only dogs, the first without a caption: headed by the class")
            << withProducts(uR"({"name":"Суп","quantity":1,"margin":0,"class":"dog"},
                 {"name":"Чай","quantity":2,"margin":0,"class":"dog","classLabel":"Собаки"})"_s)
            << QStringList{u"# dog · 2"_s, u"note: мало продаж и низкая маржа: кандидат на вывод из меню"_s,
                           u"Суп | 0 UZS | 1 шт"_s, u"Чай | 0 UZS | 2 шт"_s};
    }
    void abc()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Abc, document, lines);
    }

    void categories_data()
    {
        addColumns();
        QTest::newRow("an older server") << withProducts(QString()) << QStringList{u"update the server"_s};
        // An empty list is an answer of a newer server: the tab shows no data, and the explanatory
        // note is dropped with the rows.
        QTest::newRow("no categories: no note, nothing")
            << extended(uR"("categories":[])"_s) << QStringList();
        // The limit is exclusive: 45 stays plain, 45.5 and 46 turn red. A row is judged by its own
        // figure, so coffee at 45 stays grey above a product at 46. A category shows red in its
        // sub, a product in its line colour. A category with no products still gets its row.
        QTest::newRow("food cost red only above 45, category and product apart")
            << extended(uR"("categories":[
                 {"name":"Кофе","revenue":5000000,"share":62.5,"quantity":35,"foodCost":45,"margin":2750000,
                  "products":[{"name":"Латте","revenue":3000000,"quantity":20,"cost":900000,"foodCost":30},
                              {"name":"Раф","revenue":2000000,"quantity":15,"cost":920000,"foodCost":46}]},
                 {"name":"Сыры","revenue":3000000,"share":37.5,"quantity":2.5,"foodCost":45.5,"margin":1635000,
                  "products":[{"name":"Бри","revenue":3000000,"quantity":2.5,"weightUnit":"kg","cost":1365000,
                               "foodCost":45.5}]},
                 {"name":"Пусто","revenue":0,"share":0,"quantity":0,"foodCost":0,"margin":0,"products":[]}])"_s)
            << QStringList{
                   u"note: Выручка по позициям до скидки на чек. Фудкост = себестоимость по техкартам ÷ выручка."_s,
                   u"Кофе | 50 000 UZS | 62.5% выручки · 35 шт · фудкост 45% · маржа 27 500 UZS [sub grey]"_s,
                   u"  Латте | 30 000 UZS | 20 шт · себестоимость 9 000 UZS · фудкост 30%"_s,
                   u"  Раф | 20 000 UZS | 15 шт · себестоимость 9 200 UZS · фудкост 46% [red]"_s,
                   u"Сыры | 30 000 UZS | 37.5% выручки · 2.5 шт · фудкост 45.5% · маржа 16 350 UZS [sub red]"_s,
                   u"  Бри | 30 000 UZS | 2,500 кг · себестоимость 13 650 UZS · фудкост 45.5% [red]"_s,
                   u"Пусто | 0 UZS | 0% выручки · 0 шт · фудкост 0% · маржа 0 UZS [sub grey]"_s};
    }
    void categories()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Categories, document, lines);
    }

    void discounts_data()
    {
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        // The list of checks decides: an employee with discounts of 5000 doesn't bring the tab to
        // life while no check is listed.
        QTest::newRow("no discounted check: nothing, though employees are listed")
            << extended(
                   uR"("discounts":{"total":0,"checks":[],"byEmployee":[{"name":"Тимур","discounts":5000}]})"_s)
            << QStringList();
        // The limit is inclusive here: 20 is red, 19.9 is not. The moment 07:30Z is laid out as
        // 12:30 local time, while 09:15 without a zone is taken as local already. The subtotal
        // 4015075 is 40 150.75 and rounds to 40 151. A check number may be a JSON number or a
        // string.
        QTest::newRow("red from 20 %; local times of zoned and unzoned moments")
            << extended(
                   uR"("discounts":{"total":1799000,"byEmployee":[{"name":"Азиза Каримова","discounts":1799000}],
                 "checks":[{"number":12,"employee":"Азиза Каримова","discount":1000000,"subtotal":5000000,
                            "percent":20,"at":"2026-03-05T07:30:00Z"},
                           {"number":"A-7","employee":"Тимур","discount":799000,"subtotal":4015075,
                            "percent":19.9,"at":"2026-03-05T09:15:00"}]})"_s)
            << QStringList{
                   u"Скидок на сумму: 17 990 UZS; Чеков со скидкой: 2"_s,
                   u"# Кто давал скидки"_s,
                   u"Азиза Каримова | 17 990 UZS"_s,
                   u"# Чеки со скидкой"_s,
                   u"Чек №12 · Азиза Каримова | −10 000 UZS | 05.03.2026 12:30 · сумма 50 000 UZS · 20% [red]"_s,
                   u"Чек №A-7 · Тимур | −7 990 UZS | 05.03.2026 09:15 · сумма 40 151 UZS · 19.9%"_s};
        // The employees' heading stays without rows under it. The moment carries +05:00, the same
        // offset as local time here, so 10:00 stays 10:00.
        QTest::newRow("checks without employees: the heading alone")
            << extended(uR"("discounts":{"total":100,"byEmployee":[],
                 "checks":[{"number":1,"employee":"Лола","discount":100,"subtotal":1000,"percent":10,
                            "at":"2026-03-05T10:00:00+05:00"}]})"_s)
            << QStringList{u"Скидок на сумму: 1 UZS; Чеков со скидкой: 1"_s, u"# Кто давал скидки"_s,
                           u"# Чеки со скидкой"_s,
                           u"Чек №1 · Лола | −1 UZS | 05.03.2026 10:00 · сумма 10 UZS · 10%"_s};
    }
    void discounts()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Discounts, document, lines);
    }

    void losses_data()
    {
        addColumns();
        QTest::newRow("an older server")
            << QByteArray(R"({"sales":{}})") << QStringList{u"update the server"_s};
        // The document has no "refunds" member at all; a missing list counts as an empty one.
        QTest::newRow("all three lists empty")
            << extended(
                   uR"("losses":{"cancelledTotal":0,"refundedTotal":0,"cancellations":[],"deletions":[]})"_s)
            << QStringList();
        // The refunds add up to 100000 + 50000 = 150000, shown as "2 · 1 500 UZS". A refund
        // without a number reads "Без чека", and one without a reason simply ends after the
        // payment method, unlike a cancellation, which says that no reason was given.
        QTest::newRow("refunds only: the other tiles at 0, only the refunds part; no number, no reason")
            << extended(
                   uR"("losses":{"cancelledTotal":0,"refundedTotal":150000,"cancellations":[],"deletions":[],
                 "refunds":[{"number":41,"by":"Тимур","amount":100000,"at":"2026-03-05T10:00:00","method":"cash",
                             "reason":"Брак"},
                            {"by":"Лола","amount":50000,"at":"2026-03-05T11:00:00","method":"card_terminal"}]})"_s)
            << QStringList{u"Отменено заказов: 0 · 0 UZS; Удалено позиций: 0; Возвраты: 2 · 1 500 UZS"_s,
                           u"# Возвраты"_s,
                           u"Чек №41 · Тимур | −1 000 UZS | 05.03.2026 10:00 · Наличные · Брак"_s,
                           u"Без чека · Лола | −500 UZS | 05.03.2026 11:00 · Карта"_s};
        // Just a JSON true marks a deletion as made after the kitchen: the string "yes" gives
        // neither the words nor the red. A deletion without an amount shows "-" as its value, and
        // one without an order number leaves that part out. Pieces read "×2", weighed goods "1,250
        // кг".
        QTest::newRow("cancellations and deletions, red after the kitchen")
            << extended(uR"("losses":{"cancelledTotal":700000,"refundedTotal":0,"refunds":[],
                 "cancellations":[{"number":5,"by":"Азиза","total":500000,"at":"2026-03-05T04:00:00Z","reason":"Гость ушёл"},
                                  {"number":6,"by":"Тимур","total":200000,"at":"2026-03-05T09:30:00"}],
                 "deletions":[{"product":"Кофе","quantity":2,"amount":60000,"at":"2026-03-05T09:00:00","number":7,
                               "by":"Тимур","afterKitchen":true},
                              {"product":"Сыр","quantity":1.25,"weightUnit":"kg","at":"2026-03-05T09:05:00",
                               "by":"Лола","afterKitchen":"yes","reason":"Ошибка"}]})"_s)
            << QStringList{
                   u"Отменено заказов: 2 · 7 000 UZS; Удалено позиций: 2; Возвраты: 0 · 0 UZS"_s,
                   u"# Отменённые заказы"_s,
                   u"Заказ №5 · Азиза | 5 000 UZS | 05.03.2026 09:00 · Гость ушёл"_s,
                   u"Заказ №6 · Тимур | 2 000 UZS | 05.03.2026 09:30 · причина не указана"_s,
                   u"# Удалённые позиции"_s,
                   u"Кофе ×2 | 600 UZS | 05.03.2026 09:00 · заказ №7 · Тимур · после отправки на кухню · "
                   "причина не указана [red]"_s,
                   u"Сыр 1,250 кг | - | 05.03.2026 09:05 · Лола · Ошибка"_s};
    }
    void losses()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        lay(Losses, document, lines);
    }

    // The stand-in's own document of the last 30 days: the history behind
    // the past shift, the seeded losses and the past shift's refund.
    void theStandInsOwnLists()
    {
        // The shift is added before the page opens, so the reports the page loads already include
        // it.
        m_service.addPastShift();
        Page page(Dynamics);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // The page finishes its opening load first. The month is then chosen and waited for, since
        // reading the lines during a load could still give the previous period.
        velktest::await(page.screen->choose(ReportPeriod::Month));
        QTRY_VERIFY(!page.screen->isLoading());
        // Moves the page's tab bar and reads the tab then shown, so a call changes the page for
        // whatever follows it.
        const auto linesOf = [&page](int tab) {
            page.screen->tabBar()->setCurrentIndex(tab);
            return page.lines();
        };
        // Gives the first line that contains `part`, or an empty string when none does; an empty
        // string fails the endsWith checks below, so a missing line is noticed there.
        const auto having = [](const QStringList &lines, const QString &part) {
            return lines.filter(part).value(0);
        };
        QStringList lines = linesOf(Dynamics);
        QVERIFY2(lines.value(0).startsWith(u"Пиковый час: "_s), qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(u"# По дням недели"_s) && lines.contains(u"# По дням"_s));
        // Bars are scaled by the largest revenue of their list, so with sales in the period some
        // row must reach 1.
        QVERIFY(!having(lines, u"[bar 1]"_s).isEmpty());

        lines = linesOf(Categories);
        QVERIFY2(lines.value(0).startsWith(u"note: Выручка по позициям"_s), qPrintable(lines.join(u'\n')));
        QVERIFY(!having(lines, u"Горячие напитки | "_s).isEmpty());
        QVERIFY(!having(lines, u"  Латте | "_s).isEmpty());
        QVERIFY(!having(lines, u"  Сыр гауда | "_s).contains(u" шт "_s));

        lines = linesOf(Abc);
        QVERIFY2(lines.value(0).startsWith(u"# Звёзды · "_s), qPrintable(lines.join(u'\n')));

        lines = linesOf(Discounts);
        QVERIFY2(lines.value(0).startsWith(u"Скидок на сумму: "_s), qPrintable(lines.join(u'\n')));
        QVERIFY2(having(lines, u" · 20% "_s).endsWith(u"[red]"_s), qPrintable(lines.join(u'\n')));
        QVERIFY2(having(lines, u" · 19.9%"_s).endsWith(u" · 19.9%"_s), qPrintable(lines.join(u'\n')));

        lines = linesOf(Losses);
        const QString all = lines.join(u'\n');
        // Matched as a prefix: the cancelled and deleted figures are fixed, the refund figures
        // after them are left open.
        QVERIFY2(
            lines.value(0).startsWith(u"Отменено заказов: 2 · 74 000 UZS; Удалено позиций: 2; Возвраты: "_s),
            qPrintable(all));
        QVERIFY2(having(lines, u"Заказ №9002 · "_s).endsWith(u" · причина не указана"_s), qPrintable(all));
        QVERIFY2(having(lines, u"Плов ×2 | 70 000 UZS | "_s)
                     .endsWith(u" · после отправки на кухню · причина не указана [red]"_s),
                 qPrintable(all));
        QVERIFY2(!having(lines, u"Сыр гауда 0,250 кг | 30 000 UZS | "_s).isEmpty(), qPrintable(all));
        // This refund has no reason, so the payment method closes the line.
        QVERIFY2(having(lines, u"Без чека · "_s).endsWith(u" · Наличные"_s), qPrintable(all));
        QVERIFY2(!having(lines, u"Чек №9005 · "_s).isEmpty(), qPrintable(all));
    }

    // A category opens onto its products and closes again; the printout
    // lists them under every category, one step in, whatever is open.
    void categoryRowsOpen()
    {
        m_service.script("GET", kPath, {.body = extended(uR"("categories":[
                 {"name":"Кофе","revenue":5000000,"share":62.5,"quantity":35,"foodCost":30,"margin":2750000,
                  "products":[{"name":"Латте","revenue":3000000,"quantity":20,"cost":900000,"foodCost":30},
                              {"name":"Раф","revenue":2000000,"quantity":15,"cost":920000,"foodCost":46}]},
                 {"name":"Чай","revenue":1000000,"share":10,"quantity":10,"foodCost":10,"margin":900000,
                  "products":[{"name":"Зелёный","revenue":1000000,"quantity":10,"cost":100000,"foodCost":10}]}])"_s)});
        Page page(Categories);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        ReportRowsPanel *panel = page.panel();
        QVERIFY(panel);
        // Reads the rows the panel holds at the moment, so products appear while their category is
        // open. page.lines() would list them in either state and could not show the difference.
        const auto shown = [panel] {
            QStringList labels;
            for (int row = 0; row < panel->rowCount(); ++row)
                labels.append(std::get<ReportLine>(panel->row(row).blocks.front()).label);
            return labels;
        };
        QCOMPARE(shown(), (QStringList{u"Кофе"_s, u"Чай"_s}));
        QVERIFY(!panel->isOpen(0));
        // Kept from before the tap, to show that opening a category makes the panel itself taller,
        // not just its row list longer.
        const int closedHeight = panel->height();
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(0).center());
        QTRY_COMPARE(shown(), (QStringList{u"Кофе"_s, u"Латте"_s, u"Раф"_s, u"Чай"_s}));
        QVERIFY(panel->isOpen(0));
        QTRY_VERIFY(panel->height() > closedHeight);
        // A product row does nothing when tapped.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(1).center());
        QCOMPARE(shown().size(), 4);
        // The products were inserted below their category, so it is still row 0 and a second tap
        // there closes it.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(0).center());
        QTRY_COMPARE(shown(), (QStringList{u"Кофе"_s, u"Чай"_s}));

        // Label, strong and indent of each printed line. The panel is closed again by now, yet the
        // products are expected, which shows that printing doesn't depend on what is open.
        QList<std::tuple<QString, bool, int>> printed;
        for (const ReportBlock &block : printBlocks(page.screen->shownTab())) {
            // Blocks of other kinds, such as the note, are passed over, so the comparison covers
            // rows alone.
            if (const auto *line = std::get_if<ReportLine>(&block))
                printed.append({line->label, line->strong, line->indent});
        }
        QCOMPARE(printed, (QList<std::tuple<QString, bool, int>>{{u"Кофе"_s, true, 0},
                                                                 {u"Латте"_s, false, 1},
                                                                 {u"Раф"_s, false, 1},
                                                                 {u"Чай"_s, true, 0},
                                                                 {u"Зелёный"_s, false, 1}}));

        // On paper: each category followed by its products, 12 pt further in.
        const QByteArray pdf = ReportPageService::printTab(page.screen, Categories);
        QVERIFY(!pdf.isEmpty());
        velktest::PdfReadBack back;
        // Everything up to here has been checked without the tools; the skip gives up just the
        // positions on paper.
        if (!back.read(pdf))
            QSKIP("no poppler tools to read the PDF back");
        const QStringList order{u"Кофе"_s, u"Латте"_s, u"Раф"_s, u"Чай"_s, u"Зелёный"_s};
        // Tops grow down the page, so each word must lie strictly below the one before. Starting
        // at -1 lets the first word pass even at the very top.
        qreal lastY = -1;
        for (const QString &word : order) {
            const std::optional<velktest::PdfWord> found = back.find(word);
            QVERIFY2(found, qPrintable(word));
            QVERIFY2(found->box.top() > lastY, qPrintable(word));
            lastY = found->box.top();
        }
        // Left edges are measured from the first category: the second must share its edge, and the
        // products must lie 12 points to the right, within half a point to absorb rounding of the
        // coordinates.
        const qreal category = back.find(u"Кофе"_s)->box.left();
        QCOMPARE(back.find(u"Чай"_s)->box.left(), category);
        for (const QString &product : {u"Латте"_s, u"Раф"_s, u"Зелёный"_s})
            QVERIFY2(qAbs(back.find(product)->box.left() - category - 12) < 0.5, qPrintable(product));
    }
};

VELK_TEST(ReportTabsTest)

#include "report_tabs_test.moc"
