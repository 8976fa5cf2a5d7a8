#include "disk_syncs.h"
#include "outbox_support.h"
#include "peak_memory.h"
#include "test_main.h"

#include "sync/device_pairing.h"
#include "sync/json_lists.h"
#include "sync/lan_exchange.h"
#include "sync/lan_hub.h"
#include "sync/lan_nonce_journal.h"
#include "sync/lan_nonce_window.h"
#include "sync/lan_signature.h"
#include "sync/lan_tcp_server.h"
#include "sync/orders_feed.h"

#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace outboxtest;
using namespace Qt::StringLiterals;

namespace lanhubtest {

// Loopback ports of the test's own: nothing shared with other tests.
LanHub::Ports freePorts(quint16 discovery = 0)
{
    return {.http = 0,
            .discovery = discovery,
            .listen = QHostAddress(QHostAddress::LocalHost),
            .broadcast = QHostAddress(QHostAddress::LocalHost)};
}

QByteArray lanKeyOf(standin::StandIn &service)
{
    const Json &keys = service.state()["_lanKeys"];
    return QByteArray::fromBase64(QByteArray::fromStdString(keys.value(kLoc.toStdString(), std::string())));
}

// The demo location's till serving as its main till on free loopback ports,
// with the location's key from the stand-in.
struct MainTill
{
    MainTill()
    {
        hub.setPorts(freePorts());
        velktest::await(hub.start(kLoc));
        hub.setMainTill(true);
    }
    QByteArray key() { return lanKeyOf(till.service()); }

    Till till;
    LanHub hub{*till.store};
};

// The till as its location's main till, on free loopback ports.
std::unique_ptr<LanHub> mainHubOf(Till &till)
{
    auto hub = std::make_unique<LanHub>(*till.store);
    hub->setPorts(freePorts());
    velktest::await(hub->start(kLoc));
    hub->setMainTill(true);
    return hub;
}

struct Sent
{
    int status = 0;
    QByteArray body;
    QByteArray signature;
};

// One request to the main till, signed as the test says, over a client of
// its own.
struct Signer
{
    QByteArray key;
    QByteArray location;
    qint64 stampMs = 0;
    QByteArray nonce = lan::newNonce();
    bool sign = true;

    // Sent on the given client; the answer comes later.
    QNetworkReply *start(QNetworkAccessManager &manager, quint16 port, const QByteArray &method,
                         const QByteArray &target, const QByteArray &body = {})
    {
        const QUrl url(u"http://127.0.0.1:"_s + QString::number(port) + QString::fromLatin1(target));
        QNetworkRequest request(url);
        const QByteArray signedTarget = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        const QByteArray stamp = QByteArray::number(stampMs);
        if (!location.isNull())
            request.setRawHeader(lan::kLocationHeader, location);
        request.setRawHeader(lan::kTimeHeader, stamp);
        request.setRawHeader(lan::kNonceHeader, nonce);
        if (sign)
            request.setRawHeader(lan::kSignatureHeader,
                                 lan::requestSignature(key, method, signedTarget, location, stamp, nonce,
                                                       lan::bodyHash(body)));
        return manager.sendCustomRequest(request, method, body);
    }

    // The request's bytes, for a connection of the test's own.
    QByteArray raw(const QByteArray &method, const QByteArray &target, const QByteArray &body = {}) const
    {
        const QByteArray stamp = QByteArray::number(stampMs);
        return method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n" + lan::kLocationHeader + ": " + location +
               "\r\n" + lan::kTimeHeader + ": " + stamp + "\r\n" + lan::kNonceHeader + ": " + nonce + "\r\n" +
               lan::kSignatureHeader + ": " +
               lan::requestSignature(key, method, target, location, stamp, nonce, lan::bodyHash(body)) +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    Sent send(quint16 port, const QByteArray &method, const QByteArray &target, const QByteArray &body = {})
    {
        QNetworkAccessManager manager;
        return answerOf(start(manager, port, method, target, body));
    }

    static Sent answerOf(QNetworkReply *sent)
    {
        std::unique_ptr<QNetworkReply> reply(sent);
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 20000))
            return {};
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                reply->rawHeader(lan::kSignatureHeader)};
    }
};

// A main till that is not one: it answers searches and requests as the test
// says, signing with the key it is given. Reads each request whole first.
class FakeHub : public QObject
{
    Q_OBJECT
public:
    // Deep: a signed 200 whose body is nested 100 000 deep. Endless: a 200
    // whose chunked body never ends, sent as fast as the till takes it.
    enum class Mode { Answer, HeadThenStall, Silent, Huge, Deep, Endless };
    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray body = R"({"orders":[{"id":"o-fake"}]})";
    bool signAnswer = true;
    QByteArray key;
    QByteArray searchAnswer; // empty: "VELK-HUB!<location>:<port>"
    bool answerSearches = true;
    int searches = 0;
    int requests = 0;
    qint64 sent = 0; // body bytes of endless answers put on the wire

    explicit FakeHub(QByteArray key_)
        : key(std::move(key_))
    {
        tcp.listen(QHostAddress::LocalHost, 0);
        udp.bind(QHostAddress::LocalHost, 0);
        connect(&tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = tcp.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
        connect(&udp, &QUdpSocket::readyRead, this, [this] {
            while (udp.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = udp.receiveDatagram();
                ++searches;
                if (!answerSearches)
                    continue;
                const QByteArray answer = searchAnswer.isEmpty() ? "VELK-HUB!" + kLoc.toUtf8() + ':' +
                                                                       QByteArray::number(tcp.serverPort())
                                                                 : searchAnswer;
                udp.writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
            }
        });
    }

    QString address() const { return u"127.0.0.1:"_s + QString::number(tcp.serverPort()); }

    QTcpServer tcp;
    QUdpSocket udp;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &got = m_got[socket];
        got += socket->readAll();
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        QByteArray nonce;
        qint64 length = 0;
        for (const QByteArray &line : got.left(end).split('\n')) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("x-velk-nonce:"))
                nonce = line.mid(line.indexOf(':') + 1).trimmed();
            if (lower.startsWith("content-length:"))
                length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        if (got.size() < end + 4 + length)
            return;
        ++requests;
        got.clear();
        if (mode == Mode::Silent)
            return;
        if (mode == Mode::Huge) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(LanHub::kMaxAnswer + 1) + "\r\n\r\n" + QByteArray(4096, ' '));
            return;
        }
        if (mode == Mode::Endless) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: "
                          "chunked\r\n\r\n");
            // Only what the till has taken is topped up.
            const auto pump = [this, socket] {
                const QByteArray piece(64 * 1024, ' ');
                while (socket->state() == QAbstractSocket::ConnectedState &&
                       socket->bytesToWrite() < 256 * 1024) {
                    socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
                    sent += piece.size();
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, this, pump);
            pump();
            return;
        }
        if (mode == Mode::HeadThenStall) {
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{");
            return;
        }
        const QByteArray body =
            mode == Mode::Deep ? QByteArray(100'000, '[') + QByteArray(100'000, ']') : this->body;
        const QByteArray signature =
            lan::answerSignature(signAnswer ? key : QByteArray(32, 'x'), nonce, status, lan::bodyHash(body));
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
                      "x-velk-signature: " + signature +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    QHash<QTcpSocket *, QByteArray> m_got;
};

// A till of the demo location that is not the main till, searching on the
// fake hub's discovery port.
struct ClientTill
{
    explicit ClientTill(bool serviceUp = true)
    {
        hub.setPorts(freePorts(fake->udp.localPort()));
        velktest::await(hub.start(kLoc));
        fake->key = lanKeyOf(till.service());
        till.service().setDown(!serviceUp);
    }

    Till till;
    std::unique_ptr<FakeHub> fake = std::make_unique<FakeHub>(QByteArray());
    LanHub hub{*till.store};
};

} // namespace lanhubtest

using namespace lanhubtest;

// The main till's HTTP interface over real sockets: who is let in, what is
// answered, and that answers are signed.
class LanProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void requests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("credential"); // what is off about it
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // the expected JSON; empty: not compared

        QTest::newRow("state") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray() << u"whole"_s
                               << 200 << QByteArray();
        QTest::newRow("tab without a table")
            << QByteArray("GET") << QByteArray("/velk/tab") << QByteArray() << u"whole"_s << 200
            << QByteArray(R"({"orders":[],"pendingClientUuids":[]})");
        QTest::newRow("tab of an id that climbs")
            << QByteArray("GET") << QByteArray("/velk/tab?table=..%2Ft-1") << QByteArray() << u"whole"_s
            << 200 << QByteArray(R"({"orders":[],"pendingClientUuids":[]})");
        QTest::newRow("an empty push")
            << QByteArray("POST") << QByteArray("/velk/pending") << QByteArray(R"({"entries":[]})")
            << u"whole"_s << 200 << QByteArray(R"({"ok":true})");
        QTest::newRow("a push without entries")
            << QByteArray("POST") << QByteArray("/velk/pending") << QByteArray("{}") << u"whole"_s << 200
            << QByteArray(R"({"ok":true})");
        QTest::newRow("entries not a list")
            << QByteArray("POST") << QByteArray("/velk/pending")
            << QByteArray(R"({"entries":{"clientUuid":"a"}})") << u"whole"_s << 400 << QByteArray();
        QTest::newRow("an entry not an object")
            << QByteArray("POST") << QByteArray("/velk/pending")
            << QByteArray(R"({"entries":[{"clientUuid":"push-1","total":1},7]})") << u"whole"_s << 400
            << QByteArray();
        QTest::newRow("a body not JSON") << QByteArray("POST") << QByteArray("/velk/pending")
                                         << QByteArray("{") << u"whole"_s << 400 << QByteArray();
        const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
        QTest::newRow("a body nested 100 000 deep")
            << QByteArray("POST") << QByteArray("/velk/pending") << deep << u"whole"_s << 400 << QByteArray();
        QTest::newRow("an entry nested 100 000 deep")
            << QByteArray("POST") << QByteArray("/velk/pending") << "{\"entries\":[" + deep + "]}"
            << u"whole"_s << 400 << QByteArray();
        QByteArray crowded = "{\"entries\":[{}";
        for (int i = 0; i < LanHub::kMaxPushEntries; ++i)
            crowded += ",{}";
        QTest::newRow("more than 10 000 entries") << QByteArray("POST") << QByteArray("/velk/pending")
                                                  << crowded + "]}" << u"whole"_s << 400 << QByteArray();
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/velk/other") << QByteArray()
                                      << u"whole"_s << 404 << QByteArray();
        QTest::newRow("POST /velk/state") << QByteArray("POST") << QByteArray("/velk/state")
                                          << QByteArray("{}") << u"whole"_s << 404 << QByteArray();
        QTest::newRow("no location header") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                            << u"no location"_s << 403 << QByteArray();
        QTest::newRow("a foreign location") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                            << u"foreign location"_s << 403 << QByteArray();
        QTest::newRow("no signature") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                      << u"unsigned"_s << 403 << QByteArray();
        QTest::newRow("a wrong key") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                     << u"wrong key"_s << 403 << QByteArray();
        QTest::newRow("signed for another target")
            << QByteArray("GET") << QByteArray("/velk/state") << QByteArray() << u"other target"_s << 403
            << QByteArray();
        QTest::newRow("signed for another body")
            << QByteArray("POST") << QByteArray("/velk/pending") << QByteArray(R"({"entries":[]})")
            << u"other body"_s << 403 << QByteArray();
        QTest::newRow("a stale time stamp") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                            << u"stale"_s << 403 << QByteArray();
        QTest::newRow("a time stamp from the future") << QByteArray("GET") << QByteArray("/velk/state")
                                                      << QByteArray() << u"ahead"_s << 403 << QByteArray();
        QTest::newRow("five minutes late still passes") << QByteArray("GET") << QByteArray("/velk/state")
                                                        << QByteArray() << u"late"_s << 200 << QByteArray();
        QTest::newRow("a stamp that is not a number")
            << QByteArray("GET") << QByteArray("/velk/state") << QByteArray() << u"stamp text"_s << 403
            << QByteArray();
        QTest::newRow("a replayed nonce") << QByteArray("GET") << QByteArray("/velk/state") << QByteArray()
                                          << u"replayed"_s << 403 << QByteArray();
    }

    void requests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QString, credential);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);

        MainTill main;
        QVERIFY(main.hub.hasKey());
        QVERIFY(main.hub.httpPort() != 0);
        const int queued = main.till.store->outbox().entries().size();
        Signer signer{
            .key = main.key(), .location = kLoc.toUtf8(), .stampMs = main.till.device.clock.nowMs()};
        QSignalSpy changed(&main.hub, &LanHub::changed);

        QByteArray sentTarget = target;
        QByteArray sentBody = body;
        if (credential == u"no location")
            signer.location = QByteArray();
        else if (credential == u"foreign location")
            signer.location = "loc-other";
        else if (credential == u"unsigned")
            signer.sign = false;
        else if (credential == u"wrong key")
            signer.key = QByteArray(32, 'k');
        else if (credential == u"stale")
            signer.stampMs -= 5 * 60 * 1000 + 1;
        else if (credential == u"ahead")
            signer.stampMs += 5 * 60 * 1000 + 1;
        else if (credential == u"late")
            signer.stampMs -= 5 * 60 * 1000;
        else if (credential == u"replayed")
            QCOMPARE(signer.send(main.hub.httpPort(), method, target).status, 200);

        Sent sent;
        if (credential == u"other target" || credential == u"other body" || credential == u"stamp text") {
            // Signed for one request, sent as another.
            const QUrl url(u"http://127.0.0.1:"_s + QString::number(main.hub.httpPort()) +
                           QString::fromLatin1(target));
            QNetworkRequest request(url);
            const QByteArray stamp =
                credential == u"stamp text" ? QByteArray(" +1") : QByteArray::number(signer.stampMs);
            const QByteArray signedTarget = credential == u"other target" ? QByteArray("/velk/tab") : target;
            const QByteArray signedBody =
                credential == u"other body" ? QByteArray(R"({"entries":[{}]})") : body;
            request.setRawHeader(lan::kLocationHeader, signer.location);
            request.setRawHeader(lan::kTimeHeader, stamp);
            request.setRawHeader(lan::kNonceHeader, signer.nonce);
            request.setRawHeader(lan::kSignatureHeader,
                                 lan::requestSignature(signer.key, method, signedTarget, signer.location,
                                                       stamp, signer.nonce, lan::bodyHash(signedBody)));
            QNetworkAccessManager manager;
            std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));
            QTRY_VERIFY(reply->isFinished());
            sent = {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), {}};
        } else {
            changed.clear();
            sent = signer.send(main.hub.httpPort(), method, sentTarget, sentBody);
        }

        QCOMPARE(sent.status, status);
        if (status == 403) {
            QVERIFY(sent.body.isEmpty());
            QCOMPARE(changed.count(), 0);
            QCOMPARE(main.hub.connectedTills(), credential == u"replayed" ? 1 : 0);
        } else {
            QCOMPARE(sent.signature,
                     lan::answerSignature(main.key(), signer.nonce, status, lan::bodyHash(sent.body)));
            QCOMPARE(main.hub.connectedTills(), 1);
            QVERIFY(changed.count() >= 1);
        }
        if (status != 200)
            QCOMPARE(main.till.store->outbox().entries().size(), queued);
        if (!answer.isEmpty())
            QCOMPARE(js(json::parse(sent.body)), js(json::parse(answer)));
        if (status == 200 && target == "/velk/state") {
            const Json state = json::parse(sent.body);
            QCOMPARE(js(state), js(LanExchange(*main.till.store).state()));
        }
    }

    // A request caught on the wire and played again after the main till
    // restarted is refused as it would have been before: the nonces answered
    // outlast the process. A fresh request still passes, and so does a
    // remembered one's copy once its stamp could no longer pass anyway.
    void aRequestPlayedAfterARestartIsRefused()
    {
        Till till;
        const auto mainHub = [&] { return mainHubOf(till); };
        auto hub = mainHub();
        Signer caught{
            .key = lanKeyOf(till.service()), .location = kLoc.toUtf8(), .stampMs = till.device.clock.nowMs()};
        QCOMPARE(caught.send(hub->httpPort(), "GET", "/velk/state").status, 200);

        hub.reset();
        till.restart();
        hub = mainHub();
        QCOMPARE(caught.send(hub->httpPort(), "GET", "/velk/state").status, 403);
        Signer fresh{.key = caught.key, .location = caught.location, .stampMs = till.device.clock.nowMs()};
        QCOMPARE(fresh.send(hub->httpPort(), "GET", "/velk/state").status, 200);

        // Long after, the kept nonces go at the next start.
        hub.reset();
        till.device.clock.advance(2 * LanNonceWindow::kSkewMs + 1);
        hub = mainHub();
        QTRY_COMPARE(hub->answersWaiting(), 0);
        const auto kept = LanNonceJournal::read(hub->nonceJournalPath());
        QVERIFY(kept);
        QVERIFY(kept->isEmpty());
    }

    // The main till answers a signed request only once its nonce is on the
    // disk, and leaves the disk to a thread of its own: while the disk is
    // slow it goes on answering, and the requests that came meanwhile go to
    // the disk together.
    void noncesReachTheDiskOffTheAnsweringThread()
    {
        Till till;
        auto hub = mainHubOf(till);
        const quint16 port = hub->httpPort();
        QTRY_COMPARE(hub->answersWaiting(), 0);
        const auto signer = [&] {
            return Signer{.key = lanKeyOf(till.service()),
                          .location = kLoc.toUtf8(),
                          .stampMs = till.device.clock.nowMs()};
        };
        QNetworkAccessManager manager;
        const long long uiSyncs = velktest::uiThreadDiskSyncs();
        auto slowDisk = std::make_unique<velktest::DiskSyncHold>();

        Signer first = signer();
        QNetworkReply *firstReply = first.start(manager, port, "GET", "/velk/state");
        QTRY_VERIFY(slowDisk->waiting() > 0);
        QList<Signer> burst;
        QList<QNetworkReply *> burstReplies;
        for (int i = 0; i < 4; ++i) {
            burst.append(signer());
            burstReplies.append(burst.last().start(manager, port, "GET", "/velk/tab?table=t-1"));
        }
        QTRY_COMPARE(hub->answersWaiting(), 5);
        // Meanwhile the till answers: a request it refuses is refused at once.
        Signer stranger = signer();
        stranger.key = QByteArray(lan::kKeyBytes, 'k');
        QCOMPARE(stranger.send(port, "GET", "/velk/state").status, 403);
        QVERIFY(!firstReply->isFinished());
        for (QNetworkReply *reply : std::as_const(burstReplies))
            QVERIFY(!reply->isFinished());
        QCOMPARE(velktest::uiThreadDiskSyncs() - uiSyncs, 0LL);

        const long long syncs = velktest::diskSyncs();
        slowDisk.reset();
        QCOMPARE(Signer::answerOf(firstReply).status, 200);
        for (QNetworkReply *reply : std::as_const(burstReplies))
            QCOMPARE(Signer::answerOf(reply).status, 200);
        QCOMPARE(hub->answersWaiting(), 0);
        // The first write went on; the four that waited for it, in one more.
        QVERIFY2(velktest::diskSyncs() - syncs <= 2,
                 qPrintable(QString::number(velktest::diskSyncs() - syncs)));
        QCOMPARE(velktest::uiThreadDiskSyncs() - uiSyncs, 0LL);

        // Each of them is refused when played again after a restart.
        hub.reset();
        till.restart();
        hub = mainHubOf(till);
        QCOMPARE(first.send(hub->httpPort(), "GET", "/velk/state").status, 403);
        for (Signer &again : burst)
            QCOMPARE(again.send(hub->httpPort(), "GET", "/velk/tab?table=t-1").status, 403);
    }

    // Kept nonces that cannot be read back: nothing stamped before the start
    // is let in (a till whose clock lags waits until it catches up). A file
    // that cannot be written: a signed request is refused with a signed 503
    // rather than answered without its nonce kept, and asked again later it
    // passes once the disk takes it.
    void keptNoncesThatCannotBeHad_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("unwritable");
        QTest::newRow("larger than any journal") << true << false;
        QTest::newRow("writes refused") << false << true;
    }

    void keptNoncesThatCannotBeHad()
    {
        QFETCH(bool, unreadable);
        QFETCH(bool, unwritable);
        Till till;
        const QString path = LanNonceJournal::pathBeside(Prefs::instance().path());
        if (unreadable) {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(LanNonceJournal::kMostBytes + 1));
        }
        if (unwritable)
            QVERIFY(QDir().mkpath(path + u".new"_s)); // in the way of every rewrite
        const qint64 startMs = till.device.clock.nowMs();
        auto hub = mainHubOf(till);
        const auto signer = [&](qint64 stampMs) {
            return Signer{.key = lanKeyOf(till.service()), .location = kLoc.toUtf8(), .stampMs = stampMs};
        };

        Signer before = signer(startMs - 60'000);
        QCOMPARE(before.send(hub->httpPort(), "GET", "/velk/state").status, unreadable ? 403 : 503);
        Signer after = signer(startMs);
        const Sent answered = after.send(hub->httpPort(), "GET", "/velk/state");
        QCOMPARE(answered.status, unwritable ? 503 : 200);
        QCOMPARE(answered.signature,
                 lan::answerSignature(after.key, after.nonce, answered.status, lan::bodyHash(answered.body)));
        if (unwritable) {
            QVERIFY(QDir(path + u".new"_s).removeRecursively());
            Signer again = signer(startMs);
            QCOMPARE(again.send(hub->httpPort(), "GET", "/velk/state").status, 200);
        } else {
            QVERIFY(QFileInfo(path).size() < LanNonceJournal::kMostBytes); // written anew
        }
    }

    // The nonces the earlier form kept in the preferences still count, and
    // move to the journal: the keys go once the journal holds them.
    void earlierKeptNoncesMoveToTheJournal()
    {
        Till till;
        Signer caught{.location = kLoc.toUtf8(), .stampMs = till.device.clock.nowMs()};
        Prefs::instance().setInteger(LanHub::kSeenNoncePrefix + QString::fromLatin1(caught.nonce.toHex()),
                                     LanNonceWindow::untilOf(QByteArray::number(caught.stampMs)));
        auto hub = mainHubOf(till);
        caught.key = lanKeyOf(till.service()); // issued to the hub as it started
        QVERIFY(!caught.key.isEmpty());
        QCOMPARE(caught.send(hub->httpPort(), "GET", "/velk/state").status, 403);
        QTRY_VERIFY(Prefs::instance().keys(LanHub::kSeenNoncePrefix).isEmpty());
        hub.reset();
        hub = mainHubOf(till);
        QCOMPARE(caught.send(hub->httpPort(), "GET", "/velk/state").status, 403);
    }

    // A push goes into the main till's outbox once, however often it comes.
    void aPushIsTakenOnce()
    {
        MainTill main;
        main.till.service().setDown(true);
        const QByteArray body = json::dump(
            Json{{"entries", Json::array({order(u"push-1"_s), order(u"push-2"_s), order(u"push-1"_s)})}});
        // Two tills push the same entries at once.
        QNetworkAccessManager manager;
        QList<QNetworkReply *> pushes;
        for (int i = 0; i < 2; ++i) {
            Signer signer{
                .key = main.key(), .location = kLoc.toUtf8(), .stampMs = main.till.device.clock.nowMs()};
            pushes.append(signer.start(manager, main.hub.httpPort(), "POST", "/velk/pending", body));
        }
        for (QNetworkReply *push : pushes)
            QCOMPARE(Signer::answerOf(push).status, 200);
        QCOMPARE(main.till.store->outbox().queuedIds(), (QStringList{u"push-1"_s, u"push-2"_s}));
        Signer signer{
            .key = main.key(), .location = kLoc.toUtf8(), .stampMs = main.till.device.clock.nowMs()};
        const Json tab = json::parse(signer.send(main.hub.httpPort(), "GET", "/velk/tab?table=t-1").body);
        QCOMPARE(js(tab["pendingClientUuids"]), js(Json::array({"push-1", "push-2"})));
    }

    // A body over the cap is refused from its head, before the server reads
    // it; one that does not say its length is cut off once it passes the cap.
    void bodiesOverTheCap()
    {
        MainTill main;
        QTcpSocket announced;
        announced.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(announced.waitForConnected(5000));
        announced.write(
            "POST /velk/pending HTTP/1.1\r\nHost: x\r\nx-velk-location: loc-center\r\nContent-Length: " +
            QByteArray::number(LanTcpServer::kMaxBody + 1) + "\r\n\r\n" + QByteArray(1000, ' '));
        QByteArray got;
        QTRY_VERIFY((got += announced.readAll()).contains("\r\n\r\n"));
        QVERIFY2(got.startsWith("HTTP/1.1 413"), got.constData());

        QTcpSocket chunked;
        chunked.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(chunked.waitForConnected(5000));
        QByteArray stream = "POST /velk/pending HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
        const QByteArray chunk = "100000\r\n" + QByteArray(0x100000, 'a') + "\r\n";
        for (int i = 0; i < 18; ++i)
            stream += chunk;
        chunked.write(stream);
        QTRY_COMPARE_WITH_TIMEOUT(chunked.state(), QAbstractSocket::UnconnectedState, 20000);
        QCOMPARE(main.hub.connectedTills(), 0);
        QCOMPARE(main.till.store->outbox().entries().size(), 0);
    }

    // Peers without the key hold little and not for long: a head over its
    // limit, a head or a body that stops coming, a body a route does not
    // take, a chunked one. Each is answered or cut off (the slow ones at the
    // step limit on the clock, not before), and the main till still answers
    // a real till afterwards.
    void hostilePeers_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("answer"); // the status line's start; empty: cut without one
        const QByteArray post = "POST /velk/pending HTTP/1.1\r\nHost: x\r\nx-velk-location: loc-center\r\n";
        QTest::newRow("a head over the limit")
            << "GET /velk/state HTTP/1.1\r\nX-Pad: " + QByteArray(LanTcpServer::kMaxHead, 'a') + "\r\n"
            << QByteArray("HTTP/1.1 431");
        QTest::newRow("a head that stops")
            << QByteArray("GET /velk/state HTTP/1.1\r\nHost: x") << QByteArray();
        QTest::newRow("a body that stops")
            << post + "Content-Length: 1000\r\n\r\n{\"entries\"" << QByteArray();
        QTest::newRow("a body on a read")
            << "GET /velk/state HTTP/1.1\r\nContent-Length: " +
                   QByteArray::number(LanTcpServer::kMaxOtherBody + 1) + "\r\n\r\n"
            << QByteArray("HTTP/1.1 413");
        QTest::newRow("a chunked push") << post + "Transfer-Encoding: chunked\r\n\r\n10\r\n"
                                        << QByteArray("HTTP/1.1 411");
        QTest::newRow("an idle connection") << QByteArray() << QByteArray();
    }
    void hostilePeers()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, answer);
        MainTill main;
        TestClock &clock = main.till.device.clock;
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(peer.waitForConnected(5000));
        peer.write(sent);
        QByteArray got;
        if (!answer.isEmpty()) {
            QTRY_VERIFY((got += peer.readAll()).contains("\r\n\r\n"));
            QVERIFY2(got.startsWith(answer), got.constData());
        } else {
            // Everything sent is in before the clock moves.
            QTRY_COMPARE(main.hub.openConnections(), 1);
            QTRY_COMPARE(main.hub.bytesReceived(), sent.size());
            clock.advance(LanTcpServer::kStepMs - 1);
            QCoreApplication::processEvents();
            QCOMPARE(peer.state(), QAbstractSocket::ConnectedState);
            clock.advance(1);
        }
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(main.hub.connectedTills(), 0);
        Signer signer{.key = main.key(), .location = kLoc.toUtf8(), .stampMs = clock.nowMs()};
        QCOMPARE(signer.send(main.hub.httpPort(), "GET", "/velk/state").status, 200);
    }

    // One address holds no more than its share of connections, and the
    // bodies being read together no more than their budget; what a peer
    // held is given back when its connections end.
    void connectionAndBodyCaps()
    {
        MainTill main;
        TestClock &clock = main.till.device.clock;
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i <= LanTcpServer::kMaxPerPeer; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
            QVERIFY(idle.back()->waitForConnected(5000));
        }
        // The one over the share is closed at once.
        QTRY_COMPARE(idle.back()->state(), QAbstractSocket::UnconnectedState);
        for (int i = 0; i < LanTcpServer::kMaxPerPeer; ++i)
            QCOMPARE(idle[size_t(i)]->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(main.hub.openConnections(), LanTcpServer::kMaxPerPeer);
        clock.advance(LanTcpServer::kStepMs);
        for (const auto &socket : idle)
            QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(main.hub.openConnections(), 0);

        // Announced pushes that fill the budget; one more is turned away.
        const QByteArray head = "POST /velk/pending HTTP/1.1\r\nHost: x\r\nContent-Length: ";
        const qint64 seen = main.hub.bytesReceived();
        std::vector<std::unique_ptr<QTcpSocket>> pushes;
        for (qint64 held = 0; held < LanTcpServer::kMaxBodiesInFlight; held += LanTcpServer::kMaxBody) {
            pushes.push_back(std::make_unique<QTcpSocket>());
            pushes.back()->connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
            QVERIFY(pushes.back()->waitForConnected(5000));
            pushes.back()->write(head + QByteArray::number(LanTcpServer::kMaxBody) + "\r\n\r\n");
        }
        const qint64 heads = qint64(pushes.size()) * (head.size() + 12);
        QTRY_COMPARE(main.hub.bytesReceived(), seen + heads);
        QTcpSocket over;
        over.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(over.waitForConnected(5000));
        over.write(head + "100\r\n\r\n");
        QByteArray got;
        QTRY_VERIFY((got += over.readAll()).contains("\r\n\r\n"));
        QVERIFY2(got.startsWith("HTTP/1.1 503"), got.constData());

        // Bodies that never come free the budget at the step limit.
        clock.advance(LanTcpServer::kStepMs);
        for (const auto &socket : pushes)
            QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        Signer signer{.key = main.key(), .location = kLoc.toUtf8(), .stampMs = clock.nowMs()};
        QCOMPARE(signer.send(main.hub.httpPort(), "POST", "/velk/pending", R"({"entries":[]})").status, 200);
    }

    // Peers at many addresses that fill every place with requests they never
    // finish do not keep a till out: the oldest of them makes room for it.
    // Before, the till's connection was closed for as long as they held on.
    void halfSentRequestsMakeRoomForATill()
    {
        MainTill main;
        TestClock &clock = main.till.device.clock;
        std::vector<std::unique_ptr<QTcpSocket>> held;
        const int addresses = LanTcpServer::kMaxConnections / LanTcpServer::kMaxPerPeer;
        for (int i = 0; i < LanTcpServer::kMaxConnections; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket &socket = *held.back();
            QVERIFY(socket.bind(QHostAddress(u"127.0.1.%1"_s.arg(1 + i % addresses))));
            socket.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
            // The main till takes each in turn: more than its listen backlog
            // waiting unaccepted would not connect.
            QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
            // Half a head, or a whole head whose body never comes.
            socket.write(
                i % 2 ? QByteArray("GET /velk/sta")
                      : QByteArray("POST /velk/pending HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n"));
        }
        QTRY_COMPARE(main.hub.openConnections(), LanTcpServer::kMaxConnections);

        Signer signer{.key = main.key(), .location = kLoc.toUtf8(), .stampMs = clock.nowMs()};
        QCOMPARE(signer.send(main.hub.httpPort(), "GET", "/velk/state").status, 200);
        // The first one held made room; the rest still hold theirs.
        QTRY_COMPARE(held.front()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(held.back()->state(), QAbstractSocket::ConnectedState);
        QVERIFY(main.hub.openConnections() <= LanTcpServer::kMaxConnections);
    }

    // A connection from an address that made a signed request lately is not
    // pushed out by strangers, not even before its request comes. Before, a
    // burst of strangers' connections closed it as the oldest one still
    // bringing its request, and the till was kept out for the burst.
    void strangersDoNotPushOutATill()
    {
        MainTill main;
        TestClock &clock = main.till.device.clock;
        Signer signer{.key = main.key(), .location = kLoc.toUtf8(), .stampMs = clock.nowMs()};
        QCOMPARE(signer.send(main.hub.httpPort(), "GET", "/velk/state").status, 200);

        QTcpSocket till;
        till.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(till.waitForConnected(5000));
        QTRY_COMPARE(main.hub.openConnections(), 1);
        std::vector<std::unique_ptr<QTcpSocket>> strangers;
        const int addresses = LanTcpServer::kMaxConnections / LanTcpServer::kMaxPerPeer;
        for (int i = 0; i < LanTcpServer::kMaxConnections; ++i) {
            strangers.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket &socket = *strangers.back();
            QVERIFY(socket.bind(QHostAddress(u"127.0.1.%1"_s.arg(1 + i % addresses))));
            socket.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
            QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
            socket.write("GET /velk/sta");
            QTRY_VERIFY(main.hub.openConnections() == std::min(i + 2, LanTcpServer::kMaxConnections));
        }
        // The last stranger pushed out the first, not the till.
        QTRY_COMPARE(strangers.front()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(till.state(), QAbstractSocket::ConnectedState);

        Signer again{.key = main.key(), .location = kLoc.toUtf8(), .stampMs = clock.nowMs()};
        till.write(again.raw("GET", "/velk/state"));
        QByteArray got;
        QTRY_VERIFY((got += till.readAll()).contains("\r\n\r\n"));
        QVERIFY2(got.startsWith("HTTP/1.1 200"), got.constData());
    }

    // A peer that sends request after request without taking the answers is
    // cut off at its second request, since a till waits for its answer.
    // Before, the main till answered each and kept for the peer what it did
    // not take, some three bytes of answer for each byte of request, for as
    // long as the peer went on.
    void aPeerSendingOnWithoutItsAnswersIsCutOff()
    {
        MainTill main;
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(peer.waitForConnected(5000));
        peer.write(QByteArray("GET /velk/state HTTP/1.1\r\nHost: x\r\n\r\n").repeated(1000));
        QTRY_VERIFY(main.hub.bytesReceived() > 0);
        QTRY_COMPARE(main.hub.openConnections(), 0);
        Signer signer{
            .key = main.key(), .location = kLoc.toUtf8(), .stampMs = main.till.device.clock.nowMs()};
        QCOMPARE(signer.send(main.hub.httpPort(), "GET", "/velk/state").status, 200);
    }

    // A till that asks for a state larger than the buffers of both ends and
    // stops reading it is cut off once its answer has not moved for a step
    // of the clock. Before, the main till waited for it for good, holding
    // the answer and the connection.
    void aPeerNotTakingItsAnswerIsCutOff()
    {
        MainTill main;
        TestClock &clock = main.till.device.clock;
        main.till.service().setDown(true);
        QList<Json> entries;
        for (int i = 0; i < 2000; ++i)
            entries.append(order(QString::number(i) + QString(3000, u'x')));
        QVERIFY(LanExchange(*main.till.store).acceptPending(entries));

        QTcpSocket peer;
        peer.setReadBufferSize(4096);
        peer.connectToHost(QHostAddress::LocalHost, main.hub.httpPort());
        QVERIFY(peer.waitForConnected(5000));
        const QByteArray stamp = QByteArray::number(clock.nowMs());
        const QByteArray nonce = lan::newNonce();
        const QByteArray location = kLoc.toUtf8();
        peer.write("GET /velk/state HTTP/1.1\r\nHost: x\r\n" + QByteArray(lan::kLocationHeader) + ": " +
                   location + "\r\n" + lan::kTimeHeader + ": " + stamp + "\r\n" + lan::kNonceHeader + ": " +
                   nonce + "\r\n" + lan::kSignatureHeader + ": " +
                   lan::requestSignature(main.key(), "GET", "/velk/state", location, stamp, nonce,
                                         lan::bodyHash({})) +
                   "\r\n\r\n");
        QTRY_VERIFY(peer.bytesAvailable() > 0);
        // Each step the answer moved gives it another; the first without a
        // byte taken ends it.
        QTRY_VERIFY([&] {
            clock.advance(LanTcpServer::kStepMs);
            return main.hub.openConnections() == 0;
        }());
        QVERIFY(peer.bytesAvailable() <= 4096);
    }

    // The HTTP port taken: the system's text is the error, the till stays
    // the main till and still answers searches.
    void portTaken()
    {
        Till till;
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
        QTcpServer probe;
        QVERIFY(!probe.listen(QHostAddress::LocalHost, blocker.serverPort()));
        LanHub hub(*till.store);
        LanHub::Ports ports = freePorts();
        ports.http = blocker.serverPort();
        hub.setPorts(ports);
        velktest::await(hub.start(kLoc));
        hub.setMainTill(true);
        QCOMPARE(hub.error(), std::optional<QString>(probe.errorString()));
        QVERIFY(hub.isMainTill());
        QCOMPARE(till.device.prefs().boolean(LanHub::kMainTillKey), std::optional<bool>(true));
        QVERIFY(hub.discoveryPort() != 0);
        QCOMPARE(hub.httpPort(), quint16(0));
    }
};

// A till that is not the main till, on the test clock, against a main till
// it cannot tell from a real one.
class LanClientTest : public QObject
{
    Q_OBJECT

private slots:
    void calls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedAnswer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("hubKept");
        QTest::addColumn<qint64>(
            "endsAfterMs"); // the clock's advance that ends the call; 0: it ends by itself

        const int answer = int(FakeHub::Mode::Answer);
        const int stall = int(FakeHub::Mode::HeadThenStall);
        const int silent = int(FakeHub::Mode::Silent);
        const int huge = int(FakeHub::Mode::Huge);
        QTest::newRow("state") << u"state"_s << answer << 200 << true << true << true << qint64(0);
        QTest::newRow("state not signed by the hub")
            << u"state"_s << answer << 200 << false << false << false << qint64(0);
        QTest::newRow("state answered 500")
            << u"state"_s << answer << 500 << true << false << false << qint64(0);
        QTest::newRow("state: the head, then nothing")
            << u"state"_s << stall << 200 << true << false << false << qint64(LanHub::kStepMs);
        QTest::newRow("state over the cap")
            << u"state"_s << huge << 200 << true << false << false << qint64(0);
        QTest::newRow("state nested 100 000 deep")
            << u"state"_s << int(FakeHub::Mode::Deep) << 200 << true << false << false << qint64(0);
        QTest::newRow("state without end")
            << u"state"_s << int(FakeHub::Mode::Endless) << 200 << true << false << false << qint64(0);
        QTest::newRow("push") << u"push"_s << answer << 200 << true << true << true << qint64(0);
        QTest::newRow("push answered 500")
            << u"push"_s << answer << 500 << true << false << true << qint64(0);
        QTest::newRow("push answered 200 unsigned")
            << u"push"_s << answer << 200 << false << false << false << qint64(0);
        QTest::newRow("push that times out")
            << u"push"_s << silent << 200 << true << false << false << qint64(LanHub::kStepMs);
        QTest::newRow("push: the head, then nothing")
            << u"push"_s << stall << 200 << true << false << false << qint64(LanHub::kStepMs);
    }

    void calls()
    {
        QFETCH(QString, call);
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(bool, signedAnswer);
        QFETCH(bool, result);
        QFETCH(bool, hubKept);
        QFETCH(qint64, endsAfterMs);

        ClientTill client;
        TestClock &clock = client.till.device.clock;
        FakeHub &fake = *client.fake;
        fake.body = call == u"push" ? QByteArray(R"({"ok":true})") : QByteArray(R"({"orders":[]})");
        // Found by a search first.
        auto finding = client.hub.discover();
        QTRY_COMPARE(fake.searches, 1);
        velktest::await(std::move(finding));
        QCOMPARE(client.hub.discoveredHub(), std::optional<QString>(fake.address()));

        fake.mode = FakeHub::Mode(mode);
        fake.status = status;
        fake.signAnswer = signedAnswer;
        // A call that waits on the clock ends at its step limit, not before.
        const auto endAt = [&](const auto &task) {
            if (endsAfterMs == 0)
                return true;
            if (!QTest::qWaitFor([&] { return fake.requests == 1; }))
                return false;
            clock.advance(endsAfterMs - 1);
            QCoreApplication::processEvents();
            const bool early = task.isReady();
            clock.advance(1);
            return !early;
        };
        const velktest::PeakMemory peak;
        QVERIFY(peak.isSet());
        bool got = false;
        if (call == u"state") {
            auto fetching = client.hub.fetchState();
            QVERIFY(endAt(fetching));
            got = velktest::await(std::move(fetching)).has_value();
        } else {
            auto pushing = client.hub.pushPending({order(u"p-1"_s)});
            QVERIFY(endAt(pushing));
            got = velktest::await(std::move(pushing));
        }
        QCOMPARE(got, result);
        QCOMPARE(client.hub.discoveredHub().has_value(), hubKept);
        QCOMPARE(fake.searches, 1);
        // Read no further than the cap and the buffers of both ends, and
        // held no more than the cap and a few buffers, the fake hub's own
        // included.
        QVERIFY2(fake.sent <= LanHub::kMaxAnswer + 16 * 1024 * 1024,
                 qPrintable(QString::number(fake.sent) + u" bytes sent"_s));
        const qint64 rose = peak.growth();
        QVERIFY2(rose <= LanHub::kMaxAnswer + 8 * 1024 * 1024,
                 qPrintable(QStringLiteral("memory rose by %1 bytes").arg(rose)));
    }

    // A fixed address is used as it is, or with the HTTP port; no search is
    // sent for it, and a failed call keeps it.
    void fixedAddress()
    {
        ClientTill client;
        client.hub.setFixedAddress(u"  10.20.30.40 "_s);
        QCOMPARE(client.till.device.prefs().string(LanHub::kHubAddressKey),
                 std::optional<QString>(u"10.20.30.40"_s));
        auto found = client.hub.discover();
        QVERIFY(found.isReady());
        QCOMPARE(velktest::await(std::move(found)), std::optional<QString>(u"10.20.30.40:8506"_s));

        client.hub.setFixedAddress(client.fake->address());
        auto fetched = client.hub.fetchState();
        QVERIFY(velktest::await(std::move(fetched)).has_value());

        client.fake->status = 500;
        auto refused = client.hub.fetchState();
        QVERIFY(!velktest::await(std::move(refused)).has_value());
        QCOMPARE(client.hub.fixedAddress().value_or(u"none"_s), client.fake->address());
        QCOMPARE(client.fake->searches, 0);

        client.hub.setFixedAddress(u" "_s);
        QVERIFY(!client.till.device.prefs().contains(LanHub::kHubAddressKey));
        QCOMPARE(client.hub.fixedAddress(), std::nullopt);
    }

    // After a miss the till does not search again for 30 seconds, however
    // often it is asked; an answer for another location is a miss.
    void oneSearchIn30Seconds()
    {
        ClientTill client;
        TestClock &clock = client.till.device.clock;
        client.fake->searchAnswer = "VELK-HUB!loc-other:" + QByteArray::number(client.fake->tcp.serverPort());

        auto first = client.hub.fetchState();
        QTRY_COMPARE(client.fake->searches, 1);
        QVERIFY(!first.isReady());
        clock.advance(LanHub::kAnswerWaitMs);
        QVERIFY(!velktest::await(std::move(first)).has_value());
        QCOMPARE(client.hub.discoveredHub(), std::nullopt);

        auto again = client.hub.pushPending({order(u"p-1"_s)});
        QVERIFY(again.isReady()); // no search, so no wait
        QVERIFY(!velktest::await(std::move(again)));
        clock.advance(LanHub::kMissRememberedMs - LanHub::kAnswerWaitMs - 1);
        auto still = client.hub.fetchState();
        QVERIFY(still.isReady());

        clock.advance(1);
        client.fake->searchAnswer.clear();
        auto later = client.hub.fetchState();
        QTRY_COMPARE(client.fake->searches, 2);
        QVERIFY(velktest::await(std::move(later)).has_value());
        QCOMPARE(client.fake->requests, 1);
    }

    // Nothing goes out for an empty push, from the main till, or without the key.
    void callsThatSendNothing()
    {
        ClientTill client;
        auto empty = client.hub.pushPending({});
        QVERIFY(empty.isReady());
        QVERIFY(!velktest::await(std::move(empty)));

        client.hub.setMainTill(true);
        auto fromMain = client.hub.discover();
        QVERIFY(fromMain.isReady());
        QCOMPARE(velktest::await(std::move(fromMain)), std::nullopt);
        client.hub.setMainTill(false);

        // Unlinked: the key goes with the pairing.
        client.hub.stop();
        velktest::await(DevicePairing::clear());
        client.till.device.service->setDown(true);
        velktest::await(client.hub.start(kLoc));
        QVERIFY(!client.hub.hasKey());
        auto keyless = client.hub.fetchState();
        QVERIFY(!velktest::await(std::move(keyless)).has_value());
        QCOMPARE(client.fake->searches, 0);
        QCOMPARE(client.fake->requests, 0);
    }

    // The refreshes fall back to the main till's state when the service does
    // not answer, and a forged state feeds nothing in.
    void refreshFallsBackToTheMainTill()
    {
        ClientTill client(false);
        client.fake->body = R"({"orders":[{"id":"o-hub"}],"pendingClientUuids":[],"shift":null})";
        auto refreshing = client.till.store->feed().refreshOrders();
        QTRY_COMPARE(client.fake->requests, 1);
        velktest::await(std::move(refreshing));
        QCOMPARE(js(client.till.store->feed().storedOrders()), js(QList<Json>{Json{{"id", "o-hub"}}}));
        QVERIFY(client.till.store->feed().ordersLoaded());

        client.fake->signAnswer = false;
        client.fake->body = R"({"orders":[{"id":"o-forged"}]})";
        velktest::await(client.till.store->feed().refreshOrders());
        QCOMPARE(js(client.till.store->feed().storedOrders()), js(QList<Json>{Json{{"id", "o-hub"}}}));
        QVERIFY(!client.till.store->feed().ordersLoaded());
    }
};

VELK_TEST(LanProtocolTest)
VELK_TEST(LanClientTest)

#include "lan_hub_test.moc"
