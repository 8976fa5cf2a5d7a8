// Pairing, registration and sign-in: the requests with which a device becomes
// and stays a till of a location.
#include "core/service/sign_in_requests.h"
#include "core/http/device_link_storage.h"
#include "core/http/http.h"
#include "core/http/multipart_form.h"
#include "core/http/region.h"
#include "core/http/url_encoding.h"
#include "core/menu/record_reading.h"
#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"
#include "i18n/service_l.h"

namespace velk::core {

namespace {

constexpr qint64 kTimeoutMs = 6000;

QCoro::Task<HttpAnswer> postJson(QString base, QString path, Json body)
{
    HttpRequest req;
    req.method = "POST";
    req.url = QUrl::fromEncoded((base + path).toUtf8(), QUrl::StrictMode);
    req.timeoutMs = kTimeoutMs;
    req.setHeader("Content-Type", "application/json");
    req.body = json::dump(body);
    co_return co_await velkHttp().send(std::move(req));
}

// The answer of a result request must be a JSON object, whatever its status:
// bytes that are not JSON are a format failure, other JSON a shape failure.
Json resultBody(const HttpAnswer &answer)
{
    Json body = json::parse(answer.body);
    json::reqObject(body, "answer");
    return body;
}

bool accepted(const HttpAnswer &answer, const Json &body)
{
    const auto ok = body.find("ok");
    return answer.status == 200 && ok != body.end() && ok->is_boolean() && ok->get<bool>();
}

// The body's `error`, which must be text when present, else the row's default.
QString refusal(const Json &body, const QString &fallback)
{
    return json::opt<QString>(body, "error").value_or(fallback);
}

// The signed-in user of an accepted answer: a required object.
RosterUser userOf(const Json &body)
{
    return RosterUser::fromJson(json::reqObject(records::reqValue(body, "user"), "user"));
}

struct PairAttempt
{
    bool ok = false;
    PairResult result;
};

QCoro::Task<PairAttempt> pairAt(QString base, QString code, QString platform)
{
    // Bodies are built before the await: GCC 12 cannot keep a braced JSON
    // temporary across a suspension point.
    Json request{{"code", code}, {"platform", platform}};
    const HttpAnswer answer = co_await postJson(base, QString::fromUtf8("/api/pos/pair"), std::move(request));
    const Json body = resultBody(answer);
    const std::optional<QString> error = json::opt<QString>(body, "error");
    if (!accepted(answer, body))
        co_return PairAttempt{false, {.error = error.value_or(serviceL().pairCodeInvalid)}};
    PairResult result{.ok = true, .locationId = json::req<QString>(body, "locationId")};
    // Read to check their type; the client does not keep them.
    json::req<QString>(body, "locationName");
    json::req<QString>(body, "orgName");
    result.deviceId = json::opt<QString>(body, "deviceId");
    co_return PairAttempt{true, std::move(result)};
}

QCoro::Task<VerifyPinResult> verifyAt(QString path, Json request, QString fallback)
{
    const HttpAnswer answer = co_await postJson(velkHttp().identity().base(), path, std::move(request));
    const Json body = resultBody(answer);
    if (!accepted(answer, body))
        co_return VerifyPinResult{.error = refusal(body, fallback)};
    co_return VerifyPinResult{.ok = true, .user = userOf(body)};
}

} // namespace

// ---- requests without a location -------------------------------------------

QCoro::Task<PairResult> SignInRequests::pairDevice(QString code, QString platform)
{
    // A failure without an answer here passes to the caller; nothing is stored.
    const QString base = velkHttp().identity().base();
    PairAttempt first = co_await pairAt(base, code, platform);
    first.result.base = base;
    if (first.ok) {
        deviceLinkStorage().saveRegionBase(base);
        co_return first.result;
    }
    // The code may belong to the other region. Whatever goes wrong there counts
    // as that region refusing too.
    const QString other = otherRegionBase();
    PairAttempt second;
    try {
        second = co_await pairAt(other, code, platform);
    } catch (const std::exception &) {
        second.ok = false;
    }
    if (second.ok) {
        second.result.base = other;
        deviceLinkStorage().saveRegionBase(other);
        co_return second.result;
    }
    // Refused by both: the region in use keeps its place, and its text is shown.
    deviceLinkStorage().saveRegionBase(base);
    co_return first.result;
}

QCoro::Task<RegisterStartResult> SignInRequests::registerStart(QString orgName, QString ownerName,
                                                               QString email, QString password)
{
    Json request{{"orgName", orgName}, {"ownerName", ownerName}, {"email", email}, {"password", password}};
    const HttpAnswer answer = co_await postJson(velkHttp().identity().base(),
                                                QString::fromUtf8("/api/pos/register"), std::move(request));
    const Json body = resultBody(answer);
    if (!accepted(answer, body))
        co_return RegisterStartResult{.error = refusal(body, serviceL().registerFailed)};
    co_return RegisterStartResult{.ok = true};
}

QString SignInRequests::registrationBase()
{
    return regionBaseForDeviceCountry(deviceCountry());
}

QCoro::Task<RegisterResult> SignInRequests::registerVerify(QString email, QString otp)
{
    Json request{{"email", email}, {"otp", otp}};
    const HttpAnswer answer = co_await postJson(
        velkHttp().identity().base(), QString::fromUtf8("/api/pos/verify-registration"), std::move(request));
    const Json body = resultBody(answer);
    if (!accepted(answer, body))
        co_return RegisterResult{.error = refusal(body, serviceL().registerFailed)};
    // Read the whole answer before anything is stored: a malformed one stores nothing.
    RegisterResult result{
        .ok = true, .user = userOf(body), .locationId = json::req<QString>(body, "locationId")};
    deviceLinkStorage().saveRegionBase(velkHttp().identity().base());
    co_return result;
}

QCoro::Task<> SignInRequests::refreshDeviceToken()
{
    const std::optional<QString> deviceId = velkHttp().identity().deviceId();
    if (!deviceId)
        co_return;
    // A device whose token cannot be refreshed keeps the one it has.
    try {
        Json request{{"deviceId", *deviceId}};
        const HttpAnswer answer = co_await postJson(
            velkHttp().identity().base(), QString::fromUtf8("/api/pos/device-token"), std::move(request));
        std::optional<QString> token;
        if (answer.status == 200)
            token = json::opt<QString>(resultBody(answer), "deviceToken");
        else if (answer.status != 410)
            co_return;
        velkHttp().identity().setToken(token);
        co_await deviceLinkStorage().saveToken(token);
    } catch (const std::exception &) {
    }
}

QString SignInRequests::defaultCoverUrl()
{
    return velkHttp().identity().base() + QString::fromUtf8("/login-cover-default.jpg");
}

// ---- requests of the location ------------------------------------------------

QCoro::Task<VerifyPinResult> SignInRequests::verifyPinOnly(QString pin)
{
    Json request{{"pin", pin}};
    if (const auto deviceId = velkHttp().identity().deviceId())
        request["deviceId"] = *deviceId;
    co_return co_await verifyAt(posPath() + QString::fromUtf8("/verify-pin"), std::move(request),
                                QStringLiteral("wrong-pin"));
}

QCoro::Task<VerifyPinResult> SignInRequests::verifyAdminLogin(QString identifier, QString password)
{
    Json request{{"identifier", identifier}, {"password", password}};
    co_return co_await verifyAt(posPath() + QString::fromUtf8("/verify-admin"), std::move(request),
                                serviceL().signInFailed);
}

QCoro::Task<MenuFetch> SignInRequests::fetchMenuRaw(std::optional<QString> etag)
{
    QString path = posPath() + QString::fromUtf8("/menu");
    if (const auto deviceId = velkHttp().identity().deviceId())
        path += QString::fromUtf8("?deviceId=") + url::query(*deviceId);
    HttpRequest req;
    req.url = urlFor(path);
    req.timeoutMs = kTimeoutMs;
    req.maxBytes = kMaxMenuAnswerBytes;
    // A large menu on a slow line takes longer than the time-out as a whole.
    req.stallTimeout = true;
    if (etag)
        req.setHeader("If-None-Match", etag->toUtf8());
    const HttpAnswer answer = co_await velkHttp().send(std::move(req));
    if (answer.status == 200) {
        const QByteArray tag = answer.header("ETag");
        // Ill-formed UTF-8 reads as U+FFFD, as any text of the service does.
        QByteArray body =
            QByteArrayView(answer.body).isValidUtf8() ? answer.body : QString::fromUtf8(answer.body).toUtf8();
        co_return MenuFetch{std::move(body),
                            tag.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(tag))};
    }
    if (answer.status == 304)
        co_return MenuFetch{std::nullopt, etag};
    if (answer.status == 410)
        throw DeviceUnlinkedException();
    throw StatusFailure(QString::fromUtf8("menu"), answer.status);
}

QCoro::Task<QList<RosterUser>> SignInRequests::fetchRoster()
{
    const HttpAnswer answer = co_await request("GET", posPath() + QString::fromUtf8("/roster?surface=till"));
    if (answer.status != 200)
        throw StatusFailure(QString::fromUtf8("roster"), answer.status);
    const Json body = resultBody(answer);
    co_return records::reqList<RosterUser>(body, "roster");
}

QCoro::Task<std::optional<QString>> SignInRequests::uploadCover(QByteArray bytes, QString fileName,
                                                                QString userId)
{
    MultipartForm parts;
    parts.addField(QString::fromUtf8("userId"), userId);
    parts.addFile(QString::fromUtf8("file"), fileName, "application/octet-stream", bytes);
    const MultipartForm::Encoded form = parts.encode();
    HttpRequest req;
    req.method = "POST";
    req.url = urlFor(posPath() + QString::fromUtf8("/cover"));
    req.timeoutMs = kTimeoutMs;
    req.setHeader("Content-Type", form.contentType);
    req.body = form.body;
    // Through the shared client: an upload to the service's own host carries
    // the device's token like every other request there.
    const HttpAnswer answer = co_await velkHttp().send(std::move(req));
    const Json body = answer.body.isEmpty() ? Json() : json::parse(answer.body);
    if (answer.status == 200 && body.is_object())
        co_return json::opt<QString>(body, "loginCoverImage");
    if (answer.status < 500)
        throw ApiRejected(answer.status, RefusalText::errorOnly(body).error);
    throw StatusFailure(QString::fromUtf8("cover"), answer.status);
}

QCoro::Task<> SignInRequests::clearCover(QString userId)
{
    const QString path = posPath() + QString::fromUtf8("/cover?userId=") + url::query(userId);
    const HttpAnswer answer = co_await request("DELETE", path);
    if (answer.status >= 200 && answer.status <= 299)
        co_return;
    const Json body = answer.body.isEmpty() ? Json() : json::parse(answer.body);
    if (answer.status < 500)
        throw ApiRejected(answer.status, RefusalText::errorOnly(body).error);
    throw StatusFailure(path, answer.status);
}

} // namespace velk::core
