#include "await.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "shell/pin_sign_in.h"
#include "sync/offline_store.h"
#include "sync/pin_cache.h"
#include "sync/store_pin_cache.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;

namespace {

QString pinsKey(const QString &locationId)
{
    return QStringLiteral("velk.offline.") + locationId + QStringLiteral(".pins");
}

RosterUser user(const char *id, QStringList permissions = {})
{
    return RosterUser{.id = QLatin1String(id),
                      .name = QStringLiteral("Имя ") + QLatin1String(id),
                      .role = QStringLiteral("cashier"),
                      .positionName = QStringLiteral("Кассир"),
                      .permissions = std::move(permissions),
                      .accessTypes = {QStringLiteral("till")}};
}

QString idOf(const std::optional<RosterUser> &u)
{
    return u ? u->id : QStringLiteral("-");
}

Json stored(Device &device, const QString &locationId = kL1)
{
    return device.prefs().value(pinsKey(locationId)).value_or(Json());
}

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class PinCacheTest : public QObject
{
    Q_OBJECT

private slots:
    // Right PIN, wrong PIN, another location's PIN, a forgotten one; the
    // user comes back with all six of its fields.
    void remembersAndForgets()
    {
        Device device(false);
        PinCache cache(device.prefs(), SecretStore::instance(), kL1);
        const RosterUser ann = user("u1", {QStringLiteral("order.pay"), QStringLiteral("shift.manage")});
        velktest::await(cache.remember(QStringLiteral("1234"), ann));

        QCOMPARE(velktest::await(cache.verify(QStringLiteral("1234"))), std::optional<RosterUser>(ann));
        QVERIFY(!velktest::await(cache.verify(QStringLiteral("1235"))));
        PinCache elsewhere(device.prefs(), SecretStore::instance(), kL2);
        QVERIFY(!velktest::await(elsewhere.verify(QStringLiteral("1234"))));

        // Forgetting a PIN that has no entry writes nothing.
        velktest::await(elsewhere.forget(QStringLiteral("1234")));
        QVERIFY(!device.prefs().contains(pinsKey(kL2)));
        const QByteArray before = js(stored(device));
        velktest::await(cache.forget(QStringLiteral("9999")));
        QCOMPARE(js(stored(device)), before);

        velktest::await(cache.forget(QStringLiteral("1234")));
        QVERIFY(!velktest::await(cache.verify(QStringLiteral("1234"))));
        QCOMPARE(js(stored(device)), QByteArray("{}"));
    }

    // One entry per user: a new PIN replaces the user's old one, other users
    // keep theirs.
    void oneEntryPerUser()
    {
        Device device(false);
        PinCache cache(device.prefs(), SecretStore::instance(), kL1);
        velktest::await(cache.remember(QStringLiteral("5678"), user("u1")));
        velktest::await(cache.remember(QStringLiteral("4444"), user("u2")));
        velktest::await(cache.remember(QStringLiteral("1234"), user("u1")));

        QCOMPARE(stored(device).size(), std::size_t(2));
        QVERIFY(!velktest::await(cache.verify(QStringLiteral("5678"))));
        QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("1234")))), QStringLiteral("u1"));
        QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("4444")))), QStringLiteral("u2"));

        // The record follows the service's latest word about the user.
        RosterUser promoted = user("u1", {QStringLiteral("shift.manage")});
        velktest::await(cache.remember(QStringLiteral("1234"), promoted));
        QCOMPARE(velktest::await(cache.verify(QStringLiteral("1234"))), std::optional<RosterUser>(promoted));
        QCOMPARE(stored(device).size(), std::size_t(2));
    }

    // Keys are 64 lowercase hex characters under the device secret, different
    // for the same PIN at two locations and on two devices; nothing a list of
    // the 10 000 PINs can be matched against is stored, and neither is the
    // secret.
    void nothingReadableInClear()
    {
        Device device(false);
        PinCache atL1(device.prefs(), SecretStore::instance(), kL1);
        PinCache atL2(device.prefs(), SecretStore::instance(), kL2);
        velktest::await(atL1.remember(QStringLiteral("1234"), user("u1")));
        velktest::await(atL1.remember(QStringLiteral("0000"), user("u2")));
        velktest::await(atL2.remember(QStringLiteral("1234"), user("u1")));

        const QString keyL1 = QString::fromStdString(stored(device, kL1).begin().key());
        const QString keyL2 = QString::fromStdString(stored(device, kL2).begin().key());
        QVERIFY(keyL1 != keyL2);
        for (const QString &k : {keyL1, keyL2}) {
            QCOMPARE(k.size(), 64);
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(k).hasMatch());
        }
        const auto secret = velktest::await(SecretStore::instance().read(PinCache::secretKey()));
        QVERIFY(secret && secret->size() == 64);
        const QByteArray secretBytes = QByteArray::fromHex(secret->toLatin1());
        QCOMPARE(PinCache::entryKey(secretBytes, kL1, QStringLiteral("1234")), keyL1);
        QVERIFY(PinCache::entryKey(QByteArray(32, 'x'), kL1, QStringLiteral("1234")) != keyL1);

        QByteArray everything;
        for (const QString &k : device.prefs().keys())
            everything += k.toUtf8() + '=' + js(device.prefs().value(k)) + '\n';
        QVERIFY(!everything.contains(secret->toLatin1()));
        QVERIFY(!everything.contains("\"1234\"") && !everything.contains("\"0000\""));

        QSet<QString> storedTexts;
        for (const QString &loc : {kL1, kL2}) {
            const Json pins = stored(device, loc);
            for (auto it = pins.begin(); it != pins.end(); ++it) {
                storedTexts.insert(QString::fromStdString(it.key()));
                storedTexts.insert(QString::fromStdString(it.value().value("mac", std::string())));
            }
        }
        for (int n = 0; n < 10000; ++n) {
            const QString pin = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            for (const QString &loc : {kL1, kL2}) {
                for (const QString &guess : {sha256Hex(pin), sha256Hex(loc + u':' + pin),
                                             sha256Hex(QStringLiteral("mirt:") + loc + u':' + pin)}) {
                    if (storedTexts.contains(guess))
                        QFAIL(qPrintable(QStringLiteral("PIN %1 matches a stored text").arg(pin)));
                }
            }
        }
    }

    // An entry that does not check out is no entry: an edited record, one
    // moved under another PIN, one of the older unkeyed form, and every
    // entry once the device secret is gone.
    void onlyAuthenticEntriesCount_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<int>("kept"); // entries after the next remembered PIN
        QTest::newRow("permissions edited") << "permissions" << 2;
        QTest::newRow("record moved under another PIN") << "moved" << 2;
        QTest::newRow("unkeyed older form") << "unkeyed" << 3;
        QTest::newRow("device secret removed") << "secret" << 1;
        QTest::newRow("device secret replaced") << "other secret" << 1;
    }

    void onlyAuthenticEntriesCount()
    {
        QFETCH(QString, tamper);
        QFETCH(int, kept);
        Device device(false);
        Prefs &prefs = device.prefs();
        PinCache cache(prefs, SecretStore::instance(), kL1);
        velktest::await(
            cache.remember(QStringLiteral("1111"), user("boss", {QStringLiteral("device.exit")})));
        velktest::await(cache.remember(QStringLiteral("2222"), user("u2")));
        QString tryPin = QStringLiteral("1111");

        Json pins = stored(device);
        const auto secretText = velktest::await(SecretStore::instance().read(PinCache::secretKey()));
        const QByteArray secret = QByteArray::fromHex(secretText->toLatin1());
        const std::string bossKey = PinCache::entryKey(secret, kL1, QStringLiteral("1111")).toStdString();
        const std::string u2Key = PinCache::entryKey(secret, kL1, QStringLiteral("2222")).toStdString();
        if (tamper == u"permissions") {
            tryPin = QStringLiteral("2222");
            pins[u2Key]["user"]["permissions"].push_back("device.exit");
            prefs.set(pinsKey(kL1), pins);
        } else if (tamper == u"moved") {
            tryPin = QStringLiteral("2222");
            pins[u2Key] = pins[bossKey];
            prefs.set(pinsKey(kL1), pins);
        } else if (tamper == u"unkeyed") {
            tryPin = QStringLiteral("3333");
            const QString oldKey = sha256Hex(QStringLiteral("mirt:") + kL1 + QStringLiteral(":3333"));
            pins[oldKey.toStdString()] = user("old").toJson();
            prefs.set(pinsKey(kL1), pins);
        } else if (tamper == u"secret") {
            QVERIFY(velktest::await(SecretStore::instance().remove(PinCache::secretKey())));
        } else {
            QVERIFY(velktest::await(SecretStore::instance().write(PinCache::secretKey(), QString(64, u'a'))));
        }
        QVERIFY(!velktest::await(cache.verify(tryPin)));

        // The next confirmed PIN writes a clean cache: what does not check
        // out is dropped, and the authentic entries stay.
        velktest::await(cache.remember(QStringLiteral("4444"), user("u4")));
        QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("4444")))), QStringLiteral("u4"));
        QCOMPARE(int(stored(device).size()), kept);
        QCOMPARE(idOf(velktest::await(cache.verify(tryPin))), QStringLiteral("-"));
        if (tamper == u"permissions" || tamper == u"moved") {
            QVERIFY(!stored(device).contains(u2Key));
            QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("1111")))), QStringLiteral("boss"));
        }
    }

    // Unknown PINs lock the cache for a while; the same PIN twice in a row
    // counts once, and a PIN the cache knows starts the count afresh.
    void tooManyUnknownPinsLockTheCache()
    {
        Device device(false);
        PinCache cache(device.prefs(), SecretStore::instance(), kL1);
        velktest::await(cache.remember(QStringLiteral("1234"), user("u1")));
        auto miss = [&](int pin) { return !velktest::await(cache.verify(QString::number(pin))); };

        for (int pin = 5000; pin < 5000 + PinCache::kMaxMisses - 1; ++pin) {
            QVERIFY(miss(pin));
            QVERIFY(miss(pin)); // asked again: not another miss
        }
        QVERIFY(!cache.locked());
        QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("1234")))), QStringLiteral("u1"));
        for (int pin = 6000; pin < 6000 + PinCache::kMaxMisses - 1; ++pin)
            QVERIFY(miss(pin));
        QVERIFY(!cache.locked());
        QVERIFY(miss(7000));
        QVERIFY(cache.locked());

        QVERIFY(!velktest::await(cache.verify(QStringLiteral("1234"))));
        // A PIN the service confirms is remembered, but the lock runs its time.
        velktest::await(cache.remember(QStringLiteral("1234"), user("u1")));
        QVERIFY(cache.locked());
        device.clock.advance(PinCache::kLockMs - 1);
        QVERIFY(!velktest::await(cache.verify(QStringLiteral("1234"))));
        device.clock.advance(1);
        QVERIFY(!cache.locked());
        QCOMPARE(idOf(velktest::await(cache.verify(QStringLiteral("1234")))), QStringLiteral("u1"));

        // The lock is the location's, kept on the device: a restart keeps it.
        for (int pin = 8000; pin < 8000 + PinCache::kMaxMisses; ++pin)
            QVERIFY(miss(pin));
        PinCache afterRestart(device.prefs(), SecretStore::instance(), kL1);
        QVERIFY(afterRestart.locked());
        QVERIFY(!PinCache(device.prefs(), SecretStore::instance(), kL2).locked());
    }

    // The sign-in's round against the service, through the PIN check the
    // screen runs: a PIN confirmed online is remembered and starts a sync;
    // with the service gone a restarted till signs in from the cache; when
    // the service later refuses the PIN the re-check forgets it and resets to
    // a fresh PIN screen, and `device-unlinked` raises the unlink flag.
    void signInRoundAgainstTheService()
    {
        Device device;
        const QString center = QStringLiteral("loc-center");
        device.pair(center);
        ServiceClient api(center);
        auto store = std::make_unique<OfflineStore>();
        auto cache = std::make_unique<StorePinCache>(*store);
        int freshLogins = 0;
        auto hooks = [&] {
            PinCheckHooks h;
            h.cache = cache.get();
            h.startSync = [&] { store->sync(); };
            h.markDeviceUnlinked = [&] { store->markDeviceUnlinked(); };
            h.showFreshLogin = [&] { ++freshLogins; };
            return h;
        };
        velktest::await(store->start(center));
        velktest::await(store->sync());

        device.service->clearLog();
        const VerifyPinResult online = velktest::await(verifyPin(api, QStringLiteral("2222"), hooks()));
        QVERIFY(online.ok && online.user);
        QTRY_COMPARE(device.service->count("GET", QStringLiteral("/api/pos/loc-center/menu")), 1);

        device.service->setDown(true);
        store.reset();
        store = std::make_unique<OfflineStore>();
        cache = std::make_unique<StorePinCache>(*store);
        velktest::await(store->start(center));
        // The offline sign-in's own re-check may not have reached the service
        // before it is back below, and would then be refused too, at any time
        // later, even after this test: what it asks for is kept apart from
        // what is counted.
        PinCheckHooks offlineHooks = hooks();
        offlineHooks.showFreshLogin = [] {};
        const VerifyPinResult offline = velktest::await(verifyPin(api, QStringLiteral("2222"), offlineHooks));
        QVERIFY(offline.ok);
        QCOMPARE(offline.user, online.user);

        // Back online, the PIN no longer holds: the background re-check of a
        // cached sign-in forgets it and asks for a fresh PIN screen.
        device.service->setDown(false);
        device.service->state()["staff"][1]["pin"] = "7777";
        QVERIFY(velktest::await(verifyPin(api, QStringLiteral("2222"), hooks())).ok);
        QTRY_VERIFY(freshLogins >= 1);
        const int freshBefore = freshLogins;
        QVERIFY(!velktest::await(cache->verifyPinOffline(QStringLiteral("2222"))));
        QVERIFY(!store->deviceUnlinked());

        // The device was unlinked in the office meanwhile.
        QVERIFY(velktest::await(verifyPin(api, QStringLiteral("7777"), hooks())).ok);
        velkHttp().identity().setDeviceId(QStringLiteral("dev-gone"));
        QVERIFY(velktest::await(verifyPin(api, QStringLiteral("7777"), hooks())).ok); // from the cache
        QTRY_VERIFY(store->deviceUnlinked());
        velkHttp().identity().setDeviceId(std::nullopt);
        QVERIFY(!velktest::await(cache->verifyPinOffline(QStringLiteral("7777"))));
        QCOMPARE(freshLogins, freshBefore);
        store->clear();
    }

    // The store's side follows its location and forgets the cache on clear;
    // the sign-in's view is the same cache.
    void storeCacheFollowsTheLocation()
    {
        Device device(false);
        OfflineStore store;
        StorePinCache signIn(store);
        QVERIFY(!velktest::await(store.verifyPinOffline(QStringLiteral("1234"))));
        velktest::await(store.rememberPin(QStringLiteral("1234"), user("u1")));
        QVERIFY(!device.prefs().contains(pinsKey(kL1))); // no location: nothing kept

        velktest::await(store.start(kL1));
        velktest::await(signIn.rememberPin(QStringLiteral("1234"), user("u1")));
        QCOMPARE(idOf(velktest::await(signIn.verifyPinOffline(QStringLiteral("1234")))),
                 QStringLiteral("u1"));
        velktest::await(store.start(kL2));
        QVERIFY(!velktest::await(store.verifyPinOffline(QStringLiteral("1234"))));
        velktest::await(store.start(kL1));
        QCOMPARE(idOf(velktest::await(store.verifyPinOffline(QStringLiteral("1234")))), QStringLiteral("u1"));

        velktest::await(signIn.forgetPin(QStringLiteral("1234")));
        QVERIFY(!velktest::await(store.verifyPinOffline(QStringLiteral("1234"))));
        velktest::await(store.rememberPin(QStringLiteral("1234"), user("u1")));
        QVERIFY(!signIn.locked());
        store.clear();
        QVERIFY(!device.prefs().contains(pinsKey(kL1)));
        velktest::await(store.start(kL1));
        QVERIFY(!velktest::await(store.verifyPinOffline(QStringLiteral("1234"))));
        store.clear();
    }
};

VELK_TEST(PinCacheTest)

#include "pin_cache_test.moc"
