/*
 * Checks that a gzip or deflate body decodes the same in pieces as in one go. Zlib compresses a
 * known text, ContentDecoder takes it in steps of different sizes until finish() gives the
 * verdict, and contentCoding::decode() then takes the same bytes in one call; both must report the
 * failure the row names. A second table checks which coding values formatOf() accepts.
 */
#include "test_main.h"

#include "core/http/content_decoder.h"

#include <QTest>

#include <zlib.h>

using namespace velk::core;
using contentCoding::Failure;

Q_DECLARE_METATYPE(velk::core::contentCoding::Failure)

namespace {

// windowBits picks the wrapping as zlib defines it: 15 gives a zlib header and checksum, 31 (15 +
// 16) a gzip header and trailer, and -15 a bare deflate stream with neither.
QByteArray deflated(const QByteArray &bytes, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2");
    // deflateBound() is asked after deflateInit2() because the bound depends on the wrapping. With
    // that much room a single Z_FINISH call must reach Z_STREAM_END, so there is no loop;
    // total_out then gives the real length.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate");
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// A coded body decoded as it arrives: however it is cut into pieces, the
// result is that of the whole body at once, failures included.
class ContentDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void pieces_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<QByteArray>("coded");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QByteArray>("decoded");
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "{\"line\":" + QByteArray::number(i) + "},";
        const QByteArray gzip = deflated(text, 31);
        const qint64 room = text.size();
        QTest::newRow("gzip") << QByteArray("gzip") << gzip << room << Failure::None << text;
        QTest::newRow("gzip in two members")
            << QByteArray("x-gzip") << deflated(text.left(700), 31) + deflated(text.mid(700), 31) << room
            << Failure::None << text;
        QTest::newRow("deflate, zlib form")
            << QByteArray("deflate") << deflated(text, 15) << room << Failure::None << text;
        QTest::newRow("deflate, a bare stream")
            << QByteArray("identity, deflate") << deflated(text, -15) << room << Failure::None << text;
        QTest::newRow("cut short") << QByteArray("gzip") << gzip.left(gzip.size() - 3) << room
                                   << Failure::Unreadable << QByteArray();
        QTest::newRow("bytes after its end")
            << QByteArray("gzip") << gzip + "{}" << room << Failure::Unreadable << QByteArray();
        QTest::newRow("deflate, bytes after its end") << QByteArray("deflate") << deflated(text, 15) + "x"
                                                      << room << Failure::Unreadable << QByteArray();
        QByteArray damaged = gzip;
        // A gzip trailer is four bytes of CRC-32 and four of length, so size - 5 is the last
        // checksum byte. The data still inflates to the right length, and only the checksum tells
        // that something is wrong.
        damaged[damaged.size() - 5] = char(damaged[damaged.size() - 5] ^ 0x01);
        QTest::newRow("a wrong checksum")
            << QByteArray("gzip") << damaged << room << Failure::Unreadable << QByteArray();
        // The limit is inclusive: the gzip row above passes with room equal to the text size, and
        // one byte less is TooLarge.
        QTest::newRow("one byte short of room")
            << QByteArray("gzip") << gzip << room - 1 << Failure::TooLarge << QByteArray();
        QTest::newRow("one byte of deflate")
            << QByteArray("deflate") << QByteArray("x") << room << Failure::Unreadable << QByteArray();
        QTest::newRow("nothing") << QByteArray("gzip") << QByteArray() << room << Failure::None
                                 << QByteArray();
    }

    void pieces()
    {
        QFETCH(QByteArray, coding);
        QFETCH(QByteArray, coded);
        QFETCH(qint64, maxBytes);
        QFETCH(Failure, failure);
        QFETCH(QByteArray, decoded);
        const std::optional<ContentDecoder::Format> format = ContentDecoder::formatOf(coding);
        QVERIFY(format);
        // The last step is longer than the body, so qMin() hands it over in one feed. An empty
        // body is never fed, and finish() alone must report None.
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), coded.size() + 1}) {
            ContentDecoder decoder(*format, maxBytes);
            QByteArray out;
            for (qsizetype at = 0; at < coded.size(); at += piece)
                decoder.feed(QByteArrayView(coded).sliced(at, qMin(piece, coded.size() - at)), out);
            QCOMPARE(decoder.finish(), failure);
            // After a failure the contents of out are left unchecked, since pieces fed earlier may
            // have added to it; the one-call form below must give an empty body.
            if (failure == Failure::None)
                QCOMPARE(out, decoded);
        }
        const contentCoding::Decoded whole = contentCoding::decode(coded, coding, maxBytes);
        QCOMPARE(whole.failure, failure);
        QCOMPARE(whole.body, decoded);
    }

    void formats_data()
    {
        QTest::addColumn<QByteArray>("coding");
        QTest::addColumn<bool>("taken");
        QTest::newRow("gzip") << QByteArray("gzip") << true;
        QTest::newRow("any case, spaces") << QByteArray(" GZip ") << true;
        QTest::newRow("deflate with identity") << QByteArray("identity, deflate") << true;
        // No coding, identity alone, a chain of two and an unknown name give the same empty
        // optional, so it does not tell these cases apart.
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("identity") << QByteArray("identity") << false;
        QTest::newRow("two codings") << QByteArray("gzip, gzip") << false;
        QTest::newRow("not asked for") << QByteArray("br") << false;
    }

    void formats()
    {
        QFETCH(QByteArray, coding);
        QFETCH(bool, taken);
        QCOMPARE(ContentDecoder::formatOf(coding).has_value(), taken);
    }
};

VELK_TEST(ContentDecoderTest)

#include "content_decoder_test.moc"
