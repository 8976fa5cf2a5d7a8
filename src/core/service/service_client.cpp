#include "core/service/service_client.h"

#include "core/http/http.h"
#include "core/http/url_encoding.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <string>

namespace velk::core {

ServiceClient::ServiceClient(QString id)
    : locationId(std::move(id))
{}

QString ServiceClient::posPath() const
{
    return QStringLiteral("/api/pos/") + url::segment(locationId);
}

QUrl ServiceClient::urlFor(const QString &path)
{
    // The path is already encoded by the caller; keep it byte for byte.
    return QUrl::fromEncoded((velkHttp().identity().base() + path).toUtf8(), QUrl::StrictMode);
}

QCoro::Task<HttpAnswer> ServiceClient::request(QByteArray method, QString path, std::optional<Json> body,
                                               qint64 timeoutMs, qint64 maxBytes)
{
    HttpRequest req;
    req.method = method;
    req.url = urlFor(path);
    req.timeoutMs = timeoutMs;
    req.maxBytes = maxBytes;
    if (body) {
        req.setHeader("Content-Type", "application/json");
        req.body = json::dump(*body);
    }
    co_return co_await velkHttp().send(std::move(req));
}

namespace {

// Answers from this size on are read on a worker: a year's report or a list
// of tens of thousands of guests runs to megabytes, and the window keeps
// drawing meanwhile. Smaller ones are read in place, at once.
constexpr qsizetype kWorkerReadBytes = 256 * 1024;

struct Decoded
{
    // Shared, so that taking it from the future copies no document.
    std::shared_ptr<Json> value;
    std::string error; // why the bytes are not JSON; empty when they are
};

// A non-empty body is decoded before the status is looked at: bytes that are
// not JSON fail the request whatever the status.
QCoro::Task<Json> decodeFirst(QByteArray body)
{
    if (body.isEmpty())
        co_return Json();
    if (body.size() < kWorkerReadBytes)
        co_return json::parse(body);
    QFuture<Decoded> reading = QtConcurrent::run([body = std::move(body)] {
        try {
            return Decoded{std::make_shared<Json>(json::parse(body)), {}};
        } catch (const JsonFormatError &bad) {
            return Decoded{nullptr, bad.what()};
        }
    });
    const Decoded decoded = co_await reading;
    if (!decoded.value)
        throw JsonFormatError(decoded.error);
    co_return std::move(*decoded.value);
}

} // namespace

QCoro::Task<Json> ServiceClient::send(QString method, QString path, Json body) const
{
    const QByteArray verb = method == u"PATCH" ? "PATCH" : method == u"PUT" ? "PUT" : "POST";
    const HttpAnswer answer = co_await request(verb, path, body);
    const Json decoded = co_await decodeFirst(answer.body);
    if (answer.status >= 200 && answer.status <= 299)
        co_return decoded.is_object() ? decoded : Json::object();
    if (answer.status < 500) {
        auto refusal = RefusalText::fromBody(decoded);
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

QCoro::Task<Json> ServiceClient::getMap(QString path) const
{
    const HttpAnswer answer = co_await request("GET", path);
    Json decoded = co_await decodeFirst(answer.body);
    if (answer.status == 200 && decoded.is_object())
        co_return std::move(decoded);
    if (answer.status < 500) {
        auto refusal = RefusalText::fromBody(decoded);
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

QCoro::Task<Json> ServiceClient::getList(QString path, std::optional<QString> key) const
{
    const HttpAnswer answer = co_await request("GET", path);
    if (answer.status != 200)
        throw StatusFailure(path, answer.status);
    Json decoded = co_await decodeFirst(answer.body);
    if (key && decoded.is_object()) {
        auto it = decoded.find(key->toStdString());
        if (it == decoded.end() || it->is_null())
            co_return Json::array();
        if (!it->is_array())
            throw JsonShapeError("\"" + key->toStdString() + "\": expected a list");
        co_return std::move(*it);
    }
    if (!decoded.is_array())
        throw JsonShapeError("expected a list");
    co_return std::move(decoded);
}

QCoro::Task<QByteArray> ServiceClient::getBytes(QString path) const
{
    HttpRequest req{
        .url = urlFor(path), .timeoutMs = 90'000, .maxBytes = kMaxFileAnswerBytes, .fileDownload = true};
    const HttpAnswer answer = co_await velkHttp().send(std::move(req));
    if (answer.status == 200)
        co_return answer.body;
    if (answer.status < 500) {
        RefusalText refusal;
        const QString text = QString::fromUtf8(answer.body);
        // Bytes that are not UTF-8 or not JSON carry no text.
        if (text.toUtf8() == answer.body) {
            if (auto decoded = json::tryParse(answer.body))
                refusal = RefusalText::fromBody(*decoded);
        }
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

} // namespace velk::core
