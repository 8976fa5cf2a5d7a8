/*
 * Checks when a suggestion is offered, when the till hints that a gift is near, and which order
 * lines a suggestion becomes when applied by hand. A _data slot supplies the rows for the slot of
 * the same name, which QtTest runs once per row. Promotions are built by suggestion() or parsed
 * from JSON, and orders come from the fixture's short specs, read as
 * product*quantity@price#promotion. Results are flattened to lists, so one comparison covers
 * content, count and order.
 */
#include "promotion_fixture.h"
#include "test_main.h"

#include "till/order/promotions.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;
using namespace promofixture;

namespace {

// A null reward stands for a promotion that gives no product. The name ends in the id, so two
// suggestions made here compare the same way by name as by id.
MenuPromotion suggestion(const char *id, const char *reward, QStringList triggers = {}, int sortOrder = 0)
{
    MenuPromotion p;
    p.id = QString::fromLatin1(id);
    p.name = u"Предложение "_s + p.id;
    p.kind = u"suggest"_s;
    if (reward)
        p.rewardProductId = QString::fromLatin1(reward);
    p.triggerProductIds = std::move(triggers);
    p.sortOrder = sortOrder;
    return p;
}

QStringList ids(const QList<MenuPromotion> &promotions)
{
    QStringList out;
    for (const MenuPromotion &p : promotions)
        out.append(p.id);
    return out;
}

} // namespace

// What the promotions strip offers and hints, and what a suggestion applied
// by hand adds.
class PromotionOffersTest : public QObject
{
    Q_OBJECT

private slots:
    void cart()
    {
        // A quantity becomes repeats: two of A and one of B give A, A, B, in the order of the
        // pairs.
        QCOMPARE(cartProductIds(QList<QPair<QString, int>>{{u"A"_s, 2}, {u"B"_s, 1}}),
                 (QStringList{u"A"_s, u"A"_s, u"B"_s}));
        // Promotion lines are in the cart too.
        QCOMPARE(cartProductIds(order({u"A*1"_s, u"C*2@10#s"_s})), (QStringList{u"A"_s, u"C"_s, u"C"_s}));
    }

    void visibility_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reward"); // "" for none
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<QStringList>("cart");
        QTest::addColumn<bool>("visible");

        const QString s = u"suggest"_s;
        const QStringList none;
        const QStringList pq = {u"P"_s, u"Q"_s};
        // An empty trigger list means that any product will do, but the cart has to hold
        // something.
        QTest::newRow("no triggers, empty cart") << s << u"C"_s << none << none << false;
        QTest::newRow("no triggers, any product") << s << u"C"_s << none << QStringList{u"A"_s} << true;
        QTest::newRow("trigger P in the cart") << s << u"C"_s << pq << QStringList{u"A"_s, u"P"_s} << true;
        QTest::newRow("trigger Q in the cart") << s << u"C"_s << pq << QStringList{u"Q"_s} << true;
        QTest::newRow("no trigger in the cart") << s << u"C"_s << pq << QStringList{u"A"_s} << false;
        QTest::newRow("reward already in the cart")
            << s << u"C"_s << pq << QStringList{u"P"_s, u"C"_s} << false;
        QTest::newRow("reward in the cart, no triggers")
            << s << u"C"_s << none << QStringList{u"C"_s} << false;
        QTest::newRow("no reward product") << s << QString() << none << QStringList{u"A"_s} << false;
        QTest::newRow("a combo is never offered")
            << u"combo"_s << u"C"_s << none << QStringList{u"A"_s} << false;
        QTest::newRow("a gift is never offered")
            << u"gift"_s << u"C"_s << none << QStringList{u"A"_s} << false;
    }

    void visibility()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reward);
        QFETCH(QStringList, triggers);
        QFETCH(QStringList, cart);
        // An empty cell becomes a null reward. The buffer behind qPrintable lives until the end of
        // the full expression, long enough for suggestion() to copy the text.
        MenuPromotion p = suggestion("s", reward.isEmpty() ? nullptr : qPrintable(reward), triggers);
        p.kind = kind;
        QTEST(isPromotionVisible(p, cart), "visible");
    }

    void visibleOrder()
    {
        // With A in the cart "hidden" drops out, since A is its own reward. The rest sort by
        // sortOrder, -1, 0, 0, 5, and the tie at 0 is settled by text: "p10" comes before "p9",
        // though it stands after it in this list.
        const QList<MenuPromotion> promos = {suggestion("p9", "C"), suggestion("late", "C", {}, 5),
                                             suggestion("p10", "C"), suggestion("early", "C", {}, -1),
                                             suggestion("hidden", "A")};
        QCOMPARE(ids(visiblePromotions(promos, {u"A"_s})),
                 (QStringList{u"early"_s, u"p10"_s, u"p9"_s, u"late"_s}));
    }

    void hints_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("priorTotal");
        QTest::addColumn<QStringList>("priorPromos");
        QTest::addColumn<QStringList>("declined");
        QTest::addColumn<QList<qint64>>("missing"); // one per hint of gift g100

        const QStringList none;
        // g100 asks for 100000 and the hint starts at half of that. 49999 is one short; in the
        // next row exactly 50000 is enough and leaves 50000 missing.
        QTest::newRow("below half") << QStringList{u"A*1@49999"_s} << qint64(0) << none << none
                                    << QList<qint64>{};
        QTest::newRow("half reached")
            << QStringList{u"A*1@50000"_s} << qint64(0) << none << none << QList<qint64>{50000};
        QTest::newRow("reached") << QStringList{u"A*1@100000"_s} << qint64(0) << none << none
                                 << QList<qint64>{};
        // Counting the gift line would make 60000, past the half; without it 40000 falls short.
        QTest::newRow("gift lines do not count") << QStringList{u"A*1@40000"_s, u"G*1@20000#other"_s}
                                                 << qint64(0) << none << none << QList<qint64>{};
        // A without a price in its spec costs 100, so 60000 + 100 = 60100 and 39900 are missing.
        QTest::newRow("earlier rounds count")
            << QStringList{u"A*1"_s} << qint64(60000) << none << none << QList<qint64>{39900};
        QTest::newRow("earlier rounds alone hint nothing")
            << none << qint64(60000) << none << none << QList<qint64>{};
        QTest::newRow("a declined gift is still hinted") << QStringList{u"A*1@70000"_s} << qint64(0) << none
                                                         << QStringList{u"g100"_s} << QList<qint64>{30000};
        // The line carries the promotion's id, which is enough to end the hint although 70000 is
        // still below the threshold.
        QTest::newRow("a gift already in the order")
            << QStringList{u"A*1@70000"_s, u"G*1@0#g100"_s} << qint64(0) << none << none << QList<qint64>{};
        QTest::newRow("a gift of an earlier round")
            << QStringList{u"A*1@70000"_s} << qint64(0) << QStringList{u"g100"_s} << none << QList<qint64>{};
    }

    void hints()
    {
        QFETCH(QStringList, lines);
        QFETCH(qint64, priorTotal);
        QFETCH(QStringList, priorPromos);
        QFETCH(QStringList, declined);
        QFETCH(QList<qint64>, missing);

        // Neither "other", a gift with no threshold, nor "s", a suggestion that has one, may
        // produce a hint. The id check in the loop below fails if one does.
        const auto promos = promotions(R"([
            {"id":"g100","name":"Подарок","kind":"gift","minSubtotal":100000,"rewardProductId":"G"},
            {"id":"other","name":"Без порога","kind":"gift","rewardProductId":"G"},
            {"id":"s","name":"Чай","kind":"suggest","rewardProductId":"C","minSubtotal":1}])");
        TillOrder o = order(lines, promos);
        o.priorRoundsTotal = priorTotal;
        o.priorRoundPromotionIds = QSet<QString>(priorPromos.cbegin(), priorPromos.cend());
        o.declinedGiftPromotionIds = QSet<QString>(declined.cbegin(), declined.cend());

        QList<qint64> got;
        for (const GiftHint &hint : giftHints(o, promos)) {
            QCOMPARE(hint.promo.id, u"g100"_s);
            got.append(hint.missing);
        }
        QCOMPARE(got, missing);
    }

    void hintsKeepTheMenuOrder()
    {
        // A costs 100, past half of both thresholds (75 and 60), and leaves 150 - 100 = 50 and 120
        // - 100 = 20. Unlike visiblePromotions, giftHints keeps the order of the list and ignores
        // sortOrder, so "late" stays first.
        const auto promos = promotions(R"([
            {"id":"late","name":"B","kind":"gift","minSubtotal":150,"rewardProductId":"G","sortOrder":9},
            {"id":"early","name":"A","kind":"gift","minSubtotal":120,"rewardProductId":"G","sortOrder":1}])");
        QStringList got;
        for (const GiftHint &hint : giftHints(order({u"A*1"_s}), promos))
            got.append(hint.promo.id + u':' + QString::number(hint.missing));
        QCOMPARE(got, (QStringList{u"late:50"_s, u"early:20"_s}));
    }

    void linesOfAPromotion()
    {
        // promotionLines takes the price lookup as a function, so this test needs no menu. Without
        // a rewardPrice the looked-up 40 is used; once set, 25 replaces it.
        const auto priceOf = [](const QString &id) { return id == u"C" ? qint64(40) : qint64(0); };
        MenuPromotion p = suggestion("s", "C");
        QCOMPARE(promotionLines(p, priceOf), (QList<PromotionLine>{{u"C"_s, 40}}));
        p.rewardPrice = 25;
        QCOMPARE(promotionLines(p, priceOf), (QList<PromotionLine>{{u"C"_s, 25}}));
        QCOMPARE(promotionLines(suggestion("s", nullptr), priceOf), QList<PromotionLine>{});
    }

    void manualLines_data()
    {
        QTest::addColumn<QString>("reward");
        QTest::addColumn<std::optional<qint64>>("rewardPrice");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("at the reward price")
            << u"C"_s << std::optional<qint64>(25) << QStringList{u"C*1@25#s"_s};
        QTest::newRow("no reward price: the list price")
            << u"C"_s << std::optional<qint64>() << QStringList{u"C*1@40#s"_s};
        QTest::newRow("a weighed reward adds nothing")
            << u"W"_s << std::optional<qint64>(25) << QStringList{};
        QTest::newRow("a reward missing from the menu")
            << u"X"_s << std::optional<qint64>(25) << QStringList{};
    }

    void manualLines()
    {
        QFETCH(QString, reward);
        QFETCH(std::optional<qint64>, rewardPrice);
        MenuPromotion p = suggestion("s", qPrintable(reward));
        p.rewardPrice = rewardPrice;

        const QList<OrderLine> lines = manualPromotionLines(p, pricing());
        QStringList got;
        for (const OrderLine &line : lines) {
            got.append(render(line));
            // A new line of the first guest, whichever guest the till has current.
            QCOMPARE(line.guest, 1);
            QVERIFY(!line.course);
            // value_or turns a missing kind or name into an empty string, which fails the
            // comparison instead of throwing.
            QCOMPARE(line.promotionKind.value_or(QString()), u"suggest"_s);
            QCOMPARE(line.promotionName.value_or(QString()), p.name);
        }
        // For the rows that add nothing the loop body does not run, so this comparison alone
        // checks them.
        QTEST(got, "lines");
    }

    void manualLinesNeedAMenu()
    {
        // A default-constructed context has no menu to find C in, so even a reward that is
        // otherwise valid gives no line.
        QCOMPARE(manualPromotionLines(suggestion("s", "C"), PricingContext{}).size(), 0);
    }
};

VELK_TEST(PromotionOffersTest)
#include "promotion_offers_test.moc"
