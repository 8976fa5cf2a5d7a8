#include "core/http/capped_body.h"

#include <QNetworkReply>
#include <QNetworkRequest>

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
    return m_tooLarge ? QByteArray() : std::exchange(m_body, {});
}

void CappedBody::checkAnnounced()
{
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > m_cap)
        exceed();
}

void CappedBody::readMore()
{
    if (m_tooLarge)
        return;
    if (m_body.size() + m_reply->bytesAvailable() > m_cap) {
        exceed();
        return;
    }
    m_body += m_reply->readAll();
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
