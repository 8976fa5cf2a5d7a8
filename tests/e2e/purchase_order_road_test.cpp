#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Where the 1280×800 window draws what the road taps: the list's "Добавить"
// and the new order's "Сохранить" at the footer's end, the supplier field,
// the picker's first supplier and the item search under the empty lines.
constexpr QPoint kFooterEnd{1218, 768};
constexpr QPoint kSupplierField{340, 141};
constexpr QPoint kFirstSupplier{640, 404};
constexpr QPoint kItemSearch{500, 267};

} // namespace

// The shipped client as the demo owner (PIN 1111) orders from a supplier:
// "Закупки" on the office home, "Добавить", a supplier, two items found by
// typing and taken with Enter, their quantities and prices typed with the
// keyboard, "Сохранить"; the list then shows the new draft, and the stand-in
// holds the order with the decimals as typed.
class PurchaseOrderRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerOrdersTwoItemsFromASupplier()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.searchTiles(u"закупки"_s, u"tilePurchaseOrders"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePurchaseOrders"_s,
                                                u"PurchaseOrdersScreen purchaseOrdersScreen"_s),
                 qPrintable(m_client.log()));
        // The list has loaded once it says what its rows show.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase orders: "_s), qPrintable(m_client.log()),
                                  30000);
        QVERIFY2(m_client.pressUntilShown(kFooterEnd.x(), kFooterEnd.y(),
                                          u"NewPurchaseOrderScreen newPurchaseOrderScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"NewPurchaseOrderScreen"_s), qPrintable(m_client.log()),
                                  30000);
        // The search finds nothing until the stock list has come.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.log().contains(QRegularExpression(u"new purchase order: [1-9][0-9]* items"_s)),
            qPrintable(m_client.log()), 30000);

        // Three suppliers: none is chosen until one is picked.
        m_client.clearLog();
        QVERIFY2(m_client.pressUntilShown(kSupplierField.x(), kSupplierField.y(), u"ModalRoute"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.click(kFirstSupplier.x(), kFirstSupplier.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"NewPurchaseOrderScreen newPurchaseOrderScreen"_s,
                                  qPrintable(m_client.log()), 30000);

        // The keyboard from here: an item by its name and Enter, its
        // quantity, Enter, its price, Enter back to the search.
        // A chosen item's quantity takes the cursor once the page has been
        // drawn with its line: what is typed before goes to the search.
        m_client.click(kItemSearch.x(), kItemSearch.y());
        m_client.type(u"сахар"_s);
        m_client.key(u"Return"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"new purchase order: quantity of line 1"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.type(u"2,5"_s);
        m_client.key(u"Return"_s);
        m_client.key(u"ctrl+a"_s);
        m_client.type(u"1000,5"_s);
        m_client.key(u"Return"_s);
        m_client.type(u"мука"_s);
        m_client.key(u"Return"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"new purchase order: quantity of line 2"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.type(u"0,75"_s);
        m_client.key(u"Return"_s);
        m_client.key(u"ctrl+a"_s);
        m_client.type(u"6500"_s);
        m_client.key(u"Return"_s);
        m_client.clearLog();
        m_client.click(kFooterEnd.x(), kFooterEnd.y());

        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"ФруктОпт · Черновик · Заказ №5"_s),
                                  qPrintable(m_client.log()), 30000);
        const QString rows = m_client.log().section(u"purchase orders: "_s, -1).section(u'\n', 0, 0);
        QVERIFY2(rows.contains(u"ФруктОпт · Черновик · Заказ №5 · "_s) && rows.contains(u" · 2 позиций"_s),
                 qPrintable(rows));

        const standin::Json orders = m_service.state()["store"]["loc-center"]["purchaseOrders"];
        standin::Json created;
        for (const standin::Json &order : orders) {
            if (order.value("number", 0) == 5)
                created = order;
        }
        QVERIFY2(created.is_object(), orders.dump().c_str());
        QCOMPARE(created.value("supplierId", std::string()), std::string("sup-fruit"));
        const standin::Json expected = standin::Json::parse(
            R"([{"productId":"st-sugar","name":"Сахар","unit":"kg","quantity":2.5,"unitCost":1000.5},)"
            R"({"productId":"st-flour","name":"Мука пшеничная","unit":"kg","quantity":0.75,"unitCost":6500}])");
        QCOMPARE(QString::fromStdString(created["lines"].dump()), QString::fromStdString(expected.dump()));
    }
};

VELK_TEST(PurchaseOrderRoadTest)
#include "purchase_order_road_test.moc"
