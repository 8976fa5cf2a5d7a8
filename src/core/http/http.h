#pragma once

#include "core/http/answer_limits.h"
#include "core/http/service_identity.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace velk::core {

// ---- process-wide values of the transport ---------------------------------

// "<version>+<build>", once start-up knows it.
std::optional<QString> appVersion();
void setAppVersion(std::optional<QString> version);

// Raised by any 426 answer that passes the shared client; never lowered.
class UpdateRequired : public QObject
{
    Q_OBJECT
public:
    bool value() const { return m_value; }
    void raise();

Q_SIGNALS:
    void changed(bool value);

private:
    bool m_value = false;
};
UpdateRequired &updateRequired();

// ---- failures --------------------------------------------------------------

// The service gave no usable answer: no connection, time-out, or a status the
// request does not accept ("<path> <status>"). Screens show their own
// no-connection text for every one of these.
class RequestFailure : public std::runtime_error
{
public:
    explicit RequestFailure(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class RequestTimeout : public RequestFailure
{
public:
    using RequestFailure::RequestFailure;
};

class ConnectionFailure : public RequestFailure
{
public:
    using RequestFailure::RequestFailure;
};

// A status the request does not take: "<path> <status>".
class StatusFailure : public RequestFailure
{
public:
    StatusFailure(const QString &what, int status)
        : RequestFailure(what + u' ' + QString::number(status))
        , m_status(status)
    {}
    int status() const { return m_status; }

private:
    int m_status;
};

// ---- the shared HTTP client -------------------------------------------------

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A timed-out request keeps running so that a late 426 is still seen, but not
// for ever.
inline constexpr int kLateAnswerGraceMs = 300'000;

// An answer larger than its request's cap: nothing of it is kept.
class AnswerTooLarge : public RequestFailure
{
public:
    using RequestFailure::RequestFailure;
};

struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    qint64 timeoutMs = 6000; // covers the whole answer, body included
    // Large downloads (the menu, an installer): the time-out counts from the
    // last bytes received instead, so that a slow line still brings them
    // whole and only a stalled one fails.
    bool stallTimeout = false;
    // The largest body this request can legitimately get; a longer one
    // (announced or received) fails the request. The menu is the largest.
    qint64 maxBytes = kDefaultMaxAnswerBytes;
    // A file's bytes (an export, a picture, an installer), fetched with GET:
    // read by our own HTTP/1.1 reader, which tells a chunked body cut before
    // its last chunk from a whole one (ByteDownload). JSON answers end where
    // their text does, so a cut one fails to read anyway.
    bool fileDownload = false;

    void setHeader(const QByteArray &name, const QByteArray &value);
};

struct HttpAnswer
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// Two layers over one transport: the outer stamps X-App-Version and, for the
// service's own origin only, the bearer token, and watches for 426; the inner
// hands the request to the transport (one cached manager, or a fresh one per
// request in a headless run). Redirects are never followed, nothing is cached.
class VelkHttp
{
public:
    static VelkHttp &instance();

    // The base address, device id and token the requests go out with.
    ServiceIdentity &identity() { return m_identity; }

    // Through both layers. Throws RequestTimeout or ConnectionFailure; any
    // HTTP status is an answer.
    QCoro::Task<HttpAnswer> send(HttpRequest request);

    // A plain default client: no version, no token, no 426 watch. For the
    // requests that must not carry the device's identity.
    static QCoro::Task<HttpAnswer> sendPlain(HttpRequest request);

    // The end of the run, before the application object goes: every running
    // request (a timed-out one kept for a late 426 too) is aborted and fails
    // as no connection, the shared network manager is destroyed, and nothing
    // is sent after. Qt's network thread must not be left working on
    // requests whose objects the exit destroys.
    void shutdown();
    bool isShutDown() const { return m_shutDown; }

    // True when the environment holds the headless-run marker (read once).
    static bool underTest();

    // Whether a URL belongs to the current service origin (scheme, host, port).
    static bool isServiceUrl(const QUrl &url);

private:
    QNetworkAccessManager *rawHttp(bool &owned);
    QNetworkAccessManager *m_cached = nullptr;
    ServiceIdentity m_identity;
    bool m_shutDown = false;
};

inline VelkHttp &velkHttp()
{
    return VelkHttp::instance();
}

} // namespace velk::core
