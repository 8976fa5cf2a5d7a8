#include "core/paper/receipt_logo_bmp.h"

#include <QList>
#include <QtEndian>

#include <cstring>

namespace velk::core {

namespace {

struct Entry
{
    // A shallow copy: the same bytes as the snapshot's raster, so their
    // address stays the key while the snapshot lives.
    QByteArray raster;
    qint64 width = 0;
    qint64 height = 0;
    QByteArray bmp;
};

QList<Entry> &cache()
{
    static QList<Entry> entries;
    return entries;
}

// Entries whose raster only the cache still holds belong to gone snapshots.
void dropOrphans()
{
    cache().removeIf([](const Entry &entry) { return entry.raster.isDetached(); });
}

template <typename T> void put(QByteArray &out, qsizetype at, T value)
{
    qToLittleEndian(value, out.data() + at);
}

QByteArray bmpOf(const ReceiptLayout &layout)
{
    const qint64 width = layout.width;
    const qint64 height = layout.height;
    const qint64 rowSize = ((width + 31) / 32) * 4;
    const qint64 rasterRow = (width + 7) / 8;
    QByteArray out(qsizetype(62 + rowSize * height), '\0');
    out[0] = 'B';
    out[1] = 'M';
    put<quint32>(out, 2, quint32(out.size()));
    put<quint32>(out, 10, 62);
    put<quint32>(out, 14, 40);
    put<qint32>(out, 18, qint32(width));
    put<qint32>(out, 22, qint32(height));
    put<quint16>(out, 26, 1);
    put<quint16>(out, 28, 1);
    put<quint32>(out, 34, quint32(rowSize * height));
    put<quint32>(out, 46, 2);
    // Colour 0 white, colour 1 black (blue, green, red, reserved).
    out[54] = out[55] = out[56] = char(255);
    const char *raster = layout.logoBytes.constData();
    for (qint64 r = 0; r < height; ++r)
        std::memcpy(out.data() + 62 + (height - 1 - r) * rowSize, raster + r * rasterRow, size_t(rasterRow));
    return out;
}

} // namespace

QByteArray receiptLogoBmp(const ReceiptLayout &layout)
{
    dropOrphans();
    // The BMP header holds 32-bit sizes; a raster beyond them is no picture.
    const std::optional<qint64> needed = layout.rasterBytes();
    if (!needed || layout.logoBytes.size() < *needed || layout.width > 0x7FFF || layout.height > 0x7FFF)
        return {};
    for (const Entry &entry : std::as_const(cache())) {
        if (entry.raster.constData() == layout.logoBytes.constData() && entry.width == layout.width &&
            entry.height == layout.height)
            return entry.bmp;
    }
    Entry entry{layout.logoBytes, layout.width, layout.height, bmpOf(layout)};
    cache().append(entry);
    return entry.bmp;
}

qsizetype receiptLogoBmpCacheSize()
{
    dropOrphans();
    return cache().size();
}

} // namespace velk::core
