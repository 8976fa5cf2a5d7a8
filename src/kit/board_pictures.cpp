/*
 * Fetches pictures by address, decodes them within a size budget and remembers the outcome. The
 * first state() call for an address starts load(), which decodes through decodeBoardPicture(),
 * stores the end state and emits settled(). An address in the state map is not fetched again until
 * clear() empties it.
 */
#include "kit/board_pictures.h"
#include "kit/picture_format.h"

#include "core/http/http.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QUrl>

#include <exception>

namespace velk::kit {

namespace {

constexpr qint64 kTimeoutMs = 15000;

} // namespace

BoardPictures &BoardPictures::instance()
{
    static BoardPictures pictures;
    return pictures;
}

BoardPictures::State BoardPictures::state(const QString &url)
{
    const auto known = m_states.constFind(url);
    if (known != m_states.constEnd())
        return *known;
    // Marked before load() runs: load() takes a missing entry for a cleared one and would end
    // without settling.
    m_states.insert(url, State::Loading);
    load(url);
    // Read again, since load() can finish at once: an "ftp" address has already failed here.
    return m_states.value(url);
}

void BoardPictures::clear()
{
    m_states.clear();
    m_images.clear();
}

QImage decodeBoardPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = pictureFormat(bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    // The header says how large the picture would be: refuse before decoding.
    const QSize size = reader.size();
    // Multiplied in 64 bits, as two int sides can overflow; 4096 x 4096 is exactly the limit and
    // passes.
    if (!size.isValid() || qint64(size.width()) * size.height() > BoardPictures::kMaxPixels)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QCoro::Task<> BoardPictures::load(QString url)
{
    QPointer<BoardPictures> self(this);
    QImage picture;
    const QUrl address(url, QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")) {
        HttpRequest request;
        request.url = address;
        request.timeoutMs = kTimeoutMs;
        request.maxBytes = kMaxBytes;
        request.fileDownload = true;
        try {
            const HttpAnswer answer = co_await velkHttp().send(std::move(request));
            if (answer.status == 200 && answer.body.size() <= kMaxBytes)
                picture = decodeBoardPicture(answer.body);
        } catch (const std::exception &) {
        }
    }
    // `self` is tested first because the object, and m_states with it, may have gone during the
    // wait.
    if (!self || !m_states.contains(url))
        co_return; // cleared meanwhile
    m_states.insert(url, picture.isNull() ? State::Failed : State::Ready);
    if (!picture.isNull())
        m_images.insert(url, picture);
    // Sent last, so a listener that asks for the image finds it stored.
    Q_EMIT settled(url);
}

} // namespace velk::kit
