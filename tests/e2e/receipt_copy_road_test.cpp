#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "pos_client.h"
#include "printed_texts.h"
#include "printer_paper.h"
#include "printer_sink.h"
#include "standin.h"
#include "till/receipts/receipt_copy_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

// A paid receipt's copy in the shipped client: with a cash shift open at the
// service and one sale paid in it, the demo owner opens the tools from the
// office page, the shift's receipts from there and the receipt, and prints
// its copy on the network printer the client was set up with.
class ReceiptCopyRoadTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup()
    {
        m_client.stop();
        velkHttp().identity().setToken(std::nullopt);
    }

    void ownerPrintsACopy()
    {
        standin::PrinterSink sink;
        QVERIFY(sink.isListening());
        m_client.presetPrinter(sink.port());
        // The open shift's sale: two teas paid in cash, sent as a till would.
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        const Json shift =
            velktest::await(ShiftRequests(ServiceClient(u"loc-center"_s)).openShift(0, u"u-owner"_s));
        const Json sale = {
            {"clientUuid", newUuid()},
            {"locationId", "loc-center"},
            {"shiftId", shift["id"]},
            {"cashierId", "u-owner"},
            {"lines", Json::array({{{"productId", "p-tea"}, {"quantity", 2}, {"unitPrice", 1200000}}})},
            {"subtotal", 2400000},
            {"discount", 0},
            {"total", 2400000},
            {"payments", Json::array({{{"method", "cash"}, {"amount", 2400000}}})}};
        const QString orderId = json::toText(velktest::await(OrderRequests().postOrder(sale))["id"]);
        QVERIFY(!orderId.isEmpty());

        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        // "Чеки и возвраты" in the office home's till group; the tiles move
        // as the first sync brings the menu and the shift, so it is pressed
        // where the home last placed it until the receipts open.
        QVERIFY2(m_client.pressPlacedUntilShown(u"tileReceipts"_s, u"ReceiptsScreen receiptsScreen"_s),
                 qPrintable(m_client.log()));
        // The list's one row, once the service's rows came; then "Печать
        // копии" at the right of the copy's two buttons, again while nothing
        // came out: a press as the copy comes up may miss it, and one after
        // it closed falls on the empty list.
        m_client.clearLog();
        QVERIFY2(m_client.pressUntilShown(640, 110, u"ModalRoute"_s), qPrintable(m_client.log()));
        for (int tries = 0; tries < 15 && sink.jobs().isEmpty(); ++tries) {
            m_client.click(755, 664);
            (void)QTest::qWaitFor([&] { return !sink.jobs().isEmpty(); }, 2000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
        // The copy the service's data makes at the printer's 48 columns, on paper.
        const Json data =
            velktest::await(ShiftRequests(ServiceClient(u"loc-center"_s)).receiptData(orderId, u"u-owner"_s));
        const std::optional<QStringList> lines = receiptCopyLines(data, 48);
        QVERIFY(lines);
        const QStringList paper = sink.paper().texts();
        QCOMPARE(paper, printedTexts(*lines));
        // A copy, of the sale's line.
        const QString shown = paper.join(u'\n');
        QVERIFY2(shown.contains(u"КОПИЯ ЧЕКА"_s), qPrintable(shown));
        QVERIFY2(paper.contains(u"Чай зелёный                         2     24 000"_s), qPrintable(shown));
    }
};

VELK_TEST(ReceiptCopyRoadTest)
#include "receipt_copy_road_test.moc"
