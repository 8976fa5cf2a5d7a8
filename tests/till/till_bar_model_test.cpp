#include "test_main.h"

#include "core/menu/menu.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "till/bar/till_bar_model.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

using A = TillBarButton::Action;

QList<A> actionsOf(const QList<TillBarButton> &buttons)
{
    QList<A> out;
    for (const TillBarButton &button : buttons)
        out.append(button.action);
    return out;
}

const TillBarButton *find(const QList<TillBarButton> &buttons, A action)
{
    for (const TillBarButton &button : buttons) {
        if (button.action == action)
            return &button;
    }
    return nullptr;
}

// A narrow till's full bar: tables, kitchen, delivery, a cashier who may pay.
TillBarInputs fullNarrow()
{
    TillBarInputs in;
    in.due = 1'200'000;
    in.currency = u"UZS"_s;
    in.itemCount = 3;
    in.tables = true;
    in.kitchen = true;
    in.hasLines = true;
    in.delivery = true;
    in.canPay = true;
    return in;
}

} // namespace

Q_DECLARE_METATYPE(QList<A>)
Q_DECLARE_METATYPE(TillBarInputs)

// The till's bottom bar worked out without widgets: which buttons stand, in
// what order, which react, and how a narrow screen splits them between the
// row and "Ещё".
class TillBarModelTest : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data()
    {
        QTest::addColumn<TillBarInputs>("inputs");
        QTest::addColumn<QList<A>>("row");

        QTest::newRow("narrow, everything")
            << fullNarrow()
            << QList<A>{A::Check,  A::Orders,   A::Tables,  A::Parked,   A::Priority, A::Kitchen,
                        A::Prepay, A::Delivery, A::Banquet, A::PreCheck, A::Reprint,  A::Tools};
        TillBarInputs wide = fullNarrow();
        wide.wide = true;
        wide.tables = false;
        wide.delivery = false;
        wide.kitchen = false;
        QTest::newRow("wide, no tables, no delivery, no kitchen")
            << wide << QList<A>{A::Orders,  A::Parked,   A::Priority, A::Prepay,
                                A::Banquet, A::PreCheck, A::Reprint,  A::Tools};
        TillBarInputs noPay = fullNarrow();
        noPay.canPay = false;
        QTest::newRow("no order.pay: no prepayment")
            << noPay << QList<A>{A::Check,    A::Orders,  A::Tables,   A::Parked,  A::Priority, A::Kitchen,
                                 A::Delivery, A::Banquet, A::PreCheck, A::Reprint, A::Tools};
    }

    void buttons()
    {
        QFETCH(TillBarInputs, inputs);
        QFETCH(QList<A>, row);
        QCOMPARE(actionsOf(TillBarModel::buttons(inputs)), row);
    }

    // An empty order dims prepayment and pre-check; badges and held-down
    // looks come from the order and the store.
    void enabledBadgedActive()
    {
        TillBarInputs in = fullNarrow();
        in.hasLines = false;
        in.newOrders = 4;
        in.parkedCount = 2;
        in.priority = true;
        in.deliverySet = true;
        const QList<TillBarButton> row = TillBarModel::buttons(in);
        QVERIFY(!find(row, A::Prepay)->enabled);
        QVERIFY(!find(row, A::PreCheck)->enabled);
        QVERIFY(find(row, A::Reprint)->enabled);
        QVERIFY(!find(row, A::Tools)->enabled); // the hub is another area's screen
        in.toolsHub = true;
        const QList<TillBarButton> withHub = TillBarModel::buttons(in);
        QVERIFY(find(withHub, A::Tools)->enabled);
        QCOMPARE(find(row, A::Check)->badge, 3);
        QCOMPARE(find(row, A::Orders)->badge, 4);
        QCOMPARE(find(row, A::Parked)->badge, 2);
        QVERIFY(find(row, A::Priority)->active);
        QVERIFY(find(row, A::Delivery)->active);
        QVERIFY(!find(row, A::Orders)->active);
        QCOMPARE(find(row, A::Tables)->label, u"Столы"_s);
        QCOMPARE(find(row, A::Reprint)->label, u"Печать"_s);
    }

    // The switches of the location and the order: pay-before-preparation
    // hides the kitchen even with table service; without table service and
    // kitchen display only a delivery order offers it; a prepaid amount
    // beyond the total leaves nothing due, a negative one counts as none.
    void inputsFromTheOrder_data()
    {
        QTest::addColumn<bool>("tableService");
        QTest::addColumn<bool>("payFirst");
        QTest::addColumn<bool>("withDelivery");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<bool>("kitchen");
        QTest::addColumn<qint64>("due");

        QTest::newRow("tables") << true << false << false << qint64(0) << true << qint64(100000);
        QTest::newRow("pay before preparation")
            << true << true << false << qint64(0) << false << qint64(100000);
        QTest::newRow("no tables, no delivery")
            << false << false << false << qint64(0) << false << qint64(100000);
        QTest::newRow("no tables, a delivery")
            << false << false << true << qint64(0) << true << qint64(100000);
        QTest::newRow("prepaid beyond the total")
            << true << false << false << qint64(250000) << true << qint64(0);
        QTest::newRow("negative prepaid") << true << false << false << qint64(-5) << true << qint64(100000);
        QTest::newRow("part prepaid") << true << false << false << qint64(40000) << true << qint64(60000);
    }

    void inputsFromTheOrder()
    {
        QFETCH(bool, tableService);
        QFETCH(bool, payFirst);
        QFETCH(bool, withDelivery);
        QFETCH(qint64, prepaid);
        QFETCH(bool, kitchen);
        QFETCH(qint64, due);

        Menu menu;
        menu.currency = u"UZS"_s;
        menu.capabilities.tableService = tableService;
        menu.capabilities.payBeforePreparation = payFirst;
        TillOrder order(1, QDateTime::currentDateTime());
        MenuProduct product;
        product.id = u"p"_s;
        OrderLine line(product, qint64(100000));
        line.id = u"l1"_s;
        order.lines.append(line);
        order.prepaid = prepaid;
        if (withDelivery)
            order.delivery = DeliveryInfo{};
        const RosterUser cashier{.id = u"u"_s, .name = u"U"_s, .permissions = {}};
        const TillBarInputs in = TillBarModel::inputs(order, &menu, cashier, false, 0, 0);
        QCOMPARE(in.kitchen, kitchen);
        QCOMPARE(in.due, due);
        QVERIFY(!in.canPay);
        QVERIFY(!in.tables); // the menu has no tables
    }

    // How many stay in the row: 400 wide keeps "Чек" and "Ещё", 600 keeps
    // all, a bar without a pay button gives its room to the row, and a very
    // narrow one keeps only "Ещё".
    void rowFor_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<qreal>("textScale");
        QTest::addColumn<std::optional<qreal>>("pay");
        QTest::addColumn<int>("kept");

        QTest::newRow("400 with pay") << 400 << 1.0 << std::optional<qreal>(140) << 1;
        QTest::newRow("400 without pay") << 400 << 1.0 << std::optional<qreal>() << 3;
        QTest::newRow("600 keeps all") << 600 << 1.0 << std::optional<qreal>(140) << 12;
        QTest::newRow("1280 keeps all") << 1280 << 1.0 << std::optional<qreal>(140) << 12;
        QTest::newRow("360 with pay") << 360 << 1.0 << std::optional<qreal>(128) << 1;
        QTest::newRow("300 keeps none") << 300 << 1.0 << std::optional<qreal>(128) << 0;
        QTest::newRow("400 at text scale 1.3") << 400 << 1.3 << std::optional<qreal>(140) << 0;
        QTest::newRow("599 without pay") << 599 << 1.0 << std::optional<qreal>() << 4;
    }

    void rowFor()
    {
        QFETCH(int, screen);
        QFETCH(qreal, textScale);
        QFETCH(std::optional<qreal>, pay);
        QFETCH(int, kept);
        QCOMPARE(TillBarModel::rowFor(12, screen - 16, screen, textScale, pay), kept);
    }

    void slotWidths()
    {
        QCOMPARE(TillBarModel::slotWidth(379), std::optional(60));
        QCOMPARE(TillBarModel::slotWidth(380), std::optional(68));
        QCOMPARE(TillBarModel::slotWidth(600), std::optional<int>());
        QCOMPARE(TillBarModel::payMaxWidth(379), std::optional(128));
        QCOMPARE(TillBarModel::payMaxWidth(599), std::optional(140));
        QCOMPARE(TillBarModel::payMaxWidth(600), std::optional<int>());
    }

    // "Ещё" carries the badges of what it holds and looks held down when
    // any of them does.
    void moreCarriesBadgesAndActive()
    {
        TillBarInputs in = fullNarrow();
        in.newOrders = 5;
        in.parkedCount = 2;
        in.priority = true;
        const QList<TillBarButton> row = TillBarModel::buttons(in);
        const TillBarButton more = TillBarModel::moreFor(row.mid(1));
        QCOMPARE(more.label, u"Ещё"_s);
        QCOMPARE(more.badge, 7);
        QVERIFY(more.active);
        const TillBarButton calm = TillBarModel::moreFor(row.mid(8));
        QCOMPARE(calm.badge, 0);
        QVERIFY(!calm.active);
    }
};

VELK_TEST(TillBarModelTest)
#include "till_bar_model_test.moc"
