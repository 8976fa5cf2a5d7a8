/*
 * Exercises the requests a till makes around sign-in (pairing, token refresh, registration, PIN
 * and password checks, menu, roster, cover picture) against two in-process HTTP services that play
 * two regions. A test typically prepares a service through its state or a scripted answer, sets
 * base, device id and token in the shared HTTP identity, and awaits the request. It then compares
 * the result, the values handed to storage and the request the service logged. The services listen
 * for the whole run, while init() and cleanup() restore state, identity and storage between tests.
 */
#include "await.h"
#include "test_main.h"

#include "core/http/device_link_storage.h"
#include "core/http/http.h"
#include "core/http/region.h"
#include "core/service/api_rejected.h"
#include "core/service/sign_in_requests.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "standin.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::Script;
using standin::StandIn;

namespace {

// What the client asked to keep, in order.
class RecordingStorage : public DeviceLinkStorage
{
public:
    // One entry per save, so the list shows how often a base was stored as well as which one; an
    // empty list means storage was not asked at all.
    QStringList bases;
    // An entry of nullopt is a request to forget the token. That differs from an empty list, which
    // means the stored token was left alone.
    QList<std::optional<QString>> tokens;

    void saveRegionBase(const QString &base) override { bases.append(base); }
    QCoro::Task<> saveToken(std::optional<QString> token) override
    {
        tokens.append(token);
        // Nothing is awaited here; co_return is what makes the function a coroutine, without which
        // it would have to build a Task itself.
        co_return;
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row on one object, so the
// members outlive a single test and have to be put back between them.
class AuthRequestsTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_uz;   // the UZ region
    StandIn m_intl; // the international region
    RecordingStorage m_storage;

    // Signs the device in to a location of the UZ stand-in with a token.
    void pairedTo(const QString &locationId, std::optional<QString> deviceId = {})
    {
        velkHttp().identity().setBase(m_uz.baseUrl());
        velkHttp().identity().setDeviceId(deviceId);
        velkHttp().identity().setToken(m_uz.issueToken(locationId, deviceId.value_or(QString())));
    }

    QString pairingCode(StandIn &service, const QString &code, const QString &locationId)
    {
        // The table is replaced, not extended: after this call the given code is the only one the
        // service knows, and an unknown code is how the tests get a plain refusal.
        service.state()["pairingCodes"] = Json::object();
        service.state()["pairingCodes"][code.toStdString()] = locationId.toStdString();
        return code;
    }

    // The pairing attempts with this code that reached a region. Counting by
    // code keeps a late request of an earlier test out of this one's count.
    static int pairAttempts(const StandIn &service, const QString &code)
    {
        // Each comparison adds 1 or 0. A JSON object without a "code" reads as the empty string
        // and so does not match the code of a row.
        int n = 0;
        for (const auto &sent : service.logFor("POST", u"/api/pos/pair"_qs))
            n += Json::parse(sent.body.toStdString(), nullptr, false).value("code", std::string()) ==
                 code.toStdString();
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_uz.listen());
        QVERIFY(m_intl.listen());
        qputenv("VELK_BASE_UZ", m_uz.baseUrl().toUtf8());
        qputenv("VELK_BASE_INTL", m_intl.baseUrl().toUtf8());
    }

    void cleanupTestCase()
    {
        qunsetenv("VELK_BASE_UZ");
        qunsetenv("VELK_BASE_INTL");
    }

    void init()
    {
        // The reset comes first because it brings back the seed; emptying the pairing codes before
        // it would be undone. It also clears scripts and logs, so counts start from zero, and it
        // voids tokens issued to an earlier test.
        m_uz.reset();
        m_intl.reset();
        m_uz.state()["pairingCodes"] = Json::object();
        m_intl.state()["pairingCodes"] = Json::object();
        // Assigning a fresh value empties both lists while the object keeps its address, which is
        // what the client holds after the next line.
        m_storage = {};
        setDeviceLinkStorage(&m_storage);
        // Starting on the UZ base makes UZ the first region asked in the pairing tests and the
        // target of the other requests, unless a test sets another base.
        velkHttp().identity().setBase(m_uz.baseUrl());
        velkHttp().identity().setDeviceId(std::nullopt);
        velkHttp().identity().setToken(std::nullopt);
    }

    void cleanup()
    {
        setDeviceLinkStorage(nullptr);
        // The clocks that tests install are local variables and are gone once the test returns,
        // also when a check failed halfway. The pointer must not stay installed for the next test.
        Clock::setInstance(nullptr);
        velkHttp().identity().setDeviceId(std::nullopt);
        velkHttp().identity().setToken(std::nullopt);
    }

    void regionOfCountry_data()
    {
        // The country code is matched without regard to case, and an empty code counts as a
        // country other than UZ, so a device that reports none goes to the international region.
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("uz");
        QTest::newRow("UZ") << "UZ" << true;
        QTest::newRow("lower case") << "uz" << true;
        QTest::newRow("mixed case") << "Uz" << true;
        QTest::newRow("another country") << "KZ" << false;
        QTest::newRow("none") << "" << false;
    }

    void regionOfCountry()
    {
        QFETCH(QString, country);
        QFETCH(bool, uz);
        QCOMPARE(regionBaseForDeviceCountry(country), uz ? m_uz.baseUrl() : m_intl.baseUrl());
    }

    // Pairing at two regions. `uzAnswer` and `intlAnswer` say how each base
    // answers the code: "pairs", "refuses", "refuses silently" (no error
    // text), "hangs", "html" or "down".
    void pairing_data()
    {
        QTest::addColumn<QString>("uzAnswer");
        QTest::addColumn<QString>("intlAnswer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("base"); // "uz" or "intl": apiBase and the stored base afterwards
        QTest::addColumn<QString>("error");

        const QString uzText = u"Код не найден или уже использован"_qs;
        QTest::newRow("first region pairs") << "pairs"
                                            << "refuses" << true << "uz"
                                            << "";
        // Only a refusal by the first region sends the code on to the second. The base then
        // follows the region that accepted, not the one the device started with.
        QTest::newRow("second region pairs") << "refuses"
                                             << "pairs" << true << "intl"
                                             << "";
        QTest::newRow("both refuse: first text") << "refuses"
                                                 << "refuses" << false << "uz" << uzText;
        // The scripted refusal carries no text, so the client's own wording is expected. The
        // second region does refuse with a text, but that text is not borrowed: the error belongs
        // to the first region's answer.
        QTest::newRow("first refuses without text") << "refuses silently"
                                                    << "refuses" << false << "uz"
                                                    << "Код недействителен";
        // In this row and the two below, the second region gives no usable answer. That failure
        // stays hidden: the user sees the first region's refusal, and the base stays with the
        // first region.
        QTest::newRow("second times out") << "refuses"
                                          << "hangs" << false << "uz" << uzText;
        QTest::newRow("second answers html") << "refuses"
                                             << "html" << false << "uz" << uzText;
        QTest::newRow("second is down") << "refuses"
                                        << "down" << false << "uz" << uzText;
    }

    void pairing()
    {
        QFETCH(QString, uzAnswer);
        QFETCH(QString, intlAnswer);
        QFETCH(bool, ok);
        QFETCH(QString, base);
        QFETCH(QString, error);

        // Time stands still until the test moves it, so the time-out row ends at once instead of
        // waiting out the real limit.
        TestClock clock;
        Clock::setInstance(&clock);
        const QString pairPath = u"/api/pos/pair"_qs;
        // A code of this row alone, so that only this row's attempts count.
        const QString code = u"A1B2C3-"_qs + QString::fromUtf8(QTest::currentDataTag());
        // "refuses" needs no branch of its own: init() emptied the code tables of both regions, so
        // a code that is not added here is unknown there.
        if (uzAnswer == u"pairs")
            pairingCode(m_uz, code, u"loc-center"_qs);
        if (uzAnswer == u"refuses silently")
            m_uz.script("POST", pairPath, {.status = 400, .body = R"({"ok":false})"});
        if (intlAnswer == u"pairs")
            pairingCode(m_intl, code, u"loc-park"_qs);
        if (intlAnswer == u"hangs")
            m_intl.script("POST", pairPath, {.hang = true});
        if (intlAnswer == u"html")
            m_intl.script("POST", pairPath, {.status = 502, .body = "<html>Bad gateway</html>"});
        if (intlAnswer == u"down")
            m_intl.setDown(true);

        auto task = SignInRequests::pairDevice(code, u"windows"_qs);
        if (intlAnswer == u"hangs") {
            // The clock may move only once the second region has the request. Moved earlier, it
            // could run out the first region's attempt, and the row would then test a different
            // failure.
            QTRY_COMPARE(pairAttempts(m_intl, code), 1);
            // Without this jump the hanging request would not end, and neither would the await
            // below.
            clock.advance(6000);
        }
        const PairResult result = velktest::await(std::move(task));
        velkHttp().identity().setBase(result.base); // as the pairing screen does
        // Done before the checks, because a failed check returns from the test at once and would
        // leave the region refusing connections for the tests after it.
        m_intl.setDown(false);

        const QString expectedBase = base == u"uz" ? m_uz.baseUrl() : m_intl.baseUrl();
        QCOMPARE(result.ok, ok);
        // The identity was set from result.base a few lines up, so this is really a check on the
        // base that pairDevice reported.
        QCOMPARE(velkHttp().identity().base(), expectedBase);
        // Exactly one save is expected in each row, the refused ones too: when neither region
        // pairs, the first region's base is still stored. In the row "second region pairs" the
        // single entry is the international base, with no UZ entry before it.
        QCOMPARE(m_storage.bases, QStringList{expectedBase});
        if (ok) {
            QVERIFY(!result.error);
            // The two regions were given different locations for the code, so the location id also
            // proves which region did the pairing.
            QCOMPARE(result.locationId, std::optional(base == u"uz" ? u"loc-center"_qs : u"loc-park"_qs));
            // The service makes up the device id, so only its prefix can be checked.
            QVERIFY(result.deviceId && result.deviceId->startsWith(u"dev-"));
        } else {
            QCOMPARE(result.error, std::optional(error));
            QVERIFY(!result.locationId);
        }
        // The first region pairs: the other is never asked (a region that is
        // down sees nothing either).
        QCOMPARE(pairAttempts(m_intl, code), uzAnswer == u"pairs" || intlAnswer == u"down" ? 0 : 1);
        // UZ is asked first in each row, whatever comes after, so its log holds the attempt. The
        // whole object is compared, which makes an extra field fail as well as a missing one.
        const Json sent = Json::parse(m_uz.logFor("POST", pairPath).value(0).body.toStdString());
        const Json expected{{"code", code}, {"platform", "windows"}};
        QVERIFY2(sent == expected, sent.dump().c_str());
    }

    // Without an answer from the region in use nothing is tried or stored.
    void pairingFirstAttemptFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("kind");
        // The status and body are placeholders here, since a hanging answer sends neither.
        QTest::newRow("time-out") << 0 << QByteArray() << true << "timeout";
        // A body that is not JSON fails as a format error even under an error status; the 502
        // itself is not what gets reported.
        QTest::newRow("not json") << 502 << QByteArray("<html/>") << false << "format";
        // From here on the body is valid JSON of the wrong form. An array, a success without its
        // location id and an error that is a number all have to fail loudly, rather than pass as a
        // pairing or as a refusal with an odd text.
        QTest::newRow("json but no object") << 200 << QByteArray("[]") << false << "shape";
        QTest::newRow("paired without location")
            << 200 << QByteArray(R"({"ok":true,"locationName":"A","orgName":"B"})") << false << "shape";
        QTest::newRow("error of the wrong type")
            << 400 << QByteArray(R"({"ok":false,"error":42})") << false << "shape";
    }

    void pairingFirstAttemptFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hang);
        QFETCH(QString, kind);

        TestClock clock;
        Clock::setInstance(&clock);
        m_uz.script("POST", u"/api/pos/pair"_qs, {.status = status, .body = body, .hang = hang});
        // A code of this row alone: an attempt left over from another test
        // cannot be taken for one of this row's.
        const QString code = u"X-"_qs + QString::fromUtf8(QTest::currentDataTag());
        auto task = SignInRequests::pairDevice(code, u"windows"_qs);
        if (hang) {
            // As in pairing(), the request has to be at the service before time moves; otherwise
            // the count of one attempt below would not be certain.
            QTRY_COMPARE(pairAttempts(m_uz, code), 1);
            clock.advance(6000);
        }
        // Each expected exception becomes a word so that one comparison serves the whole table.
        // "none" is not in the table, so a call that returns normally fails the row.
        QString failure;
        try {
            velktest::await(std::move(task));
            failure = u"none"_qs;
        } catch (const RequestTimeout &) {
            failure = u"timeout"_qs;
        } catch (const JsonFormatError &) {
            failure = u"format"_qs;
        } catch (const JsonShapeError &) {
            failure = u"shape"_qs;
        }
        QCOMPARE(failure, kind);
        QCOMPARE(velkHttp().identity().base(), m_uz.baseUrl());
        // This is the contrast to a refusal, which does store a base: after a failure without a
        // readable answer the device has to stay as it was.
        QVERIFY(m_storage.bases.isEmpty());
        QCOMPARE(pairAttempts(m_uz, code), 1);
        // The code must not travel to the second region here. Only a readable refusal says that
        // the first region does not know the code; after a time-out it might already have been
        // used up there.
        QCOMPARE(pairAttempts(m_intl, code), 0);
    }

    // A paired device refreshes its token at start; the menu then answers.
    void pairedDeviceGetsItsToken()
    {
        pairingCode(m_uz, u"482913"_qs, u"loc-center"_qs);
        const PairResult paired = velktest::await(SignInRequests::pairDevice(u"482913"_qs, u"windows"_qs));
        QVERIFY(paired.ok);
        // One-time: the same code does not pair a second device.
        QVERIFY(!velktest::await(SignInRequests::pairDevice(u"482913"_qs, u"windows"_qs)).ok);

        // Pairing only returns the id. It has to be put into the identity by hand, because the
        // refresh sends the id from there and does nothing without one.
        velkHttp().identity().setDeviceId(paired.deviceId);
        velktest::await(SignInRequests::refreshDeviceToken());
        QVERIFY(velkHttp().identity().token());
        // The same token must reach the identity, for the requests of this run, and storage, for
        // the next start, and it is saved once.
        QCOMPARE(m_storage.tokens, (QList<std::optional<QString>>{velkHttp().identity().token()}));
        ServiceClient api(*paired.locationId);
        // A menu with a body shows that the service accepts the refreshed token, not merely that
        // the client holds some string.
        QVERIFY(velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt)).body);
    }

    void refreshDeviceToken_data()
    {
        QTest::addColumn<int>("status"); // 0: the service is down
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("token"); // afterwards; "<kept>" or "<none>"
        QTest::newRow("new token") << 200 << QByteArray(R"({"deviceToken":"tok-new"})") << "tok-new";
        // A proper answer that names no token drops the old one, just as a 410 does. The service
        // has spoken, and it gave the device nothing to go on with.
        QTest::newRow("200 without a token") << 200 << QByteArray("{}") << "<none>";
        QTest::newRow("410 unlinked") << 410 << QByteArray() << "<none>";
        // This row and the two below are failures that say nothing about the device itself, so a
        // passing fault must not cost it its token.
        QTest::newRow("500 keeps it") << 500 << QByteArray(R"({"error":"x"})") << "<kept>";
        QTest::newRow("not json keeps it") << 200 << QByteArray("oops") << "<kept>";
        QTest::newRow("no answer keeps it") << 0 << QByteArray() << "<kept>";
    }

    void refreshDeviceToken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, token);

        velkHttp().identity().setDeviceId(u"dev-1"_qs);
        // An old token has to be in place, or "kept" and "dropped" could not be told apart
        // afterwards.
        velkHttp().identity().setToken(u"tok-old"_qs);
        if (status)
            m_uz.script("POST", u"/api/pos/device-token"_qs, {.status = status, .body = body});
        else
            m_uz.setDown(true);
        velktest::await(SignInRequests::refreshDeviceToken());
        // Comes before the checks for the same reason as in pairing(): a failed one would return
        // with the service still down.
        m_uz.setDown(false);

        if (token == u"<kept>") {
            QCOMPARE(velkHttp().identity().token(), std::optional(u"tok-old"_qs));
            // Keeping the token means storage is not touched at all; saving the old value again
            // would fail here.
            QVERIFY(m_storage.tokens.isEmpty());
        } else {
            const std::optional<QString> expected = token == u"<none>" ? std::nullopt : std::optional(token);
            QCOMPARE(velkHttp().identity().token(), expected);
            // For "410 unlinked" the expected value is nullopt, so the list must hold one nullopt
            // entry: storage was told to forget the token, once.
            QCOMPARE(m_storage.tokens, QList<std::optional<QString>>{expected});
        }
        // With status 0 the service was down and logged nothing, so there is no request to look
        // at.
        if (status) {
            const Json sent =
                Json::parse(m_uz.logFor("POST", u"/api/pos/device-token"_qs).value(0).body.toStdString());
            const Json expected{{"deviceId", "dev-1"}};
            QVERIFY2(sent == expected, sent.dump().c_str());
        }
    }

    void refreshWithoutDeviceIdSendsNothing()
    {
        // init() left the identity without a device id. The token is set so the test can show that
        // skipping the request does not clear it.
        velkHttp().identity().setToken(u"tok-old"_qs);
        velktest::await(SignInRequests::refreshDeviceToken());
        QCOMPARE(m_uz.count("POST", u"/api/pos/device-token"_qs), 0);
        QCOMPARE(velkHttp().identity().token(), std::optional(u"tok-old"_qs));
    }

    // Registration goes to the region of the device's country and stores it
    // only once the organisation exists.
    void registration()
    {
        velkHttp().identity().setBase(u"http://127.0.0.1:1"_qs);
        const QString region = regionBaseForDeviceCountry(deviceCountry());
        StandIn &service = region == m_uz.baseUrl() ? m_uz : m_intl;

        velkHttp().identity().setBase(SignInRequests::registrationBase()); // as the dialog does
        const RegisterStartResult started = velktest::await(
            SignInRequests::registerStart(u"Чайхана"_qs, u"Алишер"_qs, u"new@velk.demo"_qs, u"secret1"_qs));
        QVERIFY(started.ok);
        QVERIFY(!started.error);
        QCOMPARE(velkHttp().identity().base(), region);
        QVERIFY(m_storage.bases.isEmpty());

        // A wrong code is an ordinary result with a text, not an exception, and it leaves the
        // registration pending: the right code still works below.
        const RegisterResult wrong =
            velktest::await(SignInRequests::registerVerify(u"new@velk.demo"_qs, u"000000"_qs));
        QVERIFY(!wrong.ok);
        QCOMPARE(wrong.error, std::optional(u"Неверный код"_qs));
        QVERIFY(m_storage.bases.isEmpty());

        // The one-time code is read from the service's state, which takes the place of the message
        // a real user would receive.
        const QString otp = QString::fromStdString(
            service.state()["pendingRegistrations"]["new@velk.demo"]["otp"].get<std::string>());
        const RegisterResult done = velktest::await(SignInRequests::registerVerify(u"new@velk.demo"_qs, otp));
        QVERIFY(done.ok);
        QVERIFY(done.locationId);
        QCOMPARE(done.user->name, u"Алишер"_qs);
        QCOMPARE(done.user->role, u"owner"_qs);
        // The first save happens only now. The start and the wrong code before it stored nothing,
        // so a registration given up halfway does not move the device to another region.
        QCOMPARE(m_storage.bases, QStringList{region});

        // The same e-mail again is refused with the service's words.
        const RegisterStartResult again = velktest::await(
            SignInRequests::registerStart(u"Другое"_qs, u"Алишер"_qs, u"new@velk.demo"_qs, u"secret1"_qs));
        QCOMPARE(again.error, std::optional(u"Этот email уже зарегистрирован"_qs));
    }

    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QString fallback = u"Не удалось зарегистрироваться"_qs;
        QTest::newRow("start: no text") << "/api/pos/register" << 400 << QByteArray("{}") << fallback;
        // A server error that carries JSON with a text is shown as a refusal in the service's
        // words, not turned into a failure by its status.
        QTest::newRow("start: 500 with json")
            << "/api/pos/register" << 500 << QByteArray(R"({"error":"Сбой"})") << "Сбой";
        // Success takes a true boolean. The string "yes" does not count, and as there is no error
        // text either, the fallback is shown.
        QTest::newRow("start: 200 but not ok")
            << "/api/pos/register" << 200 << QByteArray(R"({"ok":"yes"})") << fallback;
        QTest::newRow("verify: no text")
            << "/api/pos/verify-registration" << 409 << QByteArray(R"({"ok":false})") << fallback;
    }

    void registrationRefusals()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Both regions get the script: the start goes to the region of the machine's country,
        // while the verify step stays on the UZ base from init().
        m_uz.script("POST", path, {.status = status, .body = body});
        m_intl.script("POST", path, {.status = status, .body = body});
        std::optional<QString> got;
        // The paths differ in their last word: "/api/pos/register" takes this branch,
        // "/api/pos/verify-registration" the other.
        if (path.endsWith(u"register")) {
            velkHttp().identity().setBase(SignInRequests::registrationBase());
            const auto r =
                velktest::await(SignInRequests::registerStart(u"a"_qs, u"b"_qs, u"c@d"_qs, u"secret1"_qs));
            QVERIFY(!r.ok);
            got = r.error;
        } else {
            const auto r = velktest::await(SignInRequests::registerVerify(u"c@d"_qs, u"123456"_qs));
            QVERIFY(!r.ok);
            QVERIFY(!r.user);
            got = r.error;
        }
        QCOMPARE(got, std::optional(error));
        QVERIFY(m_storage.bases.isEmpty());
    }

    void verifyPin_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error"); // "" = signed in

        QTest::newRow("cashier") << "loc-center"
                                 << "2222"
                                 << ""
                                 << "";
        QTest::newRow("wrong pin") << "loc-center"
                                   << "9999"
                                   << ""
                                   << "wrong-pin";
        // The PIN is the one that signs the cashier in at loc-center. Here it has to be reported
        // as known but not admitted, which is a different answer from a wrong PIN.
        QTest::newRow("no access at this location") << "loc-park"
                                                    << "2222"
                                                    << ""
                                                    << "no-access";
        QTest::newRow("device unlinked") << "loc-center"
                                         << "2222"
                                         << "unlink"
                                         << "device-unlinked";
        QTest::newRow("location gone") << "loc-center"
                                       << "2222"
                                       << "drop location"
                                       << "location-not-found";
        QTest::newRow("organisation deleted") << "loc-center"
                                              << "2222"
                                              << "delete org"
                                              << "org-deleted";
        // The PIN given is the correct one; it is refused because of the wrong attempts made
        // before it.
        QTest::newRow("too many attempts") << "loc-center"
                                           << "2222"
                                           << "five wrong"
                                           << "too-many-attempts";
        // A refusal that names no reason is read as a wrong PIN, whereas the row below shows that
        // a code in the body is passed on even with status 500.
        QTest::newRow("refusal without a code") << "loc-center"
                                                << "2222"
                                                << "script 403"
                                                << "wrong-pin";
        QTest::newRow("server error with a code") << "loc-center"
                                                  << "2222"
                                                  << "script 500"
                                                  << "busy";
    }

    void verifyPin()
    {
        QFETCH(QString, location);
        QFETCH(QString, pin);
        QFETCH(QString, setup);
        QFETCH(QString, error);

        // Pair a device to the location the regular way.
        pairingCode(m_uz, u"C0DE01"_qs, location);
        const PairResult paired = velktest::await(SignInRequests::pairDevice(u"C0DE01"_qs, u"windows"_qs));
        QVERIFY(paired.ok);
        pairedTo(location, paired.deviceId);
        // A reference into the running service, so the edits below take effect at once. They come
        // after pairing because pairing itself needs the location and the device to exist.
        Json &state = m_uz.state();
        if (setup == u"unlink")
            state["devices"].erase(paired.deviceId->toStdString());
        // Removes the first location of the seed; the row relies on that being loc-center.
        if (setup == u"drop location")
            state["locations"].erase(state["locations"].begin());
        if (setup == u"delete org")
            state["organization"]["deleted"] = true;
        const QString path = u"/api/pos/"_qs + location + u"/verify-pin"_qs;
        if (setup == u"script 403")
            m_uz.script("POST", path, {.status = 403, .body = "{}"});
        if (setup == u"script 500")
            m_uz.script("POST", path, {.status = 500, .body = R"({"ok":false,"error":"busy"})"});

        ServiceClient api(location);
        if (setup == u"five wrong") {
            // The five wrong attempts must each still answer "wrong-pin". Only the sixth, made
            // below with the right PIN, meets "too-many-attempts", which fixes the limit at
            // exactly five.
            for (int i = 0; i < 5; ++i)
                QCOMPARE(velktest::await(SignInRequests(api).verifyPinOnly(u"0000"_qs)).error,
                         std::optional(u"wrong-pin"_qs));
        }
        const VerifyPinResult result = velktest::await(SignInRequests(api).verifyPinOnly(pin));
        if (error.isEmpty()) {
            QVERIFY(result.ok);
            QVERIFY(!result.error);
            QCOMPARE(result.user->id, u"u-cashier"_qs);
            // The comparison covers the order too: permissions arrive as the service lists them.
            QCOMPARE(result.user->permissions,
                     (QStringList{u"order.pay"_qs, u"shift.manage"_qs, u"cash.manage"_qs}));
        } else {
            QVERIFY(!result.ok);
            QCOMPARE(result.error, std::optional(error));
            QVERIFY(!result.user);
        }
        // The last entry is the attempt under test; in the "five wrong" row five others stand
        // before it in the log.
        const Json sent = Json::parse(m_uz.logFor("POST", path).last().body.toStdString());
        const Json expected{{"pin", pin.toStdString()}, {"deviceId", paired.deviceId->toStdString()}};
        QVERIFY2(sent == expected, sent.dump().c_str());
    }

    // A device set up by registration has no device id: only the PIN goes.
    void verifyPinWithoutDeviceId()
    {
        pairedTo(u"loc-center"_qs);
        ServiceClient api(u"loc-center"_qs);
        QVERIFY(velktest::await(SignInRequests(api).verifyPinOnly(u"1111"_qs)).ok);
        const auto sent = m_uz.logFor("POST", u"/api/pos/loc-center/verify-pin"_qs);
        // The comparison is exact, so a deviceId sent as null or as an empty string would fail
        // just like a real one.
        const Json expected{{"pin", "1111"}};
        QVERIFY2(Json::parse(sent.last().body.toStdString()) == expected,
                 Json::parse(sent.last().body.toStdString()).dump().c_str());
    }

    void verifyAdmin_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("script"); // JSON answer with status 401, "" = the stand-in's own
        QTest::addColumn<QString>("error");
        // The capitals differ from the address in the row "wrong password"; the same account must
        // be found whatever the case.
        QTest::newRow("by e-mail") << "Owner@Velk.demo"
                                   << "velk-demo-1"
                                   << ""
                                   << "";
        // The number goes out with its spaces and dashes, and must still lead to the same user as
        // the e-mail does.
        QTest::newRow("by phone as typed") << "+998 90 111-22-33"
                                           << "velk-demo-1"
                                           << ""
                                           << "";
        QTest::newRow("wrong password") << "owner@velk.demo"
                                        << "nope"
                                        << ""
                                        << "Неверный email, телефон или пароль";
        // The credentials are right, but the scripted 401 refuses them without a text, so the
        // client's own wording is expected.
        QTest::newRow("no till office access") << "owner@velk.demo"
                                               << "velk-demo-1"
                                               << R"({"ok":false})"
                                               << "Не удалось войти";
    }

    void verifyAdmin()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(QString, script);
        QFETCH(QString, error);
        pairedTo(u"loc-center"_qs);
        if (!script.isEmpty())
            m_uz.script("POST", u"/api/pos/loc-center/verify-admin"_qs,
                        {.status = 401, .body = script.toUtf8()});
        ServiceClient api(u"loc-center"_qs);
        const VerifyPinResult result =
            velktest::await(SignInRequests(api).verifyAdminLogin(identifier, password));
        QCOMPARE(result.ok, error.isEmpty());
        if (error.isEmpty())
            QCOMPARE(result.user->id, u"u-owner"_qs);
        else
            QCOMPARE(result.error, std::optional(error));
    }

    // The menu: deviceId in the query, the ETag round trip, 304 and 410.
    void menuFetch()
    {
        pairingCode(m_uz, u"M3NU00"_qs, u"loc-center"_qs);
        const PairResult paired = velktest::await(SignInRequests::pairDevice(u"M3NU00"_qs, u"windows"_qs));
        pairedTo(u"loc-center"_qs, paired.deviceId);
        ServiceClient api(u"loc-center"_qs);
        const QString path = u"/api/pos/loc-center/menu"_qs;

        // No tag is passed, as on a till without a stored menu; the request must then carry no
        // If-None-Match, or the service could answer that nothing has changed.
        const MenuFetch first = velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt));
        QVERIFY(first.body && first.etag);
        // Every product of the seed reaches the till.
        QCOMPARE(Json::parse(first.body->toStdString())["products"].size(), m_uz.state()["products"].size());
        standin::Request sent = m_uz.logFor("GET", path).last();
        QVERIFY(sent.header("If-None-Match").isEmpty());
        QCOMPARE(sent.queryValue(u"deviceId"_qs), *paired.deviceId);

        // An unchanged menu comes back without a body but with its tag. The caller can keep its
        // stored copy and store the tag again without a special case.
        const MenuFetch same = velktest::await(SignInRequests(api).fetchMenuRaw(first.etag));
        QVERIFY(!same.body);
        QCOMPARE(same.etag, first.etag);
        QCOMPARE(m_uz.logFor("GET", path).last().header("If-None-Match"), first.etag->toUtf8());

        // A changed menu answers in full with a new tag.
        m_uz.state()["products"].erase(0);
        const MenuFetch changed = velktest::await(SignInRequests(api).fetchMenuRaw(first.etag));
        QVERIFY(changed.body);
        QVERIFY(changed.etag != first.etag);

        // The token in use is still the same; only the device entry is gone. The client must
        // report this as its own exception type, so that it is not mistaken for a passing failure.
        m_uz.state()["devices"].erase(paired.deviceId->toStdString());
        QVERIFY_THROWS_EXCEPTION(DeviceUnlinkedException,
                                 velktest::await(SignInRequests(api).fetchMenuRaw(changed.etag)));
    }

    // The till is offered the payment methods the office shows, in their
    // order, each by the key a payment is sent with.
    void menuOffersThePaymentMethods()
    {
        pairedTo(u"loc-center"_qs);
        // The loop variable is a reference, so switching the method off changes the service's
        // state and not a copy.
        for (Json &method : m_uz.state()["store"]["loc-center"]["paymentMethods"]) {
            if (method.value("key", std::string()) == "card_terminal")
                method["active"] = false;
        }
        // Both temporaries live until the end of this statement, so they are still there when the
        // awaited request completes.
        const MenuFetch fetched =
            velktest::await(SignInRequests(ServiceClient(u"loc-center"_qs)).fetchMenuRaw(std::nullopt));
        QVERIFY(fetched.body);
        // Comparing the text checks order and fields in one go: cash comes before click, each has
        // just a key and a label, and the method switched off is absent.
        QCOMPARE(QString::fromStdString(Json::parse(fetched.body->toStdString())["paymentMethods"].dump()),
                 uR"([{"key":"cash","label":"Наличные"},{"key":"click","label":"Click"}])"_qs);
    }

    void menuFetchOddAnswers()
    {
        pairedTo(u"loc-center"_qs);
        ServiceClient api(u"loc-center"_qs);
        const QString path = u"/api/pos/loc-center/menu"_qs;

        // No device id: no query at all.
        velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt));
        QCOMPARE(m_uz.logFor("GET", path).last().target, QByteArray("/api/pos/loc-center/menu"));

        // The script serves one request, which leaves the path free for the next one. Its answer
        // has no ETag header, so the result must have no tag either; handing back the old tag
        // would tie it to the wrong menu.
        m_uz.script("GET", path, {.status = 200, .body = "{}", .times = 1});
        const MenuFetch untagged = velktest::await(SignInRequests(api).fetchMenuRaw(u"\"old\""_qs));
        QCOMPARE(untagged.body, std::optional(u"{}"_qs));
        QVERIFY(!untagged.etag);

        m_uz.script("GET", path, {.status = 500, .body = "{}", .times = 1});
        // The try block is there to read the message: it joins the name of the request and the
        // status, which checking the type alone would not show.
        try {
            velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt));
            QFAIL("a 500 must fail");
        } catch (const StatusFailure &failure) {
            QCOMPARE(failure.message(), u"menu 500"_qs);
        }
    }

    void menuQueryIsEncoded()
    {
        pairedTo(u"loc-center"_qs, u"dev 1&x=2"_qs);
        // This id was not given out by pairing, so it is entered by hand; for a device the service
        // does not know, the menu request would end as unlinked.
        m_uz.state()["devices"]["dev 1&x=2"] = {{"locationId", "loc-center"}};
        ServiceClient api(u"loc-center"_qs);
        QVERIFY(velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt)).body);
        const auto sent = m_uz.logFor("GET", u"/api/pos/loc-center/menu"_qs).last();
        // The space becomes %20, "&" becomes %26 and "=" becomes %3D. Left as they are, "&x=2"
        // would be read as a second parameter and the service would see only "dev 1" as the id.
        QCOMPARE(sent.target, QByteArray("/api/pos/loc-center/menu?deviceId=dev%201%26x%3D2"));
    }

    void roster()
    {
        pairedTo(u"loc-center"_qs);
        ServiceClient api(u"loc-center"_qs);
        const QList<RosterUser> staff = velktest::await(SignInRequests(api).fetchRoster());
        // The count and the positions below come from the seed, so a change to its staff has to be
        // followed here.
        QCOMPARE(staff.size(), 4);
        QCOMPARE(staff[1].id, u"u-cashier"_qs);
        QCOMPARE(staff[2].accessTypes, QStringList{u"kds"_qs});
        QCOMPARE(staff[3].accessTypes, QStringList{u"waiter"_qs});
        QCOMPARE(m_uz.logFor("GET", u"/api/pos/loc-center/roster"_qs).last().target,
                 QByteArray("/api/pos/loc-center/roster?surface=till"));

        m_uz.script("GET", u"/api/pos/loc-center/roster"_qs,
                    {.status = 200, .body = R"({"roster":[1]})", .times = 1});
        // One entry that is not an object fails the whole roster instead of being skipped, so a
        // short list cannot pass for a complete one.
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, velktest::await(SignInRequests(api).fetchRoster()));
        m_uz.script("GET", u"/api/pos/loc-center/roster"_qs, {.status = 403, .body = "{}", .times = 1});
        try {
            velktest::await(SignInRequests(api).fetchRoster());
            QFAIL("a 403 must fail");
        } catch (const StatusFailure &failure) {
            QCOMPARE(failure.message(), u"roster 403"_qs);
        }
    }

    // The cover picture: a multipart upload with the device's token, refused
    // for a user without the settings right, and its removal.
    void coverUploadAndRemoval()
    {
        pairedTo(u"loc-center"_qs);
        ServiceClient api(u"loc-center"_qs);
        // The length is given because the literal holds raw bytes. They include a CR LF, the same
        // pair that separates the parts of a multipart body, so the picture coming back unchanged
        // shows it was sent byte for byte.
        const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(2000, '\x7f');

        // The quotes and the line break in the file name would end the quoted name or the header
        // line of the multipart part. They have to be dropped, which leaves "my cover.png" as
        // checked below.
        const std::optional<QString> address = velktest::await(
            SignInRequests(api).uploadCover(picture, u"my \"cover\"\r\n.png"_qs, u"u-owner"_qs));
        QVERIFY(address && address->startsWith(u"/uploads/covers/"));
        const auto sent = m_uz.logFor("POST", u"/api/pos/loc-center/cover"_qs).last();
        QCOMPARE(sent.header("Authorization"), "Bearer " + velkHttp().identity().token()->toUtf8());
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // "/uploads/covers/" is 16 characters long, so what remains is the bare file name, the key
        // under which the service keeps both the name and the bytes.
        const std::string name = address->mid(16).toStdString();
        QCOMPARE(m_uz.state()["coverFileNames"][name].get<std::string>(), std::string("my cover.png"));
        // The service state is JSON, which cannot hold raw bytes; the picture lies there as base64
        // and is decoded for the comparison.
        QCOMPARE(QByteArray::fromBase64(
                     QByteArray::fromStdString(m_uz.state()["coverFiles"][name].get<std::string>())),
                 picture);
        const Json menu =
            Json::parse(velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt)).body->toStdString());
        QCOMPARE(QString::fromStdString(menu["loginCoverImage"].get<std::string>()), *address);

        try {
            velktest::await(SignInRequests(api).uploadCover(picture, u"a.png"_qs, u"u-cashier"_qs));
            QFAIL("a cashier may not change the cover");
        } catch (const ApiRejected &refused) {
            QCOMPARE(refused.status(), 403);
            QCOMPARE(refused.text(), u"У вашей роли нет доступа к настройкам"_qs);
            // The refusal has a text but no machine-readable code, and that must show as absent
            // rather than as an empty code.
            QVERIFY(!refused.code());
        }
        QVERIFY_THROWS_EXCEPTION(ApiRejected,
                                 velktest::await(SignInRequests(api).clearCover(u"u-cashier"_qs)));

        velktest::await(SignInRequests(api).clearCover(u"u-owner"_qs));
        QCOMPARE(m_uz.logFor("DELETE", u"/api/pos/loc-center/cover"_qs).last().target,
                 QByteArray("/api/pos/loc-center/cover?userId=u-owner"));
        const Json after =
            Json::parse(velktest::await(SignInRequests(api).fetchMenuRaw(std::nullopt)).body->toStdString());
        // After the removal the field is missing altogether, not null or empty.
        QVERIFY(!after.contains("loginCoverImage"));
        QCOMPARE(SignInRequests::defaultCoverUrl(), m_uz.baseUrl() + u"/login-cover-default.jpg"_qs);
    }

    void coverOddAnswers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // A 200 alone is no success for an upload: without an address in the answer it counts as
        // rejected, and the text is built from the status.
        QTest::newRow("upload 200 empty") << QByteArray("POST") << 200 << QByteArray() << "rejected"
                                          << "Ошибка сервера (200)";
        // With both texts present, "error" is the one shown.
        QTest::newRow("upload 400 message ignored")
            << QByteArray("POST") << 400 << QByteArray(R"({"message":"m","error":"e","code":"c"})")
            << "rejected"
            << "e";
        // Server errors become a StatusFailure, unlike the 400 above and the 404 below, which are
        // rejections meant for the user. An upload names itself "cover"; a removal gives its path
        // and query, as the last row shows.
        QTest::newRow("upload 503") << QByteArray("POST") << 503 << QByteArray("{}") << "status"
                                    << "cover 503";
        QTest::newRow("upload 413 html") << QByteArray("POST") << 413 << QByteArray("<html/>") << "format"
                                         << "";
        QTest::newRow("clear 404") << QByteArray("DELETE") << 404 << QByteArray() << "rejected"
                                   << "Ошибка сервера (404)";
        QTest::newRow("clear 500") << QByteArray("DELETE") << 500 << QByteArray() << "status"
                                   << "/api/pos/loc-center/cover?userId=u-owner 500";
    }

    void coverOddAnswers()
    {
        QFETCH(QByteArray, method);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        pairedTo(u"loc-center"_qs);
        m_uz.script(method, u"/api/pos/loc-center/cover"_qs, {.status = status, .body = body});
        ServiceClient api(u"loc-center"_qs);
        QString gotKind, gotText;
        try {
            if (method == "POST")
                velktest::await(SignInRequests(api).uploadCover("x", u"a.png"_qs, u"u-owner"_qs));
            else
                velktest::await(SignInRequests(api).clearCover(u"u-owner"_qs));
            // "ok" stands in no row, so a call that succeeds fails the comparison.
            gotKind = u"ok"_qs;
        } catch (const ApiRejected &e) {
            gotKind = u"rejected"_qs;
            gotText = e.text();
        } catch (const StatusFailure &e) {
            gotKind = u"status"_qs;
            gotText = e.message();
        } catch (const JsonFormatError &) {
            // The text stays empty here, which matches the empty column of the html row.
            gotKind = u"format"_qs;
        }
        QCOMPARE(gotKind, kind);
        QCOMPARE(gotText, text);
    }

    // Without the device link installed, the base goes to the preferences and
    // the token to the secret store, never to the preferences.
    void defaultStorage()
    {
        // Declared first and so destroyed last: the folder outlives the preferences and the secret
        // store that keep their files in it.
        QTemporaryDir dir;
        Prefs prefs(dir.filePath(u"prefs.sqlite"_qs));
        Prefs::setInstance(&prefs);
        SecretStore::Options options;
        // Keeps the test away from the machine's own keychain; the secrets go to a file in the
        // temporary folder.
        options.useKeychain = false;
        options.fallbackFile = dir.filePath(u"secrets/secrets.json"_qs);
        SecretStore secrets(options);
        SecretStore::setInstance(&secrets);
        // init() installed the recorder, which would otherwise take the calls below; removing it
        // brings back the default storage.
        setDeviceLinkStorage(nullptr);

        deviceLinkStorage().saveRegionBase(u"https://api.example"_qs);
        velktest::await(deviceLinkStorage().saveToken(u"tok-secret"_qs));
        QCOMPARE(prefs.string(u"velk.region.base"_qs), std::optional(u"https://api.example"_qs));
        QCOMPARE(velktest::await(secrets.read(u"velk.device.token"_qs)), std::optional(u"tok-secret"_qs));
        QVERIFY(!prefs.contains(u"velk.device.token"_qs));
        // Saving nullopt must delete the stored secret, so a later read finds nothing rather than
        // an empty string.
        velktest::await(deviceLinkStorage().saveToken(std::nullopt));
        QCOMPARE(velktest::await(secrets.read(u"velk.device.token"_qs)), std::nullopt);

        // Both objects are local, so they are uninstalled before they go out of scope.
        SecretStore::setInstance(nullptr);
        Prefs::setInstance(nullptr);
    }
};

VELK_TEST(AuthRequestsTest)

#include "auth_requests_test.moc"
