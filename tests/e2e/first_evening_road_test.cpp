#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

// The number a paper receipt carries in large type ("№ 2"), or "".
QString numberOn(const standin::PrinterPaper &paper)
{
    for (const QString &line : paper.texts()) {
        if (line.trimmed().startsWith(u"№ "_s))
            return line.trimmed();
    }
    return {};
}

} // namespace

// A café's first evening in the shipped client, as the demo cashier (PIN
// 2222) lives it: two sales with the till left and opened again between
// them, an order left on the till with "Назад" (Esc) that waits as a hold,
// a return without a receipt, and the shift closed with its cash counted.
// The printer on loopback gets receipts № 1 and № 2 and the Z report
// without a press of "Печать", and the report expects what was counted.
class FirstEveningRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    standin::PrinterSink m_printer;

    // "Латте" (28 000), the first tile of the popular products.
    void addLatte() { m_client.click(792, 175); }

    // "КАССА", then "Оплатить" with cash and the exact amount.
    void payInCash()
    {
        m_client.clearLog();
        QVERIFY2(m_client.pressPayUntilShown(), qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.click(639, 709);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Оплачено"_s), qPrintable(m_client.log()), 30000);
    }

    // Esc, the till's "Назад", back to the office home.
    void leaveTill()
    {
        m_client.clearLog();
        m_client.xdotool({u"key"_s, u"Escape"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"CabinetScreen officeHome"_s,
                                  qPrintable(m_client.log()), 30000);
    }

    void enterTill()
    {
        QVERIFY2(m_client.pressPlacedUntilShown(u"cabinetOrders"_s, u"TillScreen till"_s),
                 qPrintable(m_client.log()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"TillScreen till"_s), qPrintable(m_client.log()), 30000);
    }

    qsizetype holds()
    {
        qsizetype n = 0;
        for (const standin::Json &booking : m_service.state()["reservations"])
            n += booking.value("kind", std::string()) == "hold" &&
                 booking.value("status", std::string("open")) != "cancelled";
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_printer.isListening());
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void firstEvening()
    {
        m_client.presetPrinter(m_printer.port());
        // The cashier came to work: clocked in at the service.
        PosClient::clockIn(m_service, "u-cashier", "att-first-evening");
        const qsizetype holdsBefore = holds();

        m_client.openOfficeHome(m_service, u"2222"_s);
        if (QTest::currentTestFailed())
            return;
        // No cash shift yet: "Заказы" asks the cash in the drawer, 100.
        m_client.clearLog();
        m_client.tapPlaced(u"cabinetOrders"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        m_client.typeOnKeypad(u"100"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"TillScreen till"_s), qPrintable(m_client.log()), 30000);

        // The first sale, then the till left (its order empty: silently) and
        // opened again for the second.
        addLatte();
        payInCash();
        QTRY_COMPARE_WITH_TIMEOUT(m_printer.jobs().size(), 1, 30000);
        leaveTill();
        QVERIFY(!m_client.toasted(u"Заказ отложен"_s));
        enterTill();
        addLatte();
        payInCash();
        QTRY_COMPARE_WITH_TIMEOUT(m_printer.jobs().size(), 2, 30000);
        QCOMPARE(numberOn(m_printer.paper(0)), u"№ 1"_s);
        QCOMPARE(numberOn(m_printer.paper(1)), u"№ 2"_s);

        // An order left with "Назад" is parked as a hold, and said so.
        addLatte();
        addLatte();
        leaveTill();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Заказ отложен"_s), qPrintable(m_client.log()), 30000);
        QCOMPARE(holds(), holdsBefore + 1);

        // A guest brings back an orange juice without a receipt: 12 000 in
        // cash, at the price the till sells it for.
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        std::string shiftId;
        for (const standin::Json &shift : m_service.state()["shifts"]) {
            if (shift.value("locationId", std::string()) == "loc-center" &&
                shift.value("status", std::string()) == "open")
                shiftId = shift.value("id", std::string());
        }
        QVERIFY(!shiftId.empty());
        const Json goodsBack = {{"userId", "u-owner"},
                                {"shiftId", shiftId},
                                {"items", Json::array({{{"productId", "p-orange-juice"},
                                                        {"name", "Сок апельсиновый"},
                                                        {"qty", 1},
                                                        {"price", 1200000}}})},
                                {"method", "cash"},
                                {"reason", nullptr},
                                {"restock", false},
                                {"clientUuid", newUuid().toStdString()}};
        velktest::await(ShiftRequests(ServiceClient(u"loc-center"_s)).createReturn(goodsBack));
        velkHttp().identity().setToken(std::nullopt);

        // The shift closed with what the drawer holds: 100 + 2 × 28 000 -
        // 12 000 = 44 100. The Z report comes out of the printer by itself.
        const auto dialogs = [this] { return m_client.log().count(u"screen: ModalRoute"_s); };
        qsizetype seen = dialogs();
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            if (const std::optional<QPoint> at = m_client.placed(u"tileShift"_s))
                m_client.click(at->x(), at->y());
            if (QTest::qWaitFor([&] { return dialogs() > seen; }, 5000))
                break;
        }
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen, qPrintable(m_client.log()), 30000);
        seen = dialogs();
        m_client.typeOnKeypad(u"44100"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen, qPrintable(m_client.log()), 30000);
        m_client.click(752, 464);
        QTRY_COMPARE_WITH_TIMEOUT(m_printer.jobs().size(), 3, 30000);
        const QStringList z = m_printer.paper(2).texts();
        QVERIFY2(z.contains(QString(12, u' ') + u"Z-ОТЧЁТ (закрытие смены)"_s), qPrintable(z.join(u'\n')));
        QVERIFY2(z.contains(paperRow(u"Ожидается в кассе:"_s, u"44 100"_s)), qPrintable(z.join(u'\n')));
        QVERIFY(z.contains(paperRow(u"Пересчитано:"_s, u"44 100"_s)));
        QVERIFY2(!z.join(u'\n').contains(u"Недостача"_s), qPrintable(z.join(u'\n')));
    }
};

VELK_TEST(FirstEveningRoadTest)
#include "first_evening_road_test.moc"
