/*
 * Feeds small JSON orders to the rules behind the kitchen display and compares the results with
 * tables, without a window and with a fixed current time. KdsRules::kitchenItems() picks an
 * order's dishes for a station, and that list feeds both the card timing and the height estimate,
 * whose values are what the packing tests use. Lists of orders go through activeCards() or
 * KdsDishRow::summarize(). These lists hold pointers to Json values, so the tests keep the parsed
 * orders in locals while they use them.
 */
#include "test_main.h"

#include "kitchen/display/kds_board_layout.h"
#include "kitchen/display/kds_card_timing.h"
#include "kitchen/display/kds_clock_text.h"
#include "kitchen/display/kds_dish_row.h"
#include "kitchen/display/kds_reason_choice.h"
#include "kitchen/display/kds_rules.h"

#include <QTest>
#include <QTimeZone>

using namespace velk;
using namespace velk::core;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace {

using Tone = KdsCardTiming::Tone;

// The offset of 18000 seconds is UTC+5, so this is 07:30 UTC. Having the offset differ from the
// UTC creation times shows that elapsed time doesn't depend on the zone.
const QDateTime kNow(QDate(2026, 3, 12), QTime(12, 30), QTimeZone(18000));

// Gives the creation time in UTC: minutesAgo(12) is 07:18:00.000Z. Fractions of a minute work down
// to the millisecond.
QString minutesAgo(double minutes)
{
    return kNow.addMSecs(qint64(-minutes * 60000)).toUTC().toString(Qt::ISODateWithMs);
}

Json parsed(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

// Copies each element of the top-level array, so the result doesn't depend on the parsed document,
// which is gone on return.
QList<Json> ordersOf(const QByteArray &text)
{
    QList<Json> out;
    for (const Json &order : parsed(text))
        out.append(order);
    return out;
}

// Keeps the order of the values, so a comparison also checks how they are sorted.
QStringList idsOf(const QList<const Json *> &values)
{
    QStringList out;
    for (const Json *value : values)
        out.append(KdsRules::text(*value, "id"));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(velk::kitchen::KdsCardTiming::Tone)

// What the kitchen display reads from the orders and how it lays them out,
// on fixed times: card colours and clocks, the board's columns, the dishes
// view, which dishes and cards show, the reason the dialog gives.
class KdsBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void cardTiming_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("clock");
        const QByteArray ten = R"({"items":[{"cookTimeMinutes":10},{"cookTimeMinutes":4}]})";
        const QByteArray sixteen = R"({"items":[{"cookTimeMinutes":16.9}]})";
        // The slowest dish sets the time: 10 − 12 = −2 minutes.
        QTest::newRow("late: red, counts below zero")
            << 12.0 << ten << int(Tone::Overdue) << false << u"−2:00"_s;
        // The fraction of 16.9 is dropped: 16 − 12 = 4:00. 12 of 16 is 75 percent, and reaching
        // the warning exactly is enough.
        QTest::newRow("at the warning: dark text on yellow")
            << 12.0 << sixteen << int(Tone::Warning) << true << u"4:00"_s;
        // 5 of 10 minutes is 50 percent, still below the warning.
        QTest::newRow("early: blue") << 5.0 << ten << int(Tone::Normal) << false << u"5:00"_s;
        // Without a cook time there is nothing to be late for: the clock shows the 500 minutes
        // passed, about 8.3 hours, as 8.
        QTest::newRow("no cook time: counts up, never late")
            << 500.0 << QByteArray(R"({"items":[{"name":"Чай"}]})") << int(Tone::Normal) << false << u"8 ч"_s;
        // Being late wins over priority, which would otherwise choose the tone.
        QTest::newRow("late priority is red")
            << 12.0 << QByteArray(R"({"priority":true,"items":[{"cookTimeMinutes":10}]})")
            << int(Tone::Overdue) << false << u"−2:00"_s;
        // 8 of 10 minutes is 80 percent, past the warning. The tone stays Priority and only the
        // text turns dark.
        QTest::newRow("priority at the warning: its yellow, dark text")
            << 8.0 << QByteArray(R"({"priority":true,"items":[{"cookTimeMinutes":10}]})")
            << int(Tone::Priority) << true << u"2:00"_s;
        // 20 is the slowest, not the last dish: 20 − 11 = 9:00, and 55 percent is before the
        // warning.
        QTest::newRow("priority before the warning: white text")
            << 11.0
            << QByteArray(R"({"priority":true,"items":[{"cookTimeMinutes":20},{"cookTimeMinutes":12}]})")
            << int(Tone::Priority) << false << u"9:00"_s;
        // The clock runs to the overdue point and not to the full cook time: 60 percent of 10 is 6
        // minutes, 6 − 6 = 0:00, and reaching it already counts as overdue.
        QTest::newRow("order's own percentages")
            << 6.0
            << QByteArray(R"({"warningThresholdPercent":50,"overdueThresholdPercent":60,)"
                          R"("items":[{"cookTimeMinutes":10}]})")
            << int(Tone::Overdue) << false << u"0:00"_s;
        // A negative elapsed time makes cardTiming() leave out createdAt. The card then shows the
        // full 10 minutes, as if just created.
        QTest::newRow("no creation time") << -1.0 << ten << int(Tone::Normal) << false << u"10:00"_s;
    }

    void cardTiming()
    {
        QFETCH(double, elapsed);
        QFETCH(QByteArray, order);
        QFETCH(int, tone);
        QFETCH(bool, dark);
        QFETCH(QString, clock);
        Json value = parsed(order);
        if (elapsed >= 0)
            value["createdAt"] = minutesAgo(elapsed).toStdString();
        // No station is given, so every kitchen dish of the order counts.
        const KdsCardTiming timing =
            KdsCardTiming::of(value, KdsRules::kitchenItems(value, std::nullopt), kNow);
        QCOMPARE(int(timing.tone), tone);
        QCOMPARE(timing.darkText, dark);
        QCOMPARE(kdsClockText(timing.clockMinutes), clock);
    }

    // The expected time is the slowest dish the card shows, a ready one too.
    void expectedTimeOfTheStationsDishes()
    {
        Json order = parsed(R"({"items":[{"station":"Бар","cookTimeMinutes":4,"prepStatus":"ready"},
                                          {"station":"Горячий цех","cookTimeMinutes":30},
                                          {"type":"goods","cookTimeMinutes":60}]})");
        // The bar's only dish is ready but still sets the time: 4 − 5 = −1:00. Over all stations
        // it is 30 − 5 = 25:00; if the goods with their 60 minutes counted, it would be 55:00.
        order["createdAt"] = minutesAgo(5).toStdString();
        const KdsCardTiming bar = KdsCardTiming::of(order, KdsRules::kitchenItems(order, u"Бар"_s), kNow);
        QCOMPARE(int(bar.tone), int(Tone::Overdue));
        QCOMPARE(kdsClockText(bar.clockMinutes), u"−1:00"_s);
        const KdsCardTiming all = KdsCardTiming::of(order, KdsRules::kitchenItems(order, std::nullopt), kNow);
        QCOMPARE(kdsClockText(all.clockMinutes), u"25:00"_s);
    }

    void clockText_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0:00"_s;
        QTest::newRow("seconds two digits") << 12 + 5 / 60.0 << u"12:05"_s;
        QTest::newRow("minus sign") << -(3 + 7 / 60.0) << u"−3:07"_s;
        // The sign has to survive although the whole minutes are zero.
        QTest::newRow("under a minute late") << -0.75 << u"−0:45"_s;
        // Rounding to whole seconds comes before the choice of format: 59:59.6 becomes 60:00 and
        // so switches to hours, while 59:59.4 in the next row stays 59:59.
        QTest::newRow("rounds up to the hour") << 59 + 59.6 / 60 << u"1 ч"_s;
        QTest::newRow("just below the hour") << 59 + 59.4 / 60 << u"59:59"_s;
        // Halves round away from zero on both sides: 1.5 hours becomes 2, and −2.5 becomes −3.
        QTest::newRow("an hour and a half rounds up") << 90.0 << u"2 ч"_s;
        QTest::newRow("late by hours") << -150.0 << u"−3 ч"_s;
    }

    void clockText()
    {
        QFETCH(double, minutes);
        QFETCH(QString, text);
        QCOMPARE(kdsClockText(minutes), text);
    }

    // The count is held between 1 and 8: a width of 0 still gives one column, and 5000 gives no
    // more than eight.
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300 << 1;
        QTest::newRow("nothing") << 0 << 1;
        QTest::newRow("1000") << 1000 << 3;
        QTest::newRow("1920") << 1920 << 6;
        QTest::newRow("wide") << 5000 << 8;
    }

    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(KdsBoardLayout::columns(width), columns);
    }

    // Each card in turn goes to the column with the least height so far, and a tie goes to the
    // leftmost. The expected lists hold card indexes by column. The heights match the estimate of
    // 44 per row plus 80: one row is 124, three are 212, five are 300.
    void packing_data()
    {
        QTest::addColumn<QList<int>>("estimates");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QList<int>>>("placed");
        QTest::newRow("equal cards left, middle, right; the fourth leftmost")
            << QList<int>{124, 124, 124, 124} << 3 << QList<QList<int>>{{0, 3}, {1}, {2}};
        // After three cards the columns stand at 300, 124 and 212, so the fourth goes to the
        // middle one.
        QTest::newRow("the fourth under the smallest")
            << QList<int>{300, 124, 212, 124} << 3 << QList<QList<int>>{{0}, {1, 3}, {2}};
        QTest::newRow("one column") << QList<int>{1, 2} << 1 << QList<QList<int>>{{0, 1}};
    }

    void packing()
    {
        QFETCH(QList<int>, estimates);
        QFETCH(int, columns);
        QFETCH(QList<QList<int>>, placed);
        QCOMPARE(KdsBoardLayout::pack(estimates, columns), placed);
    }

    // A dish, each distinct modifier name and a note are rows; guests are not.
    void estimate()
    {
        // Five rows: two dishes, two modifier names and one note. The repeated modifier counts
        // once, the empty note not at all, and a name may be plain text or an object keyed by
        // language.
        const Json order = parsed(R"({"items":[
            {"name":"Плов","modifiers":[{"name":"Без лука"},{"name":"Без лука"},{"name":{"ru":"Острый"}}],
             "note":"Быстрее","guest":2},
            {"name":"Чай","note":""}]})");
        QCOMPARE(KdsBoardLayout::estimate(KdsRules::kitchenItems(order, std::nullopt)), 5 * 44 + 80);
    }

    void dishes()
    {
        // Плов adds up to 1 + 2 + 1 = 4: the fraction of 2.7 is dropped, a missing quantity is 1,
        // and both forms of the name meet in one row. Goods sold by weight count one per line, so
        // Сыр is 2. The half portion gets a row of its own, and ready, served and goods lines add
        // nothing.
        const QList<Json> orders = ordersOf(R"([
            {"number":7,"items":[{"name":"Плов","quantity":1},{"name":{"ru":"Плов"},"quantity":2.7},
                                 {"name":"Плов","portion":0.5},{"name":"Сыр","quantity":0.35,"weightUnit":"kg"},
                                 {"name":"Чай","prepStatus":"ready"},{"name":"Вода","type":"goods"}]},
            {"number":8,"items":[{"name":"Сыр","quantity":2,"weightUnit":"kg"},{"name":"Плов"},
                                 {"name":"Лагман","prepStatus":"served"}]}])");
        // Holds pointers into orders, which is const, so the loop can't detach the list and leave
        // them dangling.
        QList<const Json *> cards;
        for (const Json &order : orders)
            cards.append(&order);
        const QList<KdsDishRow> rows = KdsDishRow::summarize(cards, std::nullopt);
        QCOMPARE(rows.size(), 3);
        // An order number is listed once per row, though order 7 has the dish on two lines.
        QCOMPARE(rows[0], (KdsDishRow{u"Плов"_s, 4, {u"7"_s, u"8"_s}}));
        QCOMPARE(rows[1], (KdsDishRow{u"Сыр"_s, 2, {u"7"_s, u"8"_s}}));
        QCOMPARE(rows[2], (KdsDishRow{u"½ Плов"_s, 1, {u"7"_s}}));
    }

    void whatShows_data()
    {
        QTest::addColumn<QByteArray>("orders");
        QTest::addColumn<std::optional<QString>>("station");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("items"); // of the first card
        // The first order has nothing left to cook, as goods, prepared items and ready dishes
        // don't keep a card on the board, so no row expects it.
        const QByteArray mixed = R"([
            {"id":"goods-only","items":[{"id":"g","type":"goods"},{"id":"p","type":"prepared"},
                                        {"id":"r","prepStatus":"ready"}]},
            {"id":"a","items":[{"id":"a1","station":"Бар"},{"id":"a2"},{"id":"a3","station":"Горячий цех"},
                               {"id":"a4","station":"бар"}]},
            {"id":"b","items":[{"id":"b1","station":"Горячий цех"},{"id":"b2","prepStatus":"served"}]},
            {"id":"c","items":[{"id":"c1","prepStatus":"in_progress"}]}])";
        QTest::newRow("all stations")
            << mixed << std::optional<QString>() << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s};
        // Order b drops out: its open dish belongs to another station, and the one without a
        // station is served. Order c stays because a dish without a station shows at every one.
        QTest::newRow("a station keeps dishes without one")
            << mixed << std::optional(u"Бар"_s) << QStringList{u"a"_s, u"c"_s}
            << QStringList{u"a1"_s, u"a2"_s};
        // Бар and бар are two stations, so a4 takes the place of a1.
        QTest::newRow("letter case counts") << mixed << std::optional(u"бар"_s) << QStringList{u"a"_s, u"c"_s}
                                            << QStringList{u"a2"_s, u"a4"_s};
    }

    void whatShows()
    {
        QFETCH(QByteArray, orders);
        QFETCH(std::optional<QString>, station);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, items);
        const QList<Json> feed = ordersOf(orders);
        const QList<const Json *> shown = KdsRules::activeCards(feed, station);
        QCOMPARE(idsOf(shown), cards);
        // A mismatch in the comparison above returns from the test, so first() is not reached with
        // an unexpectedly empty list.
        QCOMPARE(idsOf(KdsRules::kitchenItems(*shown.first(), station)), items);
        // Computed from the whole feed, so it is the same in every row: each name once, with the
        // two spellings of Бар apart.
        QCOMPARE(KdsRules::stations(feed), (QStringList{u"Бар"_s, u"Горячий цех"_s, u"бар"_s}));
    }

    // The states go round from new to in_progress to ready and back to new. Anything else, such as
    // a missing status, served or a number in place of text, leads to in_progress.
    void nextState_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("next");
        QTest::newRow("missing is new") << QByteArray("{}") << u"in_progress"_s;
        QTest::newRow("new") << QByteArray(R"({"prepStatus":"new"})") << u"in_progress"_s;
        QTest::newRow("cooking") << QByteArray(R"({"prepStatus":"in_progress"})") << u"ready"_s;
        QTest::newRow("ready goes back to new") << QByteArray(R"({"prepStatus":"ready"})") << u"new"_s;
        QTest::newRow("served") << QByteArray(R"({"prepStatus":"served"})") << u"in_progress"_s;
        QTest::newRow("unknown") << QByteArray(R"({"prepStatus":7})") << u"in_progress"_s;
    }

    void nextState()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, next);
        // prepStatus() first turns the raw field into a status, so nextStatus() gets usable input
        // even for an empty item.
        QCOMPARE(KdsRules::nextStatus(KdsRules::prepStatus(parsed(item))), next);
    }

    void removalOffered_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("offered");
        QTest::newRow("one dish") << QByteArray(R"({"items":[{"id":"1"}]})") << false;
        // Goods count here although they aren't kitchen dishes: the order keeps something after
        // one line is removed. With a single line, or with items set to null, removal isn't
        // offered.
        QTest::newRow("a dish and goods")
            << QByteArray(R"({"items":[{"id":"1"},{"id":"2","type":"goods"}]})") << true;
        QTest::newRow("no items") << QByteArray(R"({"items":null})") << false;
    }

    void removalOffered()
    {
        QFETCH(QByteArray, order);
        QFETCH(bool, offered);
        QCOMPARE(KdsRules::offersRemoval(parsed(order)), offered);
    }

    // The last of a tap and typing counts; blanks alone are no reason.
    void reasonChoice()
    {
        KdsReasonChoice choice;
        QCOMPARE(KdsReasonChoice::presets(),
                 (QStringList{u"Клиент передумал"_s, u"Ошибка кассира"_s, u"Нет ингредиента"_s}));
        // A fresh choice already has a result, so the dialog can be confirmed without picking
        // anything.
        QCOMPARE(choice.result(), u"Без причины"_s);
        choice.pick(u"Ошибка кассира"_s);
        QCOMPARE(choice.result(), u"Ошибка кассира"_s);
        // Typing replaces the tapped preset, and the spaces and line break around the text are cut
        // off.
        choice.type(u"  Сгорело \n"_s);
        QCOMPARE(choice.result(), u"Сгорело"_s);
        // Blank text falls back to the default and not to the preset tapped earlier, as typing was
        // the last thing done.
        choice.type(u"   "_s);
        QCOMPARE(choice.result(), u"Без причины"_s);
        choice.pick(u"Нет ингредиента"_s);
        // Clearing drops a tapped preset as well as typed text.
        choice.clear();
        QCOMPARE(choice.result(), u"Без причины"_s);
    }
};

VELK_TEST(KdsBoardTest)
#include "kds_board_test.moc"
