#include "sync_fixture.h"
#include "test_main.h"
#include "test_paths.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace Qt::StringLiterals;

namespace lantillstest {

const QString kLocation = u"loc-center"_s;

// One till in a process of its own (velk_lan_till), driven line by line.
class TillProcess
{
public:
    TillProcess(const QString &role, standin::StandIn &service)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"VELK_SERVICE_BASE"_s, service.baseUrl());
        env.insert(u"VELK_DEVICE_TOKEN"_s, service.issueToken(kLocation));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(velktest::besideProgram(VELK_LAN_TILL), {m_dir.path(), kLocation, role});
    }

    ~TillProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    // The next line the till prints, read as JSON; null when none comes.
    Json line()
    {
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 30000))
            return nullptr;
        return json::parse(m_process.readLine());
    }

    Json ask(const QByteArray &command)
    {
        m_process.write(command + '\n');
        return line();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

QStringList texts(const Json &array)
{
    QStringList out;
    for (const Json &item : array)
        out.append(json::toText(item));
    return out;
}

} // namespace lantillstest

using namespace lantillstest;

// Two tills of one location as processes in a private network, the main till
// found by broadcast.
class LanTillsTest : public QObject
{
    Q_OBJECT

private slots:
    // Without the service, B reads A's orders, tables and shift and hands its
    // queued orders to A, who holds each once; with the service back, each
    // order reaches it once although both replay, and B never shows A's copy
    // of its own order beside its own.
    void twoTillsWithoutTheService()
    {
        if (qEnvironmentVariableIsEmpty("VELK_LAN_NET"))
            QSKIP("needs the private network of in_lan_net.sh");
        standin::StandIn service;
        QVERIFY(service.listen());

        TillProcess a(u"main"_s, service);
        QCOMPARE(js(a.line()), js(Json{{"ready", true}, {"key", true}, {"main", true}}));
        TillProcess b(u"client"_s, service);
        QCOMPARE(js(b.line()), js(Json{{"ready", true}, {"key", true}, {"main", false}}));
        const Json own = a.ask("refresh");
        QVERIFY(own["fresh"].get<bool>());

        service.setDown(true);
        const Json seen = b.ask("refresh");
        QCOMPARE(js(seen["orderIds"]), js(own["orderIds"]));
        QCOMPARE(js(seen["tables"]), js(own["tables"]));
        QCOMPARE(js(seen["shift"]), js(own["shift"]));
        // Found by its broadcast; an exchange that fails under load forgets it
        // until the next one finds it again.
        QTRY_VERIFY_WITH_TIMEOUT(!b.ask("hub")["discovered"].is_null(), 20000);

        const QStringList queued = {u"b-1"_s, u"b-2"_s, u"b-3"_s};
        for (const QString &id : queued)
            QCOMPARE(js(b.ask("order " + id.toUtf8() + " t-12")), js(Json{{"ok", true}}));
        QTRY_COMPARE_WITH_TIMEOUT(texts(a.ask("queued")["queued"]), queued, 20000);
        QCOMPARE(a.ask("hub")["connected"].get<int>(), 1);

        // A lays the three over its t-12; B shows A's row and leaves its own out.
        const Json mainView = a.ask("refresh");
        QCOMPARE(js(mainView["orderCounts"]["t-12"]), js(Json(3)));
        const Json after = b.ask("refresh");
        QCOMPARE(js(after["orderCounts"]), js(mainView["orderCounts"]));

        service.setDown(false);
        QCOMPARE(js(b.ask("sync")["queued"]), js(Json::array()));
        QCOMPARE(js(a.ask("sync")["queued"]), js(Json::array()));
        for (const QString &id : queued) {
            int held = 0;
            for (const Json &order : service.state()["orders"])
                held += order.value("clientUuid", std::string()) == id.toStdString();
            QCOMPARE(held, 1);
        }
    }
};

VELK_TEST(LanTillsTest)

#include "lan_tills_test.moc"
