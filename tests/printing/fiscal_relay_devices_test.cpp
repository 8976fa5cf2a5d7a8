#include "test_main.h"
#include "test_paths.h"

#include "core/json.h"
#include "fiscal_bridge.h"
#include "fiscal_queue.h"
#include "standin.h"

#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::FiscalBridge;
using standin::FiscalQueue;
using standin::StandIn;

// Two paired devices of one location, each with its own relay process and its
// own bridge, polling one fiscal queue: every receipt is printed once.
class FiscalRelayDevicesTest : public QObject
{
    Q_OBJECT

private:
    const QString m_location = QStringLiteral("loc-park");
    StandIn m_service;
    // The service's time in milliseconds. It stands still unless a test adds to it, so a lease
    // cannot run out however slowly the processes start.
    qint64 m_now = 0;
    FiscalBridge m_bridgeA;
    FiscalBridge m_bridgeB;
    std::vector<std::unique_ptr<QProcess>> m_devices;

    // A device's relay, polling every 50 ms of real time; returns its token.
    QString startDevice(const QString &name, FiscalBridge &bridge, QProcess **process = nullptr)
    {
        // Each device gets a token of its own, which is what later tells its requests apart in the
        // service's log.
        const QString token = m_service.issueToken(m_location, name);
        auto device = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELK_TEST_DEVICE_TOKEN"), token);
        device->setProcessEnvironment(env);
        device->setProcessChannelMode(QProcess::ForwardedChannels);
        device->start(velktest::besideProgram(VELK_FISCAL_RELAY_DEVICE),
                      {m_service.baseUrl(), m_location, bridge.baseUrl(), QStringLiteral("50")});
        // The caller gets a borrowed pointer, taken before the move below; m_devices owns the
        // process until cleanup().
        if (process)
            *process = device.get();
        m_devices.push_back(std::move(device));
        return token;
    }

    QString jobPath(const QString &id) const
    {
        return QStringLiteral("/api/pos/") + m_location + QStringLiteral("/fiscal-jobs/") + id;
    }

    int fetchesBy(const QString &token) const
    {
        int count = 0;
        for (const auto &request : m_service.logFor("GET", QStringLiteral("/api/pos/") + m_location +
                                                               QStringLiteral("/fiscal-jobs"))) {
            // Devices share the fetch path, so the bearer token is the one thing here that tells
            // whose fetch it was.
            count += request.header("Authorization") == "Bearer " + token.toUtf8() ? 1 : 0;
        }
        return count;
    }

    int openJobs()
    {
        int open = 0;
        // Whatever is not "done" counts as open, a failed job too, so a wait for zero times out if
        // one job fails.
        for (const auto &job : FiscalQueue(m_service).jobs(m_location))
            open += job["status"] != "done" ? 1 : 0;
        return open;
    }

    QStringList queue(int count)
    {
        QStringList ids;
        // Line total and payment grow together, so each receipt balances and differs from the
        // rest: three jobs would come to 5000, 5001 and 5002.
        for (int i = 0; i < count; ++i) {
            ids.append(FiscalQueue(m_service).enqueue(
                m_location, Json{{"fiscalModuleId", "FM-02"},
                                 {"lines", Json::array({{{"name", "Чай"},
                                                         {"ikpuCode", "10202001001000000"},
                                                         {"quantity", 1},
                                                         {"total", 5000 + i},
                                                         {"vatPercent", 12}}})},
                                 {"payments", Json::array({{{"method", "cash"}, {"amount", 5000 + i}}})}}));
        }
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        QVERIFY(m_bridgeA.listen());
        QVERIFY(m_bridgeB.listen());
    }

    void init()
    {
        m_service.reset();
        m_now = 0;
        // The lambda reads m_now at every call, so a test moves the service's time by changing the
        // field alone.
        m_service.setClock([this] { return m_now; });
        m_bridgeA.reset();
        m_bridgeB.reset();
    }

    void cleanup()
    {
        // Waiting after the kill keeps a relay of this test from still polling when the next
        // init() resets the service and bridges.
        for (auto &device : m_devices) {
            device->kill();
            device->waitForFinished();
        }
        m_devices.clear();
    }

    void everyJobPrintedOnce()
    {
        const QStringList ids = queue(30);
        startDevice(QStringLiteral("A"), m_bridgeA);
        startDevice(QStringLiteral("B"), m_bridgeB);

        QTRY_COMPARE_WITH_TIMEOUT(openJobs(), 0, 60000);

        // Equal sizes rule out a receipt printed twice, equal sets rule out one that is missing or
        // foreign; neither check is enough alone.
        const QStringList printed = m_bridgeA.printed() + m_bridgeB.printed();
        QCOMPARE(printed.size(), ids.size());
        QCOMPARE(QSet<QString>(printed.begin(), printed.end()), QSet<QString>(ids.begin(), ids.end()));
        // Counts requests rather than receipts, so a job sent to both bridges shows here as 31
        // against 30.
        QCOMPARE(m_bridgeA.received().size() + m_bridgeB.received().size(), ids.size());
        for (const QString &id : ids)
            QCOMPARE(m_service.count("POST", jobPath(id)), 1);
    }

    // A device that dies with a job in its bridge's hands keeps it from the
    // others only until its lease runs out; then another prints it, same txid.
    void deadDeviceJobGoesToAnother()
    {
        const QString id = queue(1).first();
        m_bridgeA.script(FiscalBridge::Answer::hang());
        QProcess *deviceA = nullptr;
        startDevice(QStringLiteral("A"), m_bridgeA, &deviceA);
        // The kill has to wait until bridge A holds the request; earlier, device A might not have
        // taken the job yet.
        QTRY_COMPARE_WITH_TIMEOUT(m_bridgeA.hanging(), 1, 30000);
        deviceA->kill();
        deviceA->waitForFinished();

        const QString tokenB = startDevice(QStringLiteral("B"), m_bridgeB);
        // Three fetches show that B is polling and still is not given the job, since the service's
        // clock has not moved.
        QTRY_VERIFY_WITH_TIMEOUT(fetchesBy(tokenB) >= 3, 30000);
        QVERIFY(m_bridgeB.received().isEmpty());

        // Ends A's lease in one step, without waiting for it in real time.
        m_now += FiscalQueue::kLeaseMs;
        QTRY_COMPARE_WITH_TIMEOUT(openJobs(), 0, 30000);
        QCOMPARE(m_bridgeB.printed(), QStringList{id});
        QCOMPARE(m_bridgeA.received().first().json["txid"].get<std::string>(), id.toStdString());
        QCOMPARE(m_service.count("POST", jobPath(id)), 1);
    }
};

VELK_TEST(FiscalRelayDevicesTest)

#include "fiscal_relay_devices_test.moc"
