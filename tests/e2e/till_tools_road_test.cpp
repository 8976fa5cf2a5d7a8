#include "test_main.h"

#include "pos_client.h"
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

// The demo cashier's till in the shipped client: PIN 2222 and "Заказы" open
// the till, whose envelope counts the three unread messages and two once one
// is read; "Инструменты" opens the tools hub, where the cash shift is opened,
// 200 paid in, and "Сменить пользователя" puts the PIN screen over the till.
class TillToolsRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Whether the log has the line since it was last cleared.
    bool logged(const QString &line) const { return m_client.log().contains(line + u'\n'); }

    int dialogs() const { return int(m_client.log().count(u"screen: ModalRoute"_s)); }

    // Waits for a dialog more than `seen`, and drawn: a tap sent before
    // lands on the page beneath.
    void waitForDialog(int &seen)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(dialogs() > seen && m_client.drawn(u"ModalRoute"_s),
                                  qPrintable(m_client.log()), 30000);
        seen = dialogs();
    }

    // Taps a hub tile until its dialog comes up: the page takes the store's
    // news a moment after the service has it, and a tap is repeated only
    // after a pause in which no dialog came.
    void tapForDialog(int x, int y, int &seen)
    {
        for (int attempt = 0; attempt < 8 && dialogs() <= seen; ++attempt) {
            m_client.click(x, y);
            QTest::qWaitFor([&] { return dialogs() > seen; }, 5000);
        }
        waitForDialog(seen);
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void cashierUsesTheTillsTools()
    {
        m_client.openOfficeHome(m_service, u"2222"_s);
        if (QTest::currentTestFailed())
            return;
        // "Заказы" on the office home: the cash shift opened with 1 000 and
        // the cashier clocked in on the way, then the till.
        m_client.clearLog();
        m_client.openDayAndEnter(u"TillScreen till"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"envelope: 3"_s), qPrintable(m_client.log()), 30000);

        // The envelope at the bar's end, then the first message: read, it
        // leaves two.
        m_client.clearLog();
        m_client.click(1081, 28);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"MessagesScreen messagesScreen"_s),
                                  qPrintable(m_client.log()), 30000);
        m_client.click(640, 91);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"ModalRoute"_s), qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"envelope: 2"_s), qPrintable(m_client.log()), 30000);
        m_client.xdotool({u"key"_s, u"Escape"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"MessagesScreen messagesScreen"_s,
                                  qPrintable(m_client.log()), 30000);
        m_client.tapBack();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"TillScreen till"_s, qPrintable(m_client.log()),
                                  30000);

        // The hub, with the shift's lines over the tiles.
        m_client.clearLog();
        m_client.openTools();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(openShift(m_service));
        int seen = dialogs();
        const QString cashPath = u"/api/shifts/%1/cash"_s.arg(
            QString::fromStdString(openShift(m_service)->value("id", std::string())));

        // "Внести деньги", 200 and no reason.
        tapForDialog(642, 206, seen);
        m_client.typeOnKeypad(u"200"_s);
        waitForDialog(seen);
        m_client.click(640, 470);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.toasted(u"Внесено: 200"_s), qPrintable(m_client.log()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("POST", cashPath), 1, 30000);

        // "Сменить пользователя": the hub closes onto the till and the PIN
        // screen comes over it; the PIN brings the till back.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"HubScreen hubScreen"_s,
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.click(642, 320);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen loginScreen"_s), qPrintable(m_client.log()),
                                  30000);
        const qsizetype till = m_client.log().indexOf(u"screen: TillScreen till"_s);
        QVERIFY2(till >= 0 && till < m_client.log().indexOf(u"screen: LoginScreen loginScreen"_s),
                 qPrintable(m_client.log()));
        m_client.typePin(u"2222"_s, 282);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == u"TillScreen till"_s, qPrintable(m_client.log()),
                                  30000);
    }
};

VELK_TEST(TillToolsRoadTest)
#include "till_tools_road_test.moc"
