/*
 * Fetches pictures over HTTP, keeps the last few in memory and crops them to an area. setUrl
 * answers from the cache when it can; otherwise it drops the old picture and starts load, which
 * applies its result only if the object still exists and still wants that address. Failures end as
 * a null image.
 */
#include "kit/cover_picture.h"

#include "core/http/http.h"
#include "core/http/picture_url.h"
#include "kit/picture_format.h"

#include <QCache>
#include <QPointer>
#include <QUrl>

#include <exception>

namespace velk::kit {

namespace {

constexpr qint64 kTimeoutMs = 15000;

// The last pictures shown, so a PIN screen that comes back (every lock) does
// not flash its fallback while the same picture loads again.
QCache<QString, QImage> &recent()
{
    // Each insert has the default cost of 1, so the limit is four pictures whatever their size;
    // the least recently used goes first.
    static QCache<QString, QImage> cache(4);
    return cache;
}

} // namespace

QCoro::Task<QImage> fetchCoverPicture(QString url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https"))
        co_return QImage();
    HttpRequest request;
    request.url = address;
    request.timeoutMs = kTimeoutMs;
    request.maxBytes = CoverPicture::kMaxBytes;
    request.fileDownload = true;
    HttpAnswer answer;
    try {
        answer = co_await velkHttp().send(std::move(request));
    } catch (const std::exception &) {
        co_return QImage();
    }
    if (answer.status != 200 || answer.body.size() > CoverPicture::kMaxBytes)
        co_return QImage();
    co_return decodePicture(answer.body);
}

QImage coverCrop(const QImage &picture, const QSize &area)
{
    if (picture.isNull() || area.isEmpty())
        return QImage();
    // Covers the area, then cuts evenly from both sides: 400x200 for an area of 100x100 becomes
    // 200x100, and x = 50, y = 0 keeps the middle.
    const QImage scaled = picture.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const int x = (scaled.width() - area.width()) / 2;
    const int y = (scaled.height() - area.height()) / 2;
    return scaled.copy(x, y, area.width(), area.height());
}

CoverPicture::CoverPicture(QObject *parent)
    : QObject(parent)
{}

void CoverPicture::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    m_url = url;
    if (const QImage *known = recent().object(url)) {
        // A copy, because the cache owns the object and a later insert may delete it.
        m_image = *known;
        m_loading = false;
        Q_EMIT changed();
        return;
    }
    const bool hadImage = !m_image.isNull();
    m_image = QImage();
    m_loading = !url.isEmpty();
    if (hadImage)
        Q_EMIT changed();
    if (m_loading)
        load(url);
}

QCoro::Task<> CoverPicture::load(QString url)
{
    QPointer<CoverPicture> self(this);
    QImage picture = co_await fetchCoverPicture(url);
    // The object may have been deleted or given another address during the wait, so the guard is
    // tested before any member is read.
    if (!self || url != m_url)
        co_return;
    m_loading = false;
    // The cache takes ownership of the new image. Failures are not stored, so they do not push out
    // a good picture.
    if (!picture.isNull())
        recent().insert(url, new QImage(picture));
    m_image = std::move(picture);
    Q_EMIT changed();
}

QCoro::Task<QImage> fetchServicePicture(QString address)
{
    const std::optional<QString> url = core::absolutePictureUrl(address);
    if (!url)
        co_return QImage();
    const QString fetched = *url;
    co_return co_await fetchCoverPicture(fetched);
}

} // namespace velk::kit
