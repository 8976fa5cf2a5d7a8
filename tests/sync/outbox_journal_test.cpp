/*
 * Pins down how the journal of a location, one JSON file in the device's journal folder, is named,
 * read, removed and put aside when its content is damaged. The journal and database calls take
 * only a location id, so each test makes its Device first and then finds the same files through
 * the device's own paths. The damage cases end by writing a good journal where the bad one lay,
 * which shows that the two no longer share a path.
 */
#include "sync_fixture.h"
#include "test_main.h"

#include "sync/outbox_db.h"
#include "sync/outbox_journal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

class OutboxJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void fileName_data()
    {
        QTest::addColumn<QString>("locationId");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "loc-1_A"
                               << "loc-1_A.json";
        // ASCII letters, digits, hyphen and underscore pass through, as the row above shows; each
        // other character becomes one underscore.
        QTest::newRow("slash and space") << "org/loc 1"
                                         << "org_loc_1.json";
        // Dots are replaced as well as slashes: the six characters of "../../" give six
        // underscores, so no step up to a parent folder is left.
        QTest::newRow("no way out of the folder") << "../../etc"
                                                  << "______etc.json";
        // Counted by character, not by UTF-8 byte: four Cyrillic letters and the dot give five
        // underscores.
        QTest::newRow("letters beyond ASCII") << "Кафе.1"
                                              << "_____1.json";
        QTest::newRow("backslash and colon") << "a\\b:c"
                                             << "a_b_c.json";
    }

    void fileName()
    {
        QFETCH(QString, locationId);
        QFETCH(QString, fileName);
        QCOMPARE(OutboxJournal::fileName(locationId), fileName);

        // And it is where the journal is read from; the outbox store of the
        // location goes beside it, under the same readable name (with a hash
        // of the id after it where characters were replaced, so that no two
        // ids share a store).
        Device device(false);
        // Opening a file for writing does not create its folder.
        QDir().mkpath(device.journalFolder());
        QFile file(QDir(device.journalFolder()).filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"outbox":[]})");
        file.close();
        QCOMPARE(OutboxJournal::read(locationId).status, OutboxJournal::ReadResult::Read);
        // Drops ".json", so "org_loc_1.json" gives "org_loc_1". A stem equal to the id means that
        // no character was replaced.
        const QString stem = fileName.chopped(5);
        const QFileInfo store(OutboxDb::filePath(locationId));
        QCOMPARE(store.absolutePath(), QFileInfo(device.journalFolder()).absoluteFilePath());
        if (stem == locationId)
            QCOMPARE(store.fileName(), stem + ".sqlite");
        else
            QVERIFY2(store.fileName().startsWith(stem + u'~'), qPrintable(store.fileName()));
        // Computing the path creates nothing; opening must put the database at just that path.
        QVERIFY(OutboxDb::open(locationId, 500).db);
        QVERIFY(QFile::exists(store.filePath()));
    }

    void readsBackAndRemoves()
    {
        Device device(false);
        QCOMPARE(OutboxJournal::read(QStringLiteral("L1")).status, OutboxJournal::ReadResult::Missing);

        const Json written{{"generation", 2}, {"outbox", Json::array()}, {"delivered", Json::array({"a"})}};
        device.writeJournalBytes(QStringLiteral("L1"), json::dump(written));
        const auto read = OutboxJournal::read(QStringLiteral("L1"));
        QCOMPARE(read.status, OutboxJournal::ReadResult::Read);
        QCOMPARE(js(read.object), js(written));

        OutboxJournal::remove(QStringLiteral("L1"));
        QCOMPARE(OutboxJournal::read(QStringLiteral("L1")).status, OutboxJournal::ReadResult::Missing);
        // Hidden files are listed too, so a leftover under a dotted name would also fail the test.
        QCOMPARE(QDir(device.journalFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Damaged content is moved aside byte for byte and a later write does not
    // touch it.
    void damagedJournalIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"outbox\": [{\"clientUuid\": ");
        // A file of no bytes is damage, unlike a file that is absent, which reads as Missing.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("outbox not a list") << QByteArray(R"({"outbox": {"clientUuid": "a"}})");
        QTest::newRow("generation not whole") << QByteArray(R"({"generation": "7", "outbox": []})");
        // Still fits a signed 64-bit number, but adding one to it would overflow.
        QTest::newRow("generation at the 64-bit maximum")
            << QByteArray(R"({"generation": 9223372036854775807, "outbox": []})");
        // Taken as a signed number, this would wrap to -1.
        QTest::newRow("generation past 64 bits signed")
            << QByteArray(R"({"generation": 18446744073709551615, "outbox": []})");
        QTest::newRow("generation negative") << QByteArray(R"({"generation": -1, "outbox": []})");
    }

    void damagedJournalIsMovedAside()
    {
        QFETCH(QByteArray, bytes);
        Device device(false);
        device.writeJournalBytes(QStringLiteral("L1"), bytes);

        const auto read = OutboxJournal::read(QStringLiteral("L1"));
        QCOMPARE(read.status, OutboxJournal::ReadResult::Damaged);
        QVERIFY(!QFile::exists(device.journalPath(QStringLiteral("L1"))));
        // The new name begins with the old path, so the damaged file stays in the same folder.
        QVERIFY(read.movedTo.startsWith(device.journalPath(QStringLiteral("L1"))));

        device.writeJournalBytes(QStringLiteral("L1"), R"({"outbox":[]})");
        QFile aside(read.movedTo);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        // The new journal has no generation and still reads: the key may be absent, but not
        // malformed.
        QCOMPARE(OutboxJournal::read(QStringLiteral("L1")).status, OutboxJournal::ReadResult::Read);
    }
};

VELK_TEST(OutboxJournalTest)

#include "outbox_journal_test.moc"
