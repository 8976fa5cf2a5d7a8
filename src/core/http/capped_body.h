#pragma once

#include "platform/namespaces.h"

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace velk::core {

// Takes a reply's body as it arrives and holds it to a cap. The reply's read
// buffer is bounded, so the network stack stops reading from the connection
// while we have not taken what it holds: an answer that comes faster than the
// event loop turns (an endless one at loopback speed) waits in the socket,
// not in our memory. The moment the body (announced or counted) passes the
// cap, what was taken goes, the request is aborted and exceeded() is told.
class CappedBody : public QObject
{
    Q_OBJECT
public:
    // What the network stack may hold for us between two reads.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;
    // A body up to this size grows as it comes; a larger one is given room
    // for the whole cap.
    static constexpr qint64 kGrowInPlaceBytes = 1024 * 1024;
    static constexpr qint64 kMostReservedBytes = 128 * 1024 * 1024;

    CappedBody(QNetworkReply *reply, qint64 cap);

    // Room in `body` for `more` bytes, made so that a body growing towards
    // `cap` is not copied at every step (for any reader of capped bodies).
    static void makeRoom(QByteArray &body, qint64 more, qint64 cap);

    bool tooLarge() const { return m_tooLarge; }
    qint64 cap() const { return m_cap; }
    // The body taken so far with whatever the reply still holds; empty once
    // it was too large.
    QByteArray take();

Q_SIGNALS:
    void exceeded();

private:
    void readMore();
    void checkAnnounced();
    void exceed();

    QNetworkReply *m_reply;
    qint64 m_cap;
    QByteArray m_body;
    bool m_tooLarge = false;
};

} // namespace velk::core
