#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QPoint>
#include <QTest>

using namespace velk;

using standin::StandIn;

namespace {

// The till's lock, at the end of its top bar in the 1280×800 window.
const QPoint kTillLock(1240, 28);

} // namespace

// Another user at the till's lock in the shipped client: the demo waiter
// (PIN 4444) has a table's till open, the owner (PIN 1111) signs in there.
class TillLockRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    // The waiter opens table 2 in the till and the owner signs in at the
    // till's lock (PIN 1111): the till goes on for the owner, and leaving it
    // leads to the owner's office home, not back to the waiter's tables.
    // The till messages asked for from then on are the owner's.
    void anotherUserAtTheTillsLock()
    {
        PosClient::openDayOnService(m_service, "u-waiter");
        m_client.openOfficeHome(m_service, QStringLiteral("4444"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_client.pressPlacedUntilShown(QStringLiteral("cabinetOrders"),
                                                QStringLiteral("TablesScreen tables")),
                 qPrintable(m_client.log()));
        m_client.seatFourAtTable2();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(QStringLiteral("TillScreen till")),
                                  qPrintable(m_client.log()), 30000);

        m_client.clearLog();
        m_client.click(kTillLock.x(), kTillLock.y());
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(QStringLiteral("LoginScreen")), qPrintable(m_client.log()),
                                  30000);
        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == QStringLiteral("TillScreen till"),
                                  qPrintable(m_client.log()), 30000);
        m_client.clearLog();
        m_client.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.lastScreen() == QStringLiteral("CabinetScreen officeHome"),
                                  qPrintable(m_client.log()), 30000);
        QVERIFY(!m_client.shows(QStringLiteral("TablesScreen tables")));

        // Once the owner's PIN was confirmed the owner's messages are asked
        // for, and after that never the waiter's.
        const auto messagesAfterThePin = [this] {
            QStringList users;
            bool signedIn = false;
            for (const standin::Request &request : m_service.log()) {
                if (request.method == "POST" && request.path.endsWith(QStringLiteral("/verify-pin")) &&
                    request.body.contains("\"1111\""))
                    signedIn = true;
                else if (signedIn && request.method == "GET" &&
                         request.path.endsWith(QStringLiteral("/messages")))
                    users.append(request.queryValue(QStringLiteral("userId")));
            }
            return users;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(messagesAfterThePin().contains(QStringLiteral("u-owner")),
                                  qPrintable(messagesAfterThePin().join(u' ')), 30000);
        const QStringList users = messagesAfterThePin();
        QVERIFY2(!users.mid(users.indexOf(QStringLiteral("u-owner"))).contains(QStringLiteral("u-waiter")),
                 qPrintable(users.join(u' ')));
    }
};

VELK_TEST(TillLockRoadTest)
#include "till_lock_road_test.moc"
