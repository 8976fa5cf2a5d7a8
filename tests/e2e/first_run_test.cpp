#include "test_main.h"

#include "core/json.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::StandIn;

// A new user's first run with the shipped client: a clean profile pairs with
// the demo code, signs in with the demo owner's PIN and lands in the office;
// started again, the client goes straight to the PIN screen, and signs in
// from the device's cache while the service is down.
class FirstRunTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    PosClient m_client;

    // What the service was asked, for a failure's message.
    QString requests() const
    {
        QString text;
        for (const auto &request : m_service.log())
            text += QString::fromUtf8(request.method) + u' ' + request.path + u'\n';
        return text;
    }

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void pairSignInAndComeBack()
    {
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("PairingScreen")), 30000);
        m_client.pairWith(QStringLiteral("482913"));
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(QStringLiteral("LoginScreen")), 30000);
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/pair")), 1);

        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("CabinetScreen officeHome")),
                                  qPrintable(m_client.log() + requests()), 30000);
        const auto checks = m_service.logFor("POST", QStringLiteral("/api/pos/loc-center/verify-pin"));
        QCOMPARE(checks.size(), 1);
        QVERIFY2(checks.first().body.contains("\"1111\""), checks.first().body.constData());

        // Started again: paired already, so the PIN screen comes first.
        m_client.stop();
        m_service.clearLog();
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("LoginScreen")), 30000);
        QVERIFY2(!m_client.shows(QStringLiteral("PairingScreen")), qPrintable(m_client.log()));
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/pair")), 0);
    }

    // Runs on the profile the first run paired. A PIN confirmed online signs
    // in from the device's cache while the service is down; once the service
    // refuses that PIN, the cached sign-in's background check sends the client
    // back to a fresh PIN screen.
    void offlineSignInFromTheCache()
    {
        m_service.setDown(true);
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(QStringLiteral("LoginScreen")), 30000);
        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("CabinetScreen officeHome")),
                                  qPrintable(m_client.log()), 30000);
        m_client.stop();

        // Back up, but the owner's PIN was changed in the office meanwhile.
        m_service.setDown(false);
        for (Json &member : m_service.state()["staff"]) {
            if (member.value("pin", "") == "1111")
                member["pin"] = "9999";
        }
        m_service.clearLog();
        m_client.start(m_service);
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(QStringLiteral("LoginScreen")), 30000);
        m_client.clearLog();
        m_client.typeOwnerPin();
        // In at once from the cache, then out again when the service refuses.
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("CabinetScreen officeHome")),
                                  qPrintable(m_client.log()), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_client.log().indexOf(QStringLiteral("screen: LoginScreen")) >
                m_client.log().indexOf(QStringLiteral("screen: CabinetScreen officeHome")),
            qPrintable(m_client.log() + requests()), 30000);
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/loc-center/verify-pin")), 1);
    }
};

VELK_TEST(FirstRunTest)

#include "first_run_test.moc"
