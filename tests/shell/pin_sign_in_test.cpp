#include "await.h"
#include "core/service/service_client.h"
#include "sign_in_fixture.h"
#include "test_main.h"

#include "shell/pin_sign_in.h"
#include "shell/pin_sign_in_cache.h"

#include <QHash>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;

namespace {

// The device's PIN memory as the PIN check sees it: what it was asked to
// remember and forget, in order.
class MemoryPinCache : public PinSignInCache
{
public:
    // Keyed by PIN. Tests fill it directly to start with a known PIN, which leaves no entry in
    // calls.
    QHash<QString, RosterUser> users;
    // One entry per call, the verb and the PIN, such as "remember 2222". Lookups are logged too,
    // so a comparison of the whole list also proves that the cache was asked before the service's
    // verdict was stored.
    QStringList calls;

    QCoro::Task<std::optional<RosterUser>> verifyPinOffline(QString pin) override
    {
        calls << QStringLiteral("verify ") + pin;
        // The lookup is explicit because value() on a missing PIN would return a default-made
        // user, which could not be told from a stored record.
        if (users.contains(pin))
            co_return users.value(pin);
        co_return std::nullopt;
    }
    QCoro::Task<> rememberPin(QString pin, RosterUser user) override
    {
        calls << QStringLiteral("remember ") + pin;
        // Inserting under a PIN already present replaces its record; recheckConfirmed depends on
        // this to see the refreshed name.
        users.insert(pin, user);
        co_return;
    }
    QCoro::Task<> forgetPin(QString pin) override
    {
        calls << QStringLiteral("forget ") + pin;
        // Removing a PIN that was never stored does nothing, yet the call is still logged, as with
        // 9999 in onlineCheckTeachesTheCache.
        users.remove(pin);
        co_return;
    }
};

// The "Cached " prefix marks a user as coming from the cache, so a test can tell it from the
// record the service gives for the same id.
RosterUser cachedUser(const QString &id)
{
    RosterUser user;
    user.id = id;
    user.name = QStringLiteral("Cached ") + id;
    user.role = QStringLiteral("cashier");
    user.accessTypes = {QStringLiteral("till")};
    return user;
}

} // namespace

class PinSignInTest : public QObject
{
    Q_OBJECT

private slots:
    // The kitchen landing is expected where "kds" is the sole access type. A second type of
    // whatever kind, other letter case or an empty list leads elsewhere.
    void landing_data()
    {
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<bool>("kitchen");
        QTest::newRow("kds only") << QStringList{"kds"} << true;
        QTest::newRow("kds and till") << QStringList{"kds", "till"} << false;
        QTest::newRow("waiter and kds") << QStringList{"waiter", "kds"} << false;
        QTest::newRow("kds and office") << QStringList{"kds", "office"} << false;
        QTest::newRow("kds in capitals") << QStringList{"KDS"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }
    void landing()
    {
        QFETCH(QStringList, accessTypes);
        QFETCH(bool, kitchen);
        // The comparison yields a bool, so a false row says only that the landing is not Kds, not
        // which other one was chosen.
        QCOMPARE(landingFor(accessTypes) == LoginLanding::Kds, kitchen);
    }

    // One entry is carried through filling, checking, refusal and retyping, so each step starts
    // from the state the step before left.
    void keypad()
    {
        PinEntry entry;
        entry.backspace(); // nothing typed: nothing happens
        QCOMPARE(entry.digits(), QString());
        QVERIFY(!entry.tap(1));
        QVERIFY(!entry.tap(2));
        QVERIFY(!entry.tap(3));
        QVERIFY(entry.tap(4));  // the fourth digit submits
        QVERIFY(!entry.tap(5)); // a fifth changes nothing
        QCOMPARE(entry.digits(), QStringLiteral("1234"));
        entry.beginCheck();
        entry.backspace(); // ignored while the check runs
        QCOMPARE(entry.digits(), QStringLiteral("1234"));
        // A refusal has to empty the digits and end the busy state together, otherwise the next
        // attempt could not be typed.
        entry.refuse(QStringLiteral("Неверный ПИН"));
        QCOMPARE(entry.digits(), QString());
        QVERIFY(!entry.busy());
        entry.tap(7);
        entry.backspace(); // backspace leaves the error...
        // The tap of 7 has already dropped the first error, so a second refusal sets a new one.
        // The backspace after it acts on an empty entry and must still leave the error standing.
        entry.refuse(QStringLiteral("x"));
        entry.backspace();
        QCOMPARE(entry.error(), std::optional<QString>(QStringLiteral("x")));
        entry.tap(7); // ...the next digit clears it
        QVERIFY(!(entry.error()).has_value());
    }

    void clockLines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("line");
        QTest::newRow("ru") << "ru" << QDate(2026, 1, 5) << QStringLiteral("Понедельник, 5 января");
        QTest::newRow("en") << "en" << QDate(2026, 1, 5) << QStringLiteral("Monday, 5 January");
        QTest::newRow("ru sunday december")
            << "ru" << QDate(2025, 12, 28) << QStringLiteral("Воскресенье, 28 декабря");
    }
    void clockLines()
    {
        QFETCH(QString, language);
        QFETCH(QDate, date);
        QFETCH(QString, line);
        CurrentLanguage::instance().setCode(language);
        QCOMPARE(clockDateLine(date), line);
        // The language belongs to a process-wide instance and no SignInStage restores it here, so
        // it is put back for the tests that follow.
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        QCOMPARE(clockTimeText(QTime(9, 5)), QStringLiteral("09:05"));
        QCOMPARE(clockTimeText(QTime(23, 59)), QStringLiteral("23:59"));
    }

    // A confirmed PIN is remembered and starts a sync; a refused one is
    // forgotten.
    void onlineCheckTeachesTheCache()
    {
        SignInStage stage;
        MemoryPinCache cache;
        int syncs = 0;
        // Designated initializers have to follow the order in which PinCheckHooks declares its
        // members; hooks not named keep their defaults.
        PinCheckHooks hooks{.cache = &cache, .startSync = [&] { ++syncs; }};
        // The location has to be the one SignInStage paired the device to, which is loc-center by
        // default.
        const ServiceClient api(QStringLiteral("loc-center"));

        VerifyPinResult result = velktest::await(verifyPin(api, QStringLiteral("2222"), hooks));
        QVERIFY(result.ok);
        QCOMPARE(result.user->id, QStringLiteral("u-cashier"));
        QCOMPARE(cache.calls, (QStringList{"verify 2222", "remember 2222"}));
        QCOMPARE(syncs, 1);

        // Emptying the log lets the second check be compared on its own. The sync counter is kept,
        // so its staying at 1 shows that a refusal starts no sync.
        cache.calls.clear();
        result = velktest::await(verifyPin(api, QStringLiteral("9999"), hooks));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, std::optional<QString>(QStringLiteral("wrong-pin")));
        QCOMPARE(cache.calls, (QStringList{"verify 9999", "forget 9999"}));
        QCOMPARE(syncs, 1);
    }

    // With the service down the cache alone decides: a stored PIN signs in, a missing one ends in
    // "offline-unknown" rather than "wrong-pin".
    void withoutService_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("known PIN signs in") << true;
        QTest::newRow("unknown PIN") << false;
    }
    void withoutService()
    {
        QFETCH(bool, cached);
        SignInStage stage;
        stage.service.setDown(true);
        MemoryPinCache cache;
        if (cached)
            cache.users.insert(QStringLiteral("4321"), cachedUser(QStringLiteral("u-9")));
        bool reset = false;
        PinCheckHooks hooks{.cache = &cache, .showFreshLogin = [&] { reset = true; }};
        const VerifyPinResult result = velktest::await(
            verifyPin(ServiceClient(QStringLiteral("loc-center")), QStringLiteral("4321"), hooks));
        QCOMPARE(result.ok, cached);
        if (cached) {
            QCOMPARE(result.user->id, QStringLiteral("u-9"));
        } else {
            QCOMPARE(result.error, std::optional<QString>(QStringLiteral("offline-unknown")));
        }
        // The background re-check finds no service and changes nothing.
        QTest::qWait(50);
        QVERIFY(!reset);
        QCOMPARE(cache.users.contains(QStringLiteral("4321")), cached);
    }

    // A cached PIN signs in at once; the re-check that the service refuses
    // then signs the user out (or marks the device unlinked).
    void recheckRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("unlinked");
        QTest::newRow("wrong pin") << 401 << QString() << false;
        QTest::newRow("no access") << 403 << "no-access" << false;
        QTest::newRow("device unlinked") << 403 << "device-unlinked" << true;
    }
    void recheckRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, unlinked);
        SignInStage stage;
        standin::Json body{{"ok", false}};
        if (!error.isEmpty())
            body["error"] = error.toStdString();
        // The scripted answer is matched by path, and the path carries the location, so it must
        // agree with the ServiceClient below.
        stage.scriptAnswer(QStringLiteral("/api/pos/loc-center/verify-pin"), status, body);
        MemoryPinCache cache;
        cache.users.insert(QStringLiteral("5555"), cachedUser(QStringLiteral("u-5")));
        int resets = 0;
        int unlinks = 0;
        int syncs = 0;
        PinCheckHooks hooks{.cache = &cache,
                            .startSync = [&] { ++syncs; },
                            .markDeviceUnlinked = [&] { ++unlinks; },
                            .showFreshLogin = [&] { ++resets; }};
        const VerifyPinResult result = velktest::await(
            verifyPin(ServiceClient(QStringLiteral("loc-center")), QStringLiteral("5555"), hooks));
        QVERIFY(result.ok);
        QCOMPARE(result.user->id, QStringLiteral("u-5"));
        // No request has arrived when the result is already there, which proves that the sign-in
        // did not wait for the service.
        QCOMPARE(stage.service.count("POST", QStringLiteral("/api/pos/loc-center/verify-pin")), 0);
        // Waiting on the sum covers both outcomes: a 401 or "no-access" raises resets,
        // "device-unlinked" raises unlinks. The next line then tells which one it was.
        QTRY_COMPARE(resets + unlinks, 1);
        QCOMPARE(unlinks, unlinked ? 1 : 0);
        QVERIFY(!cache.users.contains(QStringLiteral("5555")));
        QCOMPARE(syncs, 0);
    }

    // A re-check that the service confirms refreshes the cached record for
    // later sign-ins, not the user already handed on.
    void recheckConfirmed()
    {
        SignInStage stage;
        MemoryPinCache cache;
        cache.users.insert(QStringLiteral("1111"), cachedUser(QStringLiteral("u-owner")));
        int syncs = 0;
        PinCheckHooks hooks{.cache = &cache, .startSync = [&] { ++syncs; }};
        const VerifyPinResult result = velktest::await(
            verifyPin(ServiceClient(QStringLiteral("loc-center")), QStringLiteral("1111"), hooks));
        QCOMPARE(result.user->name, QStringLiteral("Cached u-owner"));
        // The re-check outlives the awaited call and the hooks refer to locals, so the test stays
        // here until the sync is counted. The cached record must be rewritten by then.
        QTRY_COMPARE(syncs, 1);
        QCOMPARE(cache.users.value(QStringLiteral("1111")).name, QStringLiteral("Азиза Каримова"));
    }
};

VELK_TEST(PinSignInTest)

#include "pin_sign_in_test.moc"
