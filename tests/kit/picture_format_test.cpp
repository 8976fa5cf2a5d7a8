#include "test_main.h"

#include "kit/board_pictures.h"
#include "kit/picture_format.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace velk;
using namespace velk::kit;

namespace {

QByteArray encoded(const char *format)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(0x2A, 0x1B, 0x3D));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The smallest GIF (one white pixel): Qt reads GIF but does not write it.
const QByteArray kGif =
    QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000"
                        "02024401003b");

} // namespace

// Pictures are decoded with their format named from their first bytes. The
// name must be the one Qt's own probing finds, or a picture that showed
// before would no longer show; what is no picture stays unnamed and is
// probed as before.
class PictureFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void namesWhatQtFinds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("png") << encoded("PNG") << QByteArray("PNG") << QSize(24, 16);
        QTest::newRow("jpeg") << encoded("JPEG") << QByteArray("JPEG") << QSize(24, 16);
        QTest::newRow("bmp") << encoded("BMP") << QByteArray("BMP") << QSize(24, 16);
        QTest::newRow("webp") << encoded("WEBP") << QByteArray("WEBP") << QSize(24, 16);
        QTest::newRow("gif") << kGif << QByteArray("GIF") << QSize(1, 1);
        QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>")
                             << QByteArray() << QSize(4, 4);
        QTest::newRow("html") << QByteArray("<html>not found</html>") << QByteArray() << QSize();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QSize();
        QTest::newRow("cut png") << QByteArray("\x89PNG\r\n", 6) << QByteArray() << QSize();
        QTest::newRow("two letters BM") << QByteArray("BM") << QByteArray() << QSize();
    }
    void namesWhatQtFinds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QCOMPARE(pictureFormat(bytes), format);
        if (!format.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QCOMPARE(QImageReader::imageFormat(&buffer), format.toLower());
        }
        const QImage decoded = decodeBoardPicture(bytes);
        QCOMPARE(decoded.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(decoded.size(), size);
    }
};

VELK_TEST(PictureFormatTest)
#include "picture_format_test.moc"
