/*
 * Checks what an offline store reads back, moves, keeps and removes on a device, and how its
 * lists, shift and pairing data are stored. A test usually writes stored values by hand, starts a
 * store, reads the result through the store's parts and clears it; several then start a second
 * store on the same device to see what lasted. The Device is made first, since the stores work on
 * its preferences and files. Some list fetches sleep on the device's clock, so a test has to
 * advance that clock before it awaits their result.
 */
#include "await.h"
#include "core/service/service_client.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/roster_user.h"
#include "sync/cash_shift.h"
#include "sync/device_pairing.h"
#include "sync/json_lists.h"
#include "sync/list_caches.h"
#include "sync/live_refresh.h"
#include "sync/menu_file.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/store_storage.h"
#include "sync/till_messages.h"

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

// A queue entry known by its clientUuid, which idsOf reads back; the total is not checked by any
// test here.
Json entry(const char *id)
{
    return Json{{"clientUuid", id}, {"total", 1000}};
}

// Joins the ids in queue order, so one comparison checks both content and order. An entry without
// an id shows as "?", and an empty queue gives an empty string.
QString idsOf(const QList<Json> &entries)
{
    QStringList ids;
    for (const Json &e : entries)
        ids.append(QString::fromStdString(e.value("clientUuid", std::string("?"))));
    return ids.join(u',');
}

// Builds a key of the plain layout by hand: "L1" and "menu" give "velk.offline.L1.menu". An empty
// name gives "velk.offline.L1.", the prefix the tests pass to keys() to list what a location has
// stored. Ids with a dot are stored under StoreStorage::keyFor instead.
QString key(const QString &locationId, const char *name)
{
    return QStringLiteral("velk.offline.") + locationId + u'.' + QLatin1String(name);
}

// A body that start accepts as a menu. The tests read its locationName to see whether a menu was
// loaded, and from which copy.
const char *kMenuBody = R"({"currency":"UZS","locationName":"Кафе","categories":[],"products":[]})";

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once for each row. The names and types in QFETCH must match the columns.
class OfflineStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // A device of the earlier form: start takes the preference copy of the
    // queues, unless the journal is at least as new (a damaged journal never
    // counts), moves them into the outbox store and removes the old copies;
    // the device goes on in the new form.
    void startMovesTheNewerQueuesIntoTheStore_data()
    {
        QTest::addColumn<QByteArray>("prefsOutbox"); // JSON of the stored value, empty: none
        QTest::addColumn<QByteArray>("journal");     // file bytes, empty: no file
        QTest::addColumn<QString>("outbox");
        QTest::addColumn<QString>("delivered");

        // The preference value has two forms: an object with a generation, and a bare list without
        // one. The garbage breaks off midway and does not parse, so its 9 must not win over the 3.
        const QByteArray gen3 = R"({"generation":3,"entries":[{"clientUuid":"a"},{"clientUuid":"b"}]})";
        const QByteArray plain = R"([{"clientUuid":"a"},{"clientUuid":"b"}])";
        const QByteArray garbage = R"({"generation":9,"outbox":[{"clientUuid":"a"},)";
        // Writes the journal's bytes by hand; an empty generation leaves the field out altogether.
        // The journal's delivered list is "dj" and that of the preferences "dp", so the
        // `delivered` column tells which copy was taken.
        auto journal = [](const char *generation, const char *outbox) {
            QByteArray j = "{";
            if (*generation)
                j += QByteArray("\"generation\":") + generation + ',';
            return j + "\"outbox\":" + outbox + R"(,"rejected":[],"delivered":["dj"]})";
        };

        QTest::newRow("nothing stored") << QByteArray() << QByteArray() << ""
                                        << "";
        QTest::newRow("journal alone") << QByteArray() << journal("1", R"([{"clientUuid":"a"}])") << "a"
                                       << "dj";
        QTest::newRow("damaged journal alone") << QByteArray() << garbage << ""
                                               << "";
        QTest::newRow("preferences, journal missing") << gen3 << QByteArray() << "a,b"
                                                      << "dp";
        QTest::newRow("preferences, journal damaged") << gen3 << garbage << "a,b"
                                                      << "dp";
        // The generations are equal, 3 and 3, so the journal wins although it has one entry fewer:
        // age is decided by generation, not by length.
        QTest::newRow("journal with fewer entries, same generation")
            << gen3 << journal("3", R"([{"clientUuid":"a"}])") << "a"
            << "dj";
        // An empty queue is a valid state. If it were taken for a missing journal, a and b would
        // come back.
        QTest::newRow("journal emptied, same generation") << gen3 << journal("3", "[]") << ""
                                                          << "dj";
        // Here 2 is less than 3, so the preferences win and the journal's shorter list is dropped.
        QTest::newRow("journal one generation older")
            << gen3 << journal("2", R"([{"clientUuid":"a"}])") << "a,b"
            << "dp";
        QTest::newRow("journal newer")
            << gen3 << journal("4", R"([{"clientUuid":"a"},{"clientUuid":"b"},{"clientUuid":"c"}])")
            << "a,b,c"
            << "dj";
        // A missing generation counts as older than any readable one, here 3.
        QTest::newRow("journal without generation, preferences with")
            << gen3 << journal("", R"([{"clientUuid":"a"}])") << "a,b"
            << "dp";
        // With no generation on either side there is a tie, and a tie goes to the journal.
        QTest::newRow("neither with a generation: the journal")
            << plain << journal("", R"([{"clientUuid":"a"}])") << "a"
            << "dj";
        QTest::newRow("plain preferences, journal damaged") << plain << garbage << "a,b"
                                                            << "dp";
        // A tampered generation would win every comparison (and overflow the
        // next count): that copy is unreadable and the other one is taken.
        QTest::newRow("journal at the largest 64-bit generation")
            << gen3 << journal("9223372036854775807", R"([{"clientUuid":"x"}])") << "a,b"
            << "dp";
        // The same limit applies to the preferences: their x is passed over, and the journal wins
        // with a mere 2.
        QTest::newRow("preferences at the largest 64-bit generation")
            << QByteArray(R"({"generation":9223372036854775807,"entries":[{"clientUuid":"x"}]})")
            << journal("2", R"([{"clientUuid":"a"}])") << "a"
            << "dj";
        QTest::newRow("preferences with a negative generation, journal without")
            << QByteArray(R"({"generation":-5,"entries":[{"clientUuid":"x"}]})")
            << journal("", R"([{"clientUuid":"a"}])") << "a"
            << "dj";
        // A bad generation makes a copy lose to a readable one, but does not void it. With no
        // journal to take instead, x is still moved, so the entry is not lost.
        QTest::newRow("preferences with a generation out of range, no journal")
            << QByteArray(R"({"generation":-5,"entries":[{"clientUuid":"x"}]})") << QByteArray() << "x"
            << "dp";
        // The 7, the "x" and the null are dropped one by one, and the entries around them keep
        // their order. The journal wins with generation 1 against a list that has none.
        QTest::newRow("journal skips what is not an entry")
            << plain << journal("1", R"([{"clientUuid":"c"},7,"x",null,{"clientUuid":"d"}])") << "c,d"
            << "dj";
    }

    void startMovesTheNewerQueuesIntoTheStore()
    {
        QFETCH(QByteArray, prefsOutbox);
        QFETCH(QByteArray, journal);
        QFETCH(QString, outbox);
        QFETCH(QString, delivered);

        Device device(false);
        // The three keys are written together or not at all, so a row without a preference outbox
        // has no rejected or delivered list there either.
        if (!prefsOutbox.isEmpty()) {
            device.prefs().set(key(kL1, "outbox"), json::parse(prefsOutbox));
            device.prefs().set(key(kL1, "rejected"), Json::array({Json{{"clientUuid", "r"}}}));
            device.prefs().set(key(kL1, "delivered"), Json::array({"dp"}));
        }
        if (!journal.isEmpty())
            device.writeJournalBytes(kL1, journal);

        OfflineStore store;
        velktest::await(store.start(kL1));
        QCOMPARE(idsOf(store.outbox().entries()), outbox);
        QCOMPARE(store.outbox().delivered().join(u','), delivered);
        // The entry r exists in the preferences alone. It must appear exactly when "dp" does,
        // which shows that all three lists come from one copy and are never mixed.
        QCOMPARE(idsOf(store.outbox().rejected()), delivered == u"dp" ? QStringLiteral("r") : QString());

        // A damaged journal is kept aside; the old copies are gone once the
        // store holds the queues.
        const QStringList aside =
            QDir(device.journalFolder()).entryList({QStringLiteral("L1.json.damaged-*")}, QDir::Files);
        // The prefix fits two kinds of rows: the garbage, and the journal whose generation is
        // 9223372036854775807, which begins with the same 9. Both count as damaged, so each leaves
        // one file aside.
        QCOMPARE(aside.size(), journal.startsWith(R"({"generation":9)") ? 1 : 0);
        // The database is there after every start, even when there was nothing to move.
        QVERIFY(QFile::exists(device.outboxDbPath(kL1)));
        QVERIFY(!QFile::exists(device.journalPath(kL1)));
        QCOMPARE(device.prefs().keys(key(kL1, "")), QStringList());

        // The old copies are gone by now, so what the second store reads can come from the
        // database alone. An entry added after the move goes behind the moved ones: a,b becomes
        // a,b,new.
        QVERIFY(store.outbox().append(entry("new")));
        store.clear();
        OfflineStore again;
        velktest::await(again.start(kL1));
        QCOMPARE(idsOf(again.outbox().entries()),
                 outbox.isEmpty() ? QStringLiteral("new") : outbox + QStringLiteral(",new"));
        QCOMPARE(again.outbox().delivered().join(u','), delivered);
        again.clear();
    }

    // Old copies found beside a store that already holds the queues (a
    // till killed after the move, before it removed them) are not taken
    // again, and go.
    void oldCopiesBesideTheStoreAreIgnored()
    {
        Device device(false);
        {
            // The inner block ends this store before the old copies are written, so the next start
            // finds them beside a finished database.
            OfflineStore store;
            velktest::await(store.start(kL1));
            QVERIFY(store.outbox().append(entry("a")));
            store.clear();
        }
        device.prefs().set(key(kL1, "outbox"), Json::array({entry("old")}));
        // Generation 5 would beat the plain list in the preferences if the copies were compared
        // again; the queues already in the database have to settle the matter before that.
        device.writeJournalBytes(kL1, R"({"generation":5,"outbox":[{"clientUuid":"old"}]})");
        OfflineStore store;
        velktest::await(store.start(kL1));
        QCOMPARE(idsOf(store.outbox().entries()), QStringLiteral("a"));
        store.clear();
    }

    // Bad stored data never stops a start: the menu is skipped, the timers and
    // live refresh run all the same.
    void startSkipsWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("menu"); // stored value (JSON), empty: none
        QTest::addColumn<bool>("hasMenu");
        // js turns the body into a quoted JSON string, and the test parses that back, so the
        // stored value is a string holding JSON and not an object.
        QTest::newRow("valid menu") << js(Json(kMenuBody)) << true;
        // (The menu is stored as the body's text: a JSON string.)
        QTest::newRow("menu text not JSON") << js(Json("{\"currency\":")) << false;
        QTest::newRow("menu text not a menu") << js(Json("{\"currency\":5}")) << false;
        // The content is right but the form is not: an object in place of text is skipped, not
        // converted.
        QTest::newRow("menu stored as an object") << QByteArray(kMenuBody) << false;
        QTest::newRow("no menu") << QByteArray() << false;
    }

    void startSkipsWhatItCannotRead()
    {
        QFETCH(QByteArray, menu);
        QFETCH(bool, hasMenu);
        Device device(false);
        Prefs &prefs = device.prefs();
        if (!menu.isEmpty())
            prefs.set(key(kL1, "menu"), json::parse(menu));
        // These values are sound JSON of the wrong shape or with unusable content. The active
        // orders are mixed on purpose: the object is kept and the 5 dropped, which gives the size
        // of 1 below.
        prefs.set(key(kL1, "shift"), Json::array());
        prefs.set(key(kL1, "tables"), Json{{"tables", "not a list"}});
        prefs.set(key(kL1, "activeOrders"), Json::array({Json{{"id", "o1"}}, 5}));
        prefs.set(key(kL1, "syncedAt"), Json("yesterday"));
        prefs.set(key(kL1, "list.roster"), Json{{"not", "a list"}});

        OfflineStore store;
        // Connected before the start, to count every signal it sends: listeners are told once,
        // however many values had to be skipped.
        QSignalSpy changed(&store, &OfflineStore::changed);
        velktest::await(store.start(kL1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.menu() != nullptr, hasMenu);
        // The store's menu and the one MenuSource offers to the whole process must agree, both
        // present or both null.
        QCOMPARE(MenuSource::current() != nullptr, hasMenu);
        if (hasMenu)
            QCOMPARE(MenuSource::current()->locationName, std::optional<QString>(QStringLiteral("Кафе")));
        QVERIFY(!store.shift().current());
        QVERIFY(!store.feed().tablesLoaded());
        QCOMPARE(store.feed().activeOrders().size(), 1);
        QVERIFY(!store.syncedAt());
        // An unreadable roster reads as an empty list, not as an absent one; value() would throw
        // if there were none.
        QCOMPARE(js(store.lists().cached(QStringLiteral("roster")).value()), QByteArray("[]"));
        QVERIFY(store.isStarted());
        QVERIFY(store.liveRefresh());
        QCOMPARE(store.liveRefresh()->fallbackMs(), OfflineStore::kLivePollMs);
        store.clear();
        // The menu source is global, so a menu left there after clear would carry over to the next
        // store.
        QVERIFY(!MenuSource::current());
    }

    // What start brings back besides the queues, and that a second start for
    // the same location changes nothing.
    void startReadsTheCachesBack()
    {
        Device device(false);
        Prefs &prefs = device.prefs();
        // The 7 milliseconds matter: they last only because the time is stored with
        // Qt::ISODateWithMs, and the comparison after start is exact.
        const QDateTime synced(QDate(2026, 3, 2), QTime(14, 5, 6, 7), Qt::LocalTime);
        prefs.set(key(kL1, "syncedAt"), Json(synced.toString(Qt::ISODateWithMs)));
        prefs.set(key(kL1, "shift"), Json{{"id", "s1"}, {"openedAt", "2026-03-02T04:00:00Z"}});
        prefs.set(key(kL1, "messages"), Json::array({Json{{"id", "m1"}}}));
        prefs.set(key(kL1, "messagesUser"), Json("u1"));
        // The same id twice: pending reads are a set, so one m1 is left.
        prefs.set(key(kL1, "pendingReads"), Json::array({"m1", "m1"}));
        prefs.set(key(kL1, "activeOrders"), Json::array({Json{{"id", "o1"}}}));
        prefs.set(key(kL1, "tables"), Json{{"tables", Json::array({Json{{"tableId", "t1"}, {"total", 500}}})},
                                           {"reservations", Json::array()}});
        for (const char *name : {"deliveries", "banquets", "holds", "roster", "other"})
            prefs.set(key(kL1, "list.") + QLatin1String(name), Json::array({Json{{"name", name}}}));

        OfflineStore store;
        velktest::await(store.start(kL1));
        QCOMPARE(store.syncedAt(), std::optional<QDateTime>(synced));
        QCOMPARE(store.shift().id(), std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(store.messages().items().size(), 1);
        QCOMPARE(store.messages().user(), std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(store.messages().pendingReads(), QSet<QString>{QStringLiteral("m1")});
        QCOMPARE(js(store.feed().activeOrders()), js(Json::array({Json{{"id", "o1"}}})));
        QVERIFY(store.feed().tablesLoaded());
        // Cached tables count as loaded but not as live. Cached orders are there to read while
        // ordersLoaded stays false, so the two flags do not follow the same rule.
        QVERIFY(!store.feed().tablesLive());
        QVERIFY(!store.feed().ordersLoaded());
        QCOMPARE(store.feed().tableSummary().tables.size(), 1);

        // The four preloaded lists are in memory; any other is read on demand.
        for (const char *name : {"deliveries", "banquets", "holds", "roster", "other"})
            prefs.remove(key(kL1, "list.") + QLatin1String(name));
        // The stored copies are gone at this point, so a list can be found only if start had
        // already put it in memory. "other" had not been read, so nothing is left of it.
        for (const char *name : {"deliveries", "banquets", "holds", "roster"})
            QVERIFY2(store.lists().cached(QLatin1String(name)).has_value(), name);
        QVERIFY(!store.lists().cached(QStringLiteral("other")));

        // The same LiveRefresh, the same epoch and no signal together show that the second start
        // left the running store as it was.
        LiveRefresh *live = store.liveRefresh();
        const quint64 epoch = store.epoch();
        QSignalSpy changed(&store, &OfflineStore::changed);
        velktest::await(store.start(kL1));
        QCOMPARE(store.liveRefresh(), live);
        QCOMPARE(store.epoch(), epoch);
        QCOMPARE(changed.count(), 0);
        store.clear();
    }

    // The menu lives in a file of its own, not among the preferences. A
    // device of the earlier form (the body as a preference) starts with that
    // menu and moves it to the file once; a file already there is the newer
    // copy. A second start finds nothing more to move.
    void menuKeptInItsOwnFile_data()
    {
        QTest::addColumn<QByteArray>("inPrefs"); // the body kept as a preference, empty: none
        QTest::addColumn<QByteArray>("inFile");  // the menu file, empty: none
        QTest::addColumn<QString>("shown");      // the menu's location name, empty: no menu

        const QByteArray cafe = kMenuBody;
        QByteArray bar = cafe;
        // The two bodies differ in the name alone, so `shown` tells which of them was loaded.
        bar.replace("Кафе", "Бар");
        QTest::newRow("earlier form") << cafe << QByteArray() << "Кафе";
        QTest::newRow("file only") << QByteArray() << bar << "Бар";
        QTest::newRow("both: the file is newer") << cafe << bar << "Бар";
        // The move does not depend on the content: the bytes still go to the file and leave the
        // preferences, and the store simply has no menu.
        QTest::newRow("earlier copy not a menu") << QByteArray(R"({"currency":5})") << QByteArray() << "";
        QTest::newRow("neither") << QByteArray() << QByteArray() << "";
    }

    void menuKeptInItsOwnFile()
    {
        QFETCH(QByteArray, inPrefs);
        QFETCH(QByteArray, inFile);
        QFETCH(QString, shown);
        Device device(false);
        Prefs &prefs = device.prefs();
        if (!inPrefs.isEmpty())
            prefs.set(key(kL1, "menu"), Json(inPrefs.toStdString()));
        if (!inFile.isEmpty())
            QVERIFY(MenuFile::write(MenuFile::pathFor(prefs.path(), kL1), inFile));
        // The bytes expected in the file after each run: its own if there was a file, otherwise
        // those moved from the preferences.
        const QByteArray kept = !inFile.isEmpty() ? inFile : inPrefs;

        // The first run may move the menu, the second must find everything in place and end the
        // same. The stores are destroyed but not cleared, because clear would remove the menu
        // file.
        for (int run = 0; run < 2; ++run) {
            OfflineStore store;
            velktest::await(store.start(kL1));
            const auto menu = store.menu();
            QCOMPARE(menu ? menu->locationName.value_or(QString()) : QString(), shown);
            QVERIFY(!prefs.contains(key(kL1, "menu")));
            QCOMPARE(device.storedMenu(kL1), kept.isEmpty() ? std::nullopt : std::optional<QByteArray>(kept));
        }
    }

    // What the PIN screen needs is there at once; the cached menu follows
    // once the disk thread has read it, and those who need it wait for it.
    void beginDoesNotWaitForTheMenu()
    {
        Device device(false);
        Prefs &prefs = device.prefs();
        prefs.set(key(kL1, "shift"), Json{{"id", "s1"}});
        QVERIFY(MenuFile::write(MenuFile::pathFor(prefs.path(), kL1), kMenuBody));

        OfflineStore store;
        QSemaphore hold;
        // A failed check returns early, and without this release the disk thread would stay
        // blocked in acquire. After a normal run it is a second release, which merely raises the
        // count.
        const auto release = qScopeGuard([&] { hold.release(); });
        // Occupies the disk thread, so the read of the menu cannot finish until the test lets it.
        // That holds the short time without a menu open for as long as the checks need.
        store.diskThread().start([&hold] { hold.acquire(); });
        QList<bool> menuAtChange; // whether menu() was there, at each changed()
        connect(&store, &OfflineStore::changed, this, [&] { menuAtChange.append(store.menu() != nullptr); });
        // Unlike start, begin is not awaited: the checks that follow see the state at the moment
        // it returns, with the shift read and the menu still on its way.
        store.begin(kL1);
        QCOMPARE(store.locationId(), std::optional<QString>(kL1));
        QCOMPARE(store.shift().id(), std::optional<QString>(QStringLiteral("s1")));
        QVERIFY(store.isStarted());
        QVERIFY(!store.menu());
        QVERIFY(store.menuLoading());
        QCOMPARE(menuAtChange, QList<bool>{false});

        bool ready = false;
        // The store and the flag are parameters, not captures. The lambda object is gone after
        // this statement, and captures would go with it, while parameters are kept in the
        // coroutine's frame.
        auto waiting = [](OfflineStore &s, bool &done) -> QCoro::Task<> {
            co_await s.menuReady();
            done = true;
        }(store, ready);
        // Proves that the event loop has run while the disk thread is held. Without it, `ready`
        // could be false just because nothing had had a chance to run.
        bool ticked = false;
        QTimer::singleShot(0, &store, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        QVERIFY(!ready);

        hold.release();
        QTRY_VERIFY(ready);
        QVERIFY(store.menu());
        QCOMPARE(store.menu()->locationName, std::optional<QString>(QStringLiteral("Кафе")));
        QVERIFY(!store.menuLoading());
        // The first signal came without the menu and the second with it. Only these two are
        // compared, so further signals are allowed.
        QCOMPARE(menuAtChange.mid(0, 2), (QList<bool>{false, true}));
        store.clear();
    }

    // clear keeps the location's queues (in the outbox store) and nothing else of it,
    // and never reaches a location whose id merely begins the same way.
    void clearKeepsOnlyTheQueues()
    {
        Device device(false);
        Prefs &prefs = device.prefs();
        // "L10" begins with "L1", so a removal that matched the id without the dot after it would
        // take this location's keys too.
        const QString l10 = QStringLiteral("L10");
        for (const QString &loc : {kL1, l10}) {
            prefs.set(key(loc, "menu"), Json(kMenuBody));
            prefs.set(key(loc, "menuEtag"), Json("W/1"));
            prefs.set(key(loc, "pins"), Json::object());
            prefs.set(key(loc, "list.tab.t1"), Json::array());
            prefs.set(key(loc, "list.roster"), Json::array());
            prefs.set(key(loc, "tables"), Json::object());
        }
        // Taken before the store starts, so it shows any later change to the other location's
        // keys, whether made by start or by clear.
        const QStringList l10Keys = prefs.keys(key(l10, ""));
        // L1's prefix without its final dot. It belongs to no location and has to survive the
        // clear.
        prefs.set(QStringLiteral("velk.offline.L1"), Json("not the location's"));

        OfflineStore store;
        velktest::await(store.start(kL1));
        QVERIFY(store.outbox().append(entry("a")));
        store.shift().set(Json{{"id", "s1"}});
        store.markDeviceUnlinked();
        QVERIFY(store.deviceUnlinked());
        // A QPointer becomes null when its object is deleted, so it can still be tested after the
        // deletion; a raw pointer would dangle.
        QPointer<LiveRefresh> live = store.liveRefresh();
        QVERIFY(device.storedMenu(kL1));
        // Made after the changes above, so the one signal it counts is the one from clear.
        QSignalSpy changed(&store, &OfflineStore::changed);

        store.clear();
        QCOMPARE(changed.count(), 1);
        // Stopped at once, deleted once the event loop runs (the waits
        // below run it).
        QVERIFY(live && live->isStopped());
        QCOMPARE(prefs.keys(key(kL1, "")), QStringList());
        QCOMPARE(prefs.keys(key(l10, "")), l10Keys);
        QVERIFY(prefs.contains(QStringLiteral("velk.offline.L1")));
        QVERIFY(QFile::exists(device.outboxDbPath(kL1)));
        // The preferences are empty as soon as clear returns, but the menu file may go later, so
        // its removal is waited for.
        QTRY_VERIFY(!device.storedMenu(kL1));

        QVERIFY(!store.locationId());
        QVERIFY(!store.menu());
        QVERIFY(!store.shift().current());
        QVERIFY(store.outbox().entries().isEmpty());
        QVERIFY(!store.deviceUnlinked());
        QVERIFY(!store.isStarted());
        QVERIFY(!store.liveRefresh());
        QTRY_VERIFY(!live);
        QVERIFY(!store.lists().cached(QStringLiteral("roster")));

        // The queues come back with the next start.
        velktest::await(store.start(kL1));
        QCOMPARE(idsOf(store.outbox().entries()), QStringLiteral("a"));
        QVERIFY(!store.shift().current());
        store.clear();
    }

    // An id with a dot: each location's keys are its own. Keys stored the
    // earlier way ("velk.offline.<id>.<name>", where "L1." also began every
    // key of "L1.x") move under the unambiguous prefix once.
    void dottedIdsKeepTheirOwnKeys()
    {
        Device device(false);
        Prefs &prefs = device.prefs();
        const QString dotted = QStringLiteral("L1.x");
        // Each location gets four keys, and "velk.offline.L1." begins all of them, since
        // "velk.offline.L1.x.menu" starts that way too: 4 + 4 = 8.
        for (const QString &loc : {kL1, dotted}) {
            prefs.set(key(loc, "menu"), Json(kMenuBody));
            prefs.set(key(loc, "shift"), Json{{"id", "s-" + loc.toStdString()}});
            prefs.set(key(loc, "list.tab.t1"), Json::array({Json{{"name", loc.toStdString()}}}));
            prefs.set(key(loc, "pins"), Json::object());
        }
        // Under the earlier layout L1's prefix also began L1.x's keys.
        QCOMPARE(prefs.keys(key(kL1, "")).size(), 8);

        QStringList moved;
        {
            OfflineStore store;
            velktest::await(store.start(dotted));
            QCOMPARE(store.shift().id(), std::optional<QString>(QStringLiteral("s-L1.x")));
            QVERIFY(store.outbox().append(entry("a")));
            // With an empty name, keyFor gives the prefix the keys were moved to. What remains
            // there is the shift, the list and the pins.
            moved = prefs.keys(StoreStorage::keyFor(dotted, {}));
            // The menu went on to its own file.
            QCOMPARE(moved.size(), 3);
            QCOMPARE(device.storedMenu(dotted), std::optional<QByteArray>(kMenuBody));
            QVERIFY(!device.storedMenu(kL1));
            QVERIFY(prefs.keys(key(dotted, "")).isEmpty());
            // Starting the dotted location moves its own keys only; L1's four stay where they
            // were.
            QCOMPARE(prefs.keys(key(kL1, "")).size(), 4);
        }
        // Two pictures of the preferences: L1's keys must outlast the other location's clear, and
        // the full list must not change in a second start, which has nothing left to move.
        const QStringList l1Keys = prefs.keys(key(kL1, ""));
        const QStringList all = prefs.keys();
        {
            OfflineStore again;
            velktest::await(again.start(dotted));
            QCOMPARE(again.shift().id(), std::optional<QString>(QStringLiteral("s-L1.x")));
            QCOMPARE(prefs.keys(), all);

            again.clear(); // as an unlink does
            QTRY_VERIFY(!device.storedMenu(dotted));
            QCOMPARE(prefs.keys(key(kL1, "")), l1Keys);
            QVERIFY(prefs.keys(StoreStorage::keyFor(dotted, {})).isEmpty());
        }

        // The clear above left nothing under the dotted prefix, so four keys are put there again.
        // Without them, L1's start and clear would have nothing of the other location to disturb,
        // and the last comparison would prove little.
        for (const char *name : {"menu", "shift", "list.tab.t1", "pins"})
            prefs.set(StoreStorage::keyFor(dotted, name), Json::array());
        moved = prefs.keys(StoreStorage::keyFor(dotted, {}));
        OfflineStore l1;
        velktest::await(l1.start(kL1));
        QCOMPARE(l1.shift().id(), std::optional<QString>(QStringLiteral("s-L1")));
        l1.clear();
        QVERIFY(prefs.keys(key(kL1, "")).isEmpty());
        QCOMPARE(prefs.keys(StoreStorage::keyFor(dotted, {})), moved);
    }

    void shiftReads_data()
    {
        QTest::addColumn<QByteArray>("shift"); // empty: none
        QTest::addColumn<QString>("id");       // "-" for none
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QString>("manager"); // "-" for none
        QTest::addColumn<QDateTime>("openedAt");

        // 04:00 UTC and 09:00 at +05:00 are the same moment, so two rows share this value. It is
        // converted because openedAt() answers in local time.
        const QDateTime at = QDateTime(QDate(2026, 3, 2), QTime(4, 0), Qt::UTC).toLocalTime();
        QTest::newRow("no shift") << QByteArray() << "-"
                                  << "Ann"
                                  << "-" << QDateTime();
        QTest::newRow("cashier named")
            << QByteArray(R"({"id":"s1","openedAt":"2026-03-02T04:00:00Z","openedByName":"Boss",)"
                          R"("receiptCashierName":"Kate"})")
            << "s1"
            << "Kate"
            << "Boss" << at;
        // An empty name, a null and a missing one are treated alike: the receipt names the user
        // passed in, here Ann.
        QTest::newRow("cashier empty text") << QByteArray(R"({"id":"s1","receiptCashierName":""})") << "s1"
                                            << "Ann"
                                            << "-" << QDateTime();
        QTest::newRow("cashier null") << QByteArray(R"({"id":"s1","receiptCashierName":null})") << "s1"
                                      << "Ann"
                                      << "-" << QDateTime();
        // A numeric id is read as text, so 17 becomes "17".
        QTest::newRow("numeric id, offset time")
            << QByteArray(R"({"id":17,"openedAt":"2026-03-02T09:00:00+05:00"})") << "17"
            << "Ann"
            << "-" << at;
        // Text that is not a time leaves the shift usable: the id is read and openedAt is absent.
        QTest::newRow("time that does not parse")
            << QByteArray(R"({"id":"off_1","openedAt":"soon"})") << "off_1"
            << "Ann"
            << "-" << QDateTime();
    }

    void shiftReads()
    {
        QFETCH(QByteArray, shift);
        QFETCH(QString, id);
        QFETCH(QString, cashier);
        QFETCH(QString, manager);
        QFETCH(QDateTime, openedAt);
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        if (!shift.isEmpty())
            store.shift().set(json::parse(shift));
        const RosterUser ann{.id = QStringLiteral("u1"), .name = QStringLiteral("Ann")};
        QCOMPARE(store.shift().id().value_or(QStringLiteral("-")), id);
        QCOMPARE(store.shift().receiptCashierName(ann), cashier);
        QCOMPARE(store.shift().managerName().value_or(QStringLiteral("-")), manager);
        // An absent time is compared as a default QDateTime, which equals the invalid one in the
        // rows without a time.
        QCOMPARE(store.shift().openedAt().value_or(QDateTime()), openedAt);
        // Comparing two QDateTime values compares moments and not their time zones, so the local
        // form needs a check of its own.
        if (openedAt.isValid())
            QCOMPARE(store.shift().openedAt()->timeSpec(), Qt::LocalTime);
        store.clear();
    }

    void shiftIsStored()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        QSignalSpy changed(&store.shift(), &CashShift::changed);

        store.shift().setReceiptCashier(QStringLiteral("user"), QStringLiteral("Kate"));
        QCOMPARE(changed.count(), 0); // no shift: nothing to set
        QVERIFY(!device.prefs().contains(key(kL1, "shift")));

        // The set and the change of cashier each send one signal, which makes the 2 below.
        store.shift().set(Json{{"id", "s1"}, {"openedByName", "Boss"}});
        store.shift().setReceiptCashier(QStringLiteral("user"), QStringLiteral("Kate"));
        QCOMPARE(changed.count(), 2);
        const Json stored = device.prefs().value(key(kL1, "shift")).value();
        // Compares the whole object: the cashier's mode and name are added, and the fields that
        // were there stay.
        QCOMPARE(js(stored), js(Json{{"id", "s1"},
                                     {"openedByName", "Boss"},
                                     {"receiptCashierMode", "user"},
                                     {"receiptCashierName", "Kate"}}));
        QCOMPARE(store.shift().receiptCashierMode(), std::optional<QString>(QStringLiteral("user")));

        // No shift is stored as no key at all, not as a null value.
        store.shift().set(std::nullopt);
        QVERIFY(!device.prefs().contains(key(kL1, "shift")));
        store.clear();
    }

    // Two refreshes of one list while the first runs make one fetch and both
    // get its result; an unchanged answer writes and notifies nothing; an
    // answer for a location the store has left is dropped.
    void refreshListIsSingleFlight()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        velktest::await(store.sync()); // the start's sync, which finds no service, has told its listeners
        int fetches = 0;
        QString askedFor;
        Json answer = Json::array({Json{{"id", "c1"}}});
        // Counts its calls and notes the location it was asked for, then sleeps 1000 ms on the
        // device's clock. The fetch stays under way until the test advances that clock, so the
        // test decides what happens meanwhile.
        auto fetch = [&](ServiceClient api) -> QCoro::Task<Json> {
            ++fetches;
            askedFor = api.locationId;
            co_await sleepFor(1000);
            co_return Json(answer); // a copy: GCC 12 would move from the captured variable
        };
        QSignalSpy changed(&store.lists(), &ListCaches::changed);

        std::optional<bool> first, second;
        // QCoro tasks run at once up to their first suspension, so both refreshes are under way
        // before either is awaited. Awaiting the first before making the second would let it
        // finish, and the second would then fetch by itself.
        auto both = [&]() -> QCoro::Task<> {
            auto a = store.lists().refresh(QStringLiteral("customers.u1"), fetch);
            auto b = store.lists().refresh(QStringLiteral("customers.u1"), fetch);
            first = co_await std::move(a);
            second = co_await std::move(b);
        };
        auto running = both();
        device.clock.advance(1000);
        QTRY_VERIFY(second.has_value());
        QCOMPARE(fetches, 1);
        QCOMPARE(askedFor, kL1);
        QVERIFY(*first && *second);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(js(device.prefs().value(key(kL1, "list.customers.u1"))), js(answer));

        // The same answer again: the fetch is made and the refresh succeeds, so fetches goes to 2,
        // while the count of signals stays at 1.
        auto unchanged = store.lists().refresh(QStringLiteral("customers.u1"), fetch);
        device.clock.advance(1000);
        QVERIFY(velktest::await(std::move(unchanged)));
        QCOMPARE(fetches, 2);
        QCOMPARE(changed.count(), 1);

        // One element that is not an object makes the whole answer unusable. The refresh gives
        // false and the list held before, with its one row, stays.
        answer = Json::array({Json{{"id", "c1"}}, "not an object"});
        auto wrongShape = store.lists().refresh(QStringLiteral("customers.u1"), fetch);
        device.clock.advance(1000);
        QVERIFY(!velktest::await(std::move(wrongShape)));
        QCOMPARE(store.lists().cached(QStringLiteral("customers.u1"))->size(), 1);

        // The store moves to L2 while L1's fetch still sleeps. Its answer must not appear under
        // L2, nor replace the c1 stored for L1.
        answer = Json::array({Json{{"id", "c2"}}});
        auto late = store.lists().refresh(QStringLiteral("customers.u1"), fetch);
        velktest::await(store.start(QStringLiteral("L2")));
        device.clock.advance(1000);
        QVERIFY(!velktest::await(std::move(late)));
        QVERIFY(!store.lists().cached(QStringLiteral("customers.u1")));
        QCOMPARE(js(device.prefs().value(key(kL1, "list.customers.u1"))),
                 js(Json::array({Json{{"id", "c1"}}})));
        store.clear();
    }

    // A list of thousands of rows is compared with the one held away from
    // the window: the same rows tell nothing and keep the list held, one row
    // changed at its end replaces it and tells.
    void refreshOfALongListComparesEveryRow()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        velktest::await(store.sync());
        Json answer = Json::array();
        // The ids and the `spent` values follow the row number, so no two rows are alike and the
        // last one has 2999.
        for (int i = 0; i < 3000; ++i)
            answer.push_back(Json{{"id", "c" + std::to_string(i)}, {"spent", i}});
        auto fetch = [&](ServiceClient) -> QCoro::Task<Json> {
            co_return Json(answer); // a copy: GCC 12 would move from the captured variable
        };
        const QString name = QStringLiteral("customers.u1");
        QSignalSpy changed(&store.lists(), &ListCaches::changed);
        QVERIFY(velktest::await(store.lists().refresh(name, fetch)));
        QCOMPARE(changed.count(), 1);
        // QList shares its data between copies. Holding this one keeps the block alive, so its
        // address cannot be reused for a new list, and the equal address further down means that
        // the list was not replaced.
        const QList<Json> first = store.lists().cached(name).value();

        QVERIFY(velktest::await(store.lists().refresh(name, fetch)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.lists().cached(name)->constData(), first.constData());

        // The length and the first 2999 rows are unchanged, so a comparison that stopped early or
        // looked at the size alone would miss this.
        answer[2999]["spent"] = -1;
        QVERIFY(velktest::await(store.lists().refresh(name, fetch)));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(js(jsonlist::toArray(*store.lists().cached(name))), js(answer));
        QCOMPARE(js(device.prefs().value(key(kL1, "list.customers.u1"))), js(answer));
        store.clear();
    }

    // A caller that has just changed a list at the service must not be handed
    // a fetch that was answered before its change: it waits that one out and
    // fetches again, while a plain refresh still shares the running fetch.
    void refreshAfterAChangeFetchesAgain()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        velktest::await(store.sync());
        int fetches = 0;
        Json answer = Json::array({Json{{"id", "d1"}}, Json{{"id", "d2"}}});
        auto fetch = [&](ServiceClient) -> QCoro::Task<Json> {
            // Copied before the sleep, so the first fetch brings d1 and d2 even though `answer`
            // changes while it is under way.
            const Json answered = answer; // as the service had it when asked
            ++fetches;
            co_await sleepFor(1000);
            co_return answered;
        };
        const QString name = QStringLiteral("debts.u1");

        auto before = store.lists().refresh(name, fetch);
        answer = Json::array({Json{{"id", "d2"}}}); // d1 settled meanwhile
        auto after = store.lists().refreshAfterChange(name, fetch);
        device.clock.advance(1000);
        QVERIFY(velktest::await(std::move(before)));
        // The second fetch begins once the first has ended, and its 1000 ms count from then.
        // Waiting for the 2 before advancing again matters: an earlier advance would pass before
        // that sleep had begun, and the await would not end.
        QTRY_COMPARE(fetches, 2);
        device.clock.advance(1000);
        QVERIFY(velktest::await(std::move(after)));
        // The later answer is the one that stays, so the settled d1 is gone.
        QCOMPARE(js(jsonlist::toArray(*store.lists().cached(name))), js(answer));

        // Nothing under way: one fetch, as a plain refresh.
        answer = Json::array();
        auto alone = store.lists().refreshAfterChange(name, fetch);
        device.clock.advance(1000);
        QVERIFY(velktest::await(std::move(alone)));
        QCOMPARE(fetches, 3);
        QCOMPARE(store.lists().cached(name)->size(), 0);
        store.clear();
    }

    void patchList()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        QSignalSpy changed(&store.lists(), &ListCaches::changed);
        // No list has a size of -1, so a function that was never called would show.
        int seen = -1;
        // A list that was never cached reaches the function as an empty one, which gives the 0
        // below. What the function returns is held, stored and announced.
        store.lists().patch(QStringLiteral("holds"), [&](QList<Json> list) {
            seen = int(list.size());
            list.append(Json{{"id", "h1"}});
            return list;
        });
        QCOMPARE(seen, 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(js(device.prefs().value(key(kL1, "list.holds"))), js(Json::array({Json{{"id", "h1"}}})));
        // The returned list replaces the held one as a whole. An empty result leaves an empty list
        // in the cache, not an absent one.
        store.lists().patch(QStringLiteral("holds"), [&](QList<Json> list) {
            seen = int(list.size());
            return QList<Json>();
        });
        QCOMPARE(seen, 1);
        QCOMPARE(js(store.lists().cached(QStringLiteral("holds")).value()), QByteArray("[]"));
        store.clear();
    }

    void devicePairing()
    {
        Device device(false);
        Prefs &prefs = device.prefs();
        // Before any pairing a read gives no value, and that is no error.
        QVERIFY(!velktest::await(DevicePairing::readLocationId()));

        velktest::await(DevicePairing::saveLocationId(kL1, QStringLiteral("dev-1")));
        velktest::await(DevicePairing::saveToken(QStringLiteral("tok-secret")));
        velktest::await(DevicePairing::saveRegionBase(QStringLiteral("https://api.example")));
        QCOMPARE(velktest::await(DevicePairing::readLocationId()), std::optional<QString>(kL1));
        QCOMPARE(velktest::await(DevicePairing::readDeviceId()),
                 std::optional<QString>(QStringLiteral("dev-1")));
        QCOMPARE(velktest::await(DevicePairing::readToken()),
                 std::optional<QString>(QStringLiteral("tok-secret")));
        QCOMPARE(velktest::await(DevicePairing::readRegionBase()),
                 std::optional<QString>(QStringLiteral("https://api.example")));
        // The token is a secret: nowhere in the preferences.
        for (const QString &k : prefs.keys())
            QVERIFY2(!json::dump(*prefs.value(k)).contains("tok-secret"), qPrintable(k));

        // A registration stores the location alone and keeps the device id.
        velktest::await(DevicePairing::saveLocationId(QStringLiteral("L2")));
        QCOMPARE(velktest::await(DevicePairing::readDeviceId()),
                 std::optional<QString>(QStringLiteral("dev-1")));

        // Saving no value removes the token. Another is saved right after, so that clear has one
        // to remove.
        velktest::await(DevicePairing::saveToken(std::nullopt));
        QVERIFY(!velktest::await(DevicePairing::readToken()));
        velktest::await(DevicePairing::saveToken(QStringLiteral("tok-2")));

        velktest::await(DevicePairing::clear());
        QVERIFY(!velktest::await(DevicePairing::readLocationId()));
        QVERIFY(!velktest::await(DevicePairing::readDeviceId()));
        QVERIFY(!velktest::await(DevicePairing::readToken()));
        // The region's base is not part of the pairing that clear undoes: it outlasts the
        // location, the device id and the token.
        QCOMPARE(velktest::await(DevicePairing::readRegionBase()),
                 std::optional<QString>(QStringLiteral("https://api.example")));
    }
};

VELK_TEST(OfflineStoreTest)

#include "offline_store_test.moc"
