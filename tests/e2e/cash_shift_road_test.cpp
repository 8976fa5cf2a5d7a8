#include "test_main.h"

#include "pos_client.h"
#include "printer_sink.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

// The open shift of the demo location on the service, or null.
const standin::Json *openShift(StandIn &service)
{
    for (const standin::Json &shift : service.state()["shifts"]) {
        if (shift.value("locationId", std::string()) == "loc-center" &&
            shift.value("status", std::string()) == "open")
            return &shift;
    }
    return nullptr;
}

} // namespace

// The demo cashier's cash shift in the shipped client: the office home's
// till tiles, a shift opened with 1 000, a cash in of 200, and the closing counted
// at 1 200 whose Z report is printed on a printer listening on loopback.
class CashShiftRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    standin::PrinterSink m_sink;

    // Waits for a dialog more than the log has seen so far.
    void waitForDialog(qsizetype &seen)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().count(u"screen: ModalRoute"_s) > seen,
                                  qPrintable(m_client.log()), 30000);
        seen = m_client.log().count(u"screen: ModalRoute"_s);
    }

    // Taps an office home tile, where the home last placed it, until its
    // dialog comes up. The home takes the service's answer to the previous
    // step a moment after the service has it, and the busy cover over the
    // page swallows a tap meanwhile; a tap is repeated only after a pause in
    // which no dialog came.
    void tapForDialog(const QString &tile, qsizetype &seen)
    {
        const auto dialogs = [this] { return m_client.log().count(u"screen: ModalRoute"_s); };
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            if (const std::optional<QPoint> at = m_client.placed(tile))
                m_client.click(at->x(), at->y());
            QTest::qWaitFor([&] { return dialogs() > seen; }, 5000);
        }
        waitForDialog(seen);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void cashierClosesTheShift()
    {
        m_client.presetPrinter(m_sink.port());
        m_client.openOfficeHome(m_service, u"2222"_s);
        if (QTest::currentTestFailed())
            return;
        // The office home's till group: "Открыть смену" with 1 000 in the till.
        qsizetype dialogs = 0;
        tapForDialog(u"tileShift"_s, dialogs);
        m_client.typeOnKeypad(u"1000"_s);
        QTRY_VERIFY_WITH_TIMEOUT(openShift(m_service), 30000);
        QCOMPARE(openShift(m_service)->value("openingCash", 0), 100000);
        const QString cashPath = u"/api/shifts/%1/cash"_s.arg(
            QString::fromStdString(openShift(m_service)->value("id", std::string())));

        // "Внести деньги", 200 and no reason, once the group shows the shift
        // open (its receipt cashier tile come).
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.placed(u"tileReceiptCashier"_s).has_value(),
                                  qPrintable(m_client.log()), 30000);
        tapForDialog(u"tileCashIn"_s, dialogs);
        m_client.typeOnKeypad(u"200"_s);
        waitForDialog(dialogs);
        m_client.click(640, 470);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("POST", cashPath), 1, 30000);

        // "Закрыть смену" in the same tile: 1 200 counted, the question
        // answered, the Z report's window printed.
        tapForDialog(u"tileShift"_s, dialogs);
        m_client.typeOnKeypad(u"1200"_s);
        waitForDialog(dialogs);
        m_client.click(752, 464);
        QTRY_VERIFY_WITH_TIMEOUT(!openShift(m_service), 30000);
        waitForDialog(dialogs);
        m_client.click(640, 645);
        QTRY_COMPARE_WITH_TIMEOUT(m_sink.jobs().size(), 1, 30000);
        const QStringList paper = m_sink.paper().texts();
        QVERIFY2(paper.contains(QString(12, u' ') + u"Z-ОТЧЁТ (закрытие смены)"_s),
                 qPrintable(paper.join(u'\n')));
        QVERIFY(paper.contains(paperRow(u"Нал. на начало:"_s, u"1 000"_s)));
        QVERIFY(paper.contains(paperRow(u"Внесения:"_s, u"200"_s)));
        QVERIFY(paper.contains(paperRow(u"Ожидается в кассе:"_s, u"1 200"_s)));
        QVERIFY(paper.contains(paperRow(u"Пересчитано:"_s, u"1 200"_s)));
    }
};

VELK_TEST(CashShiftRoadTest)
#include "cash_shift_road_test.moc"
