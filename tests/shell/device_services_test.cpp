/*
 * Checks what a paired device starts, how it is forgotten and how the unlink flag leads to that.
 * DeviceServices gets hooks that write lines to m_events, some with the pairing or identity found
 * at that moment, so a test proves an order of steps by comparing string lists. init() installs
 * fresh stores before each test and cleanup() removes them. Most tests store a pairing before they
 * call start(), and several clear m_events so that the next comparison covers only the step under
 * test.
 */
#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "platform/clock.h"
#include "shell/device_services.h"
#include "shell/device_unlink_watch.h"

#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;

namespace {

QString present(bool yes)
{
    return yes ? QStringLiteral("paired") : QStringLiteral("unpaired");
}

// Closes the "device unlinked" modal when the test says so.
class ModalCloser : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The modal hook awaits this through qCoro(). An emission counts only once that wait has
    // begun, so it is raised after the modal is open.
    void closed();
};

// Lets the new device token arrive when the test says so.
class TokenGate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // The token hook suspends on this, which lets a test decide whether the token comes before or
    // after the store's start.
    void opened();
};

} // namespace

// What runs for a paired location, the one fiscal relay, and forgetting the
// device, over stores of the test's own.
class DeviceServicesTest : public QObject
{
    Q_OBJECT

private:
    // A log of what the hooks saw, in order.
    QStringList m_events;
    // Valid from init() to cleanup(). The hooks read it through pairingStored(), so none of those
    // may run outside a test.
    InstalledStores *m_stores = nullptr;

    bool pairingStored() const { return m_stores->prefs().contains(pairingkeys::deviceId); }

    // Returned by value so a test can replace single hooks before it builds its DeviceServices. A
    // coroutine lambda reads its captures from the closure and not from its own frame, so the
    // closure must outlive a hook that is suspended.
    DeviceServiceHooks recordingHooks()
    {
        DeviceServiceHooks hooks;
        hooks.refreshDeviceToken = [this]() -> QCoro::Task<> {
            m_events << QStringLiteral("refresh token");
            co_return;
        };
        // Logs the identity as the store would find it, with "-" for a missing part: "store starts
        // loc-1 dev-1 tok-1" shows that start() had set both before calling.
        hooks.startOfflineStore = [this](QString location) -> QCoro::Task<> {
            m_events << QStringLiteral("store starts ") + location + u' ' +
                            velkHttp().identity().deviceId().value_or(u"-"_qs) + u' ' +
                            velkHttp().identity().token().value_or(u"-"_qs);
            // The read-back takes a while: what follows waits for it.
            co_await sleepFor(30);
            m_events << QStringLiteral("store read back");
        };
        hooks.startLanHub = [this](QString location) -> QCoro::Task<> {
            m_events << QStringLiteral("hub ") + location;
            co_return;
        };
        // Not a coroutine: it hands back the function that stops this relay. That function keeps
        // its own copy of the location, as it runs after this call has returned.
        hooks.startFiscalRelay = [this](QString location, FiscalRelaySettings settings) {
            m_events << QStringLiteral("relay %1 every %2 ms to %3")
                            .arg(location)
                            .arg(settings.pollIntervalMs)
                            .arg(settings.bridge.toString());
            // Records the state at stop time. "kept" means the device id or the token is still
            // set, so "none" needs both to be gone.
            return std::function<void()>([this, location] {
                m_events << QStringLiteral("relay %1 stops, %2, identity %3")
                                .arg(location, present(pairingStored()),
                                     velkHttp().identity().deviceId() || velkHttp().identity().token()
                                         ? u"kept"_qs
                                         : u"none"_qs);
            });
        };
        hooks.clearOfflineStore = [this]() -> QCoro::Task<> {
            m_events << QStringLiteral("store clears, ") + present(pairingStored());
            co_return;
        };
        hooks.showPairingScreen = [this] { m_events << QStringLiteral("pairing screen"); };
        return hooks;
    }

    // A pairing lies in two places: region, location and device id in the prefs, the token in the
    // secrets. The write is awaited so that a start() right after finds the token.
    void storePairing(const QString &location)
    {
        Prefs &prefs = m_stores->prefs();
        prefs.setString(pairingkeys::regionBase, QStringLiteral("https://uz.example"));
        prefs.setString(pairingkeys::locationId, location);
        prefs.setString(pairingkeys::deviceId, QStringLiteral("dev-1"));
        QVERIFY(velktest::await(m_stores->secrets().write(pairingkeys::token, QStringLiteral("tok-1"))));
    }

private slots:
    // Runs before each test function and each data row, so every row begins with an empty log and
    // new stores.
    void init()
    {
        m_events.clear();
        m_stores = new InstalledStores;
    }

    void cleanup()
    {
        delete m_stores;
        m_stores = nullptr;
    }

    void startRunsInOrderWithTheStoredIdentity()
    {
        storePairing(QStringLiteral("loc-1"));
        DeviceServices services(recordingHooks());
        velktest::await(services.start(QStringLiteral("loc-1")));

        // The hub comes after "store read back" although that hook sleeps 30 ms, which shows that
        // start() awaits it. The relay uses the defaults, as no settings were given.
        QCOMPARE(m_events, (QStringList{
                               u"refresh token"_qs,
                               u"store starts loc-1 dev-1 tok-1"_qs,
                               u"store read back"_qs,
                               u"hub loc-1"_qs,
                               u"relay loc-1 every 5000 ms to http://127.0.0.1:8347"_qs,
                           }));
        QCOMPARE(velkHttp().identity().deviceId(), std::optional(u"dev-1"_qs));
        QCOMPARE(velkHttp().identity().token(), std::optional(u"tok-1"_qs));
    }

    // A device just paired has no token: the service would refuse what it
    // sent before the first one, so the store waits for it. A stored token
    // carries the first requests while the new one is on its way.
    void firstTokenIsWaitedFor_data()
    {
        // Tells whether a token is left in the secrets. Without one the store starts with tok-2,
        // after the refresh; with one it starts with the old tok-1 and the refresh ends later.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("just paired") << false
                                     << QStringList{u"refresh token"_qs, u"token arrives"_qs,
                                                    u"store starts loc-1 dev-1 tok-2"_qs};
        QTest::newRow("token stored")
            << true
            << QStringList{u"refresh token"_qs, u"store starts loc-1 dev-1 tok-1"_qs, u"token arrives"_qs};
    }
    void firstTokenIsWaitedFor()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, events);
        storePairing(QStringLiteral("loc-1"));
        if (!stored)
            QVERIFY(velktest::await(m_stores->secrets().remove(pairingkeys::token)));
        // Declared before the hooks and the services because the token hook holds a reference to
        // it; locals are destroyed in reverse order, so the gate outlives them.
        TokenGate gate;
        DeviceServiceHooks hooks = recordingHooks();
        hooks.refreshDeviceToken = [this, &gate]() -> QCoro::Task<> {
            m_events << QStringLiteral("refresh token");
            co_await qCoro(&gate, &TokenGate::opened);
            velkHttp().identity().setToken(u"tok-2"_qs);
            m_events << QStringLiteral("token arrives");
        };
        DeviceServices services(hooks);
        QCoro::Task<> started = services.start(QStringLiteral("loc-1"));
        // Awaiting with the gate still shut proves that a stored token does not hold up the start.
        // In the other case the same wait would never end, so the gate is opened first.
        if (stored) {
            velktest::await(std::move(started));
            Q_EMIT gate.opened();
        } else {
            // Nothing but the gate lets the start go on from here.
            QTRY_COMPARE(m_events, QStringList{u"refresh token"_qs});
            QVERIFY(!started.isReady());
            Q_EMIT gate.opened();
            velktest::await(std::move(started));
        }
        QTRY_VERIFY(m_events.contains(u"token arrives"_qs));
        m_events.removeIf([](const QString &event) {
            return event == u"store read back"_qs || event.startsWith(u"hub "_qs) ||
                   event.startsWith(u"relay "_qs);
        });
        QCOMPARE(m_events, events);
    }

    // A start expected before it begins (start-up's, held back until the
    // first screen is drawn) holds whoever waits for the start, the PIN
    // check among them, until that start has ended, or until it is given up;
    // neither way leaves the services starting for ever.
    void expectedStart_data()
    {
        QTest::addColumn<bool>("begins"); // else given up

        QTest::newRow("begins") << true;
        QTest::newRow("given up") << false;
    }
    void expectedStart()
    {
        QFETCH(bool, begins);
        storePairing(QStringLiteral("loc-1"));
        DeviceServices services(recordingHooks());
        // isStarting() is true from here on, before start() is called, and whenStarted() has to
        // suspend.
        services.expectStart();
        QVERIFY(services.isStarting());
        bool startedWhenWaited = false;
        // Kept in a variable because the coroutine reads its captures from this lambda after it
        // resumes; a temporary would be gone by then.
        auto waiter = [&services, &startedWhenWaited, this]() -> QCoro::Task<> {
            co_await services.whenStarted();
            startedWhenWaited = m_events.contains(u"store read back"_qs);
        };
        QCoro::Task<> waiting = waiter();
        QVERIFY(!waiting.isReady());

        if (begins) {
            // The start takes over the expectation without a gap, so the waiter is not released
            // early.
            QCoro::Task<> started = services.start(QStringLiteral("loc-1"));
            QVERIFY(services.isStarting());
            velktest::await(std::move(started));
        } else {
            services.dropExpectedStart();
        }
        QTRY_VERIFY(waiting.isReady());
        // After a real start the waiter saw the store read back; after a given up one it is
        // released with nothing started.
        QCOMPARE(startedWhenWaited, begins);
        QVERIFY(!services.isStarting());
        // Given up after its start has begun, it is nothing to give up.
        services.dropExpectedStart();
        QVERIFY(!services.isStarting());
        QCoro::Task<> again = services.start(QStringLiteral("loc-1"));
        QVERIFY(services.isStarting());
        velktest::await(std::move(again));
        QVERIFY(!services.isStarting());
    }

    void oneFiscalRelayAtATime()
    {
        DeviceServices services(recordingHooks());
        QSignalSpy changed(&services, &DeviceServices::changed);
        services.maybeStartFiscalRelay(u"loc-1"_qs);
        services.maybeStartFiscalRelay(u"loc-2"_qs);

        // The old relay stops before the new one starts, so the two never run together. The stop
        // reads "unpaired, identity none" because this test stores no pairing and never calls
        // start().
        QCOMPARE(m_events, (QStringList{
                               u"relay loc-1 every 5000 ms to http://127.0.0.1:8347"_qs,
                               u"relay loc-1 stops, unpaired, identity none"_qs,
                               u"relay loc-2 every 5000 ms to http://127.0.0.1:8347"_qs,
                           }));
        QCOMPARE(services.fiscalRelayLocation(), std::optional(u"loc-2"_qs));
        QVERIFY(changed.size() >= 2);

        // Settings given later reach the relays started after them.
        m_events.clear();
        // The running relay is not started again with the new values: the log shows loc-2 only
        // stopping, and loc-3 is the first to get them.
        services.setFiscalRelaySettings(
            {.pollIntervalMs = 1000, .bridge = QUrl(u"http://127.0.0.1:18347"_qs)});
        services.maybeStartFiscalRelay(u"loc-3"_qs);
        QCOMPARE(m_events, (QStringList{
                               u"relay loc-2 stops, unpaired, identity none"_qs,
                               u"relay loc-3 every 1000 ms to http://127.0.0.1:18347"_qs,
                           }));
    }

    void relaySettingsFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("bridge");
        QTest::addColumn<qint64>("intervalMs");

        const QString defaultBridge = u"http://127.0.0.1:8347"_qs;
        QTest::newRow("none") << QStringList{u"--other"_qs} << defaultBridge << qint64(5000);
        QTest::newRow("both") << QStringList{u"--fiscal-bridge=http://127.0.0.1:9000"_qs,
                                             u"--fiscal-interval-ms=750"_qs}
                              << u"http://127.0.0.1:9000"_qs << qint64(750);
        QTest::newRow("localhost") << QStringList{u"--fiscal-bridge=http://localhost:9000"_qs}
                                   << u"http://localhost:9000"_qs << qint64(5000);
        // Loopback addresses pass, as in the two rows above; another host is dropped for the
        // default.
        QTest::newRow("another host stays local")
            << QStringList{u"--fiscal-bridge=http://192.168.1.20:8347"_qs} << defaultBridge << qint64(5000);
        QTest::newRow("not plain http")
            << QStringList{u"--fiscal-bridge=file:///tmp/bridge"_qs} << defaultBridge << qint64(5000);
        // A refused address is dropped as a whole: port 9000 is lost too and the default 8347
        // stands.
        QTest::newRow("a path would change the route")
            << QStringList{u"--fiscal-bridge=http://127.0.0.1:9000/x?y"_qs} << defaultBridge << qint64(5000);
        // 5 is refused where 750 above passes, and "soon" is no number, so the interval stays at
        // 5000.
        QTest::newRow("interval too short or not a number")
            << QStringList{u"--fiscal-interval-ms=5"_qs, u"--fiscal-interval-ms=soon"_qs} << defaultBridge
            << qint64(5000);
    }

    void relaySettingsFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, bridge);
        QFETCH(qint64, intervalMs);
        const FiscalRelaySettings settings = FiscalRelaySettings::fromArguments(arguments);
        QCOMPARE(settings.bridge.toString(), bridge);
        QCOMPARE(settings.pollIntervalMs, intervalMs);
    }

    void forgettingKeepsTheOutboxAndTheRegion()
    {
        storePairing(QStringLiteral("loc-1"));
        Prefs &prefs = m_stores->prefs();
        // Kept per location under its own key. Forgetting the device must leave it, and only its
        // presence is checked afterwards.
        prefs.setString(u"velk.offline.loc-1.outbox"_qs, u"[]"_qs);
        DeviceServices services(recordingHooks());
        velktest::await(services.start(u"loc-1"_qs));
        m_events.clear();

        velktest::await(services.forgetDevice());

        // The store goes first while the pairing is still there; the relay
        // stops only once the pairing and the identity are gone; the pairing
        // screen comes last.
        QCOMPARE(m_events, (QStringList{
                               u"store clears, paired"_qs,
                               u"relay loc-1 stops, unpaired, identity none"_qs,
                               u"pairing screen"_qs,
                           }));
        QCOMPARE(services.fiscalRelayLocation(), std::nullopt);
        QCOMPARE(velkHttp().identity().deviceId(), std::nullopt);
        QCOMPARE(velkHttp().identity().token(), std::nullopt);
        // No key with this prefix may remain. The region base survives, so its key must not begin
        // with it.
        QCOMPARE(prefs.keys(u"velk.device."_qs), QStringList());
        // The token lives in the secrets, so clearing the prefs alone would leave it behind.
        QCOMPARE(velktest::await(m_stores->secrets().read(pairingkeys::token)), std::nullopt);
        QCOMPARE(prefs.string(pairingkeys::regionBase), std::optional(u"https://uz.example"_qs));
        QVERIFY(prefs.contains(u"velk.offline.loc-1.outbox"_qs));

        // A new pairing starts exactly one relay, for the new location.
        m_events.clear();
        storePairing(QStringLiteral("loc-2"));
        velktest::await(services.start(u"loc-2"_qs));
        // A "relay loc-1 stops" line would pass this filter too, so the old relay must not be
        // stopped a second time.
        QCOMPARE(m_events.filter(u"relay"_qs),
                 QStringList{u"relay loc-2 every 5000 ms to http://127.0.0.1:8347"_qs});
        QCOMPARE(services.fiscalRelayLocation(), std::optional(u"loc-2"_qs));
    }

    void unlinkFlagRaisedTwiceShowsOneModal()
    {
        storePairing(QStringLiteral("loc-1"));
        bool unlinked = false;
        bool navigator = false;
        int modals = 0;
        ModalCloser closer;

        DeviceServiceHooks hooks = recordingHooks();
        // Clearing the store lowers its flag.
        hooks.clearOfflineStore = [this, &unlinked]() -> QCoro::Task<> {
            // Without this the flag would still be up after forgetting, and the last
            // storeChanged() would open a second modal.
            unlinked = false;
            m_events << QStringLiteral("store clears, ") + present(pairingStored());
            co_return;
        };
        DeviceServices services(hooks);
        velktest::await(services.start(u"loc-1"_qs));
        m_events.clear();

        DeviceUnlinkWatch watch({.deviceUnlinked = [&unlinked] { return unlinked; },
                                 .navigatorReady = [&navigator] { return navigator; },
                                 .showUnlinkedModal = [&modals, &closer]() -> QCoro::Task<> {
                                     ++modals;
                                     co_await qCoro(&closer, &ModalCloser::closed);
                                 }},
                                services);

        // A notification without the flag does nothing.
        watch.storeChanged();
        QVERIFY(!watch.busy());

        // No navigator yet: nothing is shown and the flag stays for the next
        // notification.
        unlinked = true;
        watch.storeChanged();
        QVERIFY(!watch.busy());
        QCOMPARE(modals, 0);
        QVERIFY(m_events.isEmpty());

        navigator = true;
        watch.storeChanged();
        // Arrives while the first modal is open and must be ignored, not queued.
        watch.storeChanged();
        QVERIFY(watch.busy());
        QCOMPARE(modals, 1);
        QVERIFY(m_events.isEmpty()); // nothing is forgotten while the modal is open

        // Resumes the watch, which only now forgets the device, in the same order as
        // forgetDevice() does above.
        Q_EMIT closer.closed();
        QTRY_VERIFY(!watch.busy());
        QCOMPARE(modals, 1);
        QCOMPARE(m_events, (QStringList{
                               u"store clears, paired"_qs,
                               u"relay loc-1 stops, unpaired, identity none"_qs,
                               u"pairing screen"_qs,
                           }));
        QVERIFY(!unlinked);
        watch.storeChanged();
        QCOMPARE(modals, 1);
    }
};

VELK_TEST(DeviceServicesTest)

#include "device_services_test.moc"
