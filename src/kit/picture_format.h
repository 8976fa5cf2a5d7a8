#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace velk::kit {

// The format of a picture as its first bytes tell it ("PNG", "JPEG", "GIF",
// "BMP", "WEBP"), or empty when they tell none of these. Decoding with the
// format named opens only its reader; without it Qt asks every image plugin
// in turn whether it can read the bytes, loading each from disk.
QByteArray pictureFormat(const QByteArray &bytes);

// The picture in `bytes`, read by its format's reader alone when its first
// bytes name one. Naming a format is not enough for that: Qt still asks every
// plugin whether it reads the format unless it is told not to look further.
// Null when the bytes make no picture.
QImage decodePicture(const QByteArray &bytes);

// The picture file at `path` (a resource too) in `format` ("png"), read by
// that format's reader alone; null when it does not read.
QImage readPictureFile(const QString &path, const QByteArray &format);

} // namespace velk::kit
