#pragma once

#include <QByteArray>

namespace velk::kit {

// The format of a picture as its first bytes tell it ("PNG", "JPEG", "GIF",
// "BMP", "WEBP"), or empty when they tell none of these. Decoding with the
// format named opens only its reader; without it Qt asks every image plugin
// in turn whether it can read the bytes, loading each from disk.
QByteArray pictureFormat(const QByteArray &bytes);

} // namespace velk::kit
