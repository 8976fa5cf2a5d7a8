#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

namespace velk::displays {

// The picture files the guests' display shows (promo pictures, the logo, a
// payment QR code), read once each and kept while they are in use. A file
// that is missing, is no picture, or is larger than the limits gives a null
// image: the page draws nothing in its place.
class DisplayPictures
{
public:
    static constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
    static constexpr int kMaxSide = 8192;

    // The picture of the file, read on the first question.
    const QImage &image(const QString &path);
    // Forgets every picture but those of the paths given.
    void keepOnly(const QSet<QString> &paths);

    // Reads a picture file within the limits; null on any failure.
    static QImage read(const QString &path);

private:
    QHash<QString, QImage> m_images;
};

} // namespace velk::displays
