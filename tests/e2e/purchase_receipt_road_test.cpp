#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Where the 1280×800 window draws the purchase order list's first row: the
// demo's draft of "ФруктОпт".
constexpr QPoint kFirstOrder{640, 167};
const QString kDetail = u"purchaseOrderDetailScreen"_s;
const QString kReceive = u"purchaseReceiveDialog"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111) takes a delivery: "Закупки"
// on the office home, the draft, "Отправить поставщику", "Принять поставку";
// 8 of the sugar at 12,5 with a best-before day picked and an invoice
// number, "Принять". The page then shows "Получен" with 8 received, and the
// stand-in's sugar rose by 8 with the batch's day.
class PurchaseReceiptRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Puts `text` into the named field of the receive dialog in place of
    // what it held.
    void fill(const QString &field, const QString &text)
    {
        m_client.tapOn(kReceive, field);
        m_client.xdotool({u"key"_s, u"ctrl+a"_s});
        m_client.xdotool({u"type"_s, u"--delay"_s, u"80"_s, text});
    }

    double sugarBalance()
    {
        for (const standin::Json &row : m_service.state()["store"]["loc-center"]["stock"]) {
            if (row.value("id", std::string()) == "st-sugar")
                return row.value("balance", 0.0);
        }
        return -1;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void ownerReceivesADelivery()
    {
        const double sugarBefore = sugarBalance();
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        m_client.searchTiles(u"закупки"_s, u"tilePurchaseOrders"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tilePurchaseOrders"_s,
                                                u"PurchaseOrdersScreen purchaseOrdersScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase orders: ФруктОпт · Черновик"_s),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY2(m_client.pressUntilShown(kFirstOrder.x(), kFirstOrder.y(),
                                          u"PurchaseOrderDetailScreen purchaseOrderDetailScreen"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase order: Черновик"_s),
                                  qPrintable(m_client.log()), 30000);

        m_client.tapOn(kDetail, u"purchaseOrderSend"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase order: Заказан"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(kDetail, u"purchaseOrderReceive"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kReceive, u"receivedQuantity 0"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);

        fill(u"receivedQuantity 0"_s, u"8"_s);
        fill(u"unitCost 0"_s, u"12,5"_s);
        fill(u"po-invoice-number"_s, u"A-77"_s);
        // The 20th of this month, which the picker opens on: the page's
        // only day of that number (the month before shows its last days).
        const QDate today = QDate::currentDate();
        const QDate day(today.year(), today.month(), 20);
        // The best-before field is the line's third column, after the price.
        const QPoint quantity = *m_client.placedOn(kReceive, u"receivedQuantity 0"_s);
        const QPoint price = *m_client.placedOn(kReceive, u"unitCost 0"_s);
        m_client.click(2 * price.x() - quantity.x(), price.y());
        m_client.tapOn(u"officeDatePicker"_s, QString::number(day.day()));
        m_client.clearLog();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placedOn(kReceive, u"Принять"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.tapOn(kReceive, u"Принять"_s);

        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().contains(u"purchase order: Получен | Сахар · 25 kg · 8"_s),
                                  qPrintable(m_client.log()), 30000);
        QCOMPARE(sugarBalance(), sugarBefore + 8);
        const standin::Json &store = m_service.state()["store"]["loc-center"];
        standin::Json batch;
        for (const standin::Json &row : store["movements"]) {
            if (row.value("productId", std::string()) == "st-sugar" &&
                row.value("type", std::string()) == "supply")
                batch = row;
        }
        QCOMPARE(QString::fromStdString(batch.value("expiresAt", std::string())), day.toString(Qt::ISODate));
        QCOMPARE(batch.value("costPerUnit", 0.0), 1250.0);
    }
};

VELK_TEST(PurchaseReceiptRoadTest)
#include "purchase_receipt_road_test.moc"
