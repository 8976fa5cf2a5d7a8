/*
 * Checks how ProductOptions keeps the picks for one product: the chosen size and modifiers,
 * whether they are valid, their price and the final choice. Helpers build products from short text
 * rows and turn the state back into text, so a table row reads as taps in, picks out. choices()
 * works without a menu source, on the list price. priceFollowsTheMenuRule() installs a clock and a
 * menu provider through static setters and takes both out again, so that other tests do not see
 * them.
 */
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/menu/pricing_context.h"
#include "platform/clock.h"
#include "till/order/product_options.h"

#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

NameMap named(const QString &ru)
{
    return NameMap::fromJson(Json{{"ru", ru}});
}

// "A:100" is option A at a delta of 100.
QList<ModifierOption> options(const QStringList &rows)
{
    // The id also serves as the name. Negative deltas such as "A:-800" are read too.
    QList<ModifierOption> out;
    for (const QString &row : rows)
        out.append(
            {row.section(u':', 0, 0), named(row.section(u':', 0, 0)), row.section(u':', 1).toLongLong()});
    return out;
}

// min and max bound how many options may be picked; a max of 0 means no limit.
ModifierGroup group(const QString &id, int min, int max, const QStringList &rows)
{
    return {id, named(id), min, max, options(rows)};
}

// Variants use the same "id:delta" rows as modifiers. Without any, the product has no size and
// result() prints "-".
MenuProduct product(qint64 basePrice, QList<ModifierGroup> groups, const QStringList &variants = {})
{
    MenuProduct p;
    p.id = u"p1"_s;
    p.name = named(u"Пицца"_s);
    p.basePrice = basePrice;
    p.modifierGroups = std::move(groups);
    for (const ModifierOption &v : options(variants))
        p.variants.append({v.id, v.name, v.priceDelta});
    return p;
}

// What the cashier sees: per group, the picked ids in the group's order,
// groups split by "|".
QString picks(const ProductOptions &o)
{
    // An empty group still takes its place: "A|" is A in the first group and nothing in the
    // second.
    QStringList groups;
    for (int g = 0; g < o.product().modifierGroups.size(); ++g) {
        QStringList ids;
        const ModifierGroup &group = o.product().modifierGroups[g];
        for (int i = 0; i < group.modifiers.size(); ++i) {
            // Walks the options in menu order, so the text does not depend on the order of the
            // taps.
            if (o.isPicked(g, i))
                ids.append(group.modifiers[i].id);
        }
        groups.append(ids.join(u','));
    }
    return groups.join(u'|');
}

// The result: the variant's id (or "-"), then the modifiers with their deltas.
QString result(const ProductChoice &c)
{
    // The deltas are printed as the choice carries them, which shows whether they come from the
    // menu or from the old order line.
    QStringList parts{c.variant ? c.variant->id : u"-"_s};
    for (const ModifierOption &m : c.modifiers)
        parts.append(u"%1:%2"_s.arg(m.id).arg(m.priceDelta));
    return parts.join(u' ');
}

} // namespace

Q_DECLARE_METATYPE(MenuProduct)

class ProductOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void choices_data()
    {
        QTest::addColumn<MenuProduct>("item");
        QTest::addColumn<std::optional<QString>>("initialVariant");
        QTest::addColumn<QStringList>("initialModifiers"); // "id:delta" as the line had them
        QTest::addColumn<QStringList>("taps");             // "g.o" an option, "v.i" a size
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("choice");
        // A table value must have exactly its column's type, so a bare std::nullopt would not do
        // here.
        const std::optional<QString> none;
        const MenuProduct oneOf = product(1000, {group(u"g"_s, 1, 1, {u"A:0"_s, u"B:200"_s, u"C:0"_s})});
        const MenuProduct upTo3 =
            product(1000, {group(u"g"_s, 0, 3, {u"A:10"_s, u"B:20"_s, u"C:30"_s, u"D:40"_s})});

        // The minimum of 1 is unmet, so the choice is invalid, yet the price is still given as the
        // bare base.
        QTest::newRow("1/1 required: nothing picked, off")
            << oneOf << none << QStringList{} << QStringList{} << u""_s << false << 1000LL << u"-"_s;
        QTest::newRow("1/1: a tap picks") << oneOf << none << QStringList{} << QStringList{u"0.1"_s} << u"B"_s
                                          << true << 1200LL << u"- B:200"_s;
        // With a maximum of 1 a new tap replaces the pick, so only C and its delta of 0 count.
        QTest::newRow("1/1: another tap moves the pick")
            << oneOf << none << QStringList{} << QStringList{u"0.1"_s, u"0.2"_s} << u"C"_s << true << 1000LL
            << u"- C:0"_s;
        // A required group can be emptied again; the minimum affects validity, not what a tap may
        // do.
        QTest::newRow("1/1: the picked one again empties the group")
            << oneOf << none << QStringList{} << QStringList{u"0.1"_s, u"0.1"_s} << u""_s << false << 1000LL
            << u"-"_s;
        // Unlike a group with a maximum of 1, a full one ignores further taps: 1000 + 10 + 20 + 30
        // = 1060.
        QTest::newRow("0/3: the fourth tap changes nothing")
            << upTo3 << none << QStringList{} << QStringList{u"0.0"_s, u"0.1"_s, u"0.2"_s, u"0.3"_s}
            << u"A,B,C"_s << true << 1060LL << u"- A:10 B:20 C:30"_s;
        QTest::newRow("0/3: untick one, then another fits")
            << upTo3 << none << QStringList{} << QStringList{u"0.0"_s, u"0.1"_s, u"0.2"_s, u"0.0"_s, u"0.3"_s}
            << u"B,C,D"_s << true << 1090LL << u"- B:20 C:30 D:40"_s;
        QTest::newRow("0/3: emptied again is still valid")
            << upTo3 << none << QStringList{} << QStringList{u"0.2"_s, u"0.2"_s} << u""_s << true << 1000LL
            << u"-"_s;
        QTest::newRow("maxSelect 0: no limit")
            << product(0, {group(u"g"_s, 0, 0, {u"A:1"_s, u"B:1"_s, u"C:1"_s, u"D:1"_s, u"E:1"_s})}) << none
            << QStringList{} << QStringList{u"0.0"_s, u"0.1"_s, u"0.2"_s, u"0.3"_s, u"0.4"_s}
            << u"A,B,C,D,E"_s << true << 5LL << u"- A:1 B:1 C:1 D:1 E:1"_s;
        // The maximum of 1 makes the second tap move the pick to B. One pick never reaches the
        // minimum of 2, so the choice stays invalid.
        QTest::newRow("min above max stays off")
            << product(1000, {group(u"g"_s, 2, 1, {u"A:0"_s, u"B:0"_s})}) << none << QStringList{}
            << QStringList{u"0.0"_s, u"0.1"_s} << u"B"_s << false << 1000LL << u"- B:0"_s;
        QTest::newRow("the first variant is chosen")
            << product(1000, {}, {u"S:0"_s, u"L:500"_s}) << none << QStringList{} << QStringList{} << u""_s
            << true << 1000LL << u"S"_s;
        // A size cannot be taken off by tapping it again, as a modifier can; the price stays 1000
        // + 500.
        QTest::newRow("a size tap, and the chosen one again keeps it")
            << product(1000, {}, {u"S:0"_s, u"L:500"_s}) << none << QStringList{}
            << QStringList{u"v.1"_s, u"v.1"_s} << u""_s << true << 1500LL << u"L"_s;
        QTest::newRow("the line's size is kept")
            << product(1000, {}, {u"S:0"_s, u"L:500"_s}) << std::optional(u"L"_s) << QStringList{}
            << QStringList{} << u""_s << true << 1500LL << u"L"_s;
        QTest::newRow("a size the menu dropped gives way to the first")
            << product(1000, {}, {u"S:0"_s, u"L:500"_s}) << std::optional(u"XL"_s) << QStringList{}
            << QStringList{} << u""_s << true << 1000LL << u"S"_s;
        // Z is not in the menu and disappears. B counts with the menu's 20, not the 5 from the
        // line, so the price is 1020.
        QTest::newRow("a vanished modifier is dropped, the rest as the menu has them now")
            << upTo3 << none << QStringList{u"Z:999"_s, u"B:5"_s} << QStringList{} << u"B"_s << true << 1020LL
            << u"- B:20"_s;
        QTest::newRow("picked C, A comes back A, C")
            << upTo3 << none << QStringList{} << QStringList{u"0.2"_s, u"0.0"_s} << u"A,C"_s << true << 1040LL
            << u"- A:10 C:30"_s;
        QTest::newRow("groups in the product's order")
            << product(0, {group(u"g1"_s, 0, 0, {u"A:0"_s, u"B:0"_s}),
                           group(u"g2"_s, 1, 2, {u"X:0"_s, u"Y:0"_s})})
            << none << QStringList{} << QStringList{u"1.1"_s, u"0.1"_s, u"1.0"_s} << u"B|X,Y"_s << true << 0LL
            << u"- B:0 X:0 Y:0"_s;
        // The sum is −300 and the price stops at 0, while the choice keeps the full delta of −800.
        QTest::newRow("1 000 − 500 − 800 shows 0")
            << product(1000, {group(u"g"_s, 0, 1, {u"A:-800"_s})}, {u"S:-500"_s}) << none << QStringList{}
            << QStringList{u"0.0"_s} << u"A"_s << true << 0LL << u"S A:-800"_s;
        // Each group must meet its own minimum; the pick in g1 does not make up for the empty g2.
        QTest::newRow("a second group unmet keeps it off")
            << product(0, {group(u"g1"_s, 1, 1, {u"A:0"_s}), group(u"g2"_s, 1, 1, {u"X:0"_s})}) << none
            << QStringList{} << QStringList{u"0.0"_s} << u"A|"_s << false << 0LL << u"- A:0"_s;
    }
    void choices()
    {
        QFETCH(MenuProduct, item);
        QFETCH(std::optional<QString>, initialVariant);
        QFETCH(QStringList, initialModifiers);
        QFETCH(QStringList, taps);

        // The delta of 0 is a filler. The row that keeps size L still expects 1500, so the 500 has
        // to come from the menu's own variant.
        std::optional<ProductVariant> variant;
        if (initialVariant)
            variant = ProductVariant{*initialVariant, named(*initialVariant), 0};
        ProductOptions o(item, variant, options(initialModifiers));
        for (const QString &tap : taps) {
            // The number after the dot is an option's place for "g.o" and a size's place for
            // "v.i", both counted from 0.
            const int index = tap.section(u'.', 1).toInt();
            if (tap.startsWith(u'v'))
                o.chooseVariant(index);
            else
                o.tap(tap.section(u'.', 0, 0).toInt(), index);
        }
        QTEST(picks(o), "picked");
        QTEST(o.isValid(), "valid");
        // No menu is loaded: the list price is the base.
        QTEST(o.price(PricingContext::current()), "price");
        QTEST(result(o.result()), "choice");
    }

    // The base is the menu's price of the moment: the button follows a price
    // rule opening and closing while the dialog is open.
    void priceFollowsTheMenuRule()
    {
        const MenuProduct item = product(1000, {group(u"g"_s, 0, 1, {u"A:200"_s})}, {u"S:500"_s});
        auto menu = std::make_shared<Menu>();
        menu->products = {item};
        MenuPriceRule happyHour;
        // The rule runs from 15:00 to 18:00 in minutes of the day and puts 800 in place of the
        // base price of 1000.
        happyHour.id = u"happy"_s;
        happyHour.startMinute = 15 * 60;
        happyHour.endMinute = 18 * 60;
        happyHour.prices.insert(item.id, 800);
        menu->priceRules = {happyHour};
        // Built from local time and then converted, so that the wall clock reads 16:00 in whatever
        // zone the test runs.
        TestClock clock(QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::LocalTime).toUTC());
        Clock::setInstance(&clock);
        MenuSource::setProvider([menu] { return std::shared_ptr<const Menu>(menu); });
        // A failed QCOMPARE returns early, so the reset sits in a guard. Declared after the clock,
        // it runs before the clock is destroyed and leaves no pointer to it behind.
        const auto restore = qScopeGuard([] {
            MenuSource::setProvider({});
            Clock::setInstance(nullptr);
        });

        // Size S is chosen without a tap and adds its 500 to both prices below.
        ProductOptions o(item);
        o.tap(0, 0);
        QCOMPARE(o.price(PricingContext::current()), 800 + 500 + 200);
        // 18:00 is already outside the rule, so the end minute is not included. The same object
        // now gives 1700 instead of 1500 with no new tap.
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(18, 0), Qt::LocalTime).toUTC());
        QCOMPARE(o.price(PricingContext::current()), 1000 + 500 + 200);

        MenuSource::setProvider({});
        QCOMPARE(o.price(PricingContext::current()), 1000 + 500 + 200);
        // Back inside the rule's hours, where the menu would give 1500; 1700 shows that the rule
        // went with the provider.
        clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(16, 0), Qt::LocalTime).toUTC());
        QCOMPARE(o.price(PricingContext::current()), 1000 + 500 + 200); // no menu: the list price
    }
};

VELK_TEST(ProductOptionsTest)
#include "product_options_test.moc"
