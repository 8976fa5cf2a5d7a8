/*
 * Checks the figures and wording that two office forecasts derive from service JSON: sales by day
 * and hour, and purchase rows with a total. Each test passes a literal answer through fromJson and
 * compares what the resulting object reports, so nothing here asks a service. Table tests come in
 * pairs: a slot ending in _data fills the columns, and the slot of the same name then runs once
 * for each row. Many rows sit right at a limit, such as 9.96 against 10 or 2.96 days against 3, to
 * pin down whether rounding comes before or after a comparison.
 */
#include "test_main.h"

#include "office/purchase_forecast.h"
#include "office/sales_forecast.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace forecasts_test {

// Builds a checksByHour list whose index is the hour: 24 zeros first, then the given hours
// overwritten, so {{9, 1}} leaves 1 at index 9 and 0 elsewhere. Hours must lie in 0 to 23, the
// indexes filled beforehand.
Json hours(std::initializer_list<std::pair<int, double>> checks)
{
    Json out = Json::array();
    for (int h = 0; h < 24; ++h)
        out.push_back(0);
    for (const auto &[hour, value] : checks)
        out[hour] = value;
    return out;
}

} // namespace forecasts_test

using namespace forecasts_test;

// The sales forecast's figures and labels, from answers as the service
// gives them.
class SalesForecastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksText_data()
    {
        // The type of a column, of the value streamed into it and of the QFETCH that reads it must
        // agree exactly, which is why whole numbers below are written 0.0 and 6.0 rather than 0
        // and 6.
        QTest::addColumn<double>("checks");
        QTest::addColumn<QString>("text");
        // A half goes up: rounding halves to the even neighbour would give 12 here.
        QTest::newRow("from 10 whole, half up") << 12.5 << u"13"_s;
        QTest::newRow("grouped by thousands") << 1234.4 << u"1 234"_s;
        QTest::newRow("a million") << 1234567.0 << u"1 234 567"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("below 10 one decimal") << 4.26 << u"4.3"_s;
        QTest::newRow("no trailing .0") << 6.0 << u"6"_s;
        // The number of decimals is chosen from the unrounded value: 9.96 is below 10, so it is
        // rounded to one decimal, 10.0, and then loses its trailing .0.
        QTest::newRow("9.96 reads 10") << 9.96 << u"10"_s;
    }
    void checksText()
    {
        QFETCH(double, checks);
        QFETCH(QString, text);
        QCOMPARE(SalesForecast::checksText(checks), text);
    }

    void weekdays_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("label");
        // Sunday is accepted under both numberings, weeks counted 0 to 6 and weeks counted 1 to 7.
        QTest::newRow("0 is Sunday") << 0 << u"Вс"_s;
        QTest::newRow("7 is Sunday") << 7 << u"Вс"_s;
        QTest::newRow("1 is Monday") << 1 << u"Пн"_s;
        QTest::newRow("6 is Saturday") << 6 << u"Сб"_s;
    }
    void weekdays()
    {
        QFETCH(int, weekday);
        QFETCH(QString, label);
        QCOMPARE(SalesForecast::weekdayLabel(weekday), label);
    }

    // Defaults of a bare answer, the day labels and the choice of day.
    void answer()
    {
        const SalesForecast bare = SalesForecast::fromJson(Json::object());
        QCOMPARE(bare.weeks, 4);
        QVERIFY(!bare.showsForecast());

        // The second day carries text for revenue and null for checks, and the third leaves both
        // out. The basis lists hold four, one and no dates, against the default of 4 weeks.
        const SalesForecast forecast = SalesForecast::fromJson(Json::parse(R"({
          "today": "2026-03-16", "tomorrow": "2026-03-17", "firstSaleDay": "2025-10-01",
          "days": [
            {"day": "2026-03-16", "weekday": 1, "revenue": 1000000, "checks": 10, "basis": ["2026-02-23", "2026-03-02", "2026-03-09", "2026-02-16"]},
            {"day": "2026-03-17", "weekday": 2, "revenue": "many", "checks": null, "basis": ["2026-03-10"]},
            {"day": "2026-03-18", "weekday": 3}
          ]})"));
        QVERIFY(forecast.showsForecast());
        // "Today" and "tomorrow" come from comparing a day with the answer's own dates, not with
        // the clock, so the test gives the same labels whenever it runs.
        QCOMPARE(forecast.dayLabel(forecast.days[0]), u"Сегодня, Пн 16.03"_s);
        QCOMPARE(forecast.dayLabel(forecast.days[1]), u"Завтра, Вт 17.03"_s);
        QCOMPARE(forecast.dayLabel(forecast.days[2]), u"Ср 18.03"_s);
        // A value of the wrong type reads as 0 instead of failing the whole answer.
        QCOMPARE(forecast.days[1].revenue, 0.0);
        QVERIFY(forecast.shortHistory());
        QCOMPARE(forecast.selectedIndex(std::nullopt), 0);
        QCOMPARE(forecast.selectedIndex(u"2026-03-18"_s), 2);
        // The chosen day gone from the answer: the first.
        QCOMPARE(forecast.selectedIndex(u"2026-03-11"_s), 0);
        // Only the first day has usable amounts, so the totals are its own, and the average is
        // 1000000 / 10 = 100000.
        QCOMPARE(forecast.revenueTotal(), 1000000.0);
        QCOMPARE(forecast.checksTotal(), 10.0);
        QCOMPARE(forecast.averageTotal(), 100000);

        // A day in the list is not enough to show the forecast: firstSaleDay must be there as
        // well, and null counts the same as absent.
        Json noFirstSale = Json::parse(R"({"days": [{"day": "2026-03-16"}]})");
        QVERIFY(!SalesForecast::fromJson(noFirstSale).showsForecast());
        noFirstSale["firstSaleDay"] = nullptr;
        QVERIFY(!SalesForecast::fromJson(noFirstSale).showsForecast());
    }

    void noChecksNoAverage()
    {
        // Revenue without checks must give an average of 0, since 500 / 0 has no usable result.
        const SalesForecast forecast = SalesForecast::fromJson(Json::parse(
            R"({"firstSaleDay": 1, "days": [{"day": "2026-03-16", "revenue": 500, "checks": 0}]})"));
        QCOMPARE(forecast.averageTotal(), 0);
    }

    void hourRange_data()
    {
        QTest::addColumn<Json>("first");
        QTest::addColumn<Json>("second");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("step");
        // With no checks at any hour the range falls back to the whole day, 0 to 23; that is 24
        // hours, so every second one is labelled.
        QTest::newRow("no checks at any hour") << hours({}) << Json() << 0 << 23 << 2;
        // The range spans all days together: it starts at hour 9 of the first and ends at hour 22
        // of the second, 22 - 9 + 1 = 14 hours. The 0.4 counts too, so hours are tested before any
        // rounding.
        QTest::newRow("9 and 22: 14 hours, every label")
            << hours({{9, 1}}) << hours({{22, 0.4}}) << 9 << 22 << 1;
        // One hour more than the row above, 22 - 8 + 1 = 15, is where the labels begin to be
        // thinned out.
        QTest::newRow("8 and 22: 15 hours, every second")
            << hours({{8, 2}, {22, 1}}) << Json() << 8 << 22 << 2;
        // A list may hold fewer than 24 entries; the hours it lacks count as having no checks.
        QTest::newRow("a short list") << Json::array({0, 0, 0, 3}) << Json() << 3 << 3 << 1;
    }
    void hourRange()
    {
        QFETCH(Json, first);
        QFETCH(Json, second);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, step);
        Json answer = Json::parse(R"({"firstSaleDay": "2025-01-01", "days": [{"day": "a"}, {"day": "b"}]})");
        answer["days"][0]["checksByHour"] = first;
        answer["days"][1]["checksByHour"] = second;
        const SalesForecast forecast = SalesForecast::fromJson(answer);
        QCOMPARE(forecast.hourRange(), std::make_pair(from, to));
        QCOMPARE(forecast.hourLabelStep(), step);
    }
};

// The purchase forecast's rows and total.
class PurchaseForecastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults()
    {
        const PurchaseForecast forecast = PurchaseForecast::fromJson(Json::object());
        QVERIFY(forecast.items.isEmpty());
        QCOMPARE(
            forecast.intro(),
            u"Расход за последние 30 дн. (продажи и производство заготовок), запас на 14 дн. вперёд, не ниже "
            "минимального остатка. Список только подсказывает, что закупить: заказ создаётся отдельно."_s);
        // Fractions of a day are cut off, not rounded: 7.9 would otherwise give 8.
        const PurchaseForecast fractions = PurchaseForecast::fromJson(
            Json::parse(R"({"observedDays": 7.9, "coverDays": 3.2, "forecast": []})"));
        QCOMPARE(fractions.observedDays, 7);
        QCOMPARE(fractions.coverDays, 3);
    }

    void item_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        // The text rounds 2.96 to 3, but the red mark compares the unrounded value with 3, so two
        // rows that both read "3" can differ in colour. The cost is stored in hundredths: 150 is
        // 1.5, shown as 2.
        QTest::newRow("runs out: the unrounded days count")
            << QByteArray(
                   R"({"name": "Рис", "unit": "kg", "daysLeft": 2.96, "dailyUse": 1.5, "suggestedPurchase": 12.5, "estimatedCost": 150})")
            << u"хватит на 3 дн. · расход 1.5 kg/день"_s << true << u"12.5 kg"_s << u"2"_s;
        // Exactly 3 days is not short. A daily use of 0 drops that part of the text, and a missing
        // suggestion reads as 0. The cost 249.9 must not be rounded to 250 first, or 2.5 would
        // show as 3.
        QTest::newRow("three days is enough")
            << QByteArray(
                   R"({"name": "Сахар", "unit": "kg", "daysLeft": 3, "dailyUse": 0, "estimatedCost": 249.9})")
            << u"хватит на 3 дн."_s << false << u"0 kg"_s << u"2"_s;
        // Without daysLeft there is nothing to run out, so the row is not red.
        QTest::newRow("no use observed")
            << QByteArray(R"({"name": "Соль", "unit": "g", "suggestedPurchase": 500})")
            << u"расхода не было"_s << false << u"500 g"_s << u"0"_s;
        QTest::newRow("a prep")
            << QByteArray(
                   R"({"name": "Тесто", "unit": "kg", "daysLeft": 0.44, "dailyUse": 2, "semiFinished": true, "estimatedCost": 1234567})")
            << u"хватит на 0.4 дн. · расход 2 kg/день · заготовка: произвести, не закупать"_s << true
            << u"0 kg"_s << u"12 346"_s;
    }
    void item()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, detail);
        QFETCH(bool, red);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        Json answer{{"forecast", Json::array({Json::parse(row.toStdString())})}};
        const PurchaseForecast::Item item = PurchaseForecast::fromJson(answer).items.first();
        QCOMPARE(item.detail(), detail);
        QCOMPARE(item.runsShort(), red);
        QCOMPARE(item.quantity(), quantity);
        QCOMPARE(item.cost(), cost);
    }

    // Preps are listed with their cost but left out of the total, which
    // counts only the rows shown.
    void total()
    {
        // The costs are in hundredths. Rows 0 and 2 add up to 120099.9, which is 1200.999 and
        // shows as 1 201; the 500000 of the prep would have made it 6 201.
        const PurchaseForecast forecast = PurchaseForecast::fromJson(Json::parse(R"({"forecast": [
            {"name": "Рис", "estimatedCost": 100050},
            {"name": "Тесто", "estimatedCost": 500000, "semiFinished": true},
            {"name": "Мука", "estimatedCost": 20049.9}]})"));
        QCOMPARE(forecast.total({0, 1, 2}), u"1 201"_s);
        // The argument lists indexes into items. Row 1 is a prep and adds nothing, leaving
        // 20049.9, shown as 200.
        QCOMPARE(forecast.total({1, 2}), u"200"_s);
        QCOMPARE(forecast.total({}), u"0"_s);
    }
};

// Both classes declare Q_OBJECT inside a .cpp, so moc's output has to be included in this same
// file, after their definitions.
VELK_TEST(SalesForecastTest)
VELK_TEST(PurchaseForecastTest)
#include "forecasts_test.moc"
