#include "printing/fiscal_relay_service.h"

#include "core/http/http.h"
#include "core/http/url_encoding.h"
#include "core/service/fiscal_job_requests.h"
#include "platform/clock.h"
#include "printing/fiscal_bridge_request.h"
#include "printing/printing_log.h"

#include <QPointer>

#include <exception>

namespace velk::printing {

namespace {

constexpr qint64 kBridgeTimeoutMs = 20'000;

// The job's outcome is known but must not be reported: the bridge printed
// (or may have) and said nothing usable. The service lists the job again and
// the bridge, given the same txid, answers for the receipt it has.
class UnreadableSuccess : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

std::optional<QString> textAt(const Json &object, std::initializer_list<const char *> path)
{
    const Json *at = &object;
    for (const char *key : path) {
        if (!at->is_object())
            return std::nullopt;
        const auto it = at->find(key);
        if (it == at->end())
            return std::nullopt;
        at = &*it;
    }
    if (!at->is_string())
        return std::nullopt;
    return json::toQString(at->get<std::string>());
}

BridgeResult refusalOf(const HttpAnswer &answer, const Json &body)
{
    const Json code = body.is_object() ? body.value("code", Json()) : Json();
    const Json message = body.is_object() ? body.value("message", Json()) : Json();
    const QString codeText = code.is_null() ? QStringLiteral("null") : json::toText(code);
    const QString messageText =
        message.is_null() ? QStringLiteral("HTTP ") + QString::number(answer.status) : json::toText(message);
    const bool retryable = answer.status >= 500 || (code.is_string() && code.get<std::string>() == "EP-4005");
    return BridgeResult::failure(retryable, codeText + QStringLiteral(": ") + messageText);
}

} // namespace

FiscalRelayService::FiscalRelayService(QString locationId, qint64 intervalMs, QUrl bridge, QObject *parent)
    : QObject(parent)
    , m_locationId(std::move(locationId))
    , m_intervalMs(intervalMs)
    , m_bridge(std::move(bridge))
{}

FiscalRelayService::~FiscalRelayService() = default;

bool FiscalRelayService::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void FiscalRelayService::start()
{
    stop();
    m_timer = new ClockTimer(this);
    m_timer->setInterval(m_intervalMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] { tick(); });
    m_timer->start();
    tick();
}

void FiscalRelayService::stop()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

QCoro::Task<> FiscalRelayService::tick()
{
    // One tick at a time: a bridge that takes its full time-out spans several
    // timer periods, and a second tick would hand it the same job again.
    if (m_busy)
        co_return;
    m_busy = true;
    QPointer<FiscalRelayService> self(this);
    try {
        const Json jobs = co_await FiscalJobRequests(m_locationId).fiscalJobs();
        if (!self)
            co_return;
        for (const Json &job : jobs) {
            co_await processJob(job);
            if (!self)
                co_return;
        }
    } catch (const std::exception &error) {
        // The job list could not be had, or a job must wait for its next
        // listing; either way the next tick starts over.
        qCDebug(lcPrinting).noquote() << "Fiscal relay: tick ended:" << error.what();
    }
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT tickFinished();
}

QCoro::Task<> FiscalRelayService::processJob(Json job)
{
    // Without a text id there is nothing to report against.
    const auto id = job.is_object() ? textAt(job, {"id"}) : std::nullopt;
    if (!id)
        co_return;
    QPointer<FiscalRelayService> self(this);
    const Json input = job.value("input", Json());
    const QString moduleId = textAt(input, {"fiscalModuleId"}).value_or(QString());

    BridgeResult result;
    if (!input.is_object()) {
        result = BridgeResult::failure(false, QStringLiteral("\"input\": expected an object"));
    } else if (moduleId.isEmpty()) {
        result = BridgeResult::failure(true, QStringLiteral("ФМ не настроен (fiscalModuleId пуст)"));
    } else {
        result = co_await callBridge(moduleId, input, *id);
        if (!self)
            co_return;
    }
    co_await report(*id, std::move(result));
}

QCoro::Task<BridgeResult> FiscalRelayService::callBridge(QString moduleId, Json input, QString txid)
{
    HttpRequest request;
    request.method = "POST";
    try {
        request.body = json::dump(fiscalBridgeRequest(input, txid));
    } catch (const JsonShapeError &error) {
        // A job that cannot be read never will be: it fails for good instead
        // of holding back every receipt queued behind it.
        qCWarning(lcPrinting).noquote() << "Fiscal relay: job" << txid << "cannot be read:" << error.what();
        co_return BridgeResult::failure(false, QString::fromUtf8(error.what()));
    }
    const QString base = m_bridge.toString(QUrl::StripTrailingSlash | QUrl::FullyEncoded);
    request.url = QUrl::fromEncoded(
        (base + QStringLiteral("/fiscal/") + url::segment(moduleId) + QStringLiteral("/receipt")).toUtf8(),
        QUrl::StrictMode);
    request.setHeader("Content-Type", "application/json");
    request.timeoutMs = kBridgeTimeoutMs;

    HttpAnswer answer;
    try {
        answer = co_await VelkHttp::sendPlain(std::move(request));
    } catch (const RequestFailure &failure) {
        qCInfo(lcPrinting).noquote() << "Fiscal relay: no answer from the bridge:" << failure.message();
        co_return BridgeResult::failure(true, QStringLiteral("Bridge недоступен: ") + failure.message());
    }

    const Json body = json::tryParse(answer.body).value_or(Json());
    if (answer.status == 200 && body.is_object() && body.value("code", Json()) == "EP-0000") {
        auto receiptId = textAt(body, {"data", "receiptId"});
        auto fiscalSign = textAt(body, {"data", "fiscalInfo", "fiscalSign"});
        auto qrUrl = textAt(body, {"data", "fiscalInfo", "receiptURL"});
        if (!receiptId || !fiscalSign || !qrUrl)
            throw UnreadableSuccess("fiscal bridge: success without its receipt");
        co_return BridgeResult::success(std::move(*receiptId), std::move(*fiscalSign), std::move(*qrUrl));
    }
    co_return refusalOf(answer, body);
}

QCoro::Task<> FiscalRelayService::report(QString jobId, BridgeResult result)
{
    try {
        co_await FiscalJobRequests(m_locationId).reportFiscalJob(std::move(jobId), result.toJson());
    } catch (const std::exception &error) {
        qCDebug(lcPrinting).noquote() << "Fiscal relay: report not delivered:" << error.what();
        // Undelivered, the job stays leased to this device until the service
        // lets it go, and is then listed again under the same txid.
    }
}

} // namespace velk::printing
