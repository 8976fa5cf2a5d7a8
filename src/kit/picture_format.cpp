#include "kit/picture_format.h"

namespace velk::kit {

QByteArray pictureFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("PNG");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("JPEG");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("GIF");
    if (bytes.startsWith("BM") && bytes.size() >= 26)
        return QByteArrayLiteral("BMP");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("WEBP");
    return {};
}

} // namespace velk::kit
