#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/page_window.h"

#include "core/roster_user.h"
#include "kit/office/office_bar_chart.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/ui/forecast_screen.h"
#include "office/ui/sales_forecast_screen.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace forecast_screens_test {

// Used both to script answers and to count requests. A path that no longer matched the page's own
// would let the zero-request checks pass without proving anything.
const QString kSalesPath = u"/api/pos/loc-center/sales-forecast"_s;
const QString kBuyPath = u"/api/pos/loc-center/forecast"_s;

// The role picks the id: "owner" gives u-owner, anything else u-cook. Permissions are exactly
// those passed in, so an owner with an empty list really has none listed.
RosterUser forecastUser(const QString &role, QStringList permissions)
{
    return {.id = role == u"owner"_s ? u"u-owner"_s : u"u-cook"_s,
            .name = u"Азиза"_s,
            .role = role,
            .permissions = std::move(permissions)};
}

// Builds one day of the answer. The average is derived from the other two numbers, 100000 over 10
// checks giving 10000, and a day without checks gets 0 instead of a division by zero.
Json day(const char *key, int weekday, double revenue, double checks, Json basis)
{
    return Json{{"day", key},
                {"weekday", weekday},
                {"revenue", revenue},
                {"checks", checks},
                {"averageCheck", checks > 0 ? revenue / checks : 0},
                {"basis", std::move(basis)}};
}

// A full week from Monday 16 March 2026 with enough history behind it. Tests take this answer and
// erase or replace single fields, so changing a value here shifts the expectations of several of
// them.
Json weekForecast()
{
    Json days = Json::array();
    const char *keys[] = {"2026-03-16", "2026-03-17", "2026-03-18", "2026-03-19",
                          "2026-03-20", "2026-03-21", "2026-03-22"};
    // Weekdays count from Sunday as 0: i = 0 gives 1 for Monday, and i = 6 wraps to 0 for Sunday.
    // Revenue climbs from 100000 to 700000 and checks from 10 to 16. Four basis dates match the
    // four weeks, so no day counts as short of history.
    for (int i = 0; i < 7; ++i)
        days.push_back(day(keys[i], (i + 1) % 7, 100000 * (i + 1), 10 + i,
                           Json::array({"2026-02-23", "2026-03-02", "2026-03-09", "2026-02-16"})));
    // The index is the hour: 1.5 checks at 9, 2 at 10, none at 11 and 4.26 at 12. The other days
    // carry no hours at all.
    days[1]["checksByHour"] = Json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 1.5, 2, 0, 4.26});
    return Json{{"weeks", 4},
                {"today", "2026-03-16"},
                {"tomorrow", "2026-03-17"},
                {"firstSaleDay", "2025-10-01"},
                {"days", days}};
}

// Turns each shown row into one string, cells joined by " | " and the second line, if there is
// one, last in brackets. A total row comes out like the others, so it counts towards the size.
QStringList texts(OfficeTableRows *rows)
{
    QStringList out;
    for (int i = 0; i < rows->rowCount(); ++i) {
        QStringList cells;
        for (const OfficeCell &cell : rows->shown(i).cells)
            cells.append(cell.text);
        if (rows->shown(i).options.sub)
            cells.append(u"("_s + *rows->shown(i).options.sub + u")"_s);
        out.append(cells.join(u" | "_s));
    }
    return out;
}

// Visibility is judged relative to root, so a label hidden inside it is skipped even though the
// result does not depend on root itself being on screen.
QStringList labelTexts(QWidget *root)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root))
            out.append(label->text());
    }
    return out;
}

} // namespace forecast_screens_test

using namespace forecast_screens_test;

// The sales forecast page against the stand-in's answers over loopback.
class SalesForecastScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    void serve(const Json &answer)
    {
        m_service.script("GET", kSalesPath, {.body = QByteArray::fromStdString(answer.dump())});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup() { m_location.reset(); }

    // Days but no first sale: the intro and the card only.
    void noHistory()
    {
        // The seven days keep their numbers; the missing first sale alone is enough to replace the
        // charts with the card.
        Json answer = weekForecast();
        answer.erase("firstSaleDay");
        serve(answer);
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new SalesForecastScreen(ServiceClient(u"loc-center"_s), forecastUser(u"owner"_s, {}));
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"forecast"_s);
        QVERIFY(screen->content()->findChild<QWidget *>(u"salesForecastNoHistory"_s));
        QVERIFY(!screen->dayChart());
        QVERIFY(labelTexts(screen->content()).contains(salesNoHistoryText()));
    }

    // `weeks` missing reads 4, in the intro and the warning; a short basis
    // lists only the days it has.
    void weeksAndShortHistory()
    {
        Json answer = weekForecast();
        answer.erase("weeks");
        // One basis date against the default of 4 weeks makes Wednesday short, which brings up the
        // warning. The same date is what row 2 must end with, written as 11.03.
        answer["days"][2]["basis"] = Json::array({"2026-03-11"});
        serve(answer);
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new SalesForecastScreen(ServiceClient(u"loc-center"_s), forecastUser(u"owner"_s, {}));
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"forecast"_s);
        const QStringList labels = labelTexts(screen->content());
        QVERIFY(labels.contains(
            u"По среднему за 4 последних таких же дня недели (оплаченные заказы без отмен)."_s));
        QVERIFY(labels.contains(
            u"Мало истории: часть дней посчитана меньше чем по 4 неделям, цифры ориентировочные."_s));
        const QStringList rows = texts(screen->tableRows());
        // Seven days and the total row.
        QCOMPARE(rows.size(), 8);
        QVERIFY2(rows[2].endsWith(u"| 11.03"_s), qPrintable(rows[2]));
        QVERIFY2(rows[0].startsWith(u"Сегодня, Пн 16.03 |"_s), qPrintable(rows[0]));
        QVERIFY2(rows[7].startsWith(u"Итого |"_s), qPrintable(rows[7]));
        // With nothing picked yet, the first day is the selected one.
        QVERIFY(screen->tableRows()->shown(0).options.highlighted);
    }

    // A bar or a row picks the day of the hour chart; the choice survives a
    // reload and falls back to the first day when the day is gone.
    void selection()
    {
        serve(weekForecast());
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new SalesForecastScreen(ServiceClient(u"loc-center"_s), forecastUser(u"owner"_s, {}));
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"forecast"_s);
        // The bar's position comes from the chart itself, so the click lands on Tuesday whatever
        // the layout.
        const QPoint bar = screen->dayChart()->barRect(1).center().toPoint();
        QTest::mouseClick(screen->dayChart(), Qt::LeftButton, {}, bar);
        QTRY_COMPARE(screen->selectedIndex(), 1);
        QVERIFY(screen->tableRows()->shown(1).options.highlighted);
        auto *hourCard = screen->content()->findChild<QWidget *>(u"salesForecastHourCard"_s);
        QVERIFY(hourCard);
        QVERIFY(labelTexts(hourCard).contains(u"Загрузка по часам · Завтра, Вт 17.03"_s));
        // Checks at 9 to 12 on Tuesday: the hours every day shares.
        QCOMPARE(screen->hourChart()->axisLabel(0), u"9"_s);

        // The same week comes back, so the selection has to outlive the rebuilt content.
        velktest::await(screen->load());
        QCOMPARE(screen->selectedIndex(), 1);
        Json later = weekForecast();
        // With Tuesday gone, index 1 is Wednesday. Expecting 0 afterwards shows that the choice is
        // kept by day and not by position.
        later["days"].erase(1);
        // Drops the full week's script so that the reload can only be given the shorter one.
        m_service.clearScripts();
        serve(later);
        velktest::await(screen->load());
        QCOMPARE(screen->selectedIndex(), 0);
    }

    // At 420 pixels a row keeps three cells, the average check moves to its second line, and the
    // bars are labelled with the weekday alone.
    void phone()
    {
        serve(weekForecast());
        velktest::PageWindow shown(QSize(420, 800));
        auto *screen = new SalesForecastScreen(ServiceClient(u"loc-center"_s), forecastUser(u"owner"_s, {}));
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"forecast"_s);
        const OfficeTableRow &first = screen->tableRows()->shown(0);
        QCOMPARE(first.cells.size(), 3);
        QVERIFY(first.options.sub && first.options.sub->startsWith(u"Средний чек: "_s));
        QCOMPARE(screen->dayChart()->axisLabel(0), u"Пн"_s);
    }

    // A cook with no permissions is refused before any request goes out. The owner in the tests
    // above has an equally empty list and gets in, so here the role makes the difference.
    void access()
    {
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new SalesForecastScreen(ServiceClient(u"loc-center"_s), forecastUser(u"cook"_s, {}));
        // Clears the log just before the page is shown, so the count below covers what showing it
        // asks for.
        m_service.clearLog();
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"error"_s);
        QCOMPARE(screen->loadError()->message(), u"У вашей роли нет доступа к отчётам"_s);
        QVERIFY(!screen->loadError()->retryButton());
        QCOMPARE(m_service.count("GET", kSalesPath), 0);
    }

private:
    static QString salesNoHistoryText()
    {
        // Adjacent literals join into one string before the suffix applies, the unprefixed piece
        // taking the u of its neighbours. The trailing spaces keep the words apart, and the label
        // must match the whole text.
        return u"Пока не по чему прогнозировать: на этой точке ещё нет оплаченных заказов. Прогноз появится "
               u"после "
               "первой недели продаж."_s;
    }
};

// The purchase forecast page against the stand-in's answers over loopback.
class ForecastScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Takes the JSON as written, so a test controls exactly which fields are absent.
    void serve(const char *answer) { m_service.script("GET", kBuyPath, {.body = answer}); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup() { m_location.reset(); }

    void nothingToBuy()
    {
        // The answer names no observed days, so the 30 in the intro is the page's default. An
        // empty list also has no search field.
        serve(R"({"forecast": []})");
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new ForecastScreen(ServiceClient(u"loc-center"_s),
                                          forecastUser(u"owner"_s, {u"stock.manage"_s}), u"Что закупить"_s);
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"list"_s);
        QVERIFY(screen->nothingLabel() && screen->nothingLabel()->isVisible());
        QCOMPARE(screen->nothingLabel()->text(), u"Пополнять пока нечего"_s);
        QVERIFY(screen->introLabel()->text().startsWith(u"Расход за последние 30 дн."_s));
        QVERIFY(!screen->listBody()->searchField());
    }

    // A prep is listed but left out of the total, which follows the search
    // and goes below two rows; a search matching nothing shows the
    // no-matches text instead.
    void searchAndTotal()
    {
        // Costs are in hundredths: 3500000 reads 35 000 and 150 rounds from 1.5 up to 2. The total
        // leaves out the prep's 2200000, so 3500150 gives 35 002. An item with neither days left
        // nor daily use reads as having had no use.
        serve(R"({"forecast": [
            {"name": "Рис девзира", "unit": "kg", "daysLeft": 2.96, "dailyUse": 1.5, "suggestedPurchase": 12.5, "estimatedCost": 3500000},
            {"name": "Тесто для самсы", "unit": "kg", "daysLeft": 3, "semiFinished": true, "suggestedPurchase": 2, "estimatedCost": 2200000},
            {"name": "Рис басмати", "unit": "kg", "suggestedPurchase": 5, "estimatedCost": 150}],
            "observedDays": 30, "coverDays": 14})");
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new ForecastScreen(ServiceClient(u"loc-center"_s),
                                          forecastUser(u"owner"_s, {u"stock.manage"_s}), u"Что закупить"_s);
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"list"_s);
        QCOMPARE(
            texts(screen->panel()->rows()),
            QStringList(
                {u"Рис девзира | 12.5 kg | 35 000 | (хватит на 3 дн. · расход 1.5 kg/день)"_s,
                 u"Тесто для самсы | 2 kg | 22 000 | (хватит на 3 дн. · заготовка: произвести, не закупать)"_s,
                 u"Рис басмати | 5 kg | 2 | (расхода не было)"_s, u"Итого | 35 002"_s}));
        // Both second lines say 3 days, yet the item with 2.96 left is in the error colour and the
        // prep with 3 in the secondary one.
        QCOMPARE(*screen->panel()->rows()->shown(0).options.subColour, palette::error);
        QCOMPARE(*screen->panel()->rows()->shown(1).options.subColour, palette::officeSecondary);

        QLineEdit *search = screen->listBody()->searchField()->editor();
        search->setText(u"рис"_s);
        // Two kinds of rice and the total, which is unchanged because the prep was never in it.
        QTRY_COMPARE(texts(screen->panel()->rows()).size(), 3);
        QCOMPARE(screen->totalText(), u"35 002"_s);
        // Spaces around the query and its case are ignored. One match is left, so the total row
        // goes and totalText() is empty.
        search->setText(u" ТЕСТО "_s);
        QTRY_COMPARE(texts(screen->panel()->rows()).size(), 1);
        QCOMPARE(screen->totalText(), std::nullopt);
        search->setText(u"гречка"_s);
        QTRY_VERIFY(screen->listBody()->noMatchesLabel()->isVisible());
    }

    // 249.9 is 2.499 and shows as 2; rounding it to 250 first would give 2.5, a half that could
    // tip up to 3. A single item gets no total row but still has the search field.
    void oneItemNoTotal()
    {
        serve(
            R"({"forecast": [{"name": "Соль", "unit": "g", "suggestedPurchase": 500, "estimatedCost": 249.9}]})");
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new ForecastScreen(ServiceClient(u"loc-center"_s),
                                          forecastUser(u"owner"_s, {u"stock.manage"_s}), u"Что закупить"_s);
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"list"_s);
        QCOMPARE(texts(screen->panel()->rows()), QStringList({u"Соль | 500 g | 2 | (расхода не было)"_s}));
        QVERIFY(screen->listBody()->searchField());
    }

    // The permission list alone counts: an owner without it is refused and
    // nothing is asked.
    void access()
    {
        // Cleared before the screen is even built, so a request from its constructor would be
        // counted too.
        m_service.clearLog();
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new ForecastScreen(ServiceClient(u"loc-center"_s),
                                          forecastUser(u"owner"_s, {u"reports.view"_s}), u"Что закупить"_s);
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"error"_s);
        QCOMPARE(screen->loadError()->message(), u"У вашей роли нет доступа к складу"_s);
        QVERIFY(!screen->loadError()->retryButton());
        QCOMPARE(m_service.count("GET", kBuyPath), 0);
    }

    void failureAndRetry()
    {
        m_service.script("GET", kBuyPath, {.status = 503, .times = 1});
        velktest::PageWindow shown(QSize(1280, 800));
        auto *screen = new ForecastScreen(ServiceClient(u"loc-center"_s),
                                          forecastUser(u"owner"_s, {u"stock.manage"_s}), u"Что закупить"_s);
        shown.show(screen);
        QTRY_COMPARE(screen->showing(), u"error"_s);
        QCOMPARE(screen->loadError()->message(), u"Нет связи с сервером"_s);
        QTest::mouseClick(screen->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->showing(), u"list"_s);
    }
};

// The .moc include must stay below both classes: they declare Q_OBJECT in a .cpp, and the code moc
// generates for them needs their full definitions.
VELK_TEST(SalesForecastScreenTest)
VELK_TEST(ForecastScreenTest)
#include "forecast_screens_test.moc"
