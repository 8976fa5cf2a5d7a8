#pragma once

#include "core/http/http.h"
#include "core/http/http_response_reader.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

class QTcpSocket;

namespace velk::platform {
class ClockTimer;
}

namespace velk::core {

// A GET for a file's bytes (an export, a picture, an installer) on a
// connection of its own, read by our HttpResponseReader: the network stack
// returns a chunked body cut before its last chunk as if it were whole, and
// only the framing tells the two apart. The request goes out as the shared
// client sends it (its headers, TLS with the peer verified, the time-out
// whole or on a stall, the size cap); redirects are not followed, and only
// an identity body is asked for.
class ByteDownload : public QObject
{
    Q_OBJECT
public:
    // Any status is an answer. Throws RequestTimeout, ConnectionFailure (no
    // connection, or a body cut or unreadable), AnswerTooLarge, or
    // RequestFailure for a request that cannot be sent. onStatus hears the
    // head's status as soon as it is read, a late one after a time-out too.
    static QCoro::Task<HttpAnswer> run(HttpRequest request, std::function<void(int)> onStatus);

    // The end of the run: every running download fails as no connection.
    static void abortAll();

Q_SIGNALS:
    void done();

private:
    enum class Outcome { Running, Answered, Unreadable, NoConnection, TimedOut };

    ByteDownload(HttpRequest request, std::function<void(int)> onStatus);
    void start();
    void sendRequest();
    void readMore();
    void ended();
    void socketError();
    void settle();
    void end(Outcome outcome);
    // After a time-out only the head is still of use (a late 426).
    void keepForTheHead();

    HttpRequest m_request;
    std::function<void(int)> m_onStatus;
    HttpResponseReader m_reader;
    QTcpSocket *m_socket = nullptr;
    ClockTimer *m_timer = nullptr;
    Outcome m_outcome = Outcome::Running;
    QString m_error;
    bool m_late = false;
};

} // namespace velk::core
