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

// A caption and its amount on a line of the 48-column paper.
QString paperRow(const QString &caption, const QString &amount)
{
    return caption + QString(48 - caption.size() - amount.size(), u' ') + amount;
}

} // namespace

// The demo cashier's cash shift in the shipped client: the office page's
// tools, a shift opened with 1 000, a cash in of 200, and the closing counted
// at 1 200 whose Z report is printed on a printer listening on loopback.
class CashShiftRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;
    standin::PrinterSink m_sink;

    // Digits on the number keypad of a till dialog, then its confirm button,
    // where the 1280×800 window draws them: "1" at the start of the third
    // row, "0" under "2", the button below.
    void typeOnKeypad(const QString &digits)
    {
        for (const QChar digit : digits) {
            if (digit == u'0') {
                m_client.click(640, 544);
                continue;
            }
            const int key = digit.digitValue() - 1;
            m_client.click(530 + key % 3 * 110, 472 - key / 3 * 72);
        }
        m_client.click(640, 618);
    }

    // Waits for a dialog more than the log has seen so far.
    void waitForDialog(qsizetype &seen)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.log().count(u"screen: ModalRoute"_s) > seen,
                                  qPrintable(m_client.log()), 30000);
        seen = m_client.log().count(u"screen: ModalRoute"_s);
    }

    // Taps an entry until its dialog comes up. The till takes the service's
    // answer to the previous step a moment after the service has it, and the
    // busy cover over the page swallows a tap meanwhile; a tap is repeated
    // only after a pause in which no dialog came.
    void tapForDialog(int x, int y, qsizetype &seen)
    {
        const auto dialogs = [this] { return m_client.log().count(u"screen: ModalRoute"_s); };
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            m_client.click(x, y);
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
        // "Инструменты", the last of the footer's leading buttons: for the
        // demo cashier the one after "Заказы".
        m_client.click(153, 767);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"InterimToolsPage toolsPage"_s), qPrintable(m_client.log()),
                                  30000);
        qsizetype dialogs = 0;

        // "Открыть смену", the first entry, with 1 000 in the till.
        m_client.click(130, 146);
        waitForDialog(dialogs);
        typeOnKeypad(u"1000"_s);
        QTRY_VERIFY_WITH_TIMEOUT(openShift(m_service), 30000);
        QCOMPARE(openShift(m_service)->value("openingCash", 0), 100000);
        const QString cashPath = u"/api/shifts/%1/cash"_s.arg(
            QString::fromStdString(openShift(m_service)->value("id", std::string())));

        // "Внести деньги", 200 and no reason.
        tapForDialog(362, 146, dialogs);
        typeOnKeypad(u"200"_s);
        waitForDialog(dialogs);
        m_client.click(640, 470);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("POST", cashPath), 1, 30000);

        // "Закрыть смену" in the first entry's place: 1 200 counted, the
        // question answered, the Z report's window printed.
        tapForDialog(130, 146, dialogs);
        typeOnKeypad(u"1200"_s);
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
