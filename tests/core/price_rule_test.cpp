/*
 * Checks menu price rules at three levels, each built on the one before. First a single rule is
 * asked whether it is open at a local moment, then activePriceRule picks one rule out of a list,
 * and last Menu::priceOf applies the rules read from the JSON fixture. The first two levels build
 * their rules in memory with the rule helper, so only the last one depends on the fixture file and
 * on the order of its products.
 */
#include "local_time.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/menu/menu.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

namespace {

// Start and end are minutes of the day, so 1320 is 22:00 and 120 is 02:00. By default the rule has
// no day limit and prices only the product "p", which is the one activeRule asks for.
MenuPriceRule rule(const char *id, int priority, std::optional<int> start, std::optional<int> end,
                   QList<int> days = {}, QHash<QString, qint64> prices = {{u"p"_s, 100}})
{
    MenuPriceRule r;
    r.id = QString::fromLatin1(id);
    r.priority = priority;
    r.startMinute = start;
    r.endMinute = end;
    r.daysOfWeek = std::move(days);
    r.prices = std::move(prices);
    return r;
}

} // namespace

// Runs under several TZ values (see tests/core/CMakeLists.txt): the answers
// depend on the local date-time only.
class PriceRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void isOpen_data()
    {
        QTest::addColumn<std::optional<int>>("start");
        QTest::addColumn<std::optional<int>>("end");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("open");
        // The value streamed into a row must have exactly the type of its column, so a plain int
        // has to be wrapped as an optional first.
        const auto m = [](int minute) { return std::optional<int>(minute); };
        const std::optional<int> none;
        // 2026-03-04 is a Wednesday.
        QTest::newRow("across midnight, late")
            << m(1320) << m(120) << QList<int>{} << local(2026, 3, 4, 23, 30) << true;
        QTest::newRow("across midnight, early")
            << m(1320) << m(120) << QList<int>{} << local(2026, 3, 4, 1, 59) << true;
        // The end minute is outside the window: 02:00 is minute 120, already closed, while 01:59
        // in the row above is still open.
        QTest::newRow("across midnight, end excluded")
            << m(1320) << m(120) << QList<int>{} << local(2026, 3, 4, 2, 0) << false;
        QTest::newRow("across midnight, midday")
            << m(1320) << m(120) << QList<int>{} << local(2026, 3, 4, 12, 0) << false;
        // Equal ends make an empty window, not a whole day: the rule is closed even at minute 600
        // itself.
        QTest::newRow("start equals end")
            << m(600) << m(600) << QList<int>{} << local(2026, 3, 4, 10, 0) << false;
        QTest::newRow("start equals end, other time")
            << m(600) << m(600) << QList<int>{} << local(2026, 3, 4, 3, 0) << false;
        // A window needs both ends. With one of them missing the other is ignored, so 03:00 is
        // open although it lies before minute 600.
        QTest::newRow("only a start is all day")
            << m(600) << none << QList<int>{} << local(2026, 3, 4, 3, 0) << true;
        QTest::newRow("only an end is all day")
            << none << m(60) << QList<int>{} << local(2026, 3, 4, 23, 0) << true;
        QTest::newRow("window start included")
            << m(900) << m(1080) << QList<int>{} << local(2026, 3, 4, 15, 0) << true;
        QTest::newRow("window last minute")
            << m(900) << m(1080) << QList<int>{} << local(2026, 3, 4, 17, 59) << true;
        QTest::newRow("window end excluded")
            << m(900) << m(1080) << QList<int>{} << local(2026, 3, 4, 18, 0) << false;
        // Days run from 1 for Monday to 7 for Sunday, as in QDate::dayOfWeek. An empty list, as in
        // the rows above, means no limit on the day.
        QTest::newRow("Saturday in weekend")
            << none << none << QList<int>{6, 7} << local(2026, 3, 7, 12, 0) << true;
        QTest::newRow("Sunday in weekend")
            << none << none << QList<int>{6, 7} << local(2026, 3, 8, 12, 0) << true;
        QTest::newRow("Friday not in weekend")
            << none << none << QList<int>{6, 7} << local(2026, 3, 6, 12, 0) << false;
        QTest::newRow("Monday is 1") << none << none << QList<int>{1} << local(2026, 3, 2, 0, 0) << true;
        // The day matches, as Wednesday is 3, but 19:00 is minute 1140 and the window ended at
        // 1080.
        QTest::newRow("day and window both needed")
            << m(900) << m(1080) << QList<int>{3} << local(2026, 3, 4, 19, 0) << false;
    }
    void isOpen()
    {
        QFETCH(std::optional<int>, start);
        QFETCH(std::optional<int>, end);
        QFETCH(QList<int>, days);
        QFETCH(QDateTime, at);
        QFETCH(bool, open);
        QCOMPARE(rule("r", 0, start, end, days).isOpen(at), open);
    }

    void activeRule()
    {
        const QDateTime at = local(2026, 3, 4, 12, 0);
        // With equal priority the smaller id wins. "b" stands first in the list, so taking the
        // first match would give the wrong answer.
        const QList<MenuPriceRule> ties{rule("b", 5, {}, {}), rule("a", 5, {}, {})};
        QCOMPARE(activePriceRule(u"p"_s, ties, at)->id, u"a"_s);

        const QList<MenuPriceRule> higher{rule("b", 5, {}, {}), rule("a", 5, {}, {}), rule("z", 6, {}, {})};
        QCOMPARE(activePriceRule(u"p"_s, higher, at)->id, u"z"_s);
        // The winner now stands first, where it stood last above: the place in the list must not
        // matter in either direction.
        const QList<MenuPriceRule> higherFirst{rule("z", 6, {}, {}), rule("a", 5, {}, {})};
        QCOMPARE(activePriceRule(u"p"_s, higherFirst, at)->id, u"z"_s);

        // Closed rules and rules without the product's price take no part.
        const QList<MenuPriceRule> skipped{
            rule("closed", 9, 0, 60), rule("other", 9, {}, {}, {}, {{u"q"_s, 1}}), rule("open", 1, {}, {})};
        QCOMPARE(activePriceRule(u"p"_s, skipped, at)->id, u"open"_s);
        // The result is a pointer, null when no rule applies, so a caller has to check it before
        // reading the rule.
        QCOMPARE(activePriceRule(u"missing"_s, skipped, at), nullptr);
        QCOMPARE(activePriceRule(u"p"_s, {}, at), nullptr);
    }

    // The snapshot's own rules at a local moment.
    void priceOfAt_data()
    {
        // The product column is an index into the menu's product list, so reordering the products
        // of the fixture breaks these rows.
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("product");
        QTest::addColumn<qint64>("price");
        // Products of the fixture: 1 lagman, 2 tea (list price 1999), 0 plov.
        QTest::newRow("happy hour tea") << local(2026, 3, 4, 15, 30) << 2 << qint64(1500);
        QTest::newRow("happy hour fraction kept whole") << local(2026, 3, 4, 15, 30) << 1 << qint64(3200000);
        QTest::newRow("after happy hour") << local(2026, 3, 4, 19, 0) << 2 << qint64(1999);
        QTest::newRow("Saturday has no happy hour") << local(2026, 3, 7, 15, 30) << 2 << qint64(1999);
        QTest::newRow("night plov") << local(2026, 3, 4, 23, 30) << 0 << qint64(5000000);
        // The night price carries over into the next date, like the window across midnight in
        // isOpen_data.
        QTest::newRow("night plov after midnight") << local(2026, 3, 5, 1, 0) << 0 << qint64(5000000);
        QTest::newRow("day plov") << local(2026, 3, 4, 12, 0) << 0 << qint64(4500000);
    }
    void priceOfAt()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, product);
        QFETCH(qint64, price);
        QFile file(velktest::besideProgram(VELK_TEST_DATA "/menu_snapshot.json"));
        // QVERIFY leaves the function on failure, so a file that did not open is never parsed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Menu menu = Menu::fromJson(json::parse(file.readAll()));
        const qint64 got = menu.priceOf(menu.products[product], at);
        QCOMPARE(got, price);
    }
};

VELK_TEST(PriceRuleTest)

#include "price_rule_test.moc"
