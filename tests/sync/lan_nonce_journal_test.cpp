/*
 * Checks the journal from both ends: fixed bytes go through the static read, and a live journal's
 * writes are read back from disk. Both paths meet in one text form of the entries, so a single
 * comparison covers times, nonces and their order. The write test keeps its own list of live
 * entries, which the journal asks for through a callback, and it waits for the queue to empty
 * before it looks at the file.
 */
#include "test_main.h"

#include "sync/lan_nonce_journal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velk::sync;
using namespace Qt::StringLiterals;

namespace {

// "until:hex" per entry, in order.
QString entriesText(const QList<LanNonceJournal::Entry> &entries)
{
    QStringList out;
    for (const LanNonceJournal::Entry &entry : entries)
        out.append(QString::number(entry.untilMs) + u':' + QString::fromLatin1(entry.nonce.toHex()));
    return out.join(u',');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too. The file closes on return, so a later read sees all the
    // bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// The file of the main till's kept nonces: what reads back after a crash cut
// a write short, and what the writes leave in it.
class LanNonceJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void readBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("entries");
        QTest::newRow("whole lines") << QByteArray("1700 0a0b\n1800 ff\n") << u"1700:0a0b,1800:ff"_s;
        QTest::newRow("a last line cut short") << QByteArray("1700 0a0b\n1800 f") << u"1700:0a0b"_s;
        // Its hex is valid, but without the newline it could be the start of a longer nonce, so it
        // is dropped.
        QTest::newRow("a last line without its end") << QByteArray("1700 0a0b\n1800 ff") << u"1700:0a0b"_s;
        // The explicit 12 (8 bytes of text, 4 zeros) keeps the zeros, which a plain literal would
        // end at. They run into the 1800 line and spoil it; reading picks up again at 1900.
        QTest::newRow("zeros where a write was lost")
            << QByteArray("1700 0a\n\0\0\0\0", 12) + QByteArray("1800 0b\n1900 0c\n") << u"1700:0a,1900:0c"_s;
        QTest::newRow("lines that are not ours")
            << QByteArray("hello world\n-5 0a\n1700 0A\n1700 0a0\n1700  0a\n 0a\n1700 \n1234567890123456 0a\n"
                          "1700 0a\n")
            << u"1700:0a"_s;
        // 129 bytes are refused and 128 in the next row pass, which pins the limit from both
        // sides.
        QTest::newRow("a nonce longer than any")
            << QByteArray("1700 " + QByteArray(129, 'x').toHex() + "\n") << QString();
        QTest::newRow("the longest nonce") << QByteArray("1700 " + QByteArray(128, 'x').toHex() + "\n")
                                           << u"1700:"_s + QString::fromLatin1(QByteArray(128, 'x').toHex());
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void readBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"nonces"_s);
        QVERIFY(writeFile(path, bytes));
        const auto read = LanNonceJournal::read(path);
        QVERIFY(read);
        QCOMPARE(entriesText(*read), entries);
    }

    void missingAndUnreadable()
    {
        QTemporaryDir dir;
        const auto missing = LanNonceJournal::read(dir.filePath(u"none"_s));
        QVERIFY(missing);
        QVERIFY(missing->isEmpty());
        // A missing file is an empty journal, but one that can't be read gives no result at all.
        QVERIFY(!LanNonceJournal::read(dir.path())); // a folder in its place

        QFile big(dir.filePath(u"big"_s));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(LanNonceJournal::kMostBytes + 1));
        big.close();
        QVERIFY(!LanNonceJournal::read(big.fileName()));
    }

    // Each entry is told once it is in the file; a rewrite leaves only what
    // still matters, a nonce of any bytes included, and writes go on after it.
    void writesReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"nonces"_s);
        QVERIFY(writeFile(path, "1 0a\n2 0b\n")); // the last run's, replaced
        QList<LanNonceJournal::Entry> live;
        LanNonceJournal journal;
        journal.open(path, [&live] { return live; });
        QStringList told;
        const auto record = [&](const QByteArray &nonce, qint64 until) {
            // The entry joins the live list first, so a rewrite that asks for the list at any
            // later moment includes it.
            live.append({nonce, until});
            journal.record({nonce, until}, [&told, nonce](bool written) {
                told.append(QString::fromLatin1(nonce) + (written ? u"+"_s : u"-"_s));
            });
        };
        record("a", 100);
        // Written raw, this nonce would break into a second line that reads as an entry of its
        // own; hex keeps it on one.
        record("b\n200 00", 200);
        record("c", 300);
        QTRY_COMPARE(journal.waiting(), 0);
        QCOMPARE(told, (QStringList{u"a+"_s, u"b\n200 00+"_s, u"c+"_s}));
        QCOMPARE(entriesText(*LanNonceJournal::read(path)), u"100:61,200:620a323030203030,300:63"_s);

        live.removeFirst();
        bool rewritten = false;
        journal.rewrite([&rewritten](bool written) { rewritten = written; });
        // Recorded right behind the rewrite and already live, it must still end up in the file
        // exactly once.
        record("d", 400);
        QTRY_COMPARE(journal.waiting(), 0);
        QVERIFY(rewritten);
        QCOMPARE(entriesText(*LanNonceJournal::read(path)), u"200:620a323030203030,300:63,400:64"_s);
        QVERIFY(!QFile::exists(path + u".new"_s));
    }
};

VELK_TEST(LanNonceJournalTest)

#include "lan_nonce_journal_test.moc"
