/*
 * Pins the money rules of an order and its JSON form. Figures are built up in steps: single lines
 * with options, weight and promotion prices, then whole-order discounts and promotion savings,
 * then the settlement rows and the exported object. Orders are built in memory from small helper
 * functions, with amounts held as integers. Two pieces of process-wide state matter, the clock and
 * the menu provider; both are set before a test and taken down after it. Table-driven tests get
 * their rows from the function of the same name ending in _data, and one test compares against a
 * JSON file stored beside the program.
 */
#include "local_time.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/order_model.h"
#include "platform/clock.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;

namespace {

// The Cyrillic literals arrive as raw bytes in the source encoding and are keyed by language code.
// There is no "uz" entry, which the title fallback check in namesAndCount depends on.
NameMap names(const char *ru, const char *en)
{
    return NameMap::fromJson(Json{{"ru", ru}, {"en", en}});
}

// Every product gets the same category and the Latte name whatever its id, so a test that needs to
// tell names apart must set p.name itself, as toApiGolden does for the cake, pizza and cheese-free
// rows. The id goes through fromLatin1, so keep ids ASCII.
MenuProduct product(const char *id, qint64 price, bool giftCertificate = false)
{
    MenuProduct p;
    p.id = QString::fromLatin1(id);
    p.categoryId = u"cat-hot"_s;
    p.name = names("Латте", "Latte");
    p.basePrice = price;
    p.isGiftCertificate = giftCertificate;
    return p;
}

// The delta is added to the line's list price and may be negative; a total below zero is floored
// by the line, not here.
ProductVariant variant(const char *id, qint64 delta)
{
    return {QString::fromLatin1(id), names("Большой", "Large"), delta};
}

// The default name suits tests that only look at money; pass ru and en when the name itself shows
// up in the result.
ModifierOption option(const char *id, qint64 delta, const char *ru = "Сироп", const char *en = "Syrup")
{
    return {QString::fromLatin1(id), names(ru, en), delta};
}

// A line at a fixed price: no price rule can reach it.
OrderLine line(qint64 price, OrderLineOptions options = {})
{
    // The price is passed twice on purpose: once as the product's base price and once as the
    // line's list price. Giving the list price directly bypasses PricingContext, so neither the
    // clock nor a menu is consulted.
    return OrderLine(product("p-latte", price), price, std::move(options));
}

// When an order is made; its figures never depend on it.
QDateTime made()
{
    return local(2026, 3, 4, 12, 0);
}

// Returns a null Json when the file can't be opened, which then differs from any real order and
// makes the comparison fail instead of passing silently.
Json loadGolden(const QString &name)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return json::parse(file.readAll());
}

} // namespace

// Qt Test finds the private slots by reflection and runs them on one shared object, so anything
// kept in a member carries over between tests unless init() sets it again.
class OrderModelTest : public QObject
{
    Q_OBJECT

private:
    // Installed by address as the global clock, so it has to outlive each test; being a member of
    // the test object ensures that.
    TestClock m_clock;

private slots:
    // Runs before each test function and before each data row, so a time advanced or a menu
    // installed by one test can't leak into the next.
    void init()
    {
        m_clock.setNow(local(2026, 3, 4, 12, 0).toUTC()); // a Wednesday
        Clock::setInstance(&m_clock);
        MenuSource::setProvider({});
    }

    // Runs after a failed test too, which matters because QCOMPARE and QVERIFY return early and
    // skip whatever tidying the test would do at its end.
    void cleanup()
    {
        MenuSource::setProvider({});
        Clock::setInstance(nullptr);
    }

    // Values are streamed in column order and must have exactly the column's type, hence the
    // qint64(...) casts: a bare 1000 is an int and Qt Test would abort on the mismatch. An invalid
    // QVariant stands for an option that isn't set.
    void lineFigures_data()
    {
        QTest::addColumn<qint64>("listPrice");
        QTest::addColumn<QVariant>("variantDelta");
        QTest::addColumn<QList<qint64>>("optionDeltas");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QVariant>("weight");
        // Replaces the unit price but leaves the base unit price alone; savings are the gap
        // between the two.
        QTest::addColumn<QVariant>("priceOverride");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("promotion");
        // expected
        QTest::addColumn<qint64>("baseUnit");
        // What the customer is charged per unit, after any override but before the line's
        // discount.
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("net");
        // Counted only when a promotion is set, and never below 0.
        QTest::addColumn<qint64>("savings");

        const QVariant none;
        const QList<qint64> noOptions;
        QTest::newRow("counted line")
            << qint64(1000) << none << noOptions << 3 << none << none << 0 << false << qint64(1000)
            << qint64(1000) << qint64(3000) << qint64(0) << qint64(3000) << qint64(0);
        // Unit price is 1000 + 500 + 200 + 300 = 2000, and two of them make 4000.
        QTest::newRow("variant and options add")
            << qint64(1000) << QVariant(500) << QList<qint64>{200, 300} << 2 << none << none << 0 << false
            << qint64(2000) << qint64(2000) << qint64(4000) << qint64(0) << qint64(4000) << qint64(0);
        // 1000 - 1500 would be -500; the base unit price stops at 0, so everything derived from it
        // is 0 as well.
        QTest::newRow("negative total delta floors at 0")
            << qint64(1000) << QVariant(-1500) << noOptions << 1 << none << none << 0 << false << qint64(0)
            << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
        // Discounts are rounded to the nearest hundred: 10 % of 12345 is 1234.5, which becomes
        // 1200 and leaves 11145 to pay.
        QTest::newRow("10 % rounds to whole units")
            << qint64(12345) << none << noOptions << 1 << none << none << 10 << false << qint64(12345)
            << qint64(12345) << qint64(12345) << qint64(1200) << qint64(11145) << qint64(0);
        // 15 % of 50 is 7.5, nearer to 0 than to 100, so no discount is given.
        QTest::newRow("15 % of half a unit is nothing")
            << qint64(50) << none << noOptions << 1 << none << none << 15 << false << qint64(50) << qint64(50)
            << qint64(50) << qint64(0) << qint64(50) << qint64(0);
        // 12345 rounds to 12300, so even a full discount leaves 45 to pay.
        QTest::newRow("100 % leaves the cents")
            << qint64(12345) << none << noOptions << 1 << none << none << 100 << false << qint64(12345)
            << qint64(12345) << qint64(12345) << qint64(12300) << qint64(45) << qint64(0);
        QTest::newRow("100 % of less than half a unit")
            << qint64(40) << none << noOptions << 1 << none << none << 100 << false << qint64(40)
            << qint64(40) << qint64(40) << qint64(0) << qint64(40) << qint64(0);
        // 150 rounds up to 200, more than the line costs; the cap brings it back to 150 so the net
        // total can't go negative.
        QTest::newRow("rounded past the amount is capped")
            << qint64(150) << none << noOptions << 1 << none << none << 100 << false << qint64(150)
            << qint64(150) << qint64(150) << qint64(150) << qint64(0) << qint64(0);
        // The weight is rounded to thousandths before multiplying: 1.2345 becomes 1.235, and 12000
        // * 1.235 = 14820. Multiplying first would give 14814. The qty of 5 has no effect.
        QTest::newRow("weighed line ignores qty")
            << qint64(12000) << none << noOptions << 5 << QVariant(1.2345) << none << 0 << false
            << qint64(12000) << qint64(12000) << qint64(14820) << qint64(0) << qint64(14820) << qint64(0);
        // Two roundings in sequence: 999 * 0.5 = 499.5 gives a total of 500, then 10 % of that is
        // 50, which rounds up to a discount of 100.
        QTest::newRow("weighed line discount")
            << qint64(999) << none << noOptions << 1 << QVariant(0.5) << none << 10 << false << qint64(999)
            << qint64(999) << qint64(500) << qint64(100) << qint64(400) << qint64(0);
        // The saving is taken over the whole quantity: (1000 - 700) * 2 = 600.
        QTest::newRow("promotion price saves the difference")
            << qint64(1000) << none << noOptions << 2 << none << QVariant(qint64(700)) << 0 << true
            << qint64(1000) << qint64(700) << qint64(1400) << qint64(0) << qint64(1400) << qint64(600);
        // The weight scales the saving as it scales the price: (1000 - 800) * 1.5 = 300.
        QTest::newRow("promotion on a weighed line")
            << qint64(1000) << none << noOptions << 1 << QVariant(1.5) << QVariant(qint64(800)) << 0 << true
            << qint64(1000) << qint64(800) << qint64(1200) << qint64(0) << qint64(1200) << qint64(300);
        // The override still applies, so the customer pays 1200; only the saving is held at 0
        // rather than going to -200.
        QTest::newRow("promotion price above the base saves nothing")
            << qint64(1000) << none << noOptions << 1 << none << QVariant(qint64(1200)) << 0 << true
            << qint64(1000) << qint64(1200) << qint64(1200) << qint64(0) << qint64(1200) << qint64(0);
        // The same kind of override with no promotion id lowers the price to 500 but reports no
        // saving, as with the parts of a mixed item.
        QTest::newRow("split price without a promotion is no saving")
            << qint64(1000) << none << noOptions << 1 << none << QVariant(qint64(500)) << 0 << false
            << qint64(1000) << qint64(500) << qint64(500) << qint64(0) << qint64(500) << qint64(0);
    }

    void lineFigures()
    {
        QFETCH(qint64, listPrice);
        QFETCH(QVariant, variantDelta);
        QFETCH(QList<qint64>, optionDeltas);
        QFETCH(int, qty);
        QFETCH(QVariant, weight);
        QFETCH(QVariant, priceOverride);
        QFETCH(int, percent);
        QFETCH(bool, promotion);

        // Only the options a row gives are set; the rest keep their defaults, so a row without a
        // weight really goes through the counted path.
        OrderLineOptions options;
        if (variantDelta.isValid())
            options.variant = variant("v-l", variantDelta.toLongLong());
        // Numbers the modifiers m-1, m-2 and so on to give each its own id. The temporary byte
        // array lives until option() has copied the text into a QString.
        int n = 0;
        for (qint64 delta : optionDeltas)
            options.modifiers.append(option(QByteArray("m-" + QByteArray::number(++n)).constData(), delta));
        options.qty = qty;
        if (weight.isValid())
            options.weight = weight.toDouble();
        if (priceOverride.isValid())
            options.priceOverride = priceOverride.toLongLong();
        options.discountPercent = percent;
        if (promotion)
            options.promotionId = u"promo-1"_s;
        const OrderLine l = line(listPrice, options);

        // QTEST compares with the expected column of that name in the current row.
        QTEST(l.baseUnitPrice(), "baseUnit");
        QTEST(l.unitPrice(), "unit");
        QTEST(l.total(), "total");
        QTEST(l.discount(), "discount");
        QTEST(l.netTotal(), "net");
        QTEST(l.promoSavings(), "savings");
    }

    // The first three lists run in parallel, one entry per order line, and the test indexes them
    // together, so a row must give them equal lengths.
    void orderDiscount_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");   // one line each, qty 1
        QTest::addColumn<QList<int>>("linePercents"); // the line's own discount
        QTest::addColumn<QList<bool>>("gift");        // a gift certificate
        QTest::addColumn<int>("percent");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<qint64>("discount");

        const QVariant none;
        QTest::newRow("percent in whole units")
            << QList<qint64>{12345} << QList<int>{0} << QList<bool>{false} << 10 << none << qint64(1200);
        QTest::newRow("100 % leaves the cents")
            << QList<qint64>{12345} << QList<int>{0} << QList<bool>{false} << 100 << none << qint64(12300);
        // Same cap as on a single line: 150 rounds up to 200 and is cut back to the 150 it applies
        // to.
        QTest::newRow("percent capped at the base")
            << QList<qint64>{150} << QList<int>{0} << QList<bool>{false} << 100 << none << qint64(150);
        // A line with its own discount is outside the base for the order's discount. The second
        // line gives 50 % of 2000 = 1000 itself; the amount of 5000 is cut to the 3000 of the
        // first line, 4000 in all.
        QTest::newRow("amount above the eligible base")
            << QList<qint64>{3000, 2000} << QList<int>{0, 50} << QList<bool>{false, false} << 0
            << QVariant(5000) << qint64(1000 + 3000);
        QTest::newRow("negative amount is nothing")
            << QList<qint64>{3000} << QList<int>{0} << QList<bool>{false} << 0 << QVariant(-100) << qint64(0);
        // A set amount takes the place of the percent; 50 % would have given 5000.
        QTest::newRow("amount overrides percent") << QList<qint64>{10000} << QList<int>{0}
                                                  << QList<bool>{false} << 50 << QVariant(700) << qint64(700);
        // The base is empty: one line has its own 10 % (500) and the other is a gift certificate.
        // The order's 50 % therefore adds nothing.
        QTest::newRow("own discounts and gift certificates only")
            << QList<qint64>{5000, 2000} << QList<int>{10, 0} << QList<bool>{false, true} << 50 << none
            << qint64(500);
        // 10 % is taken of the 6000 alone; counting the certificate's 4000 would give 1000.
        QTest::newRow("gift certificate outside the base")
            << QList<qint64>{4000, 6000} << QList<int>{0, 0} << QList<bool>{true, false} << 10 << none
            << qint64(600);
        QTest::newRow("no discount") << QList<qint64>{4000} << QList<int>{0} << QList<bool>{false} << 0
                                     << none << qint64(0);
    }

    void orderDiscount()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QList<int>, linePercents);
        QFETCH(QList<bool>, gift);
        QFETCH(int, percent);
        QFETCH(QVariant, amount);
        QFETCH(qint64, discount);

        TillOrder order(1, made());
        qint64 subtotal = 0;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            order.lines.append(OrderLine(product("p", amounts[i], gift[i]), amounts[i],
                                         {.discountPercent = linePercents[i]}));
            // Sums the full amounts, since subtotal() is taken before the lines' own discounts;
            // those are part of discount() instead.
            subtotal += amounts[i];
        }
        order.discountPercent = percent;
        if (amount.isValid())
            order.discountAmount = amount.toLongLong();

        QCOMPARE(order.subtotal(), subtotal);
        QCOMPARE(order.discount(), discount);
        QCOMPARE(order.total(), subtotal - discount);
    }

    // Savings are grouped by promotion id, and a promotion that saves nothing overall is left out.
    void appliedPromotions()
    {
        TillOrder order(1, made());
        // A null name leaves promotionName unset, which is how promotion C comes to be listed with
        // an empty name.
        auto promoLine = [](const char *id, const char *name, qint64 price, qint64 promoPrice) {
            return line(price,
                        {.priceOverride = promoPrice,
                         .promotionId = QString::fromLatin1(id),
                         .promotionName = name ? std::optional(QString::fromUtf8(name)) : std::nullopt});
        };
        order.lines = {promoLine("B", "Ничего", 1000, 1000), promoLine("A", "Кофе дня", 1000, 700),
                       line(5000),
                       // the promotion's last line names it, even when it saves nothing
                       promoLine("A", "Кофе дня до 12:00", 900, 900), promoLine("C", nullptr, 600, 500)};

        // B saves 0 and drops out. A saves 300 on one line and 0 on the other, and C saves 600 -
        // 500 = 100.
        const QList<AppliedPromotion> expected = {{u"Кофе дня до 12:00"_s, 300}, {QString(), 100}};
        QCOMPARE(order.appliedPromotions(), expected);
        QCOMPARE(order.promoSavings(), qint64(400));
        QCOMPARE(order.subtotal(), qint64(1000 + 700 + 5000 + 900 + 500));
        // The full subtotal puts the savings back on: 8100 + 400 = 8500.
        QCOMPARE(order.fullSubtotal(), order.subtotal() + 400);
    }

    // The change column is a keyword picked up by the if chain in sameItem(); "none" matches no
    // branch and leaves both lines equal.
    void sameItem_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("identical") << "none" << true;
        QTest::newRow("qty, percent, promotion name and price are not compared") << "uncompared" << true;
        QTest::newRow("absent note equals empty note") << "empty note" << true;
        QTest::newRow("other note") << "note" << false;
        QTest::newRow("both weighed") << "weighed" << false;
        QTest::newRow("halves of a mix") << "mix" << false;
        QTest::newRow("options in another order") << "option order" << false;
        QTest::newRow("other variant") << "variant" << false;
        QTest::newRow("other guest") << "guest" << false;
        QTest::newRow("course against none") << "course" << false;
        QTest::newRow("other promotion") << "promotion" << false;
        QTest::newRow("other promotion price") << "override" << false;
        QTest::newRow("other left-out components") << "excluded" << false;
        QTest::newRow("other product") << "product" << false;
    }

    void sameItem()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        // Most compared options are filled in here, so a branch can test clearing one as well as
        // changing it.
        const OrderLineOptions base = {.variant = variant("v-l", 500),
                                       .modifiers = {option("m-1", 100), option("m-2", 200)},
                                       .course = 1,
                                       .excludedComponentIds = {u"onion"_s, u"salt"_s},
                                       .priceOverride = 900,
                                       .promotionId = u"promo"_s,
                                       .promotionName = u"Акция"_s};
        OrderLineOptions a = base;
        OrderLineOptions b = base;
        MenuProduct other = product("p-latte", 1000);
        qint64 secondPrice = 1000;
        // Kind and portion are left out of the comparison too. The list prices differ, 1000
        // against 2000, yet both lines carry the override of 900.
        if (change == u"uncompared") {
            b.qty = 4;
            b.discountPercent = 10;
            b.promotionName = u"Другая"_s;
            b.promotionKind = u"gift"_s;
            b.portion = 0.5;
            secondPrice = 2000;
        } else if (change == u"empty note") {
            b.note = QString();
        } else if (change == u"note") {
            b.note = u"без сахара"_s;
        } else if (change == u"weighed") {
            // Equal weights still don't match: two weighings stay two lines.
            a.weight = 1.0;
            b.weight = 1.0;
        } else if (change == u"mix") {
            // Even a shared mix id doesn't make two halves the same item.
            a.mixId = u"mix-1"_s;
            b.mixId = u"mix-1"_s;
        } else if (change == u"option order") {
            // Same modifiers, swapped places: the lists are compared in order.
            std::swap(b.modifiers[0], b.modifiers[1]);
        } else if (change == u"variant") {
            b.variant = std::nullopt;
        } else if (change == u"guest") {
            b.guest = 2;
        } else if (change == u"course") {
            b.course = std::nullopt;
        } else if (change == u"promotion") {
            b.promotionId = std::nullopt;
        } else if (change == u"override") {
            b.priceOverride = 800;
        } else if (change == u"excluded") {
            // The same two ids in reverse, so order counts here as it does for modifiers.
            b.excludedComponentIds = {u"salt"_s, u"onion"_s};
        } else if (change == u"product") {
            other.id = u"p-tea"_s;
        }
        const OrderLine first(product("p-latte", 1000), qint64(1000), a);
        const OrderLine second(other, secondPrice, b);
        // Checked both ways round, because the answer must not depend on which line is asked.
        QCOMPARE(first.sameItemAs(second), same);
        QCOMPARE(second.sameItemAs(first), same);
    }

    // The price is taken when the line is made, from the rule in force at the
    // moment it is priced at; the clock is not read.
    void listPriceFromTheRuleInForce()
    {
        auto menu = std::make_shared<Menu>();
        MenuPriceRule weekend;
        weekend.id = u"rule-weekend"_s;
        weekend.name = u"Выходные"_s;
        // Days are numbered from Monday as 1, so this is Saturday and Sunday.
        weekend.daysOfWeek = {6, 7};
        // Minutes of the day: 600 is 10:00 and 1380 is 23:00. The start is included and the end is
        // not, as the checks at exactly 10:00 and 23:00 below show.
        weekend.startMinute = 600;
        weekend.endMinute = 1380;
        weekend.prices = {{u"p-latte"_s, 2500}};
        menu->priceRules = {weekend};
        const MenuProduct latte = product("p-latte", 2800);
        // The clock stands on a Wednesday throughout: only the moments given count.
        const QDateTime saturdayMorning = local(2026, 3, 7, 10, 0); // Saturday, minute 600

        // Without a menu, and with a menu without rules: the product's price.
        const PricingContext noMenu{nullptr, saturdayMorning};
        QCOMPARE(OrderLine(latte, noMenu).listPrice, qint64(2800));
        const PricingContext noRules{std::make_shared<Menu>(), saturdayMorning};
        QCOMPARE(OrderLine(latte, noRules).listPrice, qint64(2800));

        const OrderLine saturday(latte, PricingContext{menu, saturdayMorning},
                                 {.variant = variant("v-l", 300)});
        QCOMPARE(saturday.listPrice, qint64(2500));
        QVERIFY(saturday.priceRule);
        QCOMPARE(saturday.priceRule->name, u"Выходные"_s);
        // The rule replaces the list price and the variant still adds to it: 2500 + 300. The sum
        // happens to equal the product's own price, so listPrice is checked separately above.
        QCOMPARE(saturday.unitPrice(), qint64(2800));

        // After the rule closes the line keeps its price; a line made then does not.
        const OrderLine late(latte, PricingContext{menu, local(2026, 3, 7, 23, 0)});
        QCOMPARE(saturday.listPrice, qint64(2500));
        QCOMPARE(late.listPrice, qint64(2800));
        QVERIFY(!late.priceRule);

        // A line replaced with other options keeps the old price and shows no rule.
        OrderLineOptions choices = saturday;
        choices.modifiers = {option("m-1", 100)};
        // Takes the constructor with an explicit list price. The options come over from the old
        // line, variant included, but the rule does not.
        const OrderLine replaced(latte, saturday.listPrice, choices);
        QCOMPARE(replaced.listPrice, qint64(2500));
        QVERIFY(!replaced.priceRule);
        QCOMPARE(replaced.variant->id, u"v-l"_s);

        // Noon is within the rule's minutes, so here it is the day alone that rules it out.
        const PricingContext monday{menu, local(2026, 3, 9, 12, 0)};
        QCOMPARE(OrderLine(latte, monday).listPrice, qint64(2800));
        QCOMPARE(monday.priceOf(latte), qint64(2800));
        const PricingContext morning{menu, saturdayMorning};
        QCOMPARE(morning.priceOf(latte), qint64(2500));
    }

    // The context of the moment: the store's menu, read at each call, at the
    // clock's now.
    void currentContextFollowsTheMenuAndTheClock()
    {
        auto menu = std::make_shared<Menu>();
        // With no days or minutes set, the rule applies at the Wednesday noon the clock stands at.
        MenuPriceRule always;
        always.id = u"rule-always"_s;
        always.prices = {{u"p-latte"_s, 2500}};
        menu->priceRules = {always};
        const MenuProduct latte = product("p-latte", 2800);

        // init() removed the provider, so there is no menu yet and the product's own price of 2800
        // applies.
        QVERIFY(!PricingContext::current().menu);
        // The clock was set in UTC, while the context carries local time, which the day and minute
        // of a price rule are matched against.
        QCOMPARE(PricingContext::current().at, m_clock.now().toLocalTime());
        QCOMPARE(OrderLine(latte, PricingContext::current()).listPrice, qint64(2800));
        MenuSource::setProvider([menu] { return menu; });
        QCOMPARE(OrderLine(latte, PricingContext::current()).listPrice, qint64(2500));
        // One hour in milliseconds, taking 12:00 to 13:00.
        m_clock.advance(3'600'000);
        QCOMPARE(PricingContext::current().at, local(2026, 3, 4, 13, 0));
    }

    // The totals rounding switch follows whatever menu the source hands out
    // at each call.
    void roundTotalsFollowsTheCurrentMenu()
    {
        MenuSource::setProvider({});
        QVERIFY(!PricingContext::current().roundTotals());

        auto menu = std::make_shared<Menu>();
        menu->capabilities.roundTotals = true;
        std::shared_ptr<const Menu> current = menu;
        // Captures the variable by reference, so assigning to current changes the menu handed out
        // without installing a new provider.
        MenuSource::setProvider([&current] { return current; });
        QVERIFY(PricingContext::current().roundTotals());
        QVERIFY(MenuSource::capabilities().roundTotals);

        current = nullptr;
        QVERIFY(!PricingContext::current().roundTotals());
        // A provider that returns null counts as having no capabilities at all.
        QCOMPARE(MenuSource::capabilities(), Capabilities::none());
        // The provider refers to a local variable, so it has to go before this function returns;
        // cleanup() runs only afterwards.
        MenuSource::setProvider({});
    }

    void namesAndCount()
    {
        TillOrder order(17, made());
        const OrderNameTexts ru = {u"Банкет"_s, u"Заказ {n}"_s};
        const OrderNameTexts en = {u"Banquet"_s, u"Order {n}"_s};
        QVERIFY(order.isEmpty());
        // Without a guest name the order is called by its number, put in place of {n}; name() uses
        // the Russian texts.
        QCOMPARE(order.name(), u"Заказ 17"_s);
        QCOMPARE(order.displayName(en), u"Order 17"_s);
        order.guestName = u"Алиевы"_s;
        QCOMPARE(order.name(), u"Банкет: Алиевы"_s);
        QCOMPARE(order.displayName(ru), u"Банкет: Алиевы"_s);
        QCOMPARE(order.displayName(en), u"Banquet: Алиевы"_s);

        // The variant's delta is 0 because only the title matters here: portion sign, then product
        // name, then variant name.
        const OrderLine half = line(1000, {.variant = variant("v-l", 0), .portion = 0.5, .mixId = u"mix"_s});
        QCOMPARE(half.title(u"en"_s), u"½ Latte Large"_s);
        QCOMPARE(half.title(u"ru"_s), u"½ Латте Большой"_s);
        // No Uzbek name exists, so the title falls back to the Russian one.
        QCOMPARE(line(1000).title(u"uz"_s), u"Латте"_s);

        order.lines = {line(1000, {.qty = 3}), line(1000, {.qty = 1, .weight = 2.5}), half};
        QVERIFY(!order.isEmpty());
        // 3 for the first line, 1 for the weighed line whatever its 2.5, and 1 for the half: 5.
        QCOMPARE(order.count(), qint64(5));
        QVERIFY(order.lines[0].id != order.lines[1].id);
    }

    // The rows are a contract in themselves: a settlement is never an empty list, and a prepayment
    // comes before what was paid later.
    void settlement_data()
    {
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<QByteArray>("payments");
        QTest::addColumn<QByteArray>("expected");
        // The zero row with the default method appears only when there is neither a prepayment nor
        // a payment.
        QTest::newRow("nothing paid: the default method at 0")
            << qint64(0) << QByteArray("[]") << QByteArray(R"([{"method":"cash","amount":0}])");
        QTest::newRow("prepayment alone")
            << qint64(500) << QByteArray("[]") << QByteArray(R"([{"method":"prepayment","amount":500}])");
        QTest::newRow("prepayment first")
            << qint64(500) << QByteArray(R"([{"method":"card","amount":700}])")
            << QByteArray(R"([{"method":"prepayment","amount":500},{"method":"card","amount":700}])");
        // Unknown extras such as "ref" must pass through untouched.
        QTest::newRow("payments kept as taken")
            << qint64(0)
            << QByteArray(R"([{"method":"card","amount":700,"ref":"x"},{"method":"cash","amount":1}])")
            << QByteArray(R"([{"method":"card","amount":700,"ref":"x"},{"method":"cash","amount":1}])");
    }

    void settlement()
    {
        QFETCH(qint64, prepaid);
        QFETCH(QByteArray, payments);
        QFETCH(QByteArray, expected);
        // Compares dumped text, so key order and spacing count, not just the values.
        QCOMPARE(json::dump(settlementPayments(prepaid, u"cash"_s, json::parse(payments))), expected);
    }

    // The order JSON of a rich order against the reviewed golden, key order
    // included (ordered_json compares objects in order). VELK_UPDATE_GOLDEN=1
    // rewrites the golden after a deliberate change.
    void toApiGolden()
    {
        TillOrder order(42, made());
        // Set by hand so that the output can equal a stored file.
        order.clientUuid = u"6f1c2a9e-3b7d-4c55-9e21-0a4b8c7d6e5f"_s;
        order.table = MenuTable{.id = u"t-3"_s, .name = u"3"_s};
        order.guests = 3;
        order.guestTabs = 2;
        order.priority = true;
        order.discountPercent = 10;
        order.discountName = u"Гость дня"_s;
        order.banquetId = u"res-7"_s;
        order.customer = LoyaltyCustomer{.id = u"cust-1"_s, .phone = u"+998901234567"_s};
        // A fixed offset of five hours keeps the delivery time independent of the machine's time
        // zone.
        order.delivery = DeliveryInfo{u"Мадина"_s, u"+998901234567"_s, u"ул. Навои, 12"_s,
                                      QDateTime(QDate(2026, 3, 4), QTime(19, 30), QTimeZone(18000))};

        MenuProduct cake = product("p-cake", 3000);
        cake.name = names("Торт", "Cake");
        MenuProduct pizza = product("p-pizza", 6000);
        pizza.name = names("Пицца", "Pizza");
        MenuProduct cheese = product("p-cheese", 12000);
        cheese.soldByWeight = true;
        cheese.unit = u"kg"_s;
        // By the rules tested above, the lines come to 8000 + 3000 + 3000 + 4500 + 0 = 18500. The
        // cake's 15 % is 450, rounded to 500. The order's 10 % applies to the other 15500 and
        // gives 1550, rounded to 1600. That leaves 18500 - 2100 = 16400.
        order.lines = {
            OrderLine(
                product("p-latte", 2800), 2800,
                {.variant = variant("v-l", 500),
                 .modifiers = {option("m-syrup", 300), option("m-oat", 400, "Овсяное молоко", "Oat milk")},
                 .qty = 2,
                 .guest = 1,
                 .course = 1,
                 .note = u"без сахара"_s}),
            OrderLine(cake, 3000,
                      {.guest = 2, .course = 2, .excludedComponentIds = {u"nuts"_s}, .discountPercent = 15}),
            OrderLine(pizza, 6000, {.guest = 2, .portion = 0.5, .mixId = u"mix-1"_s, .priceOverride = 3000}),
            OrderLine(cheese, 12000, {.weight = 0.375}),
            OrderLine(product("p-tea", 1200), 1200,
                      {.priceOverride = 0,
                       .promotionId = u"promo-gift"_s,
                       .promotionName = u"Чай в подарок"_s,
                       .promotionKind = u"gift"_s}),
        };

        OrderApiArgs args;
        // Given in UTC with milliseconds, so the exported timestamp is the same everywhere.
        args.createdAt = QDateTime(QDate(2026, 3, 4), QTime(9, 41, 5, 250), Qt::UTC);
        args.bonusUsed = 1000;
        args.cashierId = u"u-cashier"_s;
        args.language = u"en"_s;
        args.locationId = u"loc-center"_s;
        // 5000 prepaid and 10345 by card make 15345, which is the 16400 after discounts less 1000
        // of bonus and 55 of rounding. Change a line or a discount and these payments no longer
        // add up to the total.
        args.payments =
            settlementPayments(5000, u"cash"_s, Json::array({{{"method", "card"}, {"amount", 10345}}}));
        args.prepayments = Json::array({{{"method", "cash"}, {"amount", 5000}}});
        args.rounding = 55;
        args.serviceCharge = 1500;
        args.shiftId = u"shift-3"_s;
        args.tip = 2000;
        const Json out = order.toApi(args);

        const QString goldenPath = velktest::besideProgram(VELK_TEST_DATA "/order_golden.json");
        // The inner scope closes the file, and so flushes it, before loadGolden() reads it back
        // below.
        if (qEnvironmentVariableIsSet("VELK_UPDATE_GOLDEN")) {
            QFile file(goldenPath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray::fromStdString(out.dump(2)) + '\n');
        }
        const Json golden = loadGolden(u"order_golden.json"_s);
        if (out != golden)
            QFAIL(
                qPrintable(u"order JSON differs from the golden:\n"_s + QString::fromStdString(out.dump(2))));

        // Built again later: a fresh moment, the same order.
        args.createdAt = args.createdAt.addSecs(60);
        const Json again = order.toApi(args);
        // The client id belongs to the order and must not change from one export to the next; only
        // the creation time comes from the arguments.
        QVERIFY(again["clientUuid"] == out["clientUuid"]);
        QCOMPARE(again["createdAt"].get<std::string>(), std::string("2026-03-04T09:42:05.250Z"));
    }

    void toApiKeys_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("expected"); // these keys with these values
        QTest::addColumn<QStringList>("absent");

        // Keys that are left out altogether when they have nothing to say, unlike tableId or
        // shiftId, which are present as null.
        const QStringList optional = {u"discountName"_s, u"bonusUsed"_s,     u"rounding"_s,
                                      u"tip"_s,          u"serviceCharge"_s, u"customerId"_s,
                                      u"prepayments"_s,  u"delivery"_s,      u"banquetId"_s};
        // One guest and no table gives a null guestCount: the default of one is not reported as a
        // count.
        QTest::newRow("no table, one guest")
            << "bare"
            << QByteArray(
                   R"({"tableId":null,"waiterId":null,"guestCount":null,"priority":false,"source":"pos",
                              "subtotal":2000,"discount":0,"total":2000,"payments":[],"shiftId":null})")
            << optional;
        // A table brings in both the guest count, even at 1, and the waiter, who is taken from
        // cashierId.
        QTest::newRow("table with one guest")
            << "table" << QByteArray(R"({"tableId":"t-1","waiterId":"u-1","guestCount":1})") << optional;
        // More than one guest is reported without a table, but the waiter still stays null.
        QTest::newRow("two guests without a table")
            << "two guests" << QByteArray(R"({"waiterId":null,"guestCount":2})") << optional;
        // Delivery data alone switches the source from "pos" to "own_delivery".
        QTest::newRow("delivery without a channel")
            << "delivery"
            << QByteArray(
                   R"({"source":"own_delivery","delivery":{"name":"Н","phone":"+1","address":"А","at":null}})")
            << QStringList{u"discountName"_s};
        // A source set on the order wins over the one that delivery data would imply.
        QTest::newRow("channel named") << "channel" << QByteArray(R"({"source":"glovo"})") << QStringList{};
        // The name is dropped when the discount comes to 0.
        QTest::newRow("discount name without a discount")
            << "name only" << QByteArray(R"({"discount":0})") << QStringList{u"discountName"_s};
        QTest::newRow("discount name with a discount")
            << "named discount" << QByteArray(R"({"discount":200,"discountName":"Скидка","total":1800})")
            << QStringList{};
        QTest::newRow("customer without an id")
            << "customer without id" << QByteArray("{}") << QStringList{u"customerId"_s};
        // 2000 - 500 - 55 = 1445. The prepayment of 100 is listed but doesn't lower the total
        // either.
        QTest::newRow("bonus and rounding come off the total, tip and charge do not")
            << "extras"
            << QByteArray(R"({"total":1445,"bonusUsed":500,"rounding":55,"tip":300,"serviceCharge":200,
                              "prepayments":[{"method":"cash","amount":100}]})")
            << QStringList{};
    }

    // Starts from one plain order and applies a single change per row; "bare" matches no branch
    // and exports it as it is.
    void toApiKeys()
    {
        QFETCH(QString, setup);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, absent);

        TillOrder order(1, made());
        // Two at 1000 give the subtotal of 2000 that the expected totals are worked out from.
        order.lines = {line(1000, {.qty = 2})};
        OrderApiArgs args;
        args.createdAt = made();
        args.cashierId = u"u-1"_s;
        args.locationId = u"loc-1"_s;
        if (setup == u"table")
            order.table = MenuTable{.id = u"t-1"_s, .name = u"1"_s};
        else if (setup == u"two guests")
            order.guests = 2;
        else if (setup == u"delivery")
            order.delivery = DeliveryInfo{u"Н"_s, u"+1"_s, u"А"_s, std::nullopt};
        else if (setup == u"channel") {
            order.delivery = DeliveryInfo{u"Н"_s, u"+1"_s, u"А"_s, std::nullopt};
            order.source = u"glovo"_s;
        } else if (setup == u"name only")
            order.discountName = u"Скидка"_s;
        else if (setup == u"named discount") {
            order.discountName = u"Скидка"_s;
            order.discountPercent = 10;
        } else if (setup == u"customer without id")
            order.customer = LoyaltyCustomer{.id = QString(), .phone = u"+998"_s};
        else if (setup == u"extras") {
            args.bonusUsed = 500;
            args.rounding = 55;
            args.tip = 300;
            args.serviceCharge = 200;
            args.prepayments = Json::array({{{"method", "cash"}, {"amount", 100}}});
        }

        const Json out = order.toApi(args);
        const Json want = json::parse(expected);
        // Only the keys a row names are compared, so a row can stay short. Presence is checked
        // first because operator[] on a const Json requires the key to exist.
        for (auto it = want.begin(); it != want.end(); ++it) {
            QVERIFY2(out.contains(it.key()), it.key().c_str());
            QVERIFY2(out[it.key()] == it.value(), (it.key() + ": " + out[it.key()].dump()).c_str());
        }
        for (const QString &key : absent)
            QVERIFY2(!out.contains(key.toStdString()), qPrintable(key));
        // Keys that are always there.
        for (const char *key :
             {"clientUuid", "locationId", "shiftId", "cashierId", "tableId", "waiterId", "guestCount",
              "priority", "lines", "subtotal", "discount", "total", "payments", "source", "createdAt"})
            QVERIFY2(out.contains(key), key);
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the .moc include has to follow it here at the
// end.
VELK_TEST(OrderModelTest)

#include "order_model_test.moc"
