#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;

namespace {

// Where the 1280×800 window draws the list's "Добавить" at the footer's end,
// which the road taps without a name.
constexpr QPoint kPriceListFooterEnd{1218, 768};

const QString kPriceListForm = u"price list form"_s;

} // namespace

// The shipped client as the demo owner (PIN 1111), the day already open:
// "Прайс-листы", "Добавить", a list for every day from 00:00 to 23:59 that
// prices "Латте" at 1 500, "Сохранить" — the list reads "каждый день ·
// 00:00–23:59 · На всех точках". Locked and signed in again (the PIN brings
// a sync), the till sells the latte for 1 500.
class PriceListRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    QSet<std::string> m_seeded; // the ids of the orders the seed holds

    QList<Json> newOrders()
    {
        QList<Json> out;
        for (const Json &order : m_service.state()["orders"]) {
            if (!m_seeded.contains(order.value("id", std::string())))
                out.append(order);
        }
        return out;
    }

    // A time field's picker, taken as it opens (00:00 for the start, 23:59
    // for the end).
    void takeTime(const QString &field, const QString &expected)
    {
        m_client.tapPlaced(field, kPriceListForm);
        m_client.tapOn(u"timePage"_s, u"Готово"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.formFields().contains(expected), qPrintable(m_client.log()),
                                  30000);
    }

private slots:
    void initTestCase()
    {
        for (const Json &order : m_service.state()["orders"])
            m_seeded.insert(order.value("id", std::string()));
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void ownerPricesTheLatteForTheWholeDay()
    {
        PosClient::openDayOnService(m_service, "u-owner");
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.openTile(u"прайс"_s, u"tilePriceLists"_s, u"MenuPriceListsScreen priceListsScreen"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"priceLists"_s).size() == 3, qPrintable(m_client.log()),
                                  30000);
        m_client.clearLog();
        QVERIFY2(m_client.pressUntilShown(kPriceListFooterEnd.x(), kPriceListFooterEnd.y(),
                                          u"PriceListForm priceListForm"_s),
                 qPrintable(m_client.log()));
        m_client.typeIntoForm(kPriceListForm, u"priceListName"_s, u"Латте весь день"_s,
                              u"\"name\":\"Латте весь день\""_s);
        takeTime(u"priceListStart"_s, u"\"startMinute\":0,"_s);
        takeTime(u"priceListEnd"_s, u"\"endMinute\":1439,"_s);

        // One line: "Латте" from the picker's search, then its price.
        m_client.tapPlaced(u"priceListAddLine"_s, kPriceListForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"priceLineProduct-0"_s, kPriceListForm).has_value(),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog({kPriceListForm});
        m_client.tapPlaced(u"priceLineProduct-0"_s, kPriceListForm);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.type(u"Латте"_s);
        m_client.key(u"Return"_s);
        m_client.typeIntoForm(kPriceListForm, u"priceLinePrice-0"_s, u"1500"_s,
                              uR"("items":[{"productId":"p-latte","price":150000}])"_s);
        const QString fields = m_client.formFields();
        QVERIFY2(fields.contains(uR"("locationId":null,"isActive":true,"daysOfWeek":[],)"_s),
                 qPrintable(fields));

        m_client.clearLog({kPriceListForm});
        m_client.tapPlaced(u"formSave"_s, kPriceListForm);
        const QString row = u"Латте весь день · 1 товаров · каждый день · 00:00–23:59 · На всех точках"_s;
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.records(u"priceLists"_s).contains(row), qPrintable(m_client.log()),
                                  30000);
        m_client.backToOfficeHome();

        // Locked and signed in again: the PIN syncs the till's menu.
        m_client.clearLog();
        m_client.tapPlaced(u"cabinetLock"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.typePin(u"1111"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"cabinetOrders"_s).has_value(), qPrintable(m_client.log()),
                                  30000);

        m_client.enterTill();
        m_client.click(kLatteTile.x(), kLatteTile.y());
        m_client.payInCash();
        QTRY_COMPARE_WITH_TIMEOUT(newOrders().size(), 1, 30000);
        const Json sale = newOrders().first();
        QCOMPARE(sale.value("subtotal", qint64(0)), qint64(150000));
        QCOMPARE(sale.value("total", qint64(0)), qint64(150000));
    }
};

VELK_TEST(PriceListRoadTest)
#include "price_list_road_test.moc"
