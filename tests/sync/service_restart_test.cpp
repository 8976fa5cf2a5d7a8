#include "outbox_support.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/http/http.h"
#include "core/service/auth_results.h"
#include "core/service/sign_in_requests.h"
#include "core/uuid.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace outboxtest;

namespace {

// The stand-in service as its own process, keeping its state in a folder:
// killed and started again on the same port, it is the service restarted.
class ServiceProcess
{
public:
    explicit ServiceProcess(QString folder)
        : m_folder(std::move(folder))
    {}
    ~ServiceProcess() { kill(); }

    // On the port of the previous run, or a free one the first time.
    bool start()
    {
        m_process = std::make_unique<QProcess>();
        m_process->start(
            velktest::besideProgram(VELK_STANDIN_BINARY),
            {QStringLiteral("--data"), m_folder, QStringLiteral("--port"), QString::number(m_port)});
        if (!m_process->waitForStarted(10000))
            return false;
        // It prints its base URL once it listens.
        while (!m_process->canReadLine()) {
            if (!m_process->waitForReadyRead(30000))
                return false;
        }
        m_base = QString::fromUtf8(m_process->readLine()).trimmed();
        m_port = quint16(QUrl(m_base).port());
        return m_port != 0;
    }

    void kill()
    {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished(10000);
        m_process.reset();
    }

    QString base() const { return m_base; }

private:
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_base;
};

// The location's active orders at the service with this clientUuid.
int ordersAtService(const QString &base, const QString &clientUuid)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(base + QStringLiteral("/api/orders?locationId=") + kLoc));
    request.setRawHeader("Authorization",
                         "Bearer " + velkHttp().identity().token().value_or(QString()).toUtf8());
    QNetworkReply *reply = network.get(request);
    velktest::runToEnd([reply]() -> QCoro::Task<> { co_await qCoro(reply).waitForFinished(); });
    reply->deleteLater();
    const Json body = json::parse(reply->readAll());
    int found = 0;
    for (const Json &order : body.value("orders", Json::array()))
        found += order.value("clientUuid", std::string()) == clientUuid.toStdString() ? 1 : 0;
    return found;
}

} // namespace

// The service restarted under a paired till: it still knows the device and
// its token, what it took before, and what it took without the till hearing.
class ServiceRestartTest : public QObject
{
    Q_OBJECT

private slots:
    void tillGoesOnAcrossARestart()
    {
        QTemporaryDir folder;
        ServiceProcess service(folder.filePath(QStringLiteral("service")));
        QVERIFY(service.start());
        Device device(false);
        const auto forget = qScopeGuard([] { velkHttp().identity().setDeviceId(std::nullopt); });
        velkHttp().identity().setBase(service.base());

        // Paired once, with the demo's one-time code.
        const PairResult paired = velktest::await(SignInRequests::pairDevice(u"482913"_qs, u"windows"_qs));
        QVERIFY2(paired.ok, qPrintable(paired.error.value_or(QString())));
        velkHttp().identity().setDeviceId(paired.deviceId);
        velktest::runToEnd([] { return SignInRequests::refreshDeviceToken(); });
        QVERIFY(velkHttp().identity().token());

        OfflineStore store;
        velktest::await(store.start(kLoc));
        velktest::await(store.sync());
        QVERIFY(store.online());

        // One sale delivered; one the service takes but whose answer the
        // till never hears, as the service goes down.
        const QString delivered = newUuid();
        store.outbox().enqueueOrder(order(delivered));
        velktest::runToEnd([&] { return store.outbox().replay(); });
        QCOMPARE(store.outbox().pendingCount(), 0);
        const QString unheard = newUuid();
        QNetworkAccessManager network;
        QNetworkRequest script(QUrl(service.base() + u"/__standin/script"_qs));
        script.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *scripted = network.post(script, json::dump(Json{{"method", "POST"},
                                                                       {"path", "/api/orders"},
                                                                       {"applyFirst", true},
                                                                       {"drop", true},
                                                                       {"times", 1}}));
        velktest::runToEnd([scripted]() -> QCoro::Task<> { co_await qCoro(scripted).waitForFinished(); });
        QCOMPARE(scripted->error(), QNetworkReply::NoError);
        store.outbox().enqueueOrder(order(unheard));
        velktest::runToEnd([&] { return store.outbox().replay(); });
        QCOMPARE(store.outbox().pendingCount(), 1);

        // The service stops; a sale made meanwhile waits on the till.
        service.kill();
        const QString offline = newUuid();
        store.outbox().enqueueOrder(order(offline));
        velktest::await(store.sync());
        QVERIFY(!store.online());
        QCOMPARE(store.outbox().pendingCount(), 2);

        // Started again: the same token works, nothing is paired anew, and
        // each sale is at the service once.
        QVERIFY(service.start());
        velktest::await(store.sync());
        QVERIFY(store.online());
        QVERIFY(!store.deviceUnlinked());
        QVERIFY(!store.deviceRefused());
        QCOMPARE(store.outbox().pendingCount(), 0);
        QVERIFY(store.outbox().rejected().isEmpty());
        for (const QString &uuid : {delivered, unheard, offline})
            QCOMPARE(ordersAtService(service.base(), uuid), 1);
    }

    // A service that has forgotten the device (a new state folder) says so
    // on the menu call, whatever token the device shows: the till's unlink
    // road runs, and what it had queued stays queued.
    void forgottenDeviceIsUnlinked()
    {
        QTemporaryDir folder;
        ServiceProcess first(folder.filePath(QStringLiteral("first")));
        QVERIFY(first.start());
        Device device(false);
        const auto forget = qScopeGuard([] { velkHttp().identity().setDeviceId(std::nullopt); });
        velkHttp().identity().setBase(first.base());
        const PairResult paired = velktest::await(SignInRequests::pairDevice(u"482913"_qs, u"windows"_qs));
        QVERIFY(paired.ok);
        velkHttp().identity().setDeviceId(paired.deviceId);
        velktest::runToEnd([] { return SignInRequests::refreshDeviceToken(); });
        OfflineStore store;
        velktest::await(store.start(kLoc));
        velktest::await(store.sync());
        QVERIFY(store.online());
        first.kill();
        store.outbox().enqueueOrder(order(newUuid()));

        ServiceProcess other(folder.filePath(QStringLiteral("other")));
        QVERIFY(other.start());
        velkHttp().identity().setBase(other.base());
        velktest::await(store.sync());
        QVERIFY(store.deviceUnlinked());
        QVERIFY(!store.deviceRefused());
        QCOMPARE(store.outbox().pendingCount(), 1);
    }
};

VELK_TEST(ServiceRestartTest)
#include "service_restart_test.moc"
