/*
 * Table-driven and randomised Qt tests of applyAutoPromotions, which rewrites the lines of a
 * TillOrder so that they match the combo and gift promotions it is handed. Orders are built from
 * the short text tokens of the fixture, passed through the engine and rendered back to the same
 * tokens, so expected results cover line order as well as quantity, price and promotion id. Table
 * rows go through the engine twice on one order, because a settled order has to survive another
 * run unchanged. Separate tests cover the fields that tokens don't show, prices near the 64-bit
 * limit, and long chains of edits checked by invariants instead of fixed results.
 */
#include "promotion_fixture.h"
#include "test_main.h"

#include "till/order/promotions.h"

#include <QRandomGenerator>
#include <QTest>

#include <map>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;
using namespace promofixture;

namespace {

// A, A, B (100, 100, 50) at 200: shares 80, 80, 40.
const char *const kAab = R"([{"id":"aab","name":"Два A и B","kind":"combo",
                              "comboProductIds":["A","A","B"],"rewardPrice":200}])";
// One more than the shares can split evenly: 201*100/250 is 80.4 and 201*50/250 is 40.2, so
// rounding down gives 80, 80, 40, and 1 is left over.
const char *const kAab201 = R"([{"id":"aab","name":"Два A и B","kind":"combo",
                                 "comboProductIds":["A","A","B"],"rewardPrice":201}])";
// Z and Y have a list price of 0, so there is no price ratio to split by; a proportional share
// would divide by zero.
const char *const kFree = R"([{"id":"zzy","name":"Бесплатные","kind":"combo",
                               "comboProductIds":["Z","Z","Y"],"rewardPrice":100}])";
// W is sold by weight in the fixture menu, while A is an ordinary piece.
const char *const kWeighed = R"([{"id":"aw","name":"A и W","kind":"combo",
                                  "comboProductIds":["A","W"],"rewardPrice":150}])";
// The fixture menu has no product X.
const char *const kMissing = R"([{"id":"ax","name":"A и X","kind":"combo",
                                  "comboProductIds":["A","X"],"rewardPrice":150}])";
// Two combos over A; the later one in the menu applies first.
const char *const kShared = R"([
    {"id":"ab","name":"A и B","kind":"combo","comboProductIds":["A","B"],"rewardPrice":120,"sortOrder":2},
    {"id":"ac","name":"A и C","kind":"combo","comboProductIds":["A","C"],"rewardPrice":110,"sortOrder":1}])";
// List prices 100 and 50 at a set price of 120 give shares of 80 and 40.
const char *const kAb =
    R"([{"id":"ab","name":"A и B","kind":"combo","comboProductIds":["A","B"],"rewardPrice":120}])";
// No rewardPrice here, which the rows expect to mean a gift line at price 0.
const char *const kGift50k = R"([{"id":"g50","name":"Подарок","kind":"gift","minSubtotal":50000,
                                  "rewardProductId":"G"}])";
// No minSubtotal here, so a single paid line is enough to earn the gift.
const char *const kGift =
    R"([{"id":"g","name":"Подарок","kind":"gift","rewardProductId":"G","rewardPrice":100}])";
const char *const kGiftWeighed = R"([{"id":"gw","name":"Подарок","kind":"gift","rewardProductId":"W"}])";
const char *const kGiftMissing = R"([{"id":"gx","name":"Подарок","kind":"gift","rewardProductId":"X"}])";
// The gift has the lower sortOrder and its threshold of 250 equals the list total of A, A, B. It
// would be earned if gifts were decided before combos had lowered the prices.
const char *const kComboThenGift = R"([
    {"id":"g250","name":"Подарок","kind":"gift","minSubtotal":250,"rewardProductId":"G","sortOrder":-1},
    {"id":"aab","name":"Два A и B","kind":"combo","comboProductIds":["A","A","B"],"rewardPrice":200}])";
const char *const kSuggest =
    R"([{"id":"s","name":"Чай","kind":"suggest","rewardProductId":"C","rewardPrice":10}])";

} // namespace

// Qt Test runs the private slots as tests and feeds cases() from cases_data(). The class is
// declared in a .cpp file, so its moc output has to be included after it, at the end of the file.
class PromotionEngineTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case: the lines and order fields that go in, the lines and
    // declined gifts that come out; a second run must change nothing.
    void cases_data()
    {
        // Values are streamed into a row by position, so the order and types of these columns must
        // match each newRow below. That is why the totals are written as qint64(0) and not as a
        // plain 0.
        QTest::addColumn<QString>("promos");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<qint64>("priorTotal");
        QTest::addColumn<QStringList>("priorPromos");
        QTest::addColumn<QStringList>("declined");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QStringList>("declinedOut");

        const QStringList none;
        // Shorthand for rows with no earlier rounds and no declined gifts, before or after. Rows
        // that need one of those fields call newRow themselves.
        const auto row = [&](const char *name, const char *promos, const QStringList &in,
                             const QStringList &out) {
            QTest::newRow(name) << QString::fromUtf8(promos) << in << qint64(0) << none << none << out
                                << none;
        };

        // The line marked aab stays as it is even though the menu has no such promotion: the
        // engine doesn't clean up marks it can't look up.
        row("no promotions touch nothing", "[]", {u"A*4@80#aab"_s, u"A*1"_s}, {u"A*4@80#aab"_s, u"A*1"_s});
        // Two B allow two sets, which need four A, so one of the five A stays plain. The new combo
        // lines go to the end of the order.
        row("A A B at 200 forms two sets", kAab, {u"A*5"_s, u"B*2"_s},
            {u"A*1"_s, u"A*4@80#aab"_s, u"B*2@40#aab"_s});
        // The leftover 1 goes to one piece, not to both A, so the two A end up on separate lines:
        // 81 + 80 + 40 = 201.
        row("A A B at 201: the first share takes the remainder", kAab201, {u"A*2"_s, u"B*1"_s},
            {u"A*1@81#aab"_s, u"A*1@80#aab"_s, u"B*1@40#aab"_s});
        // 100 split three ways is 33 each with 1 left over, which goes to the first piece: 34 + 33
        // + 33.
        row("free products share the set price evenly", kFree, {u"Z*2"_s, u"Y*1"_s},
            {u"Z*1@34#zzy"_s, u"Z*1@33#zzy"_s, u"Y*1@33#zzy"_s});
        // Without a B there are no whole sets, so the four combo pieces join the existing plain
        // line: 1 + 4 = 5, with no new line made.
        row("B removed dissolves the combo into the oldest plain A", kAab, {u"A*1"_s, u"A*4@80#aab"_s},
            {u"A*5"_s});
        // Two B still call for four A. The combo line has three, so the plain piece fills the gap
        // and its emptied line disappears.
        row("a lowered combo line takes a spare plain piece back", kAab,
            {u"A*1"_s, u"A*3@80#aab"_s, u"B*2@40#aab"_s}, {u"A*4@80#aab"_s, u"B*2@40#aab"_s});
        // Three A cover one set of two. The third A and the second B return as new plain lines,
        // since there are none to join.
        row("a lowered combo line without a spare dissolves a set", kAab, {u"A*3@80#aab"_s, u"B*2@40#aab"_s},
            {u"A*2@80#aab"_s, u"B*1@40#aab"_s, u"A*1"_s, u"B*1"_s});
        // 75 is not the current share of 80, so the A line is released and its pieces are then
        // taken again at 80. The new line is appended, which is why A now comes after B.
        row("a combo line priced by hand goes back to plain", kAab, {u"A*2@75#aab"_s, u"B*1@40#aab"_s},
            {u"B*1@40#aab"_s, u"A*2@80#aab"_s});
        // Each flag marks the pieces with something a combo line would lose or misprice, so the A
        // line must come out untouched and B must stay plain.
        for (const char *flag : {"g2", "note", "mod", "var", "course", "disc"}) {
            const QString piece = u"A*2/"_s + QString::fromLatin1(flag);
            QTest::newRow(qPrintable(u"pieces with "_s + QString::fromLatin1(flag) + u" never join"_s))
                << QString::fromUtf8(kAab) << QStringList{piece, u"B*1"_s} << qint64(0) << none << none
                << QStringList{piece, u"B*1"_s} << none;
        }
        // Both A lines are used up, and the 90 and the half portion give way to the set share of
        // 80.
        row("an overridden price and a half portion are still plain", kAab,
            {u"A*1@90"_s, u"A*1/half"_s, u"B*1"_s}, {u"A*2@80#aab"_s, u"B*1@40#aab"_s});
        // One A is needed. It comes from the later A*2@90 line, which drops to 1, while the first
        // A line is left alone.
        row("consume takes the newest plain line first", kAb, {u"A*1"_s, u"B*1"_s, u"A*2@90"_s},
            {u"A*1"_s, u"A*1@90"_s, u"A*1@80#ab"_s, u"B*1@40#ab"_s});
        // The ab set has no B, so its A is released. It joins the first plain line by position,
        // and the later one at 90 keeps its quantity.
        row("release adds to the oldest plain line", kAb, {u"A*1"_s, u"A*1@80#ab"_s, u"A*1@90"_s},
            {u"A*2"_s, u"A*1@90"_s});
        // Skipping means hands off: the existing aw line is neither released nor repriced,
        // although 50 is no valid share.
        row("a weighed combo product skips the combo", kWeighed, {u"A*1@50#aw"_s, u"A*2"_s},
            {u"A*1@50#aw"_s, u"A*2"_s});
        row("a combo product missing from the menu skips the combo", kMissing, {u"A*1@50#ax"_s, u"A*2"_s},
            {u"A*1@50#ax"_s, u"A*2"_s});
        // The ac set costs 110 over a list total of 140: 78.57 and 31.43 round down to 78 and 31,
        // and the leftover 1 makes A 79. No A is left for ab, so B stays plain.
        row("the lower sortOrder takes the shared product first", kShared, {u"A*1"_s, u"B*1"_s, u"C*1"_s},
            {u"B*1"_s, u"A*1@79#ac"_s, u"C*1@31#ac"_s});
        row("neither combo takes the other's pieces", kShared, {u"A*2"_s, u"B*1"_s, u"C*1"_s},
            {u"A*1@79#ac"_s, u"C*1@31#ac"_s, u"A*1@80#ab"_s, u"B*1@40#ab"_s});
        // A set given up by a later combo frees a piece an earlier one can
        // use: it is taken in the same run, not on the next change.
        row("a piece freed by a later combo joins an earlier one", kShared, {u"A*1@80#ab"_s, u"C*1"_s},
            {u"A*1@79#ac"_s, u"C*1@31#ac"_s});
        // Pieces are summed over all lines of a product, so 2 + 2 A with 2 B are two full sets and
        // the lines aren't merged.
        row("a split combo line keeps the set", kAab, {u"A*2@80#aab"_s, u"A*2@80#aab"_s, u"B*2@40#aab"_s},
            {u"A*2@80#aab"_s, u"A*2@80#aab"_s, u"B*2@40#aab"_s});
        // Neither 3 nor 1 is a multiple of the two A in a set; the sum of 4 is what counts.
        row("a split combo line unevenly keeps the set", kAab,
            {u"A*3@80#aab"_s, u"A*1@80#aab"_s, u"B*2@40#aab"_s},
            {u"A*3@80#aab"_s, u"A*1@80#aab"_s, u"B*2@40#aab"_s});
        // One B allows one set, so two of the four A must go. The last line gives up its single
        // piece and vanishes, then the first drops from 3 to 2.
        row("a split combo line shrinks from the last", kAab,
            {u"A*3@80#aab"_s, u"A*1@80#aab"_s, u"B*1@40#aab"_s},
            {u"A*2@80#aab"_s, u"B*1@40#aab"_s, u"A*2"_s});
        // Two sets need four A and the combo lines hold two. Both plain pieces go to the first
        // combo line, 1 + 2 = 3, and the second is unchanged.
        row("a split combo line grows the first", kAab,
            {u"A*1@80#aab"_s, u"A*1@80#aab"_s, u"B*2@40#aab"_s, u"A*2"_s},
            {u"A*3@80#aab"_s, u"A*1@80#aab"_s, u"B*2@40#aab"_s});

        row("no gift at 49 999", kGift50k, {u"A*1@49999"_s}, {u"A*1@49999"_s});
        row("a gift at 50 000, free without a reward price", kGift50k, {u"A*1@50000"_s},
            {u"A*1@50000"_s, u"G*1@0#g50"_s});
        row("a gift dropped below its threshold goes", kGift50k, {u"A*1@49999"_s, u"G*1@0#g50"_s},
            {u"A*1@49999"_s});
        // 30000 from earlier rounds plus 20000 now reaches exactly 50000, and the threshold is
        // inclusive.
        QTest::newRow("earlier rounds count toward the threshold")
            << QString::fromUtf8(kGift50k) << QStringList{u"A*1@20000"_s} << qint64(30000) << none << none
            << QStringList{u"A*1@20000"_s, u"G*1@0#g50"_s} << none;
        // Z is free, so this round adds 0. The gift is withheld although 60000 is above the
        // threshold, because the current round must have a value of its own.
        QTest::newRow("earlier rounds alone give nothing")
            << QString::fromUtf8(kGift50k) << QStringList{u"Z*1"_s} << qint64(60000) << none << none
            << QStringList{u"Z*1"_s} << none;
        row("a gift without a threshold at its reward price", kGift, {u"A*1"_s}, {u"A*1"_s, u"G*1@100#g"_s});
        // The G line is already in the order, so this also checks that the engine removes a gift
        // whose id is among the earlier rounds' promotions.
        QTest::newRow("a gift of an earlier round is not given again")
            << QString::fromUtf8(kGift) << QStringList{u"A*1"_s, u"G*1@100#g"_s} << qint64(100)
            << QStringList{u"g"_s} << none << QStringList{u"A*1"_s} << none;
        QTest::newRow("a declined gift stays out")
            << QString::fromUtf8(kGift) << QStringList{u"A*1"_s} << qint64(0) << none << QStringList{u"g"_s}
            << QStringList{u"A*1"_s} << QStringList{u"g"_s};
        // A gift line that is present wins over its id in the declined set: the line stays and the
        // id is cleared, so declinedOut is empty.
        QTest::newRow("an undone removal lifts the decline")
            << QString::fromUtf8(kGift) << QStringList{u"A*1"_s, u"G*1@100#g"_s} << qint64(0) << none
            << QStringList{u"g"_s} << QStringList{u"A*1"_s, u"G*1@100#g"_s} << none;
        row("a gift raised to 3 is held at 1", kGift, {u"A*1"_s, u"G*3@100#g"_s}, {u"A*1"_s, u"G*1@100#g"_s});
        row("a second line of one gift goes", kGift, {u"G*1@100#g"_s, u"A*1"_s, u"G*1@100#g"_s},
            {u"G*1@100#g"_s, u"A*1"_s});
        // 70 differs from the current reward price of 100. Unlike a combo line, a gift line isn't
        // repriced or rebuilt.
        row("a gift line keeps the price it was made with", kGift, {u"A*1"_s, u"G*1@70#g"_s},
            {u"A*1"_s, u"G*1@70#g"_s});
        row("a weighed gift product is never given", kGiftWeighed, {u"A*1"_s, u"W*1@0#gw"_s}, {u"A*1"_s});
        row("a gift product missing from the menu is never given", kGiftMissing, {u"A*1"_s}, {u"A*1"_s});
        // A gift line doesn't count toward the base that earns it; otherwise a gift could keep
        // itself in an order with nothing else in it.
        row("only gift lines: base 0, the gift goes", kGift, {u"G*1@100#g"_s}, {});
        // The list total of 250 would meet the threshold, but the combo brings it to 80*2 + 40 =
        // 200, so no gift is added.
        row("the threshold is measured on combo prices", kComboThenGift, {u"A*2"_s, u"B*1"_s},
            {u"A*2@80#aab"_s, u"B*1@40#aab"_s});
        // 49990 + 10 is exactly 50000, so the gift appears only if the suggestion line is counted.
        row("a suggestion line counts toward a gift and is left alone", kGift50k,
            {u"A*1@49990"_s, u"C*1@10#s"_s}, {u"A*1@49990"_s, u"C*1@10#s"_s, u"G*1@0#g50"_s});
        row("suggestions are never applied", kSuggest, {u"A*1"_s}, {u"A*1"_s});
    }

    void cases()
    {
        QFETCH(QString, promos);
        QFETCH(QStringList, in);
        QFETCH(qint64, priorTotal);
        QFETCH(QStringList, priorPromos);
        QFETCH(QStringList, declined);

        // The suggestion of the last rows is known to the line parser only.
        auto menuPromos = promotions(promos.toUtf8().constData());
        // The parser needs the suggestion to give "#s" lines their name and kind; the engine still
        // gets menuPromos, without that addition.
        auto parsePromos = menuPromos + promotions(kSuggest);
        TillOrder o = order(in, parsePromos);
        o.priorRoundsTotal = priorTotal;
        o.priorRoundPromotionIds = QSet<QString>(priorPromos.cbegin(), priorPromos.cend());
        o.declinedGiftPromotionIds = QSet<QString>(declined.cbegin(), declined.cend());

        // The second pass works on the output of the first and must match the same expected
        // columns. This catches results that drift or flip between runs.
        for (int run = 1; run <= 2; ++run) {
            applyAutoPromotions(o, menuPromos, *menu(), pricing());
            QTEST(render(o), "out");
            // QSet has no fixed iteration order, so the ids are sorted before they are compared.
            QTEST(sorted(o.declinedGiftPromotionIds), "declinedOut");
        }
    }

    // New lines carry the promotion's name and kind, and a gift line made by
    // the engine is a line of guest 1 at the list price in force.
    void newLinesCarryTheMarks()
    {
        // Tokens don't show the name, the kind or the list price, so these are checked on the
        // lines themselves.
        const auto promos = promotions(R"([
            {"id":"aab","name":"Два A и B","kind":"combo","comboProductIds":["A","A","B"],"rewardPrice":200},
            {"id":"g","name":"Подарок","kind":"gift","rewardProductId":"G"}])");
        TillOrder o = order({u"A*2"_s, u"B*1"_s});
        applyAutoPromotions(o, promos, *menu(), pricing());
        QCOMPARE(o.lines.size(), 3);
        for (const OrderLine &line : o.lines) {
            const bool gift = line.product.id == u"G";
            QCOMPARE(line.promotionName.value_or(QString()), gift ? u"Подарок"_s : u"Два A и B"_s);
            QCOMPARE(line.promotionKind.value_or(QString()), gift ? u"gift"_s : u"combo"_s);
            QCOMPARE(line.guest, 1);
            QVERIFY(!line.course);
            QCOMPARE(line.listPrice, line.product.basePrice);
        }
        // The combo saves 250 - 200 = 50 and the free G saves its list price of 500, 550 in all.
        QCOMPARE(o.promoSavings(), qint64(250 - 200 + 500));
    }

    // Set price times list price does not fit 64 bits; the shares still add
    // up to the set price.
    void largeFiguresDoNotWrap()
    {
        // The same changed menu goes to both the engine and pricing(m), so list prices agree
        // wherever they are read. The fixture adds A first and B second, which is what indexes 0
        // and 1 rely on.
        auto m = menu();
        m->products[0].basePrice = qint64(4'000'000'000'000'000'000); // A
        m->products[1].basePrice = qint64(2'000'000'000'000'000'000); // B
        // A's share is 3e18 * 4e18 / 6e18 = 2e18. The product, 1.2e37, is far above the 64-bit
        // limit of about 9.2e18, while the inputs and the results fit.
        const qint64 setPrice = qint64(3'000'000'000'000'000'000);
        QList<MenuPromotion> promos = promotions(kAb);
        promos[0].rewardPrice = setPrice;
        TillOrder o(1, QDateTime());
        o.lines = {OrderLine(m->products[0], 1), OrderLine(m->products[1], 1)};
        applyAutoPromotions(o, promos, *m, pricing(m));
        QCOMPARE(o.lines.size(), 2);
        QCOMPARE(o.lines[0].priceOverride, std::optional<qint64>(2'000'000'000'000'000'000));
        QCOMPARE(o.lines[1].priceOverride, std::optional<qint64>(1'000'000'000'000'000'000));
    }

    // Random adds, removals, quantity edits and splits over two combos that
    // share B and two gifts: after every edit the engine keeps each product's
    // non-gift pieces, makes no line below 1, forms combo lines in whole sets
    // at the current shares, and a second run changes nothing.
    void randomEditsKeepThePieces()
    {
        const auto promos = promotions(R"([
            {"id":"aab","name":"Два A и B","kind":"combo","comboProductIds":["A","A","B"],"rewardPrice":200,"sortOrder":1},
            {"id":"bc","name":"B и C","kind":"combo","comboProductIds":["B","C"],"rewardPrice":60},
            {"id":"g","name":"Подарок","kind":"gift","minSubtotal":600,"rewardProductId":"G"},
            {"id":"g0","name":"Бонус","kind":"gift","rewardProductId":"G","rewardPrice":1,"sortOrder":5}])");
        const auto catalogue = menu();
        const QStringList sellable = {u"A"_s, u"B"_s, u"C"_s};
        // combo id -> product -> pieces per set, and the valid prices
        const std::map<QString, std::map<QString, qint64>> perSet = {{u"aab"_s, {{u"A"_s, 2}, {u"B"_s, 1}}},
                                                                     {u"bc"_s, {{u"B"_s, 1}, {u"C"_s, 1}}}};
        // Worked out by hand from the list prices. For bc, 60*50/90 and 60*40/90 round down to 33
        // and 26, and the leftover 1 makes B 34. These must be updated if the fixture prices or
        // the set prices above change.
        const QSet<QString> prices = {u"aab|A|80"_s, u"aab|B|40"_s, u"bc|B|34"_s, u"bc|C|26"_s};

        // Gift lines are left out because the engine may add, drop or resize them. A plain line
        // has no kind, which compares unequal to "gift", so it is counted.
        const auto pieces = [](const TillOrder &o) {
            std::map<QString, qint64> count;
            for (const OrderLine &line : o.lines) {
                if (line.promotionKind != u"gift")
                    count[line.product.id] += line.qty;
            }
            return count;
        };

        // The fixed seed gives the same edits on each run, so a failing step number can be
        // reproduced.
        QRandomGenerator random(20260304);
        TillOrder o(1, QDateTime());
        for (int step = 0; step < 3000; ++step) {
            // An empty order has no line to remove, resize or split, so adding is the one action
            // on offer.
            const int action = int(random.bounded(o.lines.isEmpty() ? 1 : 4));
            QString what;
            if (action == 0) { // add a piece, sometimes one that may not join
                const QString id = sellable[int(random.bounded(sellable.size()))];
                OrderLine line = parseLine(id + u"*1"_s, promos);
                // About one added piece in six belongs to guest 2, which keeps it out of combos
                // and mixes such lines in with the ones that can join.
                if (random.bounded(6) == 0)
                    line.guest = 2;
                auto same = std::find_if(o.lines.begin(), o.lines.end(),
                                         [&](const OrderLine &l) { return l.sameItemAs(line); });
                if (same != o.lines.end())
                    same->qty += line.qty;
                else
                    o.lines.append(line);
                what = u"add "_s + id;
            } else if (action == 1) { // remove a line; a gift's removal declines it
                const int i = int(random.bounded(o.lines.size()));
                // The engine doesn't record declines by itself here, so the test does it, as
                // otherwise the removed gift would come straight back.
                if (o.lines[i].promotionKind == u"gift")
                    o.declinedGiftPromotionIds.insert(*o.lines[i].promotionId);
                what = u"remove "_s + render(o.lines[i]);
                o.lines.removeAt(i);
            } else if (action == 2) { // set a quantity
                const int i = int(random.bounded(o.lines.size()));
                // This hits combo and gift lines too, giving broken sets and gifts above 1 that
                // the engine has to repair.
                o.lines[i].qty = 1 + int(random.bounded(5));
                what = u"qty "_s + render(o.lines[i]);
            } else { // split a line in two
                const int i = int(random.bounded(o.lines.size()));
                // A single piece can't be split. The step ends without an edit, so the engine
                // isn't run for it.
                if (o.lines[i].qty < 2)
                    continue;
                // The part ranges from 1 to qty - 1, so both halves keep at least one piece.
                const int part = 1 + int(random.bounded(o.lines[i].qty - 1));
                OrderLine copy = o.lines[i];
                // The copy needs its own id, or two lines of the order would share one.
                copy.id = u"split-%1"_s.arg(step);
                copy.qty = part;
                o.lines[i].qty -= part;
                o.lines.insert(i + 1, copy);
                what = u"split "_s + render(o.lines[i]);
            }
            // Taken after the edit and before the engine runs, so the comparison judges the engine
            // and not the edit.
            const auto before = pieces(o);
            const QString context = u"step %1 (%2): %3"_s.arg(step).arg(what, render(o).join(u' '));

            applyAutoPromotions(o, promos, *catalogue, pricing());
            QVERIFY2(pieces(o) == before, qPrintable(context + u" -> "_s + render(o).join(u' ')));

            std::map<QString, std::map<QString, qint64>> inCombo;
            for (const OrderLine &line : o.lines) {
                QVERIFY2(line.qty >= 1, qPrintable(context));
                if (line.promotionKind == u"combo") {
                    QVERIFY2(prices.contains(*line.promotionId + u'|' + line.product.id + u'|' +
                                             QString::number(line.unitPrice())),
                             qPrintable(context));
                    inCombo[*line.promotionId][line.product.id] += line.qty;
                }
            }
            for (const auto &[combo, needs] : perSet) {
                // The set count comes from the first product of the combo and the others are held
                // to it. Integer division also exposes a partial set: three A in aab give 3/2 = 1
                // set, and 1*2 is not 3. A combo with no lines passes as 0 sets.
                const qint64 sets = inCombo[combo][needs.begin()->first] / needs.begin()->second;
                for (const auto &[product, n] : needs)
                    QVERIFY2(inCombo[combo][product] == sets * n,
                             qPrintable(context + u" -> "_s + render(o).join(u' ')));
            }

            const QStringList settled = render(o);
            // Copied before the second run, since that run could change the declined ids while
            // leaving the rendered lines equal.
            const QSet<QString> declined = o.declinedGiftPromotionIds;
            applyAutoPromotions(o, promos, *catalogue, pricing());
            QVERIFY2(render(o) == settled, qPrintable(context + u" -> "_s + settled.join(u' ')));
            QCOMPARE(o.declinedGiftPromotionIds, declined);
        }
    }
};

VELK_TEST(PromotionEngineTest)
#include "promotion_engine_test.moc"
