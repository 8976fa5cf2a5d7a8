#include "await.h"
#include "file_size_limit.h"
#include "sync_fixture.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/roster_user.h"
#include "core/uuid.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

Json entry(const std::string &id, std::size_t fill = 0)
{
    return Json{{"clientUuid", id}, {"total", 1000}, {"fill", std::string(fill, 'x')}};
}

QString idsOf(const QList<Json> &entries)
{
    QStringList ids;
    for (const Json &e : entries)
        ids.append(QString::fromStdString(e.value("clientUuid", std::string("?"))));
    return ids.join(u',');
}

QStringList startedIds(const QString &locationId)
{
    OfflineStore store;
    velktest::await(store.start(locationId));
    const QString ids = idsOf(store.outbox().entries());
    store.clear();
    return ids.isEmpty() ? QStringList() : ids.split(u',');
}

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

Json toJson(const QStringList &ids)
{
    Json out = Json::array();
    for (const QString &id : ids)
        out.push_back(id.toStdString());
    return out;
}

// One run of a till kept in `folder` (see the helper): queues an order under
// `id` when one is given, as the user nobody when `asNobody`. What it saw.
Json tillRun(const QString &folder, const QString &id, bool asNobody)
{
    QStringList args{folder, kL1};
    if (!id.isEmpty())
        args.append(id);
    QProcess till;
    if (asNobody) {
        args.prepend(velktest::besideProgram(VELK_OUTBOX_ENQUEUE));
        args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                           QStringLiteral("--clear-groups"), QStringLiteral("--")} +
               args;
        till.start(QStringLiteral("setpriv"), args);
    } else {
        till.start(velktest::besideProgram(VELK_OUTBOX_ENQUEUE), args);
    }
    if (!till.waitForFinished(120'000) || till.exitCode() != 0) {
        qWarning().noquote() << "the till run failed:" << till.errorString() << till.readAllStandardError();
        return Json::object();
    }
    const QByteArray out = till.readAllStandardOutput().trimmed();
    const QByteArray last = out.mid(out.lastIndexOf('\n') + 1);
    return json::tryParse(last).value_or(Json::object());
}

} // namespace

class OutboxStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // A store that does not read is moved aside untouched; the till starts
    // with an empty outbox in a fresh store and queues into it.
    void damagedStoreIsMovedAside_data()
    {
        QTest::addColumn<bool>("foreignTables");
        QTest::newRow("not a database") << false;
        QTest::newRow("a database of other tables") << true;
    }

    void damagedStoreIsMovedAside()
    {
        QFETCH(bool, foreignTables);
        Device device(false);
        const QString path = device.outboxDbPath(kL1);
        QDir().mkpath(device.journalFolder());
        if (foreignTables) {
            {
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("CREATE TABLE outbox (x TEXT)")));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO outbox VALUES ('kept')")));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'v'));
        }
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^OutboxDb: damaged store moved")));
        {
            OfflineStore store;
            velktest::await(store.start(kL1));
            QVERIFY(store.isStarted());
            QVERIFY(store.outbox().entries().isEmpty());
            QVERIFY(store.outbox().append(entry("a")));
            store.clear();
        }
        const QStringList aside =
            QDir(device.journalFolder()).entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(device.journalFolder()).filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        QCOMPARE(startedIds(kL1), QStringList{QStringLiteral("a")});
    }

    // A disk that is full: the enqueue says so, the entry is nowhere (not in
    // the outbox, not announced), and after a restart the queue before it is
    // whole, with nothing of the refused entry in it. Once there is room the
    // till queues again.
    void fullDiskRefusesTheEntry()
    {
        Device device(false);
        {
            OfflineStore store;
            velktest::await(store.start(kL1));
            QVERIFY(store.outbox().append(entry("a")));
            QVERIFY(store.outbox().append(entry("b")));
            const QString path = device.outboxDbPath(kL1);
            const qint64 largest = std::max({sizeOf(path), sizeOf(path + "-wal"), sizeOf(path + "-shm")});
            QSignalSpy changed(&store.outbox(), &Outbox::changed);
            {
                velktest::FileSizeLimit full(rlim_t(largest) + 512);
                QVERIFY(full.isSet());
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
                QVERIFY(!store.outbox().enqueueOrder(entry("big", 256 * 1024)));
            }
            QCOMPARE(idsOf(store.outbox().entries()), QStringLiteral("a,b"));
            QCOMPARE(store.outbox().pendingCount(), 2);
            QCOMPARE(changed.count(), 0);
            QVERIFY(!store.outbox().flushing()); // nothing to replay
            store.clear();
        }
        QCOMPARE(startedIds(kL1), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        OfflineStore store;
        velktest::await(store.start(kL1));
        QVERIFY(store.outbox().append(entry("c", 256 * 1024)));
        store.clear();
        QCOMPARE(startedIds(kL1),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    // A profile folder that refuses writes: the enqueue says so, the entry is
    // nowhere (not in the outbox, not announced, nothing to replay), and the
    // next start finds the queue as it was. The tests run as root, whom
    // folder permissions never refuse, so the till runs as another user.
    void refusedFolderRefusesTheEntry_data()
    {
        QTest::addColumn<QStringList>("earlier");
        QTest::newRow("no store yet") << QStringList();
        QTest::newRow("a store from before") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    }

    void refusedFolderRefusesTheEntry()
    {
        QFETCH(QStringList, earlier);
        const bool root = ::geteuid() == 0;
        if (root && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root without setpriv: no other user to run the till as");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("velk_outbox"))));
        for (const QString &id : earlier)
            QVERIFY(tillRun(folder, id, false).value("stored", false));

        // Read-only for the till: root's files under root, or no write bits.
        const auto setWritable = [&](bool writable) {
            QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            QStringList paths{folder};
            while (it.hasNext())
                paths.append(it.next());
            for (const QString &path : paths) {
                const bool isDir = QFileInfo(path).isDir();
                QFile::Permissions p = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
                if (isDir)
                    p |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
                if (writable || root)
                    p |= QFile::WriteOwner;
                QVERIFY(QFile::setPermissions(path, p));
            }
        };
        setWritable(false);
        const Json refused = tillRun(folder, QStringLiteral("refused"), root);
        setWritable(true);
        QVERIFY2(refused.value("uid", 0) != 0, "the till ran as root, whom nothing is refused");
        // A store it cannot write is not opened at all: its queue waits,
        // untouched, for a start that can write.
        QCOMPARE(refused.value("stored", true), false);
        QCOMPARE(js(refused.value("after", Json())), js(refused.value("before", Json())));
        QCOMPARE(refused.value("pending", -1), int(refused.value("before", Json::array()).size()));
        QCOMPARE(refused.value("announced", -1), 0);
        QCOMPARE(refused.value("flushing", true), false);

        const Json restarted = tillRun(folder, QString(), false);
        QCOMPARE(js(restarted.value("before", Json())), js(toJson(earlier)));
    }

    // Ids that the earlier file name made alike (characters outside the safe
    // set became '_'), and one too long for a file name: each location has a
    // store of its own, read back by that location only.
    void eachLocationItsOwnStore_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("other script") << "точка"
                                      << "место";
        QTest::newRow("slash") << "a/b"
                               << "a_b";
        QTest::newRow("space") << "a b"
                               << "a_b";
        QTest::newRow("dot") << "a.b"
                             << "a_b";
        QTest::newRow("300 characters") << QString(300, u'x') << QString(299, u'x');
    }

    void eachLocationItsOwnStore()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Device device(false);
        QVERIFY(OutboxDb::filePath(first) != OutboxDb::filePath(second));
        for (const QString &loc : {first, second}) {
            OfflineStore store;
            velktest::await(store.start(loc));
            QVERIFY(store.outbox().append(entry(loc.left(8).toStdString())));
            store.clear();
        }
        QCOMPARE(startedIds(first), QStringList{first.left(8)});
        QCOMPARE(startedIds(second), QStringList{second.left(8)});
    }

    // A store under the name the earlier rule gave is moved to the location's
    // name once, and holds the id from then on; a store that names another
    // location is never read as this one's.
    void earlierNameMovesOnce()
    {
        Device device(false);
        const QString id = QStringLiteral("a/b");
        const QString earlier = QDir(device.journalFolder()).filePath(QStringLiteral("a_b.sqlite"));
        {
            // What the earlier rule wrote for a/b: no id inside.
            OfflineStore store;
            velktest::await(store.start(QStringLiteral("a_b")));
            QVERIFY(store.outbox().append(entry("old")));
            store.clear();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
            db.setDatabaseName(earlier);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("DELETE FROM meta WHERE key = 'locationId'")));
            QCOMPARE(q.numRowsAffected(), 1);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

        QCOMPARE(startedIds(id), QStringList{QStringLiteral("old")});
        QVERIFY(!QFileInfo::exists(earlier));
        QVERIFY(QFileInfo::exists(OutboxDb::filePath(id)));
        QCOMPARE(startedIds(id), QStringList{QStringLiteral("old")});
        QCOMPARE(startedIds(QStringLiteral("a_b")), QStringList());

        // A file under a location's name that holds another id: set aside
        // as it is, never read as this location's queue.
        QVERIFY(QFile::remove(OutboxDb::filePath(QStringLiteral("a_b"))));
        QVERIFY(QFile::copy(OutboxDb::filePath(id), OutboxDb::filePath(QStringLiteral("a_b"))));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
        QCOMPARE(startedIds(QStringLiteral("a_b")), QStringList());
        QCOMPARE(startedIds(id), QStringList{QStringLiteral("old")});
    }

    // A shift opened or closed on the till alone counts only once its queued
    // change is stored: on a full disk the shift stays as it was.
    void fullDiskLeavesTheShiftAsItWas()
    {
        Device device(false);
        OfflineStore store;
        velktest::await(store.start(kL1));
        RosterUser cashier;
        cashier.id = QStringLiteral("u-cashier");
        cashier.name = QStringLiteral("Тимур Юсупов");
        const Json open = {{"id", "s1"}, {"openedAt", "2026-03-02T04:00:00Z"}};
        const QString path = device.outboxDbPath(kL1);
        const qint64 largest = std::max({sizeOf(path), sizeOf(path + "-wal"), sizeOf(path + "-shm")});
        {
            velktest::FileSizeLimit full(rlim_t(largest) + 512);
            QVERIFY(full.isSet());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
            QVERIFY(!store.shift().openOffline(cashier, 30000));
        }
        QVERIFY(!store.shift().current());
        store.shift().set(open);
        {
            velktest::FileSizeLimit full(rlim_t(largest) + 512);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^OutboxDb: ")));
            QVERIFY(!store.shift().closeOffline(QStringLiteral("s1"), 30000, cashier.id, newUuid()));
        }
        QCOMPARE(js(store.shift().current()), js(open));
        QVERIFY(store.outbox().entries().isEmpty());
        store.clear();
    }
};

VELK_TEST(OutboxStoreTest)

#include "outbox_store_test.moc"
