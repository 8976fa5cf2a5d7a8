/*
 * Turns service calls into HTTP requests and their answers into JSON, bytes or exceptions. Ids are
 * percent-encoded into a path, request() joins it to apiBase and sends it through the shared
 * client, and the calling helper then judges the status. Except in getList, a failing status below
 * 500 throws ApiRejected with the texts RefusalText finds in the body, and one from 500 up throws
 * StatusFailure.
 */
#include "core/api.h"

#include <QRandomGenerator>

// m_what is filled by text(), which reads m_status and m_error, so it must stay declared after
// them.
ApiRejected::ApiRejected(int status, std::optional<QString> error, std::optional<QString> code)
    : m_status(status)
    , m_error(std::move(error))
    , m_code(std::move(code))
    , m_what(text().toUtf8())
{
}

QString ApiRejected::text() const
{
    if (m_error)
        return *m_error;
    return QStringLiteral("Ошибка сервера (") + QString::number(m_status) + u')';
}

// A missing key and a null one both give none, which lets fromBody go on from "message" to
// "error".
static std::optional<QString> textAt(const Json &body, const char *key)
{
    auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    return json::toText(*it);
}

RefusalText RefusalText::fromBody(const Json &body)
{
    if (!body.is_object())
        return {};
    RefusalText out;
    out.error = textAt(body, "message");
    if (!out.error)
        out.error = textAt(body, "error");
    out.code = textAt(body, "code");
    return out;
}

RefusalText RefusalText::errorOnly(const Json &body)
{
    if (!body.is_object())
        return {};
    return {textAt(body, "error"), std::nullopt};
}

namespace url {

static QString encode(const QString &value, const QByteArray &keep)
{
    return QString::fromLatin1(value.toUtf8().toPercentEncoding(keep));
}

QString segment(const QString &value)
{
    return encode(value, ":");
}

QString query(const QString &value)
{
    return encode(value, {});
}

QString form(const QString &value)
{
    // Spaces survive the encoding and only then become '+'; a real plus is already %2B by then, so
    // "a b+c" gives "a+b%2Bc".
    return encode(value, " ").replace(u' ', u'+');
}

} // namespace url

QString newUuid()
{
    quint8 bytes[16];
    QRandomGenerator *rng = QRandomGenerator::system();
    for (auto &b : bytes)
        b = quint8(rng->bounded(256));
    // The high half of byte 6 becomes the version digit: 0xAB turns into 0x4B.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    // The top two bits become 10, the variant mark: 0xFF turns into 0xBF.
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    static const char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes group the 32 digits as 8-4-4-4-12, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += u'-';
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return out;
}

VelkApi::VelkApi(QString id)
    : locationId(std::move(id))
{
}

QString VelkApi::posPath() const
{
    return QStringLiteral("/api/pos/") + url::segment(locationId);
}

// StrictMode does not repair a malformed path, so ids must pass through url::segment or url::query
// first.
QUrl VelkApi::urlFor(const QString &path)
{
    // The path is already encoded by the caller; keep it byte for byte.
    return QUrl::fromEncoded((apiBase() + path).toUtf8(), QUrl::StrictMode);
}

QCoro::Task<HttpAnswer> VelkApi::request(QByteArray method, QString path, std::optional<Json> body,
                                         qint64 timeoutMs)
{
    HttpRequest req;
    req.method = method;
    req.url = urlFor(path);
    req.timeoutMs = timeoutMs;
    if (body) {
        req.setHeader("Content-Type", "application/json");
        req.body = json::dump(*body);
    }
    co_return co_await velkHttp().send(std::move(req));
}

// A non-empty body is decoded before the status is looked at: bytes that are
// not JSON fail the request whatever the status.
static Json decodeFirst(const QByteArray &body)
{
    return body.isEmpty() ? Json() : json::parse(body);
}

QCoro::Task<Json> VelkApi::send(QString method, QString path, Json body)
{
    const QByteArray verb = method == u"PATCH" ? "PATCH" : method == u"PUT" ? "PUT" : "POST";
    const HttpAnswer answer = co_await request(verb, path, body);
    const Json decoded = decodeFirst(answer.body);
    // An empty or non-object body on success becomes {}, so callers can look up keys either way.
    if (answer.status >= 200 && answer.status <= 299)
        co_return decoded.is_object() ? decoded : Json::object();
    if (answer.status < 500) {
        auto refusal = RefusalText::fromBody(decoded);
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

QCoro::Task<Json> VelkApi::getMap(QString path)
{
    const HttpAnswer answer = co_await request("GET", path);
    const Json decoded = decodeFirst(answer.body);
    // Only 200 with an object succeeds; a 200 holding a list is thrown below as ApiRejected
    // without texts.
    if (answer.status == 200 && decoded.is_object())
        co_return decoded;
    if (answer.status < 500) {
        auto refusal = RefusalText::fromBody(decoded);
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

QCoro::Task<Json> VelkApi::getList(QString path, std::optional<QString> key)
{
    const HttpAnswer answer = co_await request("GET", path);
    // Checked before decoding, unlike in send and getMap, so an error page that is not JSON still
    // reports its status.
    if (answer.status != 200)
        throw StatusFailure(path, answer.status);
    const Json decoded = json::parse(answer.body);
    // A bare list is accepted even when a key is given.
    if (key && decoded.is_object()) {
        auto it = decoded.find(key->toStdString());
        if (it == decoded.end() || it->is_null())
            co_return Json::array();
        if (!it->is_array())
            throw JsonShapeError("\"" + key->toStdString() + "\": expected a list");
        co_return *it;
    }
    if (!decoded.is_array())
        throw JsonShapeError("expected a list");
    co_return decoded;
}

QCoro::Task<QByteArray> VelkApi::getBytes(QString path)
{
    const HttpAnswer answer = co_await request("GET", path, std::nullopt, 90'000);
    if (answer.status == 200)
        co_return answer.body;
    if (answer.status < 500) {
        RefusalText refusal;
        // Invalid bytes decode to U+FFFD, so encoding the text again no longer matches the body.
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
