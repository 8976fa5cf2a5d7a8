#include "core/http/capped_body.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace velk::core {

CappedBody::CappedBody(QNetworkReply *reply, qint64 cap)
    : m_reply(reply)
    , m_cap(cap)
{
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &CappedBody::checkAnnounced);
    connect(reply, &QNetworkReply::readyRead, this, &CappedBody::readMore);
}

QByteArray CappedBody::take()
{
    readMore();
    if (m_tooLarge)
        return {};
    // The room made for the whole cap goes back.
    m_body.squeeze();
    return std::exchange(m_body, {});
}

void CappedBody::checkAnnounced()
{
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_cap)
        exceed();
    else if (known && announced > m_body.capacity())
        m_body.reserve(announced);
}

void CappedBody::readMore()
{
    if (m_tooLarge)
        return;
    if (m_body.size() + m_reply->bytesAvailable() > m_cap) {
        exceed();
        return;
    }
    const QByteArray piece = m_reply->readAll();
    makeRoom(m_body, piece.size(), m_cap);
    m_body += piece;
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
