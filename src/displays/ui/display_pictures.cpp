#include "displays/ui/display_pictures.h"

#include <QFileInfo>
#include <QImageReader>

namespace velk::displays {

const QImage &DisplayPictures::image(const QString &path)
{
    auto found = m_images.find(path);
    if (found == m_images.end())
        found = m_images.insert(path, read(path));
    return *found;
}

void DisplayPictures::keepOnly(const QSet<QString> &paths)
{
    for (auto it = m_images.begin(); it != m_images.end();) {
        if (paths.contains(it.key()))
            ++it;
        else
            it = m_images.erase(it);
    }
}

QImage DisplayPictures::read(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxFileBytes)
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size comes from the file's header: a picture that would decode
    // beyond the limit is refused before its pixels are allocated.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return {};
    return image;
}

} // namespace velk::displays
