#pragma once

#include "core/http/content_coding.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <optional>

class QNetworkReply;

namespace velk::core {

class ContentDecoder;

// Takes a reply's body as it arrives and holds it to a cap. The reply's read
// buffer is bounded, so the network stack stops reading from the connection
// while we have not taken what it holds: an answer that comes faster than the
// event loop turns (an endless one at loopback speed) waits in the socket,
// not in our memory. The moment the body (announced or counted) passes the
// cap, what was taken goes, the request is aborted and exceeded() is told.
//
// Told to decode, a body in one gzip or deflate coding is decoded as it
// arrives, its coded pieces let go at once: the coded bytes and the decoded
// ones each stay within the cap, and only the decoded are held.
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

    enum class Coding { Kept, Decoded };

    CappedBody(QNetworkReply *reply, qint64 cap, Coding coding = Coding::Kept);
    ~CappedBody() override;

    // Room in `body` for `more` bytes, made so that a body growing towards
    // `cap` is not copied at every step (for any reader of capped bodies).
    static void makeRoom(QByteArray &body, qint64 more, qint64 cap);

    bool tooLarge() const { return m_tooLarge; }
    // Too large once decoded (the coded bytes were within the cap).
    bool tooLargeDecoded() const { return m_tooLarge && m_decodedTooLarge; }
    qint64 cap() const { return m_cap; }
    // The body taken so far with whatever the reply still holds; empty once
    // it was too large or did not decode.
    QByteArray take();
    // The bytes that came on the wire, coded as they came.
    qint64 wireBytes() const { return m_wireBytes; }
    // After take(): how the decoding here went; none when the body was not
    // decoded here (no coding, or one this does not take piece by piece).
    std::optional<contentCoding::Failure> decoding() const { return m_decoding; }

Q_SIGNALS:
    void exceeded();

private:
    void readMore();
    void checkAnnounced();
    void exceed();

    QNetworkReply *m_reply;
    qint64 m_cap;
    Coding m_coding;
    std::unique_ptr<ContentDecoder> m_decoder;
    std::optional<contentCoding::Failure> m_decoding;
    QByteArray m_body;
    qint64 m_wireBytes = 0;
    bool m_tooLarge = false;
    bool m_decodedTooLarge = false;
};

} // namespace velk::core
