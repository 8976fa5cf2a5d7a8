#include "sync_fixture.h"
#include "test_main.h"

#include "sync/outbox_journal.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace velk;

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
        QTest::newRow("slash and space") << "org/loc 1"
                                         << "org_loc_1.json";
        QTest::newRow("no way out of the folder") << "../../etc"
                                                  << "______etc.json";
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

        // And it is where the journal really goes.
        Device device(false);
        QVERIFY(OutboxJournal::write(locationId, Json{{"outbox", Json::array()}}));
        QVERIFY(QFile::exists(QDir(device.journalFolder()).filePath(fileName)));
        QCOMPARE(QDir(device.journalFolder()).entryList(QDir::Files), QStringList{fileName});
    }

    void writesReadBack()
    {
        Device device(false);
        QCOMPARE(OutboxJournal::read(QStringLiteral("L1")).status, OutboxJournal::ReadResult::Missing);

        const Json first{{"generation", 1}, {"outbox", Json::array({Json{{"clientUuid", "a"}}})}};
        const Json second{{"generation", 2}, {"outbox", Json::array()}, {"delivered", Json::array({"a"})}};
        QVERIFY(OutboxJournal::write(QStringLiteral("L1"), first));
        QVERIFY(OutboxJournal::write(QStringLiteral("L1"), second));
        const auto read = OutboxJournal::read(QStringLiteral("L1"));
        QCOMPARE(read.status, OutboxJournal::ReadResult::Read);
        QCOMPARE(js(read.object), js(second));
        // The temporary files are gone: the folder holds the journal alone.
        QCOMPARE(QDir(device.journalFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("L1.json")});
    }

    // Damaged content is moved aside byte for byte and a later write does not
    // touch it.
    void damagedJournalIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"outbox\": [{\"clientUuid\": ");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("outbox not a list") << QByteArray(R"({"outbox": {"clientUuid": "a"}})");
        QTest::newRow("generation not whole") << QByteArray(R"({"generation": "7", "outbox": []})");
    }

    void damagedJournalIsMovedAside()
    {
        QFETCH(QByteArray, bytes);
        Device device(false);
        device.writeJournalBytes(QStringLiteral("L1"), bytes);

        const auto read = OutboxJournal::read(QStringLiteral("L1"));
        QCOMPARE(read.status, OutboxJournal::ReadResult::Damaged);
        QVERIFY(!QFile::exists(device.journalPath(QStringLiteral("L1"))));
        QVERIFY(read.movedTo.startsWith(device.journalPath(QStringLiteral("L1"))));

        QVERIFY(OutboxJournal::write(QStringLiteral("L1"), Json{{"outbox", Json::array()}}));
        QFile aside(read.movedTo);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        QCOMPARE(OutboxJournal::read(QStringLiteral("L1")).status, OutboxJournal::ReadResult::Read);
    }

    // A write that cannot happen says so on the debug output, reports false
    // and leaves nothing behind; the other locations' journals are untouched.
    void failedWriteIsReported()
    {
        Device device(false);
        const Json old{{"generation", 4}, {"outbox", Json::array({Json{{"clientUuid", "a"}}})}};
        QVERIFY(OutboxJournal::write(QStringLiteral("L1"), old));
        // A folder in the journal's place fails the write, even for root.
        QVERIFY(QDir().mkpath(device.journalPath(QStringLiteral("L2")) + QStringLiteral("/inside")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^OutboxJournal.write failed: ")));
        QVERIFY(!OutboxJournal::write(QStringLiteral("L2"), old));
        QCOMPARE(
            QDir(device.journalFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("L1.json"), QStringLiteral("L2.json")}));
        QCOMPARE(js(OutboxJournal::read(QStringLiteral("L1")).object), js(old));
    }
};

VELK_TEST(OutboxJournalTest)

#include "outbox_journal_test.moc"
