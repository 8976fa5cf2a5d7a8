/*
 * Feeds byte streams to SseLineSplitter in pieces and compares the lines it hands back. A table of
 * streams with LF, CR and CRLF ends goes through one helper, which cuts each stream at given
 * offsets and joins the results of the successive feeds. A separate test drives the splitter
 * directly around its length limit.
 */
#include "test_main.h"

#include "sync/sse_line_splitter.h"

#include <QTest>

using namespace velk;
using namespace velk::sync;

namespace {

// The cuts are offsets from the start of the stream, not piece lengths, and must ascend within its
// size, or sliced() gets a negative or too long range. One splitter takes all the pieces, since it
// has to remember an unfinished line between feeds.
QList<QByteArray> splitInChunks(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    SseLineSplitter splitter;
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        lines += splitter.feed(QByteArrayView(stream).sliced(from, cut - from));
        from = cut;
    }
    lines += splitter.feed(QByteArrayView(stream).sliced(from));
    return lines;
}

} // namespace

class SseLineSplitterTest : public QObject
{
    Q_OBJECT

private slots:
    // Every way of tearing the stream in two, and byte by byte, must give the
    // same lines as the whole stream.
    void anyChunking_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("lines");

        QTest::newRow("LF") << QByteArray("event: ready\ndata: {}\n\n")
                            << QList<QByteArray>{"event: ready", "data: {}", ""};
        QTest::newRow("CRLF") << QByteArray("event: change\r\ndata: {}\r\n\r\n")
                              << QList<QByteArray>{"event: change", "data: {}", ""};
        // A CR ends its line at once, without waiting to see whether an LF follows.
        QTest::newRow("CR") << QByteArray("event: change\r\r") << QList<QByteArray>{"event: change", ""};
        // After "d" the LF and the CR are two ends, giving one empty line; after "e" the CR ends
        // it and the CRLF gives the last empty line.
        QTest::newRow("mixed ends") << QByteArray("a\rb\r\nc\nd\n\re\r\r\n")
                                    << QList<QByteArray>{"a", "b", "c", "d", "", "e", ""};
        QTest::newRow("LF then CR is two ends") << QByteArray("x\n\r") << QList<QByteArray>{"x", ""};
        QTest::newRow("partial last line is held back")
            << QByteArray("event: change\n\nevent: rea") << QList<QByteArray>{"event: change", ""};
        // Some cuts fall inside a two-byte letter, so the pieces must be joined as bytes before
        // any decoding.
        QTest::newRow("UTF-8 text") << QByteArray("data: Кафе «Север»\r\n")
                                    << QList<QByteArray>{"data: Кафе «Север»"};
    }

    void anyChunking()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, lines);

        QCOMPARE(splitInChunks(stream, {}), lines);
        // Cuts at 0 and at the full size make one feed empty, which must change nothing. In the
        // CRLF row, cut 14 parts the first CR from its LF, and that LF must not add an empty line.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut)
            QVERIFY2(splitInChunks(stream, {cut}) == lines, qPrintable(QString::number(cut)));
        QList<qsizetype> everyByte;
        for (qsizetype i = 1; i < stream.size(); ++i)
            everyByte.append(i);
        QCOMPARE(splitInChunks(stream, everyByte), lines);
    }

    // A line beyond the limit is skipped whole; the lines around it survive,
    // and nothing of it is kept in memory.
    void overlongLineIsSkipped()
    {
        SseLineSplitter splitter;
        QList<QByteArray> lines = splitter.feed("event: change\n");
        const QByteArray huge(SseLineSplitter::kMaxLine + 10, 'x');
        for (qsizetype i = 0; i < huge.size(); i += 1000)
            lines += splitter.feed(QByteArrayView(huge).sliced(i, qMin<qsizetype>(1000, huge.size() - i)));
        // The CR ends the skipped line and the LF in the next feed belongs to it, so neither
        // leaves an empty line in the result.
        lines += splitter.feed("\r");
        lines += splitter.feed("\nevent: ready\n");
        QCOMPARE(lines, (QList<QByteArray>{"event: change", "event: ready"}));

        // The limit is inclusive: a line of exactly kMaxLine bytes, its end not counted, still
        // comes through.
        SseLineSplitter exact;
        const QByteArray longest(SseLineSplitter::kMaxLine, 'y');
        QCOMPARE(exact.feed(longest + '\n'), QList<QByteArray>{longest});
    }
};

VELK_TEST(SseLineSplitterTest)

#include "sse_line_splitter_test.moc"
