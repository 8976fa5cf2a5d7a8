#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/service_client.h"
#include "fiscal_bridge.h"
#include "pos_client.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::FiscalBridge;
using standin::StandIn;

// The shipped client paired to the demo, with the fiscal bridge stand-in on
// this computer: a sale paid at the service gets its fiscal sign; unlinking
// stops the relay, and a new pairing starts it for the new location.
class FiscalRelayRunTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    FiscalBridge m_bridge;
    PosClient m_client;

    int fetchesFor(const QString &location) const
    {
        return m_service.count("GET",
                               QStringLiteral("/api/pos/") + location + QStringLiteral("/fiscal-jobs"));
    }

    // A sale paid at another till of the location.
    Json payOrderElsewhere()
    {
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(
            m_service.issueToken(QStringLiteral("loc-center"), QStringLiteral("till-2")));
        const Json order = velktest::await(
            ServiceClient(QStringLiteral("loc-center"))
                .send(
                    QStringLiteral("POST"), QStringLiteral("/api/orders"),
                    Json{{"clientUuid", "e2e-fiscal-1"},
                         {"locationId", "loc-center"},
                         {"cashierId", "u-owner"},
                         {"lines",
                          Json::array({{{"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}}})},
                         {"payments", Json::array({{{"method", "cash"}, {"amount", 2800000}}})}}));
        velkHttp().identity().setToken(std::nullopt);
        return order;
    }

    QString fiscalSignOf(const Json &order)
    {
        for (const auto &stored : m_service.state()["orders"]) {
            if (stored["id"] == order["id"] && stored.contains("fiscalSign") &&
                stored["fiscalSign"].is_string())
                return QString::fromStdString(stored["fiscalSign"].get<std::string>());
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bridge.listen());
        m_client.setUp(m_service);
    }

    void cleanup() { m_client.stop(); }

    void relayFollowsThePairing()
    {
        m_client.start(m_service, {QStringLiteral("--fiscal-bridge=") + m_bridge.baseUrl(),
                                   QStringLiteral("--fiscal-interval-ms=300")});
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("PairingScreen")), 30000);
        QCOMPARE(fetchesFor(QStringLiteral("loc-center")), 0);
        m_client.pairWith(QStringLiteral("482913"));
        QTRY_VERIFY_WITH_TIMEOUT(m_client.drawn(QStringLiteral("LoginScreen")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(fetchesFor(QStringLiteral("loc-center")) >= 1, 30000);

        const Json order = payOrderElsewhere();
        QTRY_VERIFY2_WITH_TIMEOUT(!fiscalSignOf(order).isEmpty(), qPrintable(m_client.log()), 30000);
        QCOMPARE(m_bridge.printed().size(), 1);
        QCOMPARE(m_bridge.received().first().moduleId, QStringLiteral("FM-DEMO-01"));

        // The service unlinks the device; the next PIN check finds out.
        m_service.state()["devices"] = Json::object();
        m_client.clearLog();
        m_client.typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("ModalRoute")), qPrintable(m_client.log()),
                                  30000);
        // The offer's "connect the device" button. The client has laid the
        // modal out before it logged it; the click comes after.
        m_client.click(640, 473);
        QTRY_VERIFY2_WITH_TIMEOUT(m_client.shows(QStringLiteral("PairingScreen")), qPrintable(m_client.log()),
                                  30000);
        const int fetchedBeforeUnlink = fetchesFor(QStringLiteral("loc-center"));

        m_client.pairWith(QStringLiteral("715604"));
        QTRY_VERIFY_WITH_TIMEOUT(m_client.shows(QStringLiteral("LoginScreen")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(fetchesFor(QStringLiteral("loc-park")) >= 3, 30000);
        QCOMPARE(fetchesFor(QStringLiteral("loc-center")), fetchedBeforeUnlink);
    }
};

VELK_TEST(FiscalRelayRunTest)

#include "fiscal_relay_run_test.moc"
