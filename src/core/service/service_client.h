#pragma once

#include "core/http/answer_limits.h"
#include "core/json.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QUrl;

namespace velk::core {

struct HttpAnswer;

// The REST client bound to one location, with the service's answer rules. It
// holds nothing but the id, so callers make one wherever they need it; the
// request groups (sign_in_requests.h, order_requests.h, …) sit on it. The
// transport and its failures are in http.h, which only the files that send
// or catch them include.
class ServiceClient
{
public:
    explicit ServiceClient(QString locationId = {});

    QString locationId;

    // The location's own prefix, "/api/pos/<locationId>" with the id encoded.
    QString posPath() const;

    // The four request helpers; every request row of the service tables is one
    // of these or a special request of its own. Arguments are taken by value:
    // a task can outlive the caller's temporaries.

    // POST, PUT or PATCH: 2xx gives the object (empty when the body is not
    // one); below 500 refused with `message`, else `error`, and `code`.
    QCoro::Task<Json> send(QString method, QString path, Json body) const;
    // 200 with an object; otherwise refused below 500, failed from 500 on.
    QCoro::Task<Json> getMap(QString path) const;
    // The answer's list (`key` picks it out of an object); a Json array.
    // Anything but 200 fails with "<path> <status>".
    QCoro::Task<Json> getList(QString path, std::optional<QString> key = {}) const;
    // File bytes; may take up to 90 s and kMaxFileAnswerBytes.
    QCoro::Task<QByteArray> getBytes(QString path) const;

    // The shared client with the URL built from the service base; no status rules.
    static QCoro::Task<HttpAnswer> request(QByteArray method, QString path, std::optional<Json> body = {},
                                           qint64 timeoutMs = 6000, qint64 maxBytes = kDefaultMaxAnswerBytes);
    static QUrl urlFor(const QString &path);
};

} // namespace velk::core
