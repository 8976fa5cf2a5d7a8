/*
 * Matches leading signature bytes to a format name, which decodePicture() hands to QImageReader so
 * that recognised bytes need no detection.
 */
#include "kit/picture_format.h"

#include <QBuffer>
#include <QImageReader>

namespace velk::kit {

QByteArray pictureFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("PNG");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("JPEG");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("GIF");
    // Two letters are weak evidence, so data under 26 bytes gets no name from them.
    if (bytes.startsWith("BM") && bytes.size() >= 26)
        return QByteArrayLiteral("BMP");
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are skipped.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("WEBP");
    return {};
}

QImage decodePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = pictureFormat(bytes);
    QImageReader reader(&buffer, format);
    // Detection stays on for unrecognised bytes, where the format is empty.
    reader.setAutoDetectImageFormat(format.isEmpty());
    return reader.read();
}

QImage readPictureFile(const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace velk::kit
