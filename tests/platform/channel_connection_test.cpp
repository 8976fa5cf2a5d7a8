/*
 * Exercises ChannelConnection over real local sockets, and the refusals of WindowFacility. A frame
 * is a four-byte big-endian length followed by that many bytes of JSON: a call has "method" and
 * "argument", its answer "result". The handler is a coroutine, and a ChannelError thrown in it is
 * thrown again at the caller with the same text. One test puts a ChannelConnection at both ends,
 * while the frame tests write from a bare socket so that they can send malformed bytes. Both ends
 * live in the test itself, so waits have to keep the event loop running.
 */
#include "test_main.h"

#include "await.h"

#include "platform/channel_connection.h"
#include "platform/window_facility.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using namespace velk::platform;
using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

namespace {

// Compared as their text: a JSON value converts to too many kinds for QCOMPARE.
inline QString jsonText(const nlohmann::ordered_json &value)
{
    // Ordered JSON keeps keys as they were inserted, so equal texts also need equal key order.
    return QString::fromStdString(value.dump());
}

// A served end and a raw client socket, over a real local socket.
struct SocketPair
{
    // Declared first and so destroyed last; it is also the parent of the served connection, which
    // goes with it.
    QLocalServer server;
    QLocalSocket client;
    QPointer<ChannelConnection> served;
    QStringList calls; // "method argument" as served

    SocketPair()
    {
        // Socket options take effect only if set before listen().
        server.setSocketOptions(QLocalServer::UserAccessOption);
        // The process id keeps test runs going on at the same time from sharing a name.
        const QString name = u"velk-channel-test-%1"_s.arg(QCoreApplication::applicationPid());
        // A run that crashed can leave its socket file behind on Unix, and listen() would then
        // fail because the name is taken.
        QLocalServer::removeServer(name);
        QVERIFY(server.listen(name));
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this] {
            served = new ChannelConnection(server.nextPendingConnection(), &server);
            served->setHandler([this](QString method, Json argument) -> QCoro::Task<Json> {
                // Logged before the method is looked at, so a refused call is recorded as well.
                calls.append(method + u' ' + QString::fromStdString(argument.dump()));
                if (method == u"fail")
                    throw ChannelError("refused");
                co_return Json{{"echo", argument}};
            });
        });
        client.connectToServer(name);
        // Waits for the server's side, so a test can use the served connection as soon as the pair
        // is built.
        QTRY_VERIFY(served);
    }

    // Writes the body unchecked behind its true length: "{nope" goes out as 00 00 00 05 and then
    // its five bytes. Malformed JSON thus arrives in a well-formed frame.
    void writeFrame(const QByteArray &body)
    {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian<quint32>(quint32(body.size()), bytes.data());
        client.write(bytes + body);
    }
};

} // namespace

class ChannelConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsAndAnswers()
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const QString name = u"velk-channel-calls-%1"_s.arg(QCoreApplication::applicationPid());
        QLocalServer::removeServer(name);
        QVERIFY(server.listen(name));
        QPointer<ChannelConnection> served;
        connect(&server, &QLocalServer::newConnection, this, [&] {
            served = new ChannelConnection(server.nextPendingConnection(), &server);
            served->setHandler([](QString method, Json argument) -> QCoro::Task<Json> {
                if (method == u"fail")
                    throw ChannelError("refused");
                co_return Json{{"echo", argument}};
            });
        });
        auto *socket = new QLocalSocket;
        socket->connectToServer(name);
        // The connection is wrapped around the socket only once it is connected.
        QTRY_COMPARE(socket->state(), QLocalSocket::ConnectedState);
        ChannelConnection calling(socket);

        // Several calls at once are answered each in its turn.
        Json first, second;
        QString failure;
        velktest::runToEnd([&]() -> QCoro::Task<> {
            const QString one = u"one"_s;
            const QString fail = u"fail"_s;
            const Json a = 1;
            const Json b = "two";
            // The refused call stands between two good ones, so the last answer shows that an
            // error leaves the connection usable.
            first = co_await calling.call(one, a);
            try {
                co_await calling.call(fail, b);
            } catch (const ChannelError &error) {
                failure = QString::fromUtf8(error.what());
            }
            second = co_await calling.call(one, b);
        });
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(jsonText(first), jsonText((Json{{"echo", 1}})));
        QCOMPARE(failure, u"refused"_s);
        QCOMPARE(jsonText(second), jsonText((Json{{"echo", "two"}})));

        // The other end gone: a waiting call fails, a new one fails at once.
        QSignalSpy closed(&calling, &ChannelConnection::closed);
        // Deleting the served end closes its socket; the calling end learns of it through the
        // event loop, hence the wait for closed().
        delete served;
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!calling.isOpen());
        bool refused = false;
        velktest::runToEnd([&]() -> QCoro::Task<> {
            const QString one = u"one"_s;
            const Json none;
            try {
                co_await calling.call(one, none);
            } catch (const ChannelError &) {
                refused = true;
            }
        });
        QVERIFY(refused);
    }

    void badFramesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("frame");
        // The rows fail one after another at a later stage: parsing, the outer type, the presence
        // of "method", and its type.
        QTest::newRow("not JSON") << QByteArray("{nope");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("no method") << QByteArray(R"({"argument":1})");
        QTest::newRow("a method that is no text") << QByteArray(R"({"method":7})");
    }

    void badFramesAreDropped()
    {
        QFETCH(QByteArray, frame);
        SocketPair pair;
        pair.writeFrame(frame);
        // A good frame follows on the same connection. As frames are read in order, seeing only
        // "next null" proves that the bad one was skipped whole and the reader found the next
        // frame's start.
        pair.writeFrame(R"({"method":"next","argument":null})");
        QTRY_COMPARE(pair.calls, QStringList{u"next null"_s});
        QVERIFY(pair.served->isOpen());
        // The good call got its answer, and only it.
        QTRY_VERIFY(pair.client.bytesAvailable() > 4);
        const QByteArray answer = pair.client.readAll();
        QCOMPARE(answer.mid(4), QByteArray(R"({"result":{"echo":null}})"));
    }

    void longFrameClosesTheConnection()
    {
        SocketPair pair;
        QSignalSpy closed(pair.served.data(), &ChannelConnection::closed);
        // Only the length: nothing is read or kept past it.
        QByteArray header(4, Qt::Uninitialized);
        // One byte above the limit, the smallest length that must be refused.
        qToBigEndian<quint32>(quint32(ChannelConnection::kMaxFrameBytes + 1), header.data());
        pair.client.write(header);
        QTRY_COMPARE(closed.size(), 1);
        QTRY_COMPARE(pair.client.state(), QLocalSocket::UnconnectedState);
        // The handler never ran, as no body was ever sent.
        QVERIFY(pair.calls.isEmpty());
    }

    void strangersAreTurnedAway()
    {
        WindowFacility windows;
        QVERIFY(windows.prepare());
        QVERIFY(windows.prepare()); // once
        QVERIFY(windows.windows().isEmpty());
        // The channel the stranger names does exist, so it is the unknown window that gets it
        // turned away.
        windows.registerChannel(u"velk.test"_s,
                                [](QString, Json) -> QCoro::Task<Json> { co_return Json(42); });
        // A connection naming no window this run started is closed unheard.
        QLocalSocket stranger;
        stranger.connectToServer(windows.serverName());
        // Seeing the connection made first gives the later UnconnectedState its meaning: a socket
        // that never connected would be in that state too.
        QTRY_COMPARE(stranger.state(), QLocalSocket::ConnectedState);
        stranger.write(
            ChannelConnection::encode(Json{{"window", "1"}, {"channel", "velk.test"}, {"serves", false}}));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        // A window never started: calls on it fail.
        bool refused = false;
        velktest::runToEnd([&]() -> QCoro::Task<> {
            const QString id = u"1"_s;
            const QString channel = u"velk.test"_s;
            const QString method = u"hello"_s;
            const Json none;
            try {
                co_await windows.invoke(id, channel, method, none);
            } catch (const ChannelError &) {
                refused = true;
            }
        });
        QVERIFY(refused);
    }
};

VELK_TEST(ChannelConnectionTest)

#include "channel_connection_test.moc"
