#pragma once

#include "core/http/http.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velk::core {

// One HTTP/1.1 answer read from its bytes as they arrive: the status line,
// the head, and a body framed by its length, by chunks, or by the end of the
// connection. It knows when the body is whole, which the network stack does
// not tell for a chunked one: a body cut anywhere before its last chunk and
// the head's end is no answer, not a shorter body.
class HttpResponseReader
{
public:
    enum class State { Head, Body, Done, Failed };

    // maxBody: the largest body taken; more (announced or sent) fails the
    // answer with tooLarge(). A HEAD answer has no body whatever it announces.
    explicit HttpResponseReader(qint64 maxBody, bool headRequest = false);

    void feed(QByteArrayView bytes);
    // The connection ended. A body that runs to the close is whole now;
    // anything else not yet done is cut.
    void closed();

    State state() const { return m_state; }
    // The final head (not a 1xx one) is in: status() and headers() hold.
    bool headRead() const { return m_headRead; }
    int status() const { return m_status; }
    const HttpHeaders &headers() const { return m_headers; }
    QByteArray takeBody() { return std::exchange(m_body, {}); }
    bool tooLarge() const { return m_tooLarge; }
    // Why the answer failed, for the failure's text (no header values in it).
    QString failure() const { return m_failure; }

    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr qint64 kMaxChunkLineBytes = 4 * 1024;

private:
    enum class Step { StatusLine, HeaderLines, Length, ToClose, ChunkSize, ChunkData, ChunkEnd, Trailers };

    void process();
    bool readLine(QByteArray &line, qint64 cap);
    bool statusLine(const QByteArray &line);
    bool headerLine(const QByteArray &line);
    bool startBody();
    bool chunkSize(const QByteArray &line);
    bool append(qint64 n);
    // Takes what is left of the length or the chunk; true once all is in.
    bool appendLeft();
    qsizetype available() const { return m_pending.size() - m_at; }
    void fail(const QString &why);
    void finish();

    qint64 m_maxBody;
    bool m_headRequest;
    State m_state = State::Head;
    Step m_step = Step::StatusLine;
    QByteArray m_pending; // bytes fed, read up to m_at
    qsizetype m_at = 0;
    qint64 m_lineBytes = 0; // of the head or the trailers so far
    bool m_headRead = false;
    int m_status = 0;
    HttpHeaders m_headers;
    QByteArray m_body;
    qint64 m_left = 0; // of the announced length or of the chunk
    bool m_tooLarge = false;
    QString m_failure;
};

} // namespace velk::core
