/*
 * Exercises the Prefs key-value store against real SQLite files in a temporary directory, from
 * typed reads and prefix removal to cached writes, damaged files and a killed writer. A
 * table-driven test pairs a _data slot, which fills the rows, with the slot that Qt Test then runs
 * once per row. Persistence is checked either by ending one Prefs and opening another on the same
 * path, or by keeping a second one open beside it. The tests share one directory, so they use
 * different file names to keep their keys apart. The kill test drives a separate writer program
 * and follows its progress through its standard output.
 */
#include "test_main.h"
#include "test_paths.h"

#include "disk_syncs.h"
#include "platform/clock.h"
#include "platform/prefs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

class PrefsTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files made for one row are still there for the next;
    // the directory and its contents are deleted with it.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Values are compared by their serialized text because that keeps 1 and 1.0 apart, which a
    // numeric comparison would not.
    static QString dump(const Json &j) { return QString::fromStdString(j.dump()); }

private slots:
    // Rows pair a stored JSON value with the getter that reads it. Getters do not convert between
    // kinds, with one exception: an integer may be read as a number, so 1 comes back as 1.0, while
    // a stored 1.0 is refused as an integer.
    void typedReads_data()
    {
        QTest::addColumn<QString>("stored"); // JSON text
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("read"); // JSON text of what the getter gives

        QTest::newRow("string as string") << R"("ru")"
                                          << "string" << true << R"("ru")";
        QTest::newRow("number as string") << "1"
                                          << "string" << false << "";
        QTest::newRow("integer as integer") << "2"
                                            << "integer" << true << "2";
        QTest::newRow("negative integer") << "-1"
                                          << "integer" << true << "-1";
        QTest::newRow("fraction as integer") << "1.0"
                                             << "integer" << false << "";
        QTest::newRow("text digits as integer") << R"("1")"
                                                << "integer" << false << "";
        QTest::newRow("boolean as integer") << "true"
                                            << "integer" << false << "";
        // This is 2^64 - 1, beyond the largest qint64, so the getter has to answer with nothing
        // instead of a wrapped negative number.
        QTest::newRow("too large for integer") << "18446744073709551615"
                                               << "integer" << false << "";
        QTest::newRow("fraction as number") << "1.15"
                                            << "number" << true << "1.15";
        QTest::newRow("integer as number") << "1"
                                           << "number" << true << "1.0";
        QTest::newRow("text as number") << R"("1.15")"
                                        << "number" << false << "";
        QTest::newRow("boolean as boolean") << "false"
                                            << "boolean" << true << "false";
        QTest::newRow("zero as boolean") << "0"
                                         << "boolean" << false << "";
        // A stored null is no boolean, yet the raw read at the end of the test must still return
        // it as null.
        QTest::newRow("null as boolean") << "null"
                                         << "boolean" << false << "";
        QTest::newRow("object as string") << R"({"a":1})"
                                          << "string" << false << "";
    }

    // Stores the JSON under one key, reads it through the getter that kind names and wraps the
    // answer in Json again, so that a single optional can stand for four different return types.
    // It stays empty when the getter refuses the value.
    void typedReads()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kind);
        QFETCH(bool, present);
        QFETCH(QString, read);

        // The rows share this file and key, so from the second row on set() also has to replace a
        // value that may be of another kind.
        Prefs prefs(file(QStringLiteral("typed.sqlite")));
        const QString key = QStringLiteral("velk.value");
        QVERIFY(prefs.set(key, Json::parse(stored.toStdString())));
        std::optional<Json> got;
        if (kind == u"string") {
            if (auto v = prefs.string(key))
                got = Json(v->toStdString());
        } else if (kind == u"integer") {
            if (auto v = prefs.integer(key))
                got = Json(*v);
        } else if (kind == u"number") {
            if (auto v = prefs.number(key))
                got = Json(*v);
        } else if (auto v = prefs.boolean(key)) {
            // Reached for the one kind the rows have left, boolean, and only when the getter found
            // a value.
            got = Json(*v);
        }
        QCOMPARE(got.has_value(), present);
        // Guards the dereference: got is empty in the rows that expect no value.
        if (present)
            QCOMPARE(dump(*got), dump(Json::parse(read.toStdString())));
        // The raw value is there whatever its kind.
        QCOMPARE(dump(*prefs.value(key)), dump(Json::parse(stored.toStdString())));
    }

    // A stored value nested deeper than any real one reads as none: copying
    // or destroying it would overflow the stack.
    void deepValueReadsAsNone()
    {
        const QString path = file(QStringLiteral("deep.sqlite"));
        {
            Prefs prefs(path);
            // Creates the row that the UPDATE below changes. Without it the UPDATE would match
            // nothing, still succeed, and the test would pass for the wrong reason.
            QVERIFY(prefs.set(QStringLiteral("velk.deep"), Json(1)));
        }
        {
            // Writes the text straight into the table, because building the same value as Json for
            // set() would run into the very overflow described above.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("deep"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE prefs SET value = ? WHERE key = 'velk.deep'"));
            // The brackets balance, so this is well-formed JSON and can be refused only for its
            // depth of 100,000, not for its syntax.
            q.addBindValue(QString(100'000, u'[') + QString(100'000, u']'));
            QVERIFY(q.exec());
            // The query is finished, the connection closed and both objects destroyed by the end
            // of the scope, before removeDatabase(). Qt warns and invalidates the connection's
            // queries if the name is still in use at that point.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("deep"));
        Prefs prefs(path);
        QVERIFY(!prefs.value(QStringLiteral("velk.deep")));
        // contains() has to agree with value(): the row is still in the table, but the key counts
        // as absent.
        QVERIFY(prefs.contains(QStringLiteral("velk.deep")) == false);
    }

    void valuesSurviveReopen()
    {
        const QString path = file(QStringLiteral("reopen.sqlite"));
        {
            // The scope ends this store before the second one opens, so the values read further
            // down have to come from the file.
            Prefs prefs(path);
            QVERIFY(prefs.isPersistent());
            QVERIFY(prefs.setString(QStringLiteral("velk.locale"), QStringLiteral("uz")));
            QVERIFY(prefs.setNumber(QStringLiteral("velk.textScale.u1"), 1.15));
            // The keys are deliberately out of alphabetical order: sorting would put list before
            // name, and the last check of this test would then fail.
            QVERIFY(prefs.set(QStringLiteral("velk.offline.L1.menu"),
                              Json{{"name", "Кафе «Велк»"}, {"list", {1, 2, 3}}}));
            QVERIFY(prefs.setBoolean(QStringLiteral("velk.gone"), true));
            QVERIFY(prefs.remove(QStringLiteral("velk.gone")));
        }
        Prefs again(path);
        QCOMPARE(again.string(QStringLiteral("velk.locale")), std::optional<QString>(QStringLiteral("uz")));
        // The optionals are compared with ==, so 1.15 has to come back as exactly the same double
        // and not as a rounded copy.
        QCOMPARE(again.number(QStringLiteral("velk.textScale.u1")), std::optional<double>(1.15));
        QCOMPARE(dump((*again.value(QStringLiteral("velk.offline.L1.menu")))["name"]),
                 QStringLiteral("\"Кафе «Велк»\""));
        QVERIFY(!again.contains(QStringLiteral("velk.gone")));
        // Key order is kept inside a stored object.
        QCOMPARE(again.value(QStringLiteral("velk.offline.L1.menu"))->begin().key(), std::string("name"));
    }

    // The matched column lists which keys of the fixed set in prefixRange() start with the prefix,
    // in the order keys() has to return them.
    void prefixRange_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("matched");

        // The trailing dot separates the two locations. With it, velk.offline.L10.menu does not
        // match, and neither does the bare key velk.offline.L1.
        QTest::newRow("location L1 is not L10")
            << "velk.offline.L1." << QStringList{"velk.offline.L1.menu", "velk.offline.L1.outbox"};
        QTest::newRow("L10 alone") << "velk.offline.L10." << QStringList{"velk.offline.L10.menu"};
        // In an SQL LIKE pattern % matches any run of characters and _ any single one. Used as a
        // pattern, either of these two prefixes would also take velk.xay and velk.xby, so the
        // match has to be literal.
        QTest::newRow("percent is not a pattern") << "velk.x%" << QStringList{"velk.x%y"};
        QTest::newRow("underscore is not a pattern") << "velk.x_" << QStringList{"velk.x_y"};
        QTest::newRow("non-Latin prefix") << "velk.ё" << QStringList{"velk.ёж"};
        QTest::newRow("prefix is a whole key") << "velk.locale" << QStringList{"velk.locale", "velk.localeX"};
        QTest::newRow("nothing under it") << "velk.none." << QStringList{};
        // U+10FFFF has no successor, so an upper bound for the range cannot be made by raising the
        // last character by one. The key with U+1F600 is the neighbour that must stay out.
        QTest::newRow("last code point is the largest")
            << QString::fromUcs4(U"velk.\U0010FFFF") << QStringList{QString::fromUcs4(U"velk.\U0010FFFFz")};
    }

    void prefixRange()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, matched);

        // The random number gives a row its own file, so it starts from an empty store and not
        // from the keys that earlier rows left behind.
        const QString path =
            file(QStringLiteral("prefix-") + QString::number(QRandomGenerator::global()->generate()) +
                 QStringLiteral(".sqlite"));
        Prefs prefs(path);
        const QStringList all = {
            "velk.offline.L1.menu",
            "velk.offline.L1.outbox",
            "velk.offline.L10.menu",
            "velk.offline.L2.menu",
            "velk.offline.L1",
            "velk.x%y",
            "velk.xay",
            "velk.x_y",
            "velk.xby",
            "velk.ёж",
            "velk.ж",
            "velk.locale",
            "velk.localeX",
            QString::fromUcs4(U"velk.\U0010FFFFz"),
            QString::fromUcs4(U"velk.\U0001F600"),
        };
        for (const QString &key : all)
            QVERIFY(prefs.setInteger(key, 1));
        const QStringList &expected = matched;
        // Comparing the lists checks the order as well as the set of keys.
        QCOMPARE(prefs.keys(prefix), expected);
        // removePrefix() returns how many keys it removed: 2 for the L1 row, 0 for the row where
        // nothing matches. The loop after it makes sure that exactly the expected keys went and
        // their near misses stayed.
        QCOMPARE(prefs.removePrefix(prefix), int(expected.size()));
        for (const QString &key : all)
            QCOMPARE(prefs.contains(key), !expected.contains(key));
        QCOMPARE(prefs.keys(prefix), QStringList());
    }

    void emptyPrefixListsEverything()
    {
        Prefs prefs(file(QStringLiteral("all.sqlite")));
        // Written as b and then a, so the expected a, b shows that keys() sorts and does not
        // follow insertion order.
        prefs.setInteger(QStringLiteral("b"), 1);
        prefs.setInteger(QStringLiteral("a"), 1);
        QCOMPARE(prefs.keys(), (QStringList{"a", "b"}));
        // An empty prefix matches both keys, so this call clears the whole store.
        QCOMPARE(prefs.removePrefix({}), 2);
        QCOMPARE(prefs.keys(), QStringList());
    }

    // A cached value reads back at once, through every read, and gives way to
    // whatever is written after it; only the last write of a key counts.
    void cachedValuesReadAtOnce_data()
    {
        QTest::addColumn<QStringList>(
            "steps"); // "cache k v", "set k v", "drop k" (cached), "remove k", "prefix p"
        QTest::addColumn<QString>("stored"); // key=value pairs the store then holds, in key order

        QTest::newRow("cached value") << QStringList{"cache velk.a 1"} << "velk.a=1";
        QTest::newRow("the last cached value")
            << QStringList{"cache velk.a 1", "cache velk.a 2"} << "velk.a=2";
        QTest::newRow("a write after it wins") << QStringList{"cache velk.a 1", "set velk.a 2"} << "velk.a=2";
        QTest::newRow("a cached value after a write wins")
            << QStringList{"set velk.a 1", "cache velk.a 2"} << "velk.a=2";
        QTest::newRow("removed after it") << QStringList{"cache velk.a 1", "remove velk.a"} << "";
        // The removal is only cached, yet it has to hide the stored velk.a from reads at once and
        // leave velk.b alone.
        QTest::newRow("cached removal of a stored value")
            << QStringList{"set velk.a 1", "set velk.b 2", "drop velk.a"} << "velk.b=2";
        QTest::newRow("stored again after a cached removal")
            << QStringList{"set velk.a 1", "drop velk.a", "set velk.a 3"} << "velk.a=3";
        // velk.l.a was stored and velk.l.b only cached. The removal has to count both, which is
        // the 2 that the test asserts for a prefix step.
        QTest::newRow("a prefix removal takes cached values")
            << QStringList{"set velk.l.a 1", "cache velk.l.b 2", "cache velk.m 3", "prefix velk.l."}
            << "velk.m=3";
        // UTF-16 puts U+FF5E after the surrogates of U+1F600; the file's
        // order (code points) puts it before.
        QTest::newRow("listed in code point order")
            << QStringList{QString::fromUcs4(U"set velk.\U0001F600 1"),
                           QString::fromUcs4(U"cache velk.\uFF5E 2"), "cache velk.0 3"}
            << QString::fromUcs4(U"velk.0=3;velk.\uFF5E=2;velk.\U0001F600=1");
    }

    // Plays the steps on one store, compares what it holds while it is open, then destroys it and
    // compares again through a new store. No step flushes and nothing waits for a burst to end, so
    // the second comparison relies on the first store writing out its cached values when it is
    // destroyed.
    void cachedValuesReadAtOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, stored);

        const QString path =
            file(QStringLiteral("cached-") + QString::number(QRandomGenerator::global()->generate()) +
                 QStringLiteral(".sqlite"));
        // Joins the pairs in the order keys() gives them, so one string comparison covers
        // presence, values and order together.
        const auto held = [](Prefs &prefs) {
            QStringList pairs;
            for (const QString &key : prefs.keys(QStringLiteral("velk.")))
                pairs.append(key + u'=' + dump(*prefs.value(key)));
            return pairs.join(u';');
        };
        {
            Prefs prefs(path);
            for (const QString &step : steps) {
                // Splitting at spaces means that a key or value in a step must not contain one.
                // For "cache velk.a 1" the parts are the verb, the key and the number.
                const QStringList part = step.split(u' ');
                if (part[0] == u"cache")
                    prefs.setCached(part[1], Json(part[2].toInt()));
                else if (part[0] == u"set")
                    QVERIFY(prefs.set(part[1], Json(part[2].toInt())));
                else if (part[0] == u"drop")
                    prefs.removeCached(part[1]);
                else if (part[0] == u"remove")
                    QVERIFY(prefs.remove(part[1]));
                else if (part[0] == u"prefix")
                    QCOMPARE(prefs.removePrefix(part[1]), 2);
            }
            QCOMPARE(held(prefs), stored);
            // Repeats the check through a typed getter: velk.a=1 is cut at the equals sign into
            // the key velk.a and the integer 1. SkipEmptyParts makes the loop do nothing for a row
            // that expects an empty store.
            for (const QString &pair : stored.split(u';', Qt::SkipEmptyParts))
                QCOMPARE(prefs.integer(pair.section(u'=', 0, 0)),
                         std::optional<qint64>(pair.section(u'=', 1).toLongLong()));
        }
        // What the store held when it went is what the file holds.
        Prefs again(path);
        QCOMPARE(held(again), stored);
    }

    // Cached values reach the file together once their burst is quiet (or
    // has gone on too long), in a transaction that asks for no disk sync;
    // every other write still waits for the disk.
    void cachedValuesWaitForTheBurst()
    {
        // Time moves only through advance(), so the test can stop just short of a deadline and
        // then reach it exactly, without sleeping.
        TestClock clock;
        Clock::setInstance(&clock);
        // Runs even when a failed check returns early. Being declared before the two stores, it is
        // destroyed after them, so they still see the test clock while they shut down; the clock
        // itself goes last.
        const auto restore = qScopeGuard([] { Clock::setInstance(nullptr); });
        const QString path = file(QStringLiteral("burst.sqlite"));
        Prefs prefs(path);
        Prefs reader(path); // another connection sees only what the file holds
        // The baseline is taken after both stores are open, so syncs caused by creating the
        // database are not counted.
        const long long before = velktest::diskSyncs();

        prefs.setCached(QStringLiteral("velk.list.a"), Json::array({1}));
        // Stops 50 short of the quiet time, and the second cached value then starts the wait
        // afresh. After the next advance more than the quiet time may have passed since
        // velk.list.a, but not since velk.list.b, so neither is in the file yet.
        clock.advance(Prefs::kCacheQuietMs - 50);
        prefs.setCached(QStringLiteral("velk.list.b"), Json::array({2}));
        clock.advance(Prefs::kCacheQuietMs - 50);
        QVERIFY(!reader.contains(QStringLiteral("velk.list.a")));
        QCOMPARE(prefs.cachedWaiting(), 2);
        // Completes the quiet time counted from velk.list.b, and both values go out together.
        clock.advance(50);
        QCOMPARE(prefs.cachedWaiting(), 0);
        QCOMPARE(dump(*reader.value(QStringLiteral("velk.list.a"))), QStringLiteral("[1]"));
        QCOMPARE(dump(*reader.value(QStringLiteral("velk.list.b"))), QStringLiteral("[2]"));
        QCOMPARE(velktest::diskSyncs() - before, 0LL);

        // A steady trickle is written all the same.
        qint64 waited = 0;
        // A new value arrives every half quiet time, so the quiet deadline is never reached and
        // only the upper limit can end the loop. The check on waited turns a missing write into a
        // failure; otherwise the loop would run for ever.
        for (int i = 0; !reader.contains(QStringLiteral("velk.trickle")); ++i) {
            prefs.setCached(QStringLiteral("velk.trickle"), Json(i));
            clock.advance(Prefs::kCacheQuietMs / 2);
            waited += Prefs::kCacheQuietMs / 2;
            QVERIFY2(waited <= Prefs::kCacheLatestMs, qPrintable(QString::number(waited)));
        }
        QCOMPARE(velktest::diskSyncs() - before, 0LL);

        // A setting after the cached ones is durable when set() returns.
        QVERIFY(prefs.setString(QStringLiteral("velk.locale"), QStringLiteral("uz")));
        // Only a lower bound is asserted, since the number of syncs one commit takes depends on
        // how SQLite keeps its journal.
        QVERIFY(velktest::diskSyncs() - before >= 1);
    }

    void damagedFileIsSetAside()
    {
        const QString path = file(QStringLiteral("damaged.sqlite"));
        {
            // The scope closes the file, so its buffered bytes are on their way to the path before
            // Prefs opens it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A run of z has no SQLite header, so the file cannot be read as a database.
            f.write(QByteArray(8192, 'z'));
        }
        Prefs prefs(path);
        QVERIFY(prefs.isPersistent());
        QVERIFY(prefs.setString(QStringLiteral("velk.locale"), QStringLiteral("en")));
        QCOMPARE(prefs.string(QStringLiteral("velk.locale")), std::optional<QString>(QStringLiteral("en")));
        // The damaged file is renamed and not deleted: exactly one file with the added suffix has
        // to stand beside the new database.
        const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("damaged.sqlite.damaged-*")});
        QCOMPARE(aside.size(), 1);
    }

    // The database opened while the program starts is the first store's when
    // the store is for the same file, with what the file holds; a store for
    // another file opens its own, and a damaged file opened ahead is set
    // aside as one opened by the store itself.
    void openedAheadForTheSameFileOnly_data()
    {
        // This name goes to openAhead() and the next one to the store; they differ only in the
        // second row.
        QTest::addColumn<QString>("aheadName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("same file") << "ahead.sqlite"
                                   << "ahead.sqlite" << false;
        QTest::newRow("another file") << "ahead-other.sqlite"
                                      << "ahead-mine.sqlite" << false;
        QTest::newRow("damaged file") << "ahead-damaged.sqlite"
                                      << "ahead-damaged.sqlite" << true;
    }
    void openedAheadForTheSameFileOnly()
    {
        QFETCH(QString, aheadName);
        QFETCH(QString, name);
        QFETCH(bool, damaged);
        const QString path = file(name);
        if (damaged) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'z'));
        } else {
            // Only the store's own file gets a value. In the row with two names, reading uz back
            // therefore shows that the connection opened ahead for the other file was not used.
            Prefs earlier(path);
            QVERIFY(earlier.setString(QStringLiteral("velk.locale"), QStringLiteral("uz")));
        }
        Prefs::openAhead(file(aheadName));
        {
            Prefs prefs(path);
            QVERIFY(prefs.isPersistent());
            // A damaged file is replaced by an empty database, so the locale is absent there; an
            // intact one still holds uz.
            QCOMPARE(prefs.string(QStringLiteral("velk.locale")),
                     damaged ? std::nullopt : std::optional<QString>(QStringLiteral("uz")));
            QVERIFY(prefs.setString(QStringLiteral("velk.locale"), QStringLiteral("ru")));
        }
        Prefs again(path);
        QCOMPARE(again.string(QStringLiteral("velk.locale")), std::optional<QString>(QStringLiteral("ru")));
        // One copy and no more: opening ahead and then creating the store must not set the file
        // aside twice.
        if (damaged)
            QCOMPARE(QDir(m_dir.path()).entryList({name + QStringLiteral(".damaged-*")}).size(), 1);
    }

    // A child process writes in a loop and is killed at a random moment; the
    // database must open whole, with every write the child saw completed.
    void survivesKillMidWrite()
    {
        const QString path = file(QStringLiteral("crash.sqlite"));
        // The rounds share one file, so the later kills hit a database that has already been
        // through a recovery.
        for (int round = 0; round < 3; ++round) {
            QProcess child;
            child.start(velktest::besideProgram(VELK_PREFS_WRITER), {path});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            // bounded(120) gives 0 to 119, so the kill is due once a write numbered 30 to 149 has
            // been reported.
            const qint64 target = 30 + QRandomGenerator::global()->bounded(120);
            qint64 lastReported = 0;
            // Output arrives in pieces that may end inside a line. If "12", a newline and "1" are
            // read, 12 is taken and the 1 waits here for its remaining digits.
            QByteArray pending;
            while (lastReported < target) {
                QVERIFY2(child.waitForReadyRead(20000), "the writer stopped reporting");
                pending += child.readAllStandardOutput();
                qsizetype nl;
                while ((nl = pending.indexOf('\n')) >= 0) {
                    lastReported = pending.left(nl).toLongLong();
                    pending.remove(0, nl + 1);
                }
            }
            child.kill(); // SIGKILL: no clean-up runs
            QVERIFY(child.waitForFinished(10000));
            // Confirms that the kill ended the child, and not one of the error codes with which it
            // leaves its loop.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            {
                // Checked through a plain connection before Prefs opens the file: Prefs sets a
                // damaged file aside and starts a new one, which would hide the damage from this
                // check.
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery check(db);
                QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")));
                QVERIFY(check.next());
                QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("check"));

            Prefs prefs(path);
            QVERIFY(prefs.isPersistent());
            const auto counter = prefs.integer(QStringLiteral("velk.crash.counter"));
            QVERIFY(counter);
            // The counter may be ahead of the last line read, because the child stores it first
            // and prints it afterwards, and the kill can fall in between or leave lines unread. A
            // smaller counter would mean that a reported write was lost.
            QVERIFY2(*counter >= lastReported,
                     qPrintable(QStringLiteral("%1 < %2").arg(*counter).arg(lastReported)));
            const QStringList blobs = prefs.keys(QStringLiteral("velk.crash.blob."));
            QVERIFY(!blobs.isEmpty());
            for (const QString &key : blobs) {
                const auto blob = prefs.value(key);
                QVERIFY2(blob && blob->is_object(), qPrintable(key));
                const qint64 i = (*blob)["i"].get<qint64>();
                // The writer picks the slot as i % 20, so velk.crash.blob.7 may hold 7, 27 or 47
                // but not 8. Together with the full 4096 characters this shows that key and value
                // belong to one completed write.
                QCOMPARE(QString::number(i % 20), key.section(u'.', -1));
                QCOMPARE((*blob)["fill"].get<std::string>().size(), size_t(4096));
            }
            // Cached copies may be missing or behind, never torn.
            for (const QString &key : prefs.keys(QStringLiteral("velk.crash.copy."))) {
                const auto copy = prefs.value(key);
                QVERIFY2(copy && copy->is_object(), qPrintable(key));
                // The copies rotate over nine slots, so velk.crash.copy.2 may hold 11 or a stale
                // 2; both leave 2 when divided by 9.
                QCOMPARE(QString::number((*copy)["i"].get<qint64>() % 9), key.section(u'.', -1));
                QCOMPARE((*copy)["fill"].get<std::string>().size(), size_t(4096));
            }
            // The next round starts from where this one stopped.
            prefs.setInteger(QStringLiteral("velk.crash.counter"), 0);
        }
    }
};

VELK_TEST(PrefsTest)

#include "prefs_test.moc"
