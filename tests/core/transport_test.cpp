/*
 * Runs the HTTP client and the service helpers against scripted servers on loopback, checking both
 * what a caller gets back and what went over the wire. A test scripts a reply for a method and
 * path, makes the request, and lets outcomeOf fold the answer or the failure into one value whose
 * kind is compared with the row; the server's log then shows how often and with which headers the
 * request arrived. The base address, token, clock and update flag are shared by the whole process,
 * so init and cleanup set and drop the first three around each row. Time-out tests wait until the
 * request is logged before they move a TestClock. The update flag stays up once raised, which is
 * why the test that watches it rise has to run first.
 */
#include "await.h"
#include "peak_memory.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/http/url_encoding.h"
#include "core/service/service_client.h"
#include "core/service/sign_in_requests.h"
#include "core/uuid.h"
#include "platform/clock.h"
#include "request_outcome.h"
#include "standin.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <qcoro/qcorotask.h>

#include <zlib.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::Script;
using standin::StandIn;

namespace {

using Outcome = RequestOutcome;

// Turns a helper's name from a data row into the real call, so one table can cover helpers with
// different return types. JSON results are dumped back to bytes and getBytes passes its bytes
// through, which lets rows compare plain byte arrays. A "send" here goes out as POST with one
// fixed body; "getList:items" is getList with the key "items".
Outcome callHelper(const QString &helper, const QString &path)
{
    // A fresh client per call: the base and token are looked up in the shared identity, so a test
    // may change those between two calls.
    const ServiceClient api(QStringLiteral("loc-1"));
    return outcomeOf([&]() -> QByteArray {
        if (helper == u"send")
            return json::dump(
                velktest::await(api.send(QStringLiteral("POST"), path, Json{{"userId", "u1"}})));
        if (helper == u"getMap")
            return json::dump(velktest::await(api.getMap(path)));
        if (helper == u"getList")
            return json::dump(velktest::await(api.getList(path)));
        if (helper == u"getList:items")
            return json::dump(velktest::await(api.getList(path, QStringLiteral("items"))));
        if (helper == u"getBytes")
            return velktest::await(api.getBytes(path));
        // A misspelt name in a row aborts the run instead of passing as one more kind of failure.
        // It also ends the lambda, which has no value to return here.
        qFatal("unknown helper");
    });
}

// Takes the client by value because a coroutine keeps its parameters in its own frame: a reference
// could dangle once the caller's expression ends while the request is still waiting. An answer
// without a body becomes empty bytes, which a comparison with the expected menu would then reject.
QCoro::Task<QByteArray> fetchMenu(ServiceClient api)
{
    SignInRequests requests(api);
    const MenuFetch fetched = co_await requests.fetchMenuRaw(std::nullopt);
    co_return fetched.body.value_or(QByteArray());
}

// A file download (an installer, say) takes the stall time-out; any other
// request here keeps the whole-answer one.
QCoro::Task<QByteArray> fetchBody(QString path, bool file = false)
{
    // One flag sets two things: the stall time-out and the file reader. With file false both are
    // off, so the same path and the same answer can be tried under the whole-answer time-out. The
    // path is held by value in the coroutine frame, as in fetchMenu.
    HttpRequest request{.url = ServiceClient::urlFor(path), .stallTimeout = file, .fileDownload = file};
    const HttpAnswer answer = co_await velkHttp().send(std::move(request));
    co_return answer.body;
}

// A body of a thousand bytes and more, readable by each helper.
QByteArray cutBody(const QString &helper)
{
    // The padding gives 1004 bytes for getList (two characters on each side) and 1010 for the
    // object form (eight before, two after). Neither form has spaces, so parsing and dumping the
    // body gives the same bytes back, and cutAnswer and codedAnswer can compare with the original.
    const QByteArray pad(1000, 'x');
    return helper == u"getList" ? "[\"" + pad + "\"]" : "{\"pad\":\"" + pad + "\"}";
}

// helperRules gives any body that starts with "<" the type text/html, so this constant needs no
// column for its content type.
const QByteArray kHtml = "<html><body>Bad gateway</body></html>";

// Bytes compressed as a server would send them: windowBits 31 for gzip, 15
// for the zlib form of "deflate", -15 for a bare deflate stream.
QByteArray compressed(const QByteArray &bytes, int windowBits)
{
    // Zeroed so that the allocator fields are null, which makes zlib use its own allocation
    // functions.
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2");
    // deflateBound has to be asked after deflateInit2, since the bound depends on the wrapper and
    // level chosen there. With that much room a single deflate call with Z_FINISH can complete the
    // stream, so anything but Z_STREAM_END below is a real error.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    // zlib declares next_in without const, hence the cast; deflate reads the input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate");
    // The buffer was sized for the worst case; total_out is the length really written. Without the
    // trim, uninitialised bytes would follow the stream and spoil the tests that count bytes from
    // its end.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and one test here depends on
// that, so new tests go after lateUpgradeAnswerAfterTimeout. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once per row with init before it and
// cleanup after it.
class TransportTest : public QObject
{
    Q_OBJECT

private:
    // Plays the current service: init points the shared identity at it and issues the token here.
    // Its scripts and log are cleared for each row, so counts in a test start from zero.
    StandIn m_service;
    StandIn m_other; // the other region's base
    // Issued again for each row for location "loc-1", the same id the tests give to ServiceClient;
    // headersByHost also needs the text to build the expected "Bearer" value.
    QString m_token;

    // Returns a marker when the log is empty, because a missing header reads as empty bytes.
    // Without the marker, a check that no Authorization was sent would also pass when no request
    // had arrived at all.
    QByteArray lastHeader(StandIn &service, const QByteArray &name)
    {
        const auto log = service.log();
        return log.isEmpty() ? QByteArray("<no request>") : log.last().header(name);
    }

private Q_SLOTS:
    // The servers listen once for the whole run, and init only resets them. The version set here
    // is the value headersByHost expects in X-App-Version.
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        QVERIFY(m_other.listen());
        setAppVersion(QStringLiteral("2.4.0+118"));
    }

    // Runs before each row. The token is issued after the reset and put into the identity after
    // the base, so a test starts as a signed-in client of m_service whatever the row before it did
    // to the shared identity.
    void init()
    {
        m_service.reset();
        m_other.reset();
        velkHttp().identity().setBase(m_service.baseUrl());
        m_token = m_service.issueToken(QStringLiteral("loc-1"));
        velkHttp().identity().setToken(m_token);
    }

    // Runs after each row, also when a failed check left the test early. The TestClock lives on
    // the test function's stack, so the global pointer to it has to be dropped before the next row
    // asks for the time.
    void cleanup()
    {
        Clock::setInstance(nullptr);
        velkHttp().identity().setToken(std::nullopt);
    }

    // Runs first: updateRequired rises once per process, and this is where a
    // late answer must raise it.
    void lateUpgradeAnswerAfterTimeout()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        QSignalSpy raised(&updateRequired(), &UpdateRequired::changed);
        QVERIFY(!updateRequired().value());
        // The 426 is held back so that it comes after the caller has been given its time-out.
        m_service.script("GET", QStringLiteral("/api/slow"), {.status = 426, .delayMs = 300});

        const ServiceClient api(QStringLiteral("loc-1"));
        auto task = api.getMap(QStringLiteral("/api/slow"));
        // The clock may move only once the request is under way; moved earlier, the time-out could
        // pass before the service had seen anything, and there would be no late answer to look at.
        QTRY_COMPARE(m_service.count("GET", QStringLiteral("/api/slow")), 1);
        // The limit is 6000 ms of the test clock. At 5999 the task is still waiting, and the one
        // further millisecond completes it, so a limit that is shorter or longer by 1 ms fails
        // here.
        clock.advance(5999);
        QVERIFY(!task.isReady());
        clock.advance(1);
        QTRY_VERIFY(task.isReady());
        // The task is ready by now; awaiting it hands over the stored failure, which outcomeOf
        // turns into a kind. The move is needed because the task has one owner.
        const Outcome timedOut = outcomeOf([&] { return json::dump(velktest::await(std::move(task))); });
        QCOMPARE(timedOut.kind, QStringLiteral("timeout"));
        // The time-out by itself says nothing about the version, so the flag must still be down
        // here. It rises below, when the 426 comes in for a request nobody waits for any more.
        QVERIFY(!updateRequired().value());

        QTRY_VERIFY(updateRequired().value());
        QCOMPARE(raised.count(), 1);
    }

    // A 426 reaches the caller as an ordinary rejection and raises the flag as well; a later 200
    // from the same service must not take the flag down again.
    void upgradeRequiredNeverLowered()
    {
        QSignalSpy raised(&updateRequired(), &UpdateRequired::changed);
        m_service.script("POST", QStringLiteral("/api/orders"),
                         {.status = 426, .body = R"({"message":"Обновите"})"});
        const Outcome refused = callHelper(QStringLiteral("send"), QStringLiteral("/api/orders"));
        QCOMPARE(refused.kind, QStringLiteral("rejected"));
        QCOMPARE(refused.status, 426);
        QVERIFY(updateRequired().value());

        // Removes the 426 so that the second request meets a service that is content with this
        // version.
        m_service.clearScripts();
        m_service.script("GET", QStringLiteral("/api/fine"), {.status = 200, .body = "{}"});
        QCOMPARE(callHelper(QStringLiteral("getMap"), QStringLiteral("/api/fine")).kind,
                 QStringLiteral("ok"));
        QVERIFY(updateRequired().value());
        // After a full run the flag is already up when this test starts and the spy counts 0; when
        // the test is run alone the refusal raises it and the spy counts 1. Both are right, a
        // second rise is not.
        QVERIFY(raised.count() <= 1);
    }

    void helperRules_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("rejectedStatus");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");

        const QByteArray none;
        const QString no = QStringLiteral("<none>");
        // Carries both "message" and "error". The rows that use it with a rejection expect the
        // text of "message", so "message" wins when both are there; "error" is the fallback in the
        // row "send 400 error only".
        const QByteArray full = R"({"message":"Смена закрыта","error":"closed","code":"shift_closed"})";
        // _send
        QTest::newRow("send 200 object") << "send" << 200 << QByteArray(R"({"id":"o1","n":2})") << "ok"
                                         << QByteArray(R"({"id":"o1","n":2})") << 0 << no << no;
        // A successful send yields an object whatever came back: an empty 204 and, in the next
        // row, an array both become "{}".
        QTest::newRow("send 204 empty") << "send" << 204 << none << "ok" << QByteArray("{}") << 0 << no << no;
        QTest::newRow("send 200 array")
            << "send" << 200 << QByteArray("[1,2]") << "ok" << QByteArray("{}") << 0 << no << no;
        QTest::newRow("send 400 message error code")
            << "send" << 400 << full << "rejected" << none << 400 << "Смена закрыта"
            << "shift_closed";
        QTest::newRow("send 400 error only") << "send" << 400 << QByteArray(R"({"error":"Нет стола"})")
                                             << "rejected" << none << 400 << "Нет стола" << no;
        QTest::newRow("send 400 empty") << "send" << 400 << none << "rejected" << none << 400 << no << no;
        // Numbers in the error fields are turned into text, 42 into "42" and 7 into "7", rather
        // than dropped for having the wrong type.
        QTest::newRow("send 409 numeric message")
            << "send" << 409 << QByteArray(R"({"message":42,"code":7})") << "rejected" << none << 409 << "42"
            << "7";
        // An array has no fields to read, so the rejection stands with neither an error nor a
        // code.
        QTest::newRow("send 422 array body")
            << "send" << 422 << QByteArray("[]") << "rejected" << none << 422 << no << no;
        // A redirect is handed back as a rejection with status 302. helperRules adds a Location
        // header to this answer and checks that nobody asked for its target.
        QTest::newRow("send 302 not followed")
            << "send" << 302 << none << "rejected" << none << 302 << no << no;
        // From 500 on, send reports the path and the status and drops the body's message: the JSON
        // in the 503 row leaves no trace in the outcome.
        QTest::newRow("send 500 empty")
            << "send" << 500 << none << "status" << QByteArray("/api/x 500") << 0 << no << no;
        QTest::newRow("send 503 json") << "send" << 503 << QByteArray(R"({"message":"down"})") << "status"
                                       << QByteArray("/api/x 503") << 0 << no << no;
        // For send and getMap a body that is no JSON decides before the status does, so the HTML
        // page gives "format" with 502 just as with 200. getList judges the status first, as its
        // own 502 row shows.
        QTest::newRow("send 502 html") << "send" << 502 << kHtml << "format" << none << 0 << no << no;
        QTest::newRow("send 200 html") << "send" << 200 << kHtml << "format" << none << 0 << no << no;
        // _getMap
        QTest::newRow("getMap 200 object") << "getMap" << 200 << QByteArray(R"({"a":null})") << "ok"
                                           << QByteArray(R"({"a":null})") << 0 << no << no;
        // getMap needs an object. An array or an empty body under 200 ends as a rejection that
        // carries the status 200, not as "format" or "shape".
        QTest::newRow("getMap 200 array")
            << "getMap" << 200 << QByteArray("[{}]") << "rejected" << none << 200 << no << no;
        QTest::newRow("getMap 200 empty") << "getMap" << 200 << none << "rejected" << none << 200 << no << no;
        // For getMap 200 is the one status of success; a 201 with a perfectly good object is
        // rejected. send is not bound to 200, as its 204 row shows.
        QTest::newRow("getMap 201 object")
            << "getMap" << 201 << QByteArray(R"({"a":1})") << "rejected" << none << 201 << no << no;
        QTest::newRow("getMap 404 message")
            << "getMap" << 404 << full << "rejected" << none << 404 << "Смена закрыта"
            << "shift_closed";
        QTest::newRow("getMap 502 html") << "getMap" << 502 << kHtml << "format" << none << 0 << no << no;
        QTest::newRow("getMap 500 empty")
            << "getMap" << 500 << none << "status" << QByteArray("/api/x 500") << 0 << no << no;
        // _getList
        QTest::newRow("getList array") << "getList" << 200 << QByteArray(R"([{"id":1}])") << "ok"
                                       << QByteArray(R"([{"id":1}])") << 0 << no << no;
        // Without a key the list has to be the whole body; an object is refused even when it holds
        // a list under some name.
        QTest::newRow("getList object without key")
            << "getList" << 200 << QByteArray(R"({"items":[]})") << "shape" << none << 0 << no << no;
        // With a key, null and a missing entry both count as an empty list. An entry of another
        // type, such as the string a few rows below, is a "shape" failure.
        QTest::newRow("getList key holds null") << "getList:items" << 200 << QByteArray(R"({"items":null})")
                                                << "ok" << QByteArray("[]") << 0 << no << no;
        QTest::newRow("getList key absent") << "getList:items" << 200 << QByteArray(R"({"total":0})") << "ok"
                                            << QByteArray("[]") << 0 << no << no;
        QTest::newRow("getList key holds list")
            << "getList:items" << 200 << QByteArray(R"({"items":[{"id":"a"}]})") << "ok"
            << QByteArray(R"([{"id":"a"}])") << 0 << no << no;
        // A key does not oblige the service to wrap its list: a bare array is taken as it is.
        QTest::newRow("getList key answered by array")
            << "getList:items" << 200 << QByteArray(R"([{"id":"b"}])") << "ok"
            << QByteArray(R"([{"id":"b"}])") << 0 << no << no;
        QTest::newRow("getList key holds string")
            << "getList:items" << 200 << QByteArray(R"({"items":"x"})") << "shape" << none << 0 << no << no;
        // getList reports a failing status as "status" with path and number, even where getMap
        // would give a rejection with the service's own message for the same 404.
        QTest::newRow("getList 404 never rejected")
            << "getList" << 404 << full << "status" << QByteArray("/api/x 404") << 0 << no << no;
        QTest::newRow("getList 201 is a failure")
            << "getList" << 201 << QByteArray("[]") << "status" << QByteArray("/api/x 201") << 0 << no << no;
        // The status is judged before the body is parsed, so the HTML page does not turn this into
        // "format". In the next row the status is 200 and the same page does.
        QTest::newRow("getList 502 html")
            << "getList" << 502 << kHtml << "status" << QByteArray("/api/x 502") << 0 << no << no;
        QTest::newRow("getList 200 html") << "getList" << 200 << kHtml << "format" << none << 0 << no << no;
        // _getBytes
        QTest::newRow("getBytes 200 raw") << "getBytes" << 200 << QByteArray("\x00\xff\x01xlsx", 7) << "ok"
                                          << QByteArray("\x00\xff\x01xlsx", 7) << 0 << no << no;
        // getBytes does not parse what it downloads, yet it does read the body of a refusal as
        // JSON to find the message and code.
        QTest::newRow("getBytes 403 json")
            << "getBytes" << 403 << full << "rejected" << none << 403 << "Смена закрыта"
            << "shift_closed";
        // A refusal whose body cannot be read is still a refusal: the status survives and the text
        // falls back to the general one. The same holds for the HTML page in the next row.
        QTest::newRow("getBytes 403 not utf8") << "getBytes" << 403 << QByteArray("{\"message\":\"\xff\"}")
                                               << "rejected" << none << 403 << no << no;
        QTest::newRow("getBytes 404 html")
            << "getBytes" << 404 << kHtml << "rejected" << none << 404 << no << no;
        QTest::newRow("getBytes 502 html")
            << "getBytes" << 502 << kHtml << "status" << QByteArray("/api/x 502") << 0 << no << no;
    }

    void helperRules()
    {
        QFETCH(QString, helper);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        QFETCH(int, rejectedStatus);
        QFETCH(QString, error);
        QFETCH(QString, code);

        const QByteArray method = helper == u"send" ? "POST" : "GET";
        standin::Headers headers;
        if (body.startsWith('<'))
            headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        if (status == 302)
            headers.append(qMakePair(QByteArray("Location"), QByteArray("/api/elsewhere")));
        m_service.script(method, QStringLiteral("/api/x"),
                         {.status = status, .body = body, .headers = headers});

        const Outcome got = callHelper(helper, QStringLiteral("/api/x"));
        QCOMPARE(got.kind, kind);
        // For the other failures the value is a description, not part of what the table promises,
        // and is left out of the comparison.
        if (kind == u"ok" || kind == u"status")
            QCOMPARE(got.value, value);
        if (kind == u"rejected") {
            QCOMPARE(got.status, rejectedStatus);
            QCOMPARE(got.error, error);
            QCOMPARE(got.code, code);
            // The text shown to the user is the service's error, or a general phrase with the
            // status in brackets when there is none: an empty 400 gives "Ошибка сервера (400)".
            const QString text = error == u"<none>" ? QStringLiteral("Ошибка сервера (") +
                                                          QString::number(rejectedStatus) + u')'
                                                    : error;
            QCOMPARE(got.text, text);
        }
        QCOMPARE(m_service.count("GET", QStringLiteral("/api/elsewhere")), 0);
    }

    // send passes PATCH and PUT on as they are and turns the other methods listed, DELETE and GET
    // included, into POST. The second column is the method seen on the wire.
    void sendMethodAndBody_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("POST") << "POST" << QByteArray("POST");
        QTest::newRow("DELETE goes as POST") << "DELETE" << QByteArray("POST");
        QTest::newRow("GET goes as POST") << "GET" << QByteArray("POST");
        QTest::newRow("PATCH") << "PATCH" << QByteArray("PATCH");
        QTest::newRow("PUT") << "PUT" << QByteArray("PUT");
    }

    // The reply and the log lookup both use the method expected on the wire, so a request sent
    // under the caller's own "DELETE" would not be found here.
    void sendMethodAndBody()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, sent);
        m_service.script(sent, QStringLiteral("/api/tables"), {.status = 200, .body = "{}"});
        const ServiceClient api(QStringLiteral("loc-1"));
        const Json body = {{"userId", "u-1"}, {"name", "Терраса «Юг»"}, {"seats", 4}};
        velktest::await(api.send(method, QStringLiteral("/api/tables"), body));

        const auto log = m_service.logFor(sent, QStringLiteral("/api/tables"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].header("Content-Type"), QByteArray("application/json"));
        QVERIFY(log[0].json() == body);
        // In compact JSON the opening brace and quote take positions 0 and 1, so the first key
        // starts at 2. Keys sorted by name would put "name" there and move "userId" to the end.
        QCOMPARE(log[0].body.indexOf("userId"), 2); // key order kept
    }

    // File downloads have a reader of their own and go out with the same
    // headers.
    void headersByHost_data()
    {
        QTest::addColumn<bool>("file");
        QTest::newRow("request") << false;
        QTest::newRow("file download") << true;
    }

    // Walks one client through four states in turn: base on m_service, base moved to m_other, no
    // token, and a caller's own Authorization header. Each step changes the shared identity left
    // by the one before, so the steps cannot be reordered freely.
    void headersByHost()
    {
        QFETCH(bool, file);
        m_service.script("GET", QStringLiteral("/api/h"), {.status = 200, .body = "{}"});
        m_other.script("GET", QStringLiteral("/api/h"), {.status = 200, .body = "{}"});

        // A failed QCOMPARE in a lambda returns from the lambda alone. The row is marked as
        // failed, but the checks after the call still run.
        auto sendTo = [file](const QString &base) {
            HttpRequest req;
            req.url = QUrl(base + QStringLiteral("/api/h"));
            req.fileDownload = file;
            QCOMPARE(velktest::await(velkHttp().send(req)).body, QByteArray("{}"));
        };

        // The current service gets both headers; another host only the version.
        sendTo(m_service.baseUrl());
        // The token goes to the host that is the current base, the version to both hosts. A header
        // that was not sent compares equal to an empty byte array.
        QCOMPARE(lastHeader(m_service, "Authorization"), "Bearer " + m_token.toUtf8());
        QCOMPARE(lastHeader(m_service, "X-App-Version"), QByteArray("2.4.0+118"));
        sendTo(m_other.baseUrl());
        QCOMPARE(lastHeader(m_other, "Authorization"), QByteArray());
        QCOMPARE(lastHeader(m_other, "X-App-Version"), QByteArray("2.4.0+118"));

        // After the switch to the other region the token follows the base.
        velkHttp().identity().setBase(m_other.baseUrl());
        // The same two hosts with their parts exchanged: the token did not change, the base did,
        // and that decides who receives it.
        sendTo(m_other.baseUrl());
        QCOMPARE(lastHeader(m_other, "Authorization"), "Bearer " + m_token.toUtf8());
        sendTo(m_service.baseUrl());
        QCOMPARE(lastHeader(m_service, "Authorization"), QByteArray());

        // Without a token nothing is sent, and a caller's own header is not
        // passed on to a host that is not the service.
        velkHttp().identity().setToken(std::nullopt);
        sendTo(m_other.baseUrl());
        QCOMPARE(lastHeader(m_other, "Authorization"), QByteArray());
        // The base is m_other by now, so m_service is the foreign host here and the header set by
        // the caller has to be removed on the way.
        HttpRequest smuggled;
        smuggled.url = QUrl(m_service.baseUrl() + QStringLiteral("/api/h"));
        smuggled.fileDownload = file;
        smuggled.setHeader("Authorization", "Bearer stolen");
        // The token is put back first so that the request is refused its header because of the
        // host, not because there was no token to send.
        velkHttp().identity().setToken(m_token);
        velktest::await(velkHttp().send(smuggled));
        QCOMPARE(lastHeader(m_service, "Authorization"), QByteArray());
        // m_other was not asked again, so its last request is still the one sent without a token.
        QCOMPARE(lastHeader(m_other, "Authorization"), QByteArray());
    }

    void locationRoutesNeedTheToken()
    {
        const ServiceClient api(QStringLiteral("loc-1"));
        velkHttp().identity().setToken(std::nullopt);
        const Outcome refused =
            callHelper(QStringLiteral("getMap"), api.posPath() + QStringLiteral("/anything"));
        QCOMPARE(refused.kind, QStringLiteral("rejected"));
        QCOMPARE(refused.status, 401);
        velkHttp().identity().setToken(m_token);
        const Outcome known =
            callHelper(QStringLiteral("getMap"), api.posPath() + QStringLiteral("/anything"));
        QCOMPARE(known.status, 404); // past the token check; no such route
    }

    // getBytes goes through the file reader and getMap through the ordinary one, so both ways of
    // writing the request line are covered.
    void rawTargetKeepsEncoding_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::newRow("getMap") << "getMap";
        QTest::newRow("getBytes") << "getBytes";
    }

    // Compares the request target byte for byte as the server received it. What the helper makes
    // of the answer is ignored, since no reply is scripted for this path.
    void rawTargetKeepsEncoding()
    {
        QFETCH(QString, helper);
        // A slash, a space and a letter outside ASCII: each would change or break the path if the
        // id were put in unencoded. The slash has to become %2F or it would split the id into two
        // segments.
        const ServiceClient api(QStringLiteral("loc/1 ü"));
        const QString path = api.posPath() + QStringLiteral("/orders/") +
                             url::segment(QStringLiteral("client:ab-1")) + QStringLiteral("?phone=") +
                             url::query(QStringLiteral("+998 90")) + QStringLiteral("&q=") +
                             url::form(QStringLiteral("чай с мятой"));
        callHelper(helper, path);
        QCOMPARE(m_service.log().size(), 1);
        // The three encoders differ: segment keeps the colon, query writes "+" as %2B and a space
        // as %20, and form writes a space as "+". "+998 90" therefore arrives as %2B998%2090,
        // where a bare plus might be read as a space.
        QCOMPARE(QString::fromUtf8(m_service.log()[0].target),
                 QStringLiteral("/api/pos/loc%2F1%20%C3%BC/orders/client:ab-1?phone=%2B998%2090&q=") +
                     QStringLiteral("%D1%87%D0%B0%D0%B9+%D1%81+%D0%BC%D1%8F%D1%82%D0%BE%D0%B9"));
    }

    // Ids are put in paths percent-encoded, but "." and ".." stay as they
    // are and the network stack would take them for dot segments
    // ("/api/orders/../status" goes out as "/api/status"): such a path is
    // refused before anything is sent. In a query they are plain data.
    void dotSegments_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("target"); // empty: refused, nothing sent
        // Only an id that is exactly "." or ".." is refused. Longer ids that begin or end with
        // dots, even "...", are ordinary names and must arrive unchanged.
        for (const char *helper : {"send", "getMap"}) {
            const QByteArray h(helper);
            QTest::newRow(h + " .") << helper << "."
                                    << "";
            QTest::newRow(h + " ..") << helper << ".."
                                     << "";
            QTest::newRow(h + " a.b") << helper << "a.b"
                                      << "/api/orders/a.b/status";
            QTest::newRow(h + " ..a") << helper << "..a"
                                      << "/api/orders/..a/status";
            QTest::newRow(h + " a..") << helper << "a.."
                                      << "/api/orders/a../status";
            QTest::newRow(h + " ... ") << helper << "..."
                                       << "/api/orders/.../status";
            // The encoded slash keeps the dot from standing alone as a segment: ".%2F" is one
            // segment of two characters, so it is sent.
            QTest::newRow(h + " ./") << helper << "./"
                                     << "/api/orders/.%2F/status";
            // The percent sign is itself encoded, giving %252E. Decoded once this is the text
            // "%2E" and not a dot, so it is no dot segment.
            QTest::newRow(h + " %2E") << helper << "%2E"
                                      << "/api/orders/%252E/status";
        }
    }

    void dotSegments()
    {
        QFETCH(QString, helper);
        QFETCH(QString, id);
        QFETCH(QString, target);
        const Outcome got =
            callHelper(helper, QStringLiteral("/api/orders/") + url::segment(id) + QStringLiteral("/status"));
        // A refusal must come before the network: besides the kind, the log has to be empty, since
        // a request sent to the shortened path would also leave an entry.
        if (target.isEmpty()) {
            QCOMPARE(got.kind, QStringLiteral("failure"));
            QVERIFY(m_service.log().isEmpty());
        } else {
            QCOMPARE(m_service.log().size(), 1);
            QCOMPARE(QString::fromUtf8(m_service.log()[0].target), target);
        }
    }

    // The location's own path: the menu of location "." would be fetched
    // from /api/pos/menu. A query value is data, not a path.
    void dotLocation()
    {
        const Outcome menu =
            callHelper(QStringLiteral("getMap"), ServiceClient(QStringLiteral(".")).posPath() + "/menu");
        QCOMPARE(menu.kind, QStringLiteral("failure"));
        // Qt would decode %2E and remove the segment all the same.
        QCOMPARE(callHelper(QStringLiteral("getMap"), QStringLiteral("/api/orders/%2E%2e/status")).kind,
                 QStringLiteral("failure"));
        QVERIFY(m_service.log().isEmpty());
        // The outcome is not checked because nothing is scripted for this path; what counts is
        // that the request left, and with its two dots intact.
        callHelper(QStringLiteral("getList"), QStringLiteral("/api/orders?locationId=") + url::query(".."));
        QCOMPARE(m_service.log().size(), 1);
        QCOMPARE(m_service.log()[0].target, QByteArray("/api/orders?locationId=.."));
    }

    // The stand-in reads request bodies through the same checked parse: a
    // body nested 100 000 deep is an unreadable one, not a crash.
    void standInTakesDeepBodies()
    {
        HttpRequest push{.method = "POST",
                         .url = QUrl(m_service.baseUrl() + QStringLiteral("/__standin/event")),
                         .body = QByteArray(100'000, '[') + QByteArray(100'000, ']')};
        // sendPlain is static and works without the shared client, so this request does not depend
        // on the identity set in init.
        const HttpAnswer answer = velktest::await(VelkHttp::sendPlain(push));
        QCOMPARE(answer.status, 404); // the body reads as none: no such control
    }

    // Hostile answers end in a clear failure and hold no more than the
    // request's cap: bodies over it (announced or not, endless), and a body
    // nested far too deep. The time-out rows are in dripPastTheTimeout.
    void hostileAnswers_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<Script>("answer");
        QTest::addColumn<QString>("kind");
        using Trickle = standin::Reply::Trickle;
        const qint64 mib = 1024 * 1024;
        const auto trickle = [](Trickle t) { return Script{.status = 200, .trickle = t}; };
        // One byte over the cap, and the head says so; the smallest announced length that has to
        // be refused.
        QTest::newRow("over the cap, announced")
            << "getMap" << trickle({.total = kDefaultMaxAnswerBytes + 1, .announced = true}) << "failure";
        QTest::newRow("over the cap, chunked") << "getMap" << trickle({.total = 17 * mib}) << "failure";
        // getBytes has a larger cap than the JSON helpers, so it needs a much larger body to fail;
        // the 2 MiB row below shows the same helper taking an ordinary file.
        QTest::newRow("300 MB") << "getBytes" << trickle({.total = 300 * mib, .announced = true})
                                << "failure";
        QTest::newRow("endless chunked") << "getBytes" << trickle({.total = -1}) << "failure";
        QTest::newRow("within the cap")
            << "getBytes" << trickle({.total = 2 * mib, .announced = true}) << "ok";
        // This body is small enough for the cap and fails in the parser, hence "format" and not
        // "failure".
        QTest::newRow("nested 100 000 deep")
            << "getMap" << Script{.status = 200, .body = QByteArray(100'000, '[') + QByteArray(100'000, ']')}
            << "format";
    }

    void hostileAnswers()
    {
        QFETCH(QString, helper);
        QFETCH(Script, answer);
        QFETCH(QString, kind);
        m_service.script("GET", QStringLiteral("/api/hostile"), answer);
        const Outcome got = callHelper(helper, QStringLiteral("/api/hostile"));
        QCOMPARE(got.kind, kind);
        // Other errors may also end as "failure", a refused path for one, so the text has to show
        // that the cap was the cause.
        if (kind == u"failure")
            QVERIFY2(got.value.startsWith("answer larger than"), got.value.constData());
    }

    // An endless answer at loopback speed is stopped at its cap as it
    // arrives, by the shared client and by a plain one (the fiscal bridge's,
    // the updater's): the client reads no further than its cap and a small
    // buffer, so the stand-in, which sends only what the client takes,
    // cannot have sent much more, and the process's memory never rose by
    // more than the cap and a few buffers (the stand-in's included). Taken
    // whole before it was checked, the answer reached hundreds of megabytes.
    void endlessAnswerStopsAtTheCap_data()
    {
        // The plain column chooses VelkHttp::sendPlain over the shared client, and file chooses
        // the file reader. The cap is passed with each request, so the same code is tried with a
        // small and a large limit.
        QTest::addColumn<bool>("plain");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("file");
        const qint64 mib = 1024 * 1024;
        QTest::newRow("shared, default cap") << false << kDefaultMaxAnswerBytes << false << false;
        QTest::newRow("shared, 1 MiB") << false << mib << false << false;
        QTest::newRow("plain, default cap") << true << kDefaultMaxAnswerBytes << false << false;
        QTest::newRow("plain, 1 MiB, announced") << true << mib << true << false;
        QTest::newRow("file, file cap") << true << kMaxFileAnswerBytes << false << true;
    }
    void endlessAnswerStopsAtTheCap()
    {
        QFETCH(bool, plain);
        QFETCH(qint64, cap);
        QFETCH(bool, announced);
        QFETCH(bool, file);
        // Kernel buffers of both ends on loopback and the client's own.
        const qint64 slack = 16 * 1024 * 1024;
        m_service.script("GET", QStringLiteral("/api/endless"),
                         {.status = 200,
                          .trickle = standin::Reply::Trickle{.total = announced ? 1024 * cap : -1,
                                                             .chunk = 1024 * 1024,
                                                             .announced = announced}});
        // The counter runs on for the whole process, so the difference from this point gives the
        // bytes of this row.
        const qint64 before = StandIn::drippedBytes();
        // Taken before the request so that growth counts from here. If the measurement could not
        // be set up, the check on memory would mean nothing, hence the test of isSet.
        const velktest::PeakMemory peak;
        QVERIFY(peak.isSet());
        HttpRequest request{.url = ServiceClient::urlFor(QStringLiteral("/api/endless")), .maxBytes = cap};
        request.timeoutMs = 600'000; // the cap ends it, never the time
        request.fileDownload = file;
        const Outcome got = outcomeOf([&]() -> QByteArray {
            // One of the two calls is evaluated, so the request is moved from once. Keeping 16
            // bytes of the body is enough here: a row that wrongly succeeded would not carry a
            // huge value into the failure message.
            const HttpAnswer answer = velktest::await(plain ? VelkHttp::sendPlain(std::move(request))
                                                            : velkHttp().send(std::move(request)));
            return answer.body.left(16);
        });
        QCOMPARE(got.kind, QStringLiteral("failure"));
        QVERIFY2(got.value.startsWith("answer larger than"), got.value.constData());
        const qint64 sent = StandIn::drippedBytes() - before;
        // For the 1 MiB rows this allows 17 MiB to be sent in all.
        QVERIFY2(sent <= cap + slack, qPrintable(QStringLiteral("%1 bytes sent").arg(sent)));
        const qint64 rose = peak.growth();
        // A tighter margin than for the bytes sent, since kernel socket buffers are not part of
        // the process's memory: with a cap of 1 MiB the rise may be 9 MiB.
        QVERIFY2(rose <= cap + 8 * 1024 * 1024,
                 qPrintable(QStringLiteral("memory rose by %1 bytes").arg(rose)));
    }

    // A compressed answer near the cap is decoded as it arrives and its coded
    // bytes let go: memory rises by about the decoded body, not by that and
    // the coded body together. Bytes that do not compress make the coded
    // body as large as the decoded one.
    void codedAnswerNearTheCap()
    {
        const qint64 mib = 1024 * 1024;
        // One MiB below the cap leaves room for what gzip adds to bytes it cannot compress; the
        // check after the compression makes sure the coded form is under the cap as well.
        QByteArray text(kDefaultMaxAnswerBytes - mib, Qt::Uninitialized);
        // The seed is fixed, so each run gets the same bytes. The generator writes 32-bit words,
        // hence the size divided by 4; the whole buffer is filled as long as its size is a
        // multiple of 4, and it has to be, because it was not initialised.
        QRandomGenerator(108).fillRange(reinterpret_cast<quint32 *>(text.data()), text.size() / 4);
        const QByteArray gzip = compressed(text, 31);
        QVERIFY(gzip.size() < kDefaultMaxAnswerBytes);
        m_service.script("GET", QStringLiteral("/api/coded-big"),
                         {.status = 200,
                          .body = gzip,
                          .headers = {{"Content-Encoding", "gzip"}},
                          .trickle = standin::Reply::Trickle{.chunk = mib, .announced = true}});
        // Measured from here on, after the text and its compressed form have been built, so that
        // neither of them counts as memory used by the client.
        const velktest::PeakMemory peak;
        QVERIFY(peak.isSet());
        HttpRequest request{.url = ServiceClient::urlFor(QStringLiteral("/api/coded-big"))};
        // Ten minutes keep the time-out out of a test that is about memory, however slow the
        // machine.
        request.timeoutMs = 600'000;
        const HttpAnswer answer = velktest::await(velkHttp().send(std::move(request)));
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body == text);
        const qint64 rose = peak.growth();
        // Holding the coded and the decoded body together would cost about twice the text; the
        // limit is one text and 8 MiB.
        QVERIFY2(rose <= text.size() + 8 * mib,
                 qPrintable(QStringLiteral("memory rose by %1 bytes").arg(rose)));
    }

    // A body that drips past the time-out fails at the time-out, and what
    // arrives later is not kept.
    void dripPastTheTimeout()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        // With a piece every 20 ms there is always fresh data, so a time-out that began again with
        // each piece would not end this request.
        m_service.script("GET", QStringLiteral("/api/drip"),
                         {.status = 200, .trickle = standin::Reply::Trickle{.chunk = 16, .everyMs = 20}});
        const ServiceClient api(QStringLiteral("loc-1"));
        auto task = api.getBytes(QStringLiteral("/api/drip"));
        QTRY_COMPARE(m_service.count("GET", QStringLiteral("/api/drip")), 1);
        QVERIFY(!task.isReady());
        // One jump of 90 s has to be enough for a file of unknown length; the test fixes this as
        // the upper limit and does not look for the exact moment.
        clock.advance(90'000);
        QTRY_VERIFY(task.isReady());
        // The task already holds its result, so this await returns at once and passes on the
        // failure, not the bytes that had come in.
        const Outcome got = outcomeOf([&] { return velktest::await(std::move(task)); });
        QCOMPARE(got.kind, QStringLiteral("timeout"));
    }

    // The menu times out on a stall, not on the whole answer: a menu
    // trickling in over 20 s of the clock arrives whole, each piece taken
    // before the clock moves on. Any other request keeps the whole-answer
    // time-out for the same answer, and a silent server still times out the
    // menu after 6 s. A file download on the stall time-out does the same
    // through its own reader.
    void stallTimeout_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("afterMs");
        QTest::newRow("menu trickling for 20 s") << true << false << false << "ok" << qint64(20'000);
        QTest::newRow("other request, same answer") << false << false << false << "timeout" << qint64(6000);
        QTest::newRow("menu from a silent server") << true << false << true << "timeout" << qint64(6000);
        QTest::newRow("file trickling for 20 s") << false << true << false << "ok" << qint64(20'000);
        QTest::newRow("file from a silent server") << false << true << true << "timeout" << qint64(6000);
    }

    // Runs one of two requests, the menu or a plain path, against an answer that trickles in or
    // never starts, and moves the clock by hand so that 20 s pass without waiting for them.
    void stallTimeout()
    {
        QFETCH(bool, menu);
        QFETCH(bool, file);
        QFETCH(bool, silent);
        QFETCH(QString, kind);
        QFETCH(qint64, afterMs);
        TestClock clock;
        Clock::setInstance(&clock);
        const ServiceClient api(QStringLiteral("loc-1"));
        const QString path = menu ? api.posPath() + QStringLiteral("/menu") : QStringLiteral("/api/large");
        // The list has to be long enough for 40 pieces. With the rounding below, a body of 100
        // bytes would get pieces of 3 bytes and be done after 34, and the check for 20 000 ms
        // would fail.
        Json products = Json::array();
        for (int i = 0; i < 80; ++i)
            products.push_back({{"id", "p" + std::to_string(i)}, {"name", "Латте"}, {"price", 2800000}});
        const QByteArray body = json::dump(Json{{"products", products}});
        const int pieces = 40;
        // A silent server accepts the request and sends nothing, so the stall time-out runs from
        // the request itself and not from a last piece.
        if (silent)
            m_service.script("GET", path, {.hang = true});
        else
            m_service.script(
                "GET", path,
                {.status = 200,
                 .body = body,
                 .trickle = standin::Reply::Trickle{
                     .chunk = int(body.size() + pieces - 1) / pieces, .everyMs = 500, .announced = true}});
        auto task = menu ? fetchMenu(api) : fetchBody(path, file);
        const qint64 start = clock.monotonicMs();
        // As in the other clock tests, time stands still until the service has the request;
        // otherwise the first steps could pass before there was an answer to wait for.
        QTRY_COMPARE(m_service.count("GET", path), 1);
        if (kind == u"ok") {
            // Each step moves the clock by the interval between pieces and then waits for the
            // client to set a new timer 6000 ms ahead. Without that wait the clock could run 6 s
            // past pieces still on their way through the socket, and a healthy download would look
            // stalled. The last piece may finish the task instead of setting a timer, so either
            // counts.
            for (int i = 0; i < pieces && !task.isReady(); ++i) {
                clock.advance(500);
                // The piece sent now has arrived: the wait starts afresh.
                QTRY_VERIFY(task.isReady() || clock.hasTimerDueAt(clock.monotonicMs() + 6000));
            }
        } else {
            // Stops 1 ms short to show that the request is still waiting, then takes the last step
            // to the limit.
            clock.advance(afterMs - 1);
            QVERIFY(!task.isReady());
            clock.advance(1);
        }
        QTRY_VERIFY(task.isReady());
        const Outcome got = outcomeOf([&] { return velktest::await(std::move(task)); });
        QCOMPARE(got.kind, kind);
        // For the failing rows this repeats the steps above; for the trickling rows it proves that
        // all 40 pieces were needed and that the task did not finish early.
        QCOMPARE(clock.monotonicMs() - start, afterMs);
        if (kind == u"ok")
            QCOMPARE(got.value, body);
    }

    void noAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("connection dropped") << "drop";
        QTest::newRow("service down") << "down";
    }

    // Both ways of getting no answer, a connection closed by the service and one that cannot be
    // made, are one kind to the caller.
    void noAnswer()
    {
        QFETCH(QString, how);
        if (how == u"drop")
            m_service.script("GET", QStringLiteral("/api/gone"), {.drop = true});
        else
            m_service.setDown(true);
        const Outcome got = callHelper(QStringLiteral("getMap"), QStringLiteral("/api/gone"));
        // Brought back before the check, since a failed QCOMPARE returns at once and would leave
        // the service down for the tests after it.
        m_service.setDown(false);
        QCOMPARE(got.kind, QStringLiteral("connection"));
        // The service answers again once it is back.
        m_service.clearScripts();
        m_service.script("GET", QStringLiteral("/api/gone"), {.status = 200, .body = "{}"});
        QCOMPARE(callHelper(QStringLiteral("getMap"), QStringLiteral("/api/gone")).kind,
                 QStringLiteral("ok"));
    }

    // A service that is down keeps its port: another socket of the machine
    // (an outgoing connection of a test beside this one) cannot take it, so
    // the service is back on the same address when it comes up.
    void downServiceKeepsItsPort()
    {
        m_service.setDown(true);
        const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(other >= 0);
        // QVERIFY and QCOMPARE leave the function when they fail, so the descriptor is closed by a
        // guard and not by a line at the end.
        const auto closeOther = qScopeGuard([other] { ::close(other); });
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Socket addresses hold port and host in network byte order, hence htons here and htonl
        // for the loopback address.
        address.sin_port = htons(m_service.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The result is kept and checked after the service is up again, so that a port that was
        // lost does not also leave the service down.
        const bool taken = ::bind(other, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        QCOMPARE(callHelper(QStringLiteral("getMap"), QStringLiteral("/api/gone")).kind,
                 QStringLiteral("connection"));
        m_service.setDown(false);
        QVERIFY(!taken);
        m_service.script("GET", QStringLiteral("/api/gone"), {.status = 200, .body = "{}"});
        QCOMPARE(callHelper(QStringLiteral("getMap"), QStringLiteral("/api/gone")).kind,
                 QStringLiteral("ok"));
    }

    // An answer cut short is no answer: a body shorter than its head
    // announced, or one whose connection failed mid-way, is never returned as
    // if it were whole.
    void cutAnswer_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<QString>("kind");
        for (const char *helper : {"send", "getMap", "getList", "getBytes"}) {
            const QByteArray h(helper);
            QTest::newRow(h + " length longer than sent") << helper << 10 << false << "connection";
            QTest::newRow(h + " closed after the head") << helper << 0 << false << "connection";
            QTest::newRow(h + " whole") << helper << -1 << false << "ok";
            QTest::newRow(h + " whole chunked") << helper << -1 << true << "ok";
        }
    }

    void cutAnswer()
    {
        QFETCH(QString, helper);
        QFETCH(int, cutAfter);
        QFETCH(bool, chunked);
        QFETCH(QString, kind);
        const QByteArray body = cutBody(helper);
        m_service.script(helper == u"send" ? "POST" : "GET", QStringLiteral("/api/cut"),
                         {.status = 200, .body = body, .cutAfter = cutAfter, .chunked = chunked});
        const Outcome got = callHelper(helper, QStringLiteral("/api/cut"));
        QCOMPARE(got.kind, kind);
        // The JSON helpers return a new dump of what they parsed; it has the same length as the
        // body because cutBody writes no spaces.
        if (kind == u"ok")
            QCOMPARE(got.value.size(), body.size());
    }

    // A JSON answer is asked for compressed and decoded by the client: its
    // length is checked on the wire and the coding's own end is checked too,
    // so a compressed answer cut short is no answer whatever its framing
    // (the network stack decoded it and took the cut text for the whole, or
    // for bad JSON). Decoded it obeys the request's cap. A coding not asked
    // for is no answer: the bytes are not the service's JSON. File downloads
    // ask for their bytes as they are, so any coding is refused there.
    void codedAnswer_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        for (const char *helper : {"send", "getMap", "getList", "getBytes"}) {
            const QByteArray h(helper);
            // Decides what the rows made by whole() expect: the decoded body for the JSON helpers,
            // and "connection" with no bytes for the file helper.
            const bool file = h == "getBytes";
            const QByteArray body = cutBody(QString::fromLatin1(helper));
            const QByteArray gzip = compressed(body, 31);
            // The framing argument brings its own line end, and the closing blank line is added
            // here. With empty framing the head has neither a length nor chunks, so the body ends
            // with the connection.
            const auto head = [](const QByteArray &coding, const QByteArray &framing) {
                return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: " + coding +
                       "\r\n" + framing + "\r\n";
            };
            // The announced length is that of the coded bytes, as HTTP counts it, not of the text
            // they decode to.
            const auto sized = [&](const QByteArray &coding, const QByteArray &bytes) {
                return head(coding, "Content-Length: " + QByteArray::number(bytes.size()) + "\r\n") + bytes;
            };
            const auto whole = [&](const char *name, const QByteArray &raw, int cutAfter = -1) {
                QTest::newRow(h + ' ' + name) << helper << raw << cutAfter << (file ? "connection" : "ok")
                                              << (file ? QByteArray() : body);
            };
            const auto none = [&](const char *name, const QByteArray &raw, int cutAfter = -1) {
                QTest::newRow(h + ' ' + name) << helper << raw << cutAfter << "connection" << QByteArray();
            };
            whole("gzip, whole", sized("gzip", gzip));
            // A gzip stream may consist of several members one after the other. Here the first
            // holds 300 bytes of the text and the second the rest; a decoder that stopped at the
            // end of the first would return a cut body.
            whole("gzip in two members",
                  sized("gzip", compressed(body.left(300), 31) + compressed(body.mid(300), 31)));
            // Under the name "deflate" servers send either the zlib form or a bare stream, and the
            // next row sends the latter; both have to decode to the same text.
            whole("deflate, whole", sized("deflate", compressed(body, 15)));
            whole("deflate, a bare stream", sized("deflate", compressed(body, -15)));
            // The cut falls exactly at the end, so every byte is sent and then the connection
            // closes. That close is the end of the body, and the answer is whole.
            whole("gzip, to the close", head("gzip", {}) + gzip, int(head("gzip", {}).size() + gzip.size()));
            // The head announces the full length, but the last half of the coded bytes is held
            // back, so the length on the wire shows the loss.
            none("gzip, length longer than sent", sized("gzip", gzip),
                 int(sized("gzip", gzip).size() - gzip.size() / 2));
            // The text is all there; the coding's trailer is not.
            const QByteArray toClose = head("gzip", {}) + gzip;
            // A gzip trailer is 8 bytes, a checksum and then a length of 4 bytes each. Cutting 4
            // loses the length alone: the text is complete, no framing tells of the cut, and only
            // the coding's own end can.
            none("gzip to the close, cut in its trailer", toClose, int(toClose.size() - 4));
            // Splits the coded bytes in two chunks, the second of which holds the last 6. Chunk
            // sizes are in hexadecimal: 40 coded bytes would give a first chunk of 34, written 22.
            const QByteArray chunked =
                head("gzip", "Transfer-Encoding: chunked\r\n") + QByteArray::number(gzip.size() - 6, 16) +
                "\r\n" + gzip.left(gzip.size() - 6) + "\r\n6\r\n" + gzip.right(6) + "\r\n0\r\n\r\n";
            whole("gzip chunked, whole", chunked);
            // Points at the size line of the last chunk: the search finds the line end before it
            // and the 2 steps over that. The connection closes after a complete chunk, with 6
            // bytes of the gzip trailer still to come.
            const qsizetype lastChunk = chunked.indexOf("\r\n6\r\n") + 2;
            none("gzip chunked, cut before its last chunk", chunked, int(lastChunk));
            QByteArray damaged = gzip;
            // The trailer's checksum takes the places from 8 to 5 before the end, so size - 5 is
            // its last byte. Flipping one bit leaves the stream readable and its length right, and
            // only the comparison of checksums can fail.
            damaged[damaged.size() - 5] = char(damaged[damaged.size() - 5] ^ 0x01); // its checksum
            none("gzip with a wrong checksum", sized("gzip", damaged));
            // The announced length covers the two extra bytes, so the framing is in order; they
            // are not the start of another gzip member and the answer is refused.
            none("gzip with bytes after its end", sized("gzip", gzip + "{}"));
            // The bytes are good gzip and the label alone is wrong: the client goes by the name of
            // the coding and does not try what might fit.
            none("a coding not asked for", sized("br", gzip));
            none("two codings, one not asked for", sized("compress, gzip", gzip));
        }
        // A few kilobytes that decode to more than the cap fail clearly, not
        // after taking the memory.
        for (const char *helper : {"send", "getMap", "getList"}) {
            const QByteArray h(helper);
            // The text passes the cap by its few characters of JSON around the padding, 4 for the
            // list and 10 for the object, while its coded form is tiny. Only a count of the
            // decoded bytes can stop it. getBytes is not in this loop, as it refuses any coding.
            const QByteArray big = h == "getList"
                                       ? "[\"" + QByteArray(kDefaultMaxAnswerBytes, 'x') + "\"]"
                                       : "{\"pad\":\"" + QByteArray(kDefaultMaxAnswerBytes, 'x') + "\"}";
            const QByteArray gzip = compressed(big, 31);
            QTest::newRow(h + " gzip beyond the cap once decoded")
                << helper
                << "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                       QByteArray::number(gzip.size()) + "\r\n\r\n" + gzip
                << -1 << "failure"
                << "answer larger than " + QByteArray::number(kDefaultMaxAnswerBytes) +
                       " bytes once decoded: /api/coded";
        }
    }

    void codedAnswer()
    {
        QFETCH(QString, helper);
        QFETCH(QByteArray, raw);
        QFETCH(int, cutAfter);
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        const QByteArray method = helper == u"send" ? "POST" : "GET";
        // A raw script is sent as it stands, head included, so cutAfter counts from the first byte
        // of the head.
        m_service.script(method, QStringLiteral("/api/coded"), {.cutAfter = cutAfter, .raw = raw});
        const Outcome got = callHelper(helper, QStringLiteral("/api/coded"));
        QCOMPARE(got.kind, kind);
        // Compared for failures too: a broken answer must leave the value empty, and a body beyond
        // the cap must name the limit and the path.
        QCOMPARE(got.value, body);
        // This is what the client promised to accept, and the basis for refusing other codings:
        // JSON helpers name two, the file helper asks for plain bytes.
        QCOMPARE(lastHeader(m_service, "Accept-Encoding"),
                 helper == u"getBytes" ? QByteArray("identity") : QByteArray("gzip, deflate"));
    }

    // A file's bytes are whole only when their framing says so: a chunked
    // body cut anywhere before the head's end after its last chunk, or one
    // shorter than its length, is no answer, however much of it came. A body
    // whose framing ends is whole while the connection stays open, and one
    // with neither length nor chunks ends with the connection.
    void fileFraming_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("cutAfter");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        const QByteArray head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nTransfer-Encoding: chunked\r\n\r\n";
        // Three chunks of 5, 7 and 1 bytes that join to the 13 of "hello, world!". The second has
        // an extension after its size, which must be skipped and not taken for data.
        const QByteArray chunks = "5\r\nhello\r\n7;part=\"two\"\r\n, world\r\n1\r\n!\r\n";
        const QByteArray last = "0\r\n\r\n";
        // The fields between the last chunk and the blank line belong to the framing; none of this
        // may turn up in the file.
        const QByteArray trailers = "0\r\nX-Checksum: 5d41\r\nX-Rows: 1\r\n\r\n";
        const QByteArray whole = "hello, world!";
        // Gives a cut as the text that should get through: the length of that prefix is the number
        // of bytes sent before the connection closes.
        const auto cut = [](const QByteArray &bytes) { return int(bytes.size()); };
        QTest::newRow("chunked, kept open") << head + chunks + last << -1 << "ok" << whole;
        QTest::newRow("chunked, then closed")
            << head + chunks + last << cut(head + chunks + last) << "ok" << whole;
        QTest::newRow("extensions and trailers") << head + chunks + trailers << -1 << "ok" << whole;
        // The chunk promises 5 bytes and 3 arrive.
        QTest::newRow("cut inside a chunk")
            << head + chunks << cut(head + "5\r\nhel") << "connection" << QByteArray();
        QTest::newRow("cut after a whole chunk")
            << head + chunks << cut(head + "5\r\nhello\r\n") << "connection" << QByteArray();
        QTest::newRow("cut inside a chunk's size line")
            << head + chunks << cut(head + "5\r\nhello\r\n7;pa") << "connection" << QByteArray();
        // Every chunk so far is whole and the text is complete, yet without the chunk of size 0
        // the reader cannot know that nothing more was to come.
        QTest::newRow("cut before the last chunk")
            << head + chunks << cut(head + chunks) << "connection" << QByteArray();
        // The 0 has arrived but the blank line after it has not; trailers could still follow, so
        // the body is not finished.
        QTest::newRow("cut after the last chunk's size")
            << head + chunks + last << cut(head + chunks + "0\r\n") << "connection" << QByteArray();
        QTest::newRow("cut inside the trailers")
            << head + chunks + trailers << cut(head + chunks + "0\r\nX-Checksum: 5d41\r\n") << "connection"
            << QByteArray();
        // After the 3 bytes announced a line end is due, and "lo" stands there instead. The reader
        // must not go on and look for the next size somewhere in the data.
        QTest::newRow("chunk longer than its size")
            << head + "3\r\nhello\r\n" + last << -1 << "connection" << QByteArray();
        // A number parser that stops at the first bad character would read 5 here and accept the
        // chunk; the whole size has to be valid.
        QTest::newRow("chunk size not a number")
            << head + "5x\r\nhello\r\n" + last << -1 << "connection" << QByteArray();
        const QByteArray sized = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(1000, 'x');
        // The cut counts the head as well: 41 of the 50 bytes are head, so 9 of the 1000 bytes of
        // the body arrive.
        QTest::newRow("length longer than sent") << sized << 50 << "connection" << QByteArray();
        QTest::newRow("length, kept open") << sized << -1 << "ok" << QByteArray(1000, 'x');
        // The two lengths disagree, and whichever was believed, the body could end in the wrong
        // place, so the answer is refused as a whole.
        QTest::newRow("two lengths")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!") << -1
            << "connection" << QByteArray();
        QTest::newRow("no length, to the close")
            << "HTTP/1.1 200 OK\r\n\r\n" + whole << cut("HTTP/1.1 200 OK\r\n\r\n" + whole) << "ok" << whole;
        // Nothing from the peer is held without bound.
        QTest::newRow("head without end")
            << "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(70'000, 'a') << -1 << "connection" << QByteArray();
        // The extension of a size line has no length of its own, so an endless one must hit a
        // limit just as the endless head above does.
        QTest::newRow("chunk size line without end")
            << head + "5;" + QByteArray(8000, 'a') << -1 << "connection" << QByteArray();
        const QByteArray overCap =
            "answer larger than " + QByteArray::number(kMaxFileAnswerBytes) + " bytes: /api/file";
        // A single byte of the chunk is sent and the connection stays open, so the refusal has to
        // come from the size line and not from counting data.
        QTest::newRow("chunk over the cap")
            << head + QByteArray::number(kMaxFileAnswerBytes + 1, 16) + "\r\nx" << -1 << "failure" << overCap;
        // This is 1 followed by 16 zeros in hexadecimal, 2 to the power of 64. In a 64-bit number
        // it would wrap to 0 and pass for the last chunk; it has to count as over the cap.
        QTest::newRow("chunk size past 64 bits")
            << head + "10000000000000000\r\nx" << -1 << "failure" << overCap;
        // A 100 answer has a head and no body, and the real answer follows it on the same
        // connection; the reader has to skip the first head and begin again.
        QTest::newRow("an interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
            << -1 << "ok" << QByteArray("hello");
        // Only an identity body is asked for: compressed bytes would pass
        // for the file.
        QTest::newRow("compressed though not asked")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello") << -1
            << "connection" << QByteArray();
        const QByteArray refusal = R"({"message":"Нет доступа"})";
        const QByteArray refusedHead = "HTTP/1.1 403 Forbidden\r\nTransfer-Encoding: chunked\r\n\r\n";
        const QByteArray refusalChunk = QByteArray::number(refusal.size(), 16) + "\r\n" + refusal + "\r\n";
        // An error answer goes through the same framing: whole, it is a rejection by the service;
        // cut, as in the next row, it is a lost connection and its status is not reported.
        QTest::newRow("refusal, whole")
            << refusedHead + refusalChunk + last << -1 << "rejected" << QByteArray();
        QTest::newRow("refusal, cut before the last chunk")
            << refusedHead + refusalChunk << cut(refusedHead + refusalChunk) << "connection" << QByteArray();
    }

    void fileFraming()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, cutAfter);
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        // The raw bytes are sent unchanged, so each fault in the table reaches the reader exactly
        // as written there.
        m_service.script("GET", QStringLiteral("/api/file"), {.cutAfter = cutAfter, .raw = raw});
        const Outcome got = callHelper(QStringLiteral("getBytes"), QStringLiteral("/api/file"));
        QCOMPARE(got.kind, kind);
        QCOMPARE(got.value, body);
    }

    // A file download over TLS verifies its peer as the shared client does:
    // a certificate from an authority the system does not trust, or one for
    // another name, is no connection. The peer is a TLS listener on loopback
    // with a test certificate for 127.0.0.1; trusting its authority is the
    // test's own change to the default configuration.
    void fileOverTls_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("kind");
        QTest::newRow("trusted authority") << true << "127.0.0.1"
                                           << "ok";
        QTest::newRow("unknown authority") << false << "127.0.0.1"
                                           << "connection";
        QTest::newRow("another name") << true << "localhost"
                                      << "connection";
    }

    // Sets up a TLS server in this process and downloads from it with sendPlain. The trust column
    // changes the default TLS configuration, which belongs to the whole process, for the time of
    // the one request.
    void fileOverTls()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, host);
        QFETCH(QString, kind);
        QVERIFY(QSslSocket::supportsSsl());
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromPath(velktest::besideProgram(VELK_TEST_DATA "/loopback_cert.pem"));
        QCOMPARE(certificates.size(), 1);
        QFile keyFile(velktest::besideProgram(VELK_TEST_DATA "/loopback_key.pem"));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        // The algorithm has to be named when a key is read from a file; a key of another kind
        // would come out null, which the next check catches.
        const QSslKey key(&keyFile, QSsl::Ec);
        QVERIFY(!key.isNull());

        QSslServer peer;
        QSslConfiguration served = QSslConfiguration::defaultConfiguration();
        served.setLocalCertificate(certificates[0]);
        served.setPrivateKey(key);
        // Concerns the server's side alone: it asks for no client certificate. The client's check
        // of the server is what this test is about and is left at its default.
        served.setPeerVerifyMode(QSslSocket::VerifyNone);
        peer.setSslConfiguration(served);
        // Without a port argument the system picks a free one, which the address below reads back
        // from the server.
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        QObject::connect(&peer, &QTcpServer::pendingConnectionAvailable, &peer, [&peer] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it returns null. The sockets belong to the server and go when it goes.
            while (QTcpSocket *socket = peer.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (socket->readAll().contains("\r\n\r\n"))
                        socket->write(
                            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
                });
            }
        });

        // Saved before the change and put back right after the request, ahead of the checks,
        // because a failing check returns and would leave the test authority trusted for the rest
        // of the run.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration withTestAuthority = before;
            // The certificate the server presents is also added as the authority, so one file is
            // enough for the row that must succeed.
            withTestAuthority.addCaCertificate(certificates[0]);
            QSslConfiguration::setDefaultConfiguration(withTestAuthority);
        }
        HttpRequest request{.url =
                                QUrl(QStringLiteral("https://%1:%2/export").arg(host).arg(peer.serverPort())),
                            .fileDownload = true};
        // The server lives in this same thread, so it can shake hands and answer only because
        // await keeps the event loop running until the request ends.
        const Outcome got = outcomeOf([&] { return velktest::await(VelkHttp::sendPlain(request)).body; });
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(got.kind, kind);
        if (kind == u"ok")
            QCOMPARE(got.value, QByteArray("hello"));
    }

    // The connection ends before any answer: the network stack may send a read
    // again on a new connection, but a write reaches the service once and
    // fails; sending it again is the caller's decision (an order or a payment
    // must not be made twice).
    void droppedConnectionSendsWritesOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("received");
        QTest::newRow("GET") << QByteArray("GET") << QByteArray() << "ok" << 2;
        QTest::newRow("POST") << QByteArray("POST") << QByteArray(R"({"n":1})") << "connection" << 1;
        QTest::newRow("PUT") << QByteArray("PUT") << QByteArray(R"({"n":2})") << "connection" << 1;
        QTest::newRow("PATCH") << QByteArray("PATCH") << QByteArray(R"({"n":3})") << "connection" << 1;
        QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray() << "connection" << 1;
        QTest::newRow("POST without a body") << QByteArray("POST") << QByteArray() << "connection" << 1;
    }

    void droppedConnectionSendsWritesOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(int, received);

        const QString path = QStringLiteral("/api/once");
        // The first request is dropped, once, and any further one would get a 200. A write that
        // was quietly sent again would thus show twice over: its kind would be "ok" and its count
        // 2.
        m_service.script(method, path, {.drop = true, .times = 1});
        m_service.script(method, path, {.status = 200, .body = "{}"});
        HttpRequest request;
        request.method = method;
        request.url = QUrl(m_service.baseUrl() + path);
        request.body = body;
        const Outcome got = outcomeOf([&] { return velktest::await(velkHttp().send(request)).body; });
        QCOMPARE(got.kind, kind);
        QCOMPARE(m_service.count(method, path), received);
        // Each copy that arrived must carry the full body, so the count is not made up of a
        // request that broke off half-way.
        for (const auto &sent : m_service.logFor(method, path))
            QCOMPARE(sent.body, body);
    }

    // Checks the text form of a version 4 UUID and that 100 000 of them are all different. With
    // that many random bits a repeat would point to the generator, not to chance.
    void uuidShape()
    {
        QSet<QString> seen;
        seen.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            const QString id = newUuid();
            // The length is tested first, since the positions read after it exist only in a string
            // of 36. Position 14 holds the version, position 19 the variant, which is one of 8, 9,
            // a and b, and the hyphens stand at 8, 13, 18 and 23.
            if (id.size() != 36 || id[14] != u'4' || !QStringLiteral("89ab").contains(id[19]) ||
                id[8] != u'-' || id[13] != u'-' || id[18] != u'-' || id[23] != u'-' || id != id.toLower())
                QFAIL(qPrintable(QStringLiteral("bad uuid ") + id));
            seen.insert(id);
        }
        // A set keeps equal ids once, so a single duplicate would leave it at 99 999.
        QCOMPARE(seen.size(), 100'000);
    }
};

// The class with its Q_OBJECT is declared in a source file and not in a header, so the code that
// moc generates for it has to be included after it, as the last line does.
VELK_TEST(TransportTest)

#include "transport_test.moc"
