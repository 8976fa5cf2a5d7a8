#include "promotion_fixture.h"
#include "test_main.h"

#include "core/menu/menu_source.h"
#include "core/uuid.h"
#include "i18n/l.h"
#include "platform/clock.h"
#include "sync/offline_store.h"
#include "till/order/order_choice_texts.h"
#include "till/session/till_session.h"

#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(velk::till::LineMenuEntry)

namespace {

const QString kLocation = u"loc-center"_s;

RosterUser cashier(QStringList permissions)
{
    return RosterUser{.id = u"u-1"_s, .name = u"Анна"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser cashier()
{
    return cashier({u"order.discount"_s});
}

MenuProduct product(const char *id, qint64 price, const char *category = "cat")
{
    return MenuProduct::fromJson({{"id", id},
                                  {"categoryId", category},
                                  {"name", {{"ru", std::string("Товар ") + id}}},
                                  {"basePrice", price}});
}

QStringList ids(const QList<OrderLine> &lines)
{
    QStringList out;
    for (const OrderLine &line : lines)
        out.append(line.id);
    return out;
}

QList<int> guests(const TillOrder &order)
{
    QList<int> out;
    for (const OrderLine &line : order.lines)
        out.append(line.guest);
    return out;
}

} // namespace

// The till's edits of its active order without a screen: the order-level
// settings, line editing with its removal and undo, half-and-half pairs, and
// guest tabs and courses, each as one state update over a small menu.
class OrderEditingTest : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<Menu> m_menu;
    std::unique_ptr<TillSession> m_session;

    TillSession &session() { return *m_session; }

    // The lines given as fixture tokens, the one at `selected` chosen.
    void fill(const QStringList &tokens, std::optional<int> selected = std::nullopt)
    {
        session().update(
            [&] { session().active().lines = promofixture::order(tokens, m_menu->promotions).lines; });
        if (selected)
            session().toggleLine(session().active().lines[*selected].id);
    }

    QStringList rendered() const { return promofixture::render(m_session->active()); }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void init()
    {
        m_menu = promofixture::menu();
        m_menu->products.append({product("P35", 35'000), product("P42", 42'001)});
        MenuSource::setProvider([this] { return std::shared_ptr<const Menu>(m_menu); });
        m_session = std::make_unique<TillSession>(tillContext(), ServiceClient(kLocation), cashier());
    }

    void cleanup()
    {
        m_session.reset();
        MenuSource::setProvider({});
    }

    // ---- order settings ----

    // A platform and an own delivery exclude each other; the direct channel
    // leaves a delivery alone.
    void channelAndDelivery()
    {
        const DeliveryInfo delivery{.name = u"Ира"_s, .phone = u"+998901234567"_s, .address = u"Навои 1"_s};
        session().setDelivery(delivery);
        session().setChannel(u"wolt"_s);
        QCOMPARE(session().active().source, std::optional(u"wolt"_s));
        QVERIFY(!session().active().delivery);

        session().setDelivery(delivery);
        QVERIFY(!session().active().source);
        QCOMPARE(session().active().delivery->address, u"Навои 1"_s);

        session().setChannel(std::nullopt);
        QVERIFY(session().active().delivery);
        session().setDelivery(std::nullopt);
        QVERIFY(!session().active().delivery);
    }

    // The picker's "no table" clears the table; removing the customer leaves
    // the rest of the order as it was.
    void tableAndCustomer()
    {
        session().setTable(TablePick{MenuTable{.id = u"t-1"_s, .name = u"1"_s}});
        QCOMPARE(session().active().table->id, u"t-1"_s);
        session().setTable(TablePick{});
        QVERIFY(!session().active().table);

        session().setCustomer(LoyaltyCustomer{.id = u"c-1"_s, .phone = u"+998901112233"_s});
        QCOMPARE(session().active().customer->id, u"c-1"_s);
        session().setCustomer(std::nullopt);
        QVERIFY(!session().active().customer);
    }

    // A fixed preset is shown in currency units and sets the amount and its
    // name; a percent afterwards clears both; each choice marks itself
    // current in the chooser and nothing else.
    void discountChoices()
    {
        fill({u"A*3"_s});
        const DiscountPreset fixed{
            .id = u"d-1"_s, .name = u"Постоянный"_s, .kind = u"fixed"_s, .value = 15'000};
        const DiscountPreset percent{
            .id = u"d-2"_s, .name = u"Сотрудник"_s, .kind = u"percent"_s, .value = 20};
        QCOMPARE(discountPresetLabel(fixed), u"150"_s);
        QCOMPARE(discountPresetLabel(percent), u"20%"_s);

        session().chooseDiscount({.preset = fixed});
        TillOrder order = session().active();
        QCOMPARE(order.discountAmount, std::optional<qint64>(15'000));
        QCOMPARE(order.discountPercent, 0);
        QCOMPARE(order.discountName, std::optional(u"Постоянный"_s));
        QVERIFY(discountPresetSelected(order, fixed));
        QVERIFY(!discountPresetSelected(order, percent));
        for (const int value : DiscountChoice::kManualOptions)
            QVERIFY2(!discountOptionSelected(order, value), qPrintable(QString::number(value)));

        session().chooseDiscount({.value = 10});
        order = session().active();
        QVERIFY(!order.discountAmount);
        QVERIFY(!order.discountName);
        QCOMPARE(order.discountPercent, 10);
        QVERIFY(discountOptionSelected(order, 10));
        QVERIFY(!discountOptionSelected(order, DiscountChoice::kFixedAmount));

        session().chooseDiscount({.preset = percent});
        QCOMPARE(session().active().discountPercent, 20);
        QVERIFY(!session().active().discountAmount);

        session().setDiscountUnits(2);
        order = session().active();
        QCOMPARE(order.discountAmount, std::optional<qint64>(200));
        QVERIFY(discountOptionSelected(order, DiscountChoice::kFixedAmount));
        QVERIFY(!discountOptionSelected(order, 0));

        session().chooseDiscount({.value = 0});
        QCOMPARE(session().active().discount(), 0);
        QVERIFY(discountOptionSelected(session().active(), 0));
    }

    void discountLabels_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << l().noDiscount;
        QTest::newRow("15") << 15 << u"15%"_s;
        QTest::newRow("other") << int(DiscountChoice::kOtherPercent) << l().customDiscount;
        QTest::newRow("exact") << int(DiscountChoice::kFixedAmount) << l().exactDiscountAmount;
    }

    void discountLabels()
    {
        QFETCH(int, value);
        QFETCH(QString, label);
        QCOMPARE(discountOptionLabel(value), label);
    }

    // The exact amount is capped at the subtotal's whole units, and only a
    // user with the discount right may give one.
    void exactAmountCap()
    {
        m_menu->products.append(product("P123", 12'345));
        session().update([&] { session().active().lines = {OrderLine(m_menu->products.last(), 12'345)}; });
        QCOMPARE(session().maxDiscountUnits(), 123);
        session().setDiscountUnits(500);
        QCOMPARE(session().active().discountAmount, std::optional<qint64>(12'300));

        QVERIFY(session().mayDiscount());
        TillSession other(tillContext(), ServiceClient(kLocation), cashier({}));
        QVERIFY(!other.mayDiscount());
    }

    // ---- removal and undo ----

    // Minus on a single piece removes it with its title for the toast; undo
    // puts it back at its place, selected.
    void minusAtOneThenUndo()
    {
        fill({u"A*2"_s, u"B*1"_s, u"C*4"_s}, 1);
        const QStringList before = ids(session().active().lines);
        std::optional<LineRemoval> removal;
        QCOMPARE(session().dec(&removal), TillSession::Step::Removed);
        QVERIFY(removal);
        QCOMPARE(removal->label, u"Товар B"_s);
        QCOMPARE(rendered(), (QStringList{u"A*2"_s, u"C*4"_s}));
        QVERIFY(!session().selectedLine());

        QVERIFY(session().undo(*removal));
        QCOMPARE(ids(session().active().lines), before);
        QCOMPARE(session().selectedLine(), std::optional(before[1]));

        // Minus above one takes a piece off; plus has no ceiling.
        session().toggleLine(before[2]);
        QCOMPARE(session().dec(), TillSession::Step::Changed);
        QCOMPARE(session().active().lines[2].qty, 3);
        session().setQty(before[2], 999);
        QCOMPARE(session().inc(), TillSession::Step::Changed);
        QCOMPARE(session().active().lines[2].qty, 1000);
        QVERIFY(!session().setQty(before[2], 1000));
        QVERIFY(!session().setQty(before[2], 0));
        QCOMPARE(session().active().lines[2].qty, 1000);
    }

    // Clearing names the count and undo brings every line back in order.
    void clearThenUndo()
    {
        fill({u"A*1"_s, u"B*2"_s, u"C*3"_s}, 2);
        const QStringList before = ids(session().active().lines);
        const std::optional<LineRemoval> removal = session().clearOrder();
        QCOMPARE(removal->label, u"3 поз."_s);
        QVERIFY(session().active().isEmpty());
        QVERIFY(session().undo(*removal));
        QCOMPARE(ids(session().active().lines), before);
        QCOMPARE(session().selectedLine(), std::optional(before[0]));
        QVERIFY(session().clearOrder());
        QVERIFY(!session().clearOrder()); // nothing left to clear
    }

    // Deleting one half takes the pair and names the half, not a count.
    void deletingAHalfTakesThePair()
    {
        fill({u"C*1"_s});
        session().addMix(m_menu->products[0], m_menu->products[1]);
        QCOMPARE(session().active().lines.size(), 3);
        session().toggleLine(session().active().lines[2].id); // the second half
        const std::optional<LineRemoval> removal = session().deleteSelected();
        QCOMPARE(removal->label, u"½ Товар A"_s);
        QCOMPARE(rendered(), QStringList{u"C*1"_s});
        QVERIFY(session().undo(*removal));
        QCOMPARE(session().active().lines.size(), 3);
        QCOMPARE(session().selectedLine(), std::optional(session().active().lines[1].id));
    }

    // A removed gift is declined, so the engine does not bring it back; the
    // undo brings the line back and the engine lifts the decline.
    void giftRemovedAndUndone()
    {
        m_menu->promotions = promofixture::promotions(
            R"([{"id":"g","name":"Подарок","kind":"gift","rewardProductId":"G","rewardPrice":100}])");
        fill({u"A*1"_s});
        QCOMPARE(rendered(), (QStringList{u"A*1"_s, u"G*1@100#g"_s}));
        session().toggleLine(session().active().lines[1].id);
        const std::optional<LineRemoval> removal = session().deleteSelected();
        QCOMPARE(rendered(), QStringList{u"A*1"_s});
        QCOMPARE(promofixture::sorted(session().active().declinedGiftPromotionIds), QStringList{u"g"_s});
        session().update();
        QCOMPARE(rendered(), QStringList{u"A*1"_s});

        QVERIFY(session().undo(*removal));
        QCOMPARE(rendered(), (QStringList{u"A*1"_s, u"G*1@100#g"_s}));
        QVERIFY(session().active().declinedGiftPromotionIds.isEmpty());
    }

    // Once another order is the active one, the toast's undo does nothing.
    void undoAfterAnotherOrderDoesNothing()
    {
        fill({u"A*1"_s}, 0);
        const std::optional<LineRemoval> removal = session().deleteSelected();
        session().update([&] { session().resetAfterSend(); });
        QVERIFY(!session().undo(*removal));
        QVERIFY(session().active().isEmpty());
    }

    // ---- split ----

    void split_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<std::optional<int>>("selected");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("qty 3") << QStringList{u"A*3@80#ab/disc/note"_s, u"B*1"_s} << std::optional(0)
                               << QString()
                               << QStringList{u"A*2@80#ab/note/disc"_s, u"A*1@80#ab/note/disc"_s, u"B*1"_s};
        QTest::newRow("weighed") << QStringList{u"W*1/weigh"_s} << std::optional(0) << l().weighedNoSplit
                                 << QStringList{u"W*1/weigh"_s};
        QTest::newRow("half") << QStringList{u"A*2/half"_s} << std::optional(0) << l().mixSplitWhole
                              << QStringList{u"A*2/half"_s};
        QTest::newRow("qty 1") << QStringList{u"A*1"_s} << std::optional(0) << l().splitNeedsPortions
                               << QStringList{u"A*1"_s};
        QTest::newRow("no selection") << QStringList{u"A*2"_s} << std::optional<int>()
                                      << l().splitNeedsPortions << QStringList{u"A*2"_s};
    }

    void split()
    {
        QFETCH(QStringList, tokens);
        QFETCH(std::optional<int>, selected);
        QFETCH(QString, refusal);
        QFETCH(QStringList, after);

        fill(tokens, selected);
        if (QTest::currentDataTag() == QByteArray("half")) // a half is known by its pair
            session().update([&] { session().active().lines[0].mixId = newUuid(); });
        const std::optional<QString> refused = session().split();
        QCOMPARE(refused.value_or(QString()), refusal);
        QCOMPARE(rendered(), after);
        if (refusal.isEmpty())
            QCOMPARE(session().selectedLine(), std::optional(session().active().lines[1].id));
    }

    // The price rule's note stays on the line it priced; the piece split off
    // is made at that price and carries no rule.
    void splitLeavesThePriceRule()
    {
        MenuPriceRule rule;
        rule.id = u"r"_s;
        rule.name = u"Счастливый час"_s;
        rule.prices.insert(u"A"_s, 80);
        m_menu->priceRules = {rule};
        OrderLine line(m_menu->products[0], PricingContext::current(), {.qty = 2});
        QVERIFY(line.priceRule);
        session().update([&] { session().active().lines = {line}; });
        session().toggleLine(line.id);
        QVERIFY(!session().split());
        const QList<OrderLine> &lines = session().active().lines;
        QCOMPARE(lines[0].priceRule ? lines[0].priceRule->name : QString(), u"Счастливый час"_s);
        QVERIFY(!lines[1].priceRule);
        QCOMPARE(lines[1].total(), 80);
    }

    // ---- the line menu and its group edits ----

    void lineMenu_data()
    {
        QTest::addColumn<bool>("withOptions");
        QTest::addColumn<bool>("half");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QList<LineMenuEntry>>("entries");
        using E = LineMenuEntry;
        QTest::newRow("plain, one tab")
            << false << false << 1 << QList<E>{E::Comment, E::Course, E::Discount, E::Delete};
        QTest::newRow("options, two tabs")
            << true << false << 2
            << QList<E>{E::SizeAndModifiers, E::Comment, E::Course, E::MoveToGuest, E::Discount, E::Delete};
        QTest::newRow("half with options")
            << true << true << 1 << QList<E>{E::Comment, E::Course, E::Discount, E::Delete};
    }

    void lineMenu()
    {
        QFETCH(bool, withOptions);
        QFETCH(bool, half);
        QFETCH(int, tabs);
        QFETCH(QList<LineMenuEntry>, entries);
        OrderLine line(product("X", 100), 100);
        if (withOptions)
            line.product.variants = {ProductVariant{u"v"_s, {}, 0}};
        if (half)
            line.mixId = newUuid();
        for (int tab = 1; tab < tabs; ++tab)
            session().addGuest();
        QCOMPARE(session().lineMenu(line), entries);
    }

    // Note, course, guest and discount go to both halves of a pair; the new
    // size of a promotion line makes a plain line with a new id, selected.
    void groupEdits()
    {
        session().addGuest();
        fill({u"C*2#ab"_s});
        session().addMix(m_menu->products[0], m_menu->products[1]);
        const QString half = session().active().lines[2].id;
        session().setNote(half, u"без лука"_s);
        session().setCourse(half, 2);
        session().moveToGuest(half, 1);
        session().setLineDiscount(half, 10);
        QCOMPARE(rendered(), (QStringList{u"C*2#ab"_s, u"A*1@50/note/course/disc/half"_s,
                                          u"B*1@50/note/course/disc/half"_s}));
        session().setNote(half, QString());
        session().setCourse(half, 0);
        QVERIFY(!session().active().lines[1].note && !session().active().lines[2].course);

        const QString promo = session().active().lines[0].id;
        session().replaceOptions(promo, ProductVariant{u"v1"_s, {}, 0}, {});
        const OrderLine &replaced = session().active().lines[0];
        QVERIFY(replaced.id != promo);
        QCOMPARE(promofixture::render(replaced), u"C*2/var"_s);
        QCOMPARE(session().selectedLine(), std::optional(replaced.id));
        session().replaceOptions(promo, std::nullopt, {}); // gone meanwhile: nothing
        QCOMPARE(session().active().lines[0].id, replaced.id);
    }

    // ---- half-and-half ----

    // The pair costs the dearer product; its odd minor unit is the second
    // half's. The same product may be both halves.
    void mixPricing()
    {
        session().addGuest();
        session().setCurrentCourse(3);
        session().addMix(m_menu->products[7], m_menu->products[8]); // 35 000 and 42 001
        const QList<OrderLine> &lines = session().active().lines;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].priceOverride, std::optional<qint64>(21'000));
        QCOMPARE(lines[1].priceOverride, std::optional<qint64>(21'001));
        QCOMPARE(lines[0].mixId, lines[1].mixId);
        QCOMPARE(lines[0].guest, 2);
        QCOMPARE(lines[1].course, std::optional(3));
        QCOMPARE(lines[0].portion, 0.5);
        QCOMPARE(session().selectedLine(), std::optional(lines[0].id));
        QCOMPARE(session().active().subtotal(), 42'001);

        session().addMix(m_menu->products[0], m_menu->products[0]);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[2].product.id, lines[3].product.id);
        QCOMPARE(lines[2].mixId, lines[3].mixId);
        QVERIFY(lines[2].mixId != lines[0].mixId);

        QStringList candidates;
        for (const MenuProduct &each : TillSession::mixCandidates(*m_menu))
            candidates.append(each.id);
        QVERIFY(!candidates.contains(u"W"_s));
        QVERIFY(candidates.contains(u"P42"_s));
    }

    // A product whose price came out below zero costs nothing as a half, as
    // it does on a line of its own: no half is ever a negative line.
    void mixClampsANegativePrice_data()
    {
        QTest::addColumn<qint64>("other");
        QTest::addColumn<qint64>("firstHalf");
        QTest::addColumn<qint64>("secondHalf");
        QTest::newRow("negative and dearer") << qint64(35'001) << qint64(17'500) << qint64(17'501);
        QTest::newRow("both negative") << qint64(-1) << qint64(0) << qint64(0);
    }
    void mixClampsANegativePrice()
    {
        QFETCH(qint64, other);
        QFETCH(qint64, firstHalf);
        QFETCH(qint64, secondHalf);
        m_menu->products.append({product("NEG", -5'000), product("OTHER", other)});
        const MenuProduct &negative = m_menu->products[m_menu->products.size() - 2];
        const MenuProduct &second = m_menu->products.last();
        QCOMPARE(session().makeLine(negative).total(), 0);
        session().addMix(negative, second);
        const QList<OrderLine> &lines = session().active().lines;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].total(), firstHalf);
        QCOMPARE(lines[1].total(), secondHalf);
        QCOMPARE(session().active().subtotal(), firstHalf + secondHalf);
    }

    // ---- guests and courses ----

    void removeGuest_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<int>>("lineGuests");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("tabsAfter");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<QList<int>>("guestsAfter");

        QTest::newRow("middle") << 3 << 3 << QList<int>{1, 3} << 2 << QString() << 2 << 2 << QList<int>{1, 2};
        QTest::newRow("last, current and empty")
            << 3 << 3 << QList<int>{1, 2} << 3 << QString() << 2 << 2 << QList<int>{1, 2};
        QTest::newRow("first") << 2 << 1 << QList<int>{2} << 1 << QString() << 1 << 1 << QList<int>{1};
        QTest::newRow("with lines") << 3 << 1 << QList<int>{2} << 2
                                    << u"У гостя 2 есть позиции. Перенесите их на "
                                       u"другого гостя через ⋯, потом удалите"_s
                                    << 3 << 1 << QList<int>{2};
        QTest::newRow("the only tab") << 1 << 1 << QList<int>{} << 1 << QString() << 1 << 1 << QList<int>{};
    }

    void removeGuest()
    {
        QFETCH(int, tabs);
        QFETCH(int, current);
        QFETCH(QList<int>, lineGuests);
        QFETCH(int, removed);
        QFETCH(QString, refusal);
        QFETCH(int, tabsAfter);
        QFETCH(int, currentAfter);
        QFETCH(QList<int>, guestsAfter);

        for (int tab = 1; tab < tabs; ++tab)
            session().addGuest();
        QCOMPARE(session().currentGuest(), tabs);
        session().selectGuest(current);
        session().update([&] {
            for (const int guest : lineGuests) {
                OrderLine line(m_menu->products[0], 100, {.guest = guest});
                session().active().lines.append(line);
            }
        });
        QCOMPARE(session().removeGuest(removed).value_or(QString()), refusal);
        QCOMPARE(session().guestTabs(), tabsAfter);
        QCOMPARE(session().currentGuest(), currentAfter);
        QCOMPARE(guests(session().active()), guestsAfter);
    }

    // The guest count takes 1..50 and leaves the tabs alone; the current
    // course goes on new lines until "Сразу" clears it.
    void guestCountAndCourse()
    {
        QVERIFY(!session().setGuestCount(0));
        QVERIFY(!session().setGuestCount(51));
        QVERIFY(session().setGuestCount(50));
        QCOMPARE(session().active().guests, 50);
        QCOMPARE(session().guestTabs(), 1);

        QCOMPARE(courseLabel(0), u"Сразу"_s);
        QCOMPARE(courseLabel(2), u"2-й курс"_s);
        session().setCurrentCourse(2);
        QCOMPARE(session().makeLine(m_menu->products[0]).course, std::optional(2));
        session().setCurrentCourse(0);
        QVERIFY(!session().makeLine(m_menu->products[0]).course);

        session().addGuest();
        QCOMPARE(session().makeLine(m_menu->products[0]).guest, 2);
    }
};

VELK_TEST(OrderEditingTest)
#include "order_editing_test.moc"
