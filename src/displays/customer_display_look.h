#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::displays {

// What the guests' display shows besides the order: the venue's name, its
// logo (a picture file, or the receipt's raster as a BMP picture) and the
// promo pictures of the idle page.
struct CustomerDisplayLook
{
    // A raster of more dots than this a side is no logo: nothing a receipt
    // prints comes near it, and the window trusts no size it is sent.
    static constexpr qint64 kMaxRasterDots = 4096;

    QString venueName;
    std::optional<QString> logoPath;
    std::optional<QByteArray> logoPicture; // BMP bytes
    QStringList promoPaths;

    // The look object the till sends. A logo raster that cannot be read (its
    // sizes out of 1..4096, its data not Base64 or short of the whole
    // raster) gives no logo picture and the rest is read; any other wrong
    // type throws JsonShapeError.
    static CustomerDisplayLook fromJson(const Json &j);

    bool operator==(const CustomerDisplayLook &) const = default;
};

} // namespace velk::displays
