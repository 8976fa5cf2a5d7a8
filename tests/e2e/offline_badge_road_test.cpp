#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include <QDateTime>
#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

using standin::StandIn;

// The status pills on the office home's bar of the shipped client, against
// the demo stand-in: with the service stopped the bar shows the struck cloud
// and "Офлайн"; started again, the badge goes at the next sync, and the cash
// shift opened at the service meanwhile turns the chip green with it. The
// pills name each change in the screen log.
class OfflineBadgeRoadTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // Whether the log has the line since it was last cleared.
    bool logged(const QString &line) const { return m_client.log().contains(line + u'\n'); }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void pillsFollowTheService()
    {
        m_client.openOfficeHome(m_service, u"1111"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"badge: hidden"_s), qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"shift chip: closed"_s), qPrintable(m_client.log()), 30000);

        // The service stops. The running client would notice at its periodic
        // sync two minutes on; started again, it notices at its first one.
        m_service.setDown(true);
        m_client.stop();
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), 30000);
        m_client.typeOwnerPin(); // the PIN the device keeps from the first sign-in
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(u"CabinetScreen officeHome"_s), qPrintable(m_client.log()),
                                  30000);
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"badge: struck cloud Офлайн"_s), qPrintable(m_client.log()), 30000);
        QVERIFY2(logged(u"shift chip: closed"_s), qPrintable(m_client.log()));

        // A cash shift is opened at the service, and the service starts.
        m_service.state()["shifts"].push_back(
            {{"id", "shift-badge-road"},
             {"locationId", "loc-center"},
             {"status", "open"},
             {"openedById", "u-owner"},
             {"openedByName", "Азиза Каримова"},
             {"openedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
             {"openingCash", 0},
             {"cashOps", standin::Json::array()}});
        m_service.setDown(false);
        m_client.clearLog();
        // The bar's lock, then the PIN: the service confirms it in the
        // background and a sync starts.
        m_client.tapPlaced(u"cabinetLock"_s);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.drawn(u"LoginScreen"_s), qPrintable(m_client.log()), 30000);
        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"badge: hidden"_s), qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(logged(u"shift chip: open"_s), qPrintable(m_client.log()), 30000);
    }
};

VELK_TEST(OfflineBadgeRoadTest)
#include "offline_badge_road_test.moc"
