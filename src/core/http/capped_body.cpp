#include "core/http/capped_body.h"

#include "core/http/content_decoder.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace velk::core {

CappedBody::CappedBody(QNetworkReply *reply, qint64 cap, Coding coding)
    : m_reply(reply)
    , m_cap(cap)
    , m_coding(coding)
{
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &CappedBody::checkAnnounced);
    connect(reply, &QNetworkReply::readyRead, this, &CappedBody::readMore);
}

CappedBody::~CappedBody() = default;

QByteArray CappedBody::take()
{
    readMore();
    if (m_tooLarge)
        return {};
    if (m_decoder && !m_decoding) {
        m_decoding = m_decoder->finish();
        if (*m_decoding != contentCoding::Failure::None)
            m_body = QByteArray();
    }
    // The room made for the whole cap goes back.
    m_body.squeeze();
    return std::exchange(m_body, {});
}

void CappedBody::checkAnnounced()
{
    if (m_coding == Coding::Decoded && !m_decoder && m_wireBytes == 0) {
        if (const auto format = ContentDecoder::formatOf(m_reply->rawHeader("Content-Encoding")))
            m_decoder = std::make_unique<ContentDecoder>(*format, m_cap);
    }
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_cap)
        exceed();
    else if (known && !m_decoder && announced > m_body.capacity())
        m_body.reserve(announced);
}

void CappedBody::readMore()
{
    if (m_tooLarge)
        return;
    if (m_wireBytes + m_reply->bytesAvailable() > m_cap) {
        exceed();
        return;
    }
    if (!m_decoder) {
        // Straight into the body's room: a piece of its own for each
        // arrival was one more allocation and one more copy of every byte
        // on the UI thread.
        for (qint64 available = m_reply->bytesAvailable(); available > 0;
             available = m_reply->bytesAvailable()) {
            if (m_wireBytes + available > m_cap) {
                exceed();
                return;
            }
            makeRoom(m_body, available, m_cap);
            const qsizetype held = m_body.size();
            m_body.resize(held + available);
            const qint64 read = m_reply->read(m_body.data() + held, available);
            m_body.resize(held + std::max<qint64>(read, 0));
            if (read <= 0)
                break;
            m_wireBytes += read;
        }
        return;
    }
    const QByteArray piece = m_reply->readAll();
    m_wireBytes += piece.size();
    // A body that does not decode is counted on, not kept: it is no answer.
    if (!m_decoder->feed(piece, m_body) && m_decoder->failure() == contentCoding::Failure::TooLarge) {
        m_decodedTooLarge = true;
        exceed();
    }
}

void CappedBody::makeRoom(QByteArray &body, qint64 more, qint64 cap)
{
    // A body that grows step by step is copied at each step and held twice
    // for a moment, so an answer near the cap took two and a half times the
    // cap. Past the first pieces it gets room for the whole cap at once: the
    // pages it does not fill are never touched, and so cost nothing. (The
    // installer's cap is more than a till's memory: beyond kMostReservedBytes
    // the body grows step by step again.)
    const qint64 needed = body.size() + more;
    if (needed > body.capacity() && needed > kGrowInPlaceBytes)
        body.reserve(std::max(std::min(cap, kMostReservedBytes), needed));
}

void CappedBody::exceed()
{
    if (m_tooLarge)
        return;
    m_tooLarge = true;
    m_body = QByteArray();
    // Nothing more comes in; the abort runs once the reply's signal returned.
    m_reply->setReadBufferSize(1);
    m_reply->skip(m_reply->bytesAvailable());
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    Q_EMIT exceeded();
}

} // namespace velk::core
