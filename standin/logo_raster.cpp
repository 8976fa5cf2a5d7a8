/*
 * Scales a picture onto a white page and packs its dark pixels into bits, row by row.
 */
#include "logo_raster.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace standin {

std::optional<Json> LogoRaster::fromPicture(const QByteArray &bytes)
{
    QImage picture;
    if (!picture.loadFromData(bytes) || picture.isNull())
        return std::nullopt;
    // Rounded down to whole bytes: 1000 becomes 576, 203 becomes 200, and 5 becomes the minimum of
    // 8.
    const int width = std::max(8, std::min(kMaxWidth, picture.width()) / 8 * 8);
    // Keeps the proportions in 64-bit arithmetic: 1000 × 500 becomes 576 × 288. A very flat
    // picture keeps one row.
    const int height = std::max(1, int(qint64(picture.height()) * width / std::max(1, picture.width())));
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), picture);
    }
    const int rowBytes = width / 8;
    QByteArray data(qsizetype(rowBytes) * height, '\0');
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Pixel x = 10 sets bit 0x20 of the row's second byte.
            if (qGray(line[x]) < 128)
                data[y * rowBytes + x / 8] = char(data[y * rowBytes + x / 8] | (0x80 >> (x % 8)));
        }
    }
    return Json{{"width", width}, {"height", height}, {"data", data.toBase64().toStdString()}};
}

} // namespace standin
