#include "test_main.h"

#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using standin::Json;
using standin::PrinterSink;

namespace {

// Where the 1280×800 window draws the first tile of the popular products
// ("Латте") and the payment's "Оплатить".
constexpr QPoint kStationLatte{792, 175};
constexpr QPoint kStationPaymentPay{639, 709};

const QString kStationsScreen = u"KitchenStationsScreen kitchenStationsScreen"_s;
const QString kStationForm = u"OfficeFormPage stationFormPage"_s;

} // namespace

// The shipped client as the demo owner: "Станции" on the office home,
// "Добавить", "Салаты" on a printer sink's address and port, "Сохранить";
// the row shows once the sync brings the station back. Then the cashier
// sells a latte, which the service has put on "Салаты": its kitchen ticket
// comes out of that sink.
class KitchenStationsRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    PrinterSink m_salads;
    PrinterSink m_receipts;

    // What the open station form would save, as it last said.
    QString formSays() const { return m_client.lastSaid(u"station fields"_s).value_or(QString()); }

    // Types `text` into the station form's `field` in place of what it held,
    // again while the form does not say `expected`: a letter typed on a busy
    // machine can go astray.
    void typeIntoStation(const QString &field, const QString &text, const QString &expected)
    {
        for (int tries = 0; tries < 4 && !QTest::currentTestFailed(); ++tries) {
            m_client.tapPlaced(field, u"station form"_s);
            m_client.xdotool({u"key"_s, u"ctrl+a"_s, u"BackSpace"_s});
            m_client.xdotool({u"type"_s, u"--delay"_s, u"80"_s, text});
            if (QTest::qWaitFor([&] { return formSays().contains(expected); }, 8000))
                return;
        }
        QVERIFY2(formSays().contains(expected), qPrintable(m_client.log()));
    }

    bool stationStored() const
    {
        for (const Json &station : m_service.state()["kitchenStations"]) {
            if (station.value("name", std::string()) == "Салаты")
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_salads.isListening() && m_receipts.isListening());
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void ownerAddsAStationAndTheCashiersTicketPrintsThere()
    {
        // The day is under way for both; the latte belongs to "Салаты".
        PosClient::openDayOnService(m_service, "u-cashier");
        for (Json &product : m_service.state()["products"]) {
            if (product.value("id", std::string()) == "p-latte")
                product["station"] = "Салаты";
        }
        m_client.presetPrinter(m_receipts.port());
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;

        m_client.searchTiles(u"станции"_s, u"tileKitchenStations"_s);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"tileKitchenStations"_s, kStationsScreen),
                 qPrintable(m_client.log()));
        QVERIFY2(m_client.pressPlacedUntilShown(u"stationsAdd"_s, kStationForm, u"stations"_s),
                 qPrintable(m_client.log()));
        typeIntoStation(u"stationNameEdit"_s, u"Салаты"_s, u"Салаты | "_s);
        typeIntoStation(u"stationIp"_s, u"127.0.0.1"_s, u"| 127.0.0.1 |"_s);
        const QString port = QString::number(m_salads.port());
        typeIntoStation(u"stationPort"_s, port, u"| "_s + port + u" |"_s);
        const QPoint save = *m_client.placed(u"formSave"_s, u"station form"_s);
        m_client.clearLog();
        m_client.click(save.x(), save.y());
        QTRY_VERIFY2_WITH_TIMEOUT(stationStored(), qPrintable(m_client.log()), 30000);
        // The list shows the row once the sync has brought the station back.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"stationRow"_s, u"stations"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);

        // The cashier at the till, by the page's lock and their PIN.
        m_client.clearLog({u"stations"_s});
        m_client.tapPlaced(u"lockAction"_s, u"stations"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.typePin(u"2222"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()),
                                  30000);
        m_client.clearLog();
        QVERIFY2(m_client.pressPlacedUntilShown(u"cabinetOrders"_s, u"TillScreen till"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"TillScreen till"_s), qPrintable(m_client.log()), 30000);
        m_client.click(kStationLatte.x(), kStationLatte.y());
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.click(kStationPaymentPay.x(), kStationPaymentPay.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Оплачено"_s), qPrintable(m_client.log()), 30000);

        QTRY_COMPARE_WITH_TIMEOUT(m_salads.jobs().size(), 1, 30000);
        const QStringList paper = m_salads.paper().texts();
        QCOMPARE(paper.first(), u"САЛАТЫ"_s);
        QVERIFY2(paper.contains(u"1 x Латте"_s), qPrintable(paper.join(u'\n')));
    }
};

VELK_TEST(KitchenStationsRoadTest)
#include "kitchen_stations_road_test.moc"
