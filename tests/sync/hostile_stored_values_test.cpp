#include "await.h"
#include "sync_fixture.h"
#include "test_main.h"

#include "sync/cash_shift.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/till_messages.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

const QByteArray kDeepArrays = QByteArray(100'000, '[') + QByteArray(100'000, ']');
const QByteArray kUnclosed = QByteArray(100'000, '[');

QByteArray deepObjects()
{
    QByteArray out;
    out.reserve(100'000 * 7);
    for (int i = 0; i < 100'000; ++i)
        out += "{\"a\":";
    out += '1';
    return out + QByteArray(100'000, '}');
}

// Writes `bytes` as they are into a table of an SQLite file, past the
// writer that would never store them.
bool writeRaw(const QString &path, const QString &statement, const QVariantList &values)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(statement);
            for (const QVariant &v : values)
                q.addBindValue(v);
            done = q.exec();
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
    return done;
}

} // namespace

// What the device keeps of the service's answers and of its own queue is
// outside data too: a file changed behind the till's back. Every place the
// store reads back at start holding a value nested 100 000 deep (closed or
// not): the store starts, that value reads as absent, and the queued sale
// stored beside it is still there.
class HostileStoredValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBackAsAbsent_data()
    {
        QTest::addColumn<QString>("place"); // a stored value of the location, or "outbox row" / "journal"
        QTest::addColumn<QByteArray>("bytes");
        const QList<QPair<const char *, QByteArray>> values = {
            {"arrays", kDeepArrays}, {"objects", deepObjects()}, {"unclosed", kUnclosed}};
        for (const char *place : {"menu", "shift", "messages", "pendingReads", "activeOrders", "tables",
                                  "list.roster", "outbox row", "journal"}) {
            for (const auto &[name, bytes] : values)
                QTest::newRow((QByteArray(place) + ", nested " + name).constData()) << place << bytes;
        }
    }

    void readsBackAsAbsent()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, bytes);
        Device device(false);
        const bool journal = place == u"journal";
        if (journal) {
            // Read once, when the queue moves into a new store.
            device.writeJournalBytes(kL1, bytes);
        } else {
            OfflineStore store;
            velktest::await(store.start(kL1));
            QVERIFY(store.outbox().append(Json{{"clientUuid", "kept"}, {"total", 1000}}));
            store.clear();
        }
        if (place == u"outbox row") {
            QVERIFY(writeRaw(device.outboxDbPath(kL1),
                             QStringLiteral("INSERT INTO outbox (row, entry) VALUES (?, ?)"),
                             {qint64(1) << 40, bytes}));
        } else if (!journal) {
            QVERIFY(writeRaw(device.prefs().path(),
                             QStringLiteral("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)"),
                             {QStringLiteral("velk.offline.L1.") + place, QString::fromLatin1(bytes)}));
        }

        OfflineStore store;
        velktest::await(store.start(kL1));
        QVERIFY(store.isStarted());
        QStringList ids;
        for (const Json &e : store.outbox().entries())
            ids.append(QString::fromStdString(e.value("clientUuid", std::string("?"))));
        QCOMPARE(ids, journal ? QStringList() : QStringList{QStringLiteral("kept")});
        QVERIFY(!store.menu());
        QVERIFY(!store.shift().current());
        QVERIFY(store.messages().items().isEmpty());
        QVERIFY(store.feed().activeOrders().isEmpty());
        QVERIFY(store.feed().tables().tables.isEmpty());
        QVERIFY(!store.lists().cached(QStringLiteral("roster")));
        store.clear();
    }
};

VELK_TEST(HostileStoredValuesTest)

#include "hostile_stored_values_test.moc"
