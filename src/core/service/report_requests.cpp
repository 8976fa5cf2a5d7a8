// Reports and exports, and the office group (cash flow, dashboard, forecasts,
// reviews, kitchen plan, notifications, schedule).

#include "core/service/report_requests.h"
#include "core/http/http.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/api_rejected.h"
#include "core/service/office_collection.h"
#include "core/service/refusal_text.h"
#include "core/service/wire_time.h"

#include <utility>

namespace velk::core {

namespace {

// "&from=...&to=..." as form query components, only when both bounds are given.
QString rangeQuery(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to)
{
    // One bound alone is dropped without an error, and the request then goes out with no range at
    // all. The result starts with "&", so it can only follow a query that is already open.
    if (!from || !to)
        return {};
    return QStringLiteral("&from=") + url::form(wire::utcIso(*from)) + QStringLiteral("&to=") +
           url::form(wire::utcIso(*to));
}

// ---- the office group's own steps ----

using OfficeQuery = QList<std::pair<const char *, std::optional<QString>>>;

// Names as they are (they are ours), values as form query components, entries
// without a value left out.
QString officeQuery(const OfficeQuery &items)
{
    // With userId "u1", no period and locale "en" this gives "userId=u1&locale=en". Only an
    // optional without a value is left out; the separator is put in by the join, so a skipped
    // entry leaves no stray "&".
    QStringList pieces;
    for (const auto &[name, value] : items) {
        if (value)
            pieces.append(QLatin1String(name) + u'=' + url::form(*value));
    }
    return pieces.join(u'&');
}

// GET <location>/<name>?<query>: the question mark is written even when
// nothing is left of the query.
QString officeGetPath(const QString &posPath, const QString &name, const OfficeQuery &items)
{
    // `name` goes into the path unencoded, so it has to be a plain literal, as it is for the
    // callers below.
    return posPath + u'/' + name + u'?' + officeQuery(items);
}

std::optional<QString> dayKeyOf(const std::optional<QDate> &date)
{
    // Keeps "no date" as no value, which officeQuery then leaves out of the query.
    return date ? std::optional(wire::dayKey(*date)) : std::nullopt;
}

} // namespace

// ---- reports and exports ----------------------------------------------------------

QCoro::Task<Json> ReportRequests::reports(std::optional<QDateTime> from, std::optional<QDateTime> to,
                                          QString userId)
{
    // urlFor takes the path byte for byte, so each value must be encoded by the time the path is
    // built. The user query comes first because rangeQuery continues it with "&".
    const QString path =
        posPath() + QStringLiteral("/reports") + OfficeCollection::userQuery(userId) + rangeQuery(from, to);
    // A year's document runs to megabytes: getMap reads it on a worker.
    co_return co_await getMap(path);
}

QCoro::Task<QByteArray> ReportRequests::reportsBytes(std::optional<QDateTime> from,
                                                     std::optional<QDateTime> to, QString userId)
{
    const QString path =
        posPath() + QStringLiteral("/reports") + OfficeCollection::userQuery(userId) + rangeQuery(from, to);
    // Runs under the default limits of `request`, 6 s and kDefaultMaxAnswerBytes, as getMap does,
    // and not under the longer ones of getBytes.
    HttpAnswer answer = co_await request("GET", path);
    // An object starts with its brace; whether the rest is JSON is the
    // reader's to find, off the UI thread. Anything else is a short answer,
    // read here as getMap reads it.
    if (answer.status == 200 && answer.body.left(64).trimmed().startsWith('{'))
        co_return std::move(answer.body);
    // Reached by every status but 200, and by a 200 without a brace near its start. As in getMap,
    // bytes that are not JSON fail here whatever the status, while an empty body becomes null and
    // goes on to the status rules.
    const Json decoded = answer.body.isEmpty() ? Json() : json::parse(answer.body);
    // Catches an object whose brace lies behind more than 64 bytes of whitespace: after 70 spaces
    // the quick test above sees only blanks, but the parsed value is still an object.
    if (answer.status == 200 && decoded.is_object())
        co_return std::move(answer.body);
    // A 200 whose body is empty or a list also ends here, as a refusal with status 200 and neither
    // text nor code.
    if (answer.status < 500) {
        const RefusalText refusal = RefusalText::fromBody(decoded);
        throw ApiRejected(answer.status, refusal.error, refusal.code);
    }
    throw StatusFailure(path, answer.status);
}

QCoro::Task<QByteArray> ReportRequests::reportsXlsx(std::optional<QDateTime> from,
                                                    std::optional<QDateTime> to, QString userId)
{
    // getBytes brings the file limits, 90 s and kMaxFileAnswerBytes, and still reads a refusal's
    // text when the body of a status below 500 is JSON.
    co_return co_await getBytes(posPath() + QStringLiteral("/reports/export") +
                                OfficeCollection::userQuery(userId) + rangeQuery(from, to));
}

QCoro::Task<QByteArray> ReportRequests::accountantExport(QDate from, QString location,
                                                         std::optional<QString> sheet, QDate to,
                                                         QString userId)
{
    // Both days are required here, so the range is written directly and rangeQuery's
    // both-or-nothing rule does not apply. `location` is a separate choice from the client's own
    // locationId, which is already in the path.
    QString path = posPath() + QStringLiteral("/accountant-export?userId=") + url::form(userId) +
                   QStringLiteral("&from=") + url::form(wire::dayKey(from)) + QStringLiteral("&to=") +
                   url::form(wire::dayKey(to)) + QStringLiteral("&location=") + url::form(location);
    // The format is named only together with a sheet; without one the query carries neither key.
    if (sheet)
        path += QStringLiteral("&format=csv&sheet=") + url::form(*sheet);
    co_return co_await getBytes(path);
}

QCoro::Task<Json> ReportRequests::accountantExportMeta(QString userId)
{
    // Same address as accountantExport; "meta=1" marks this request, and the answer is read as a
    // JSON object instead of file bytes.
    co_return co_await getMap(posPath() + QStringLiteral("/accountant-export") +
                              OfficeCollection::userQuery(userId) + QStringLiteral("&meta=1"));
}

QCoro::Task<Json> ReportRequests::auditLog(std::optional<QDateTime> from, int page,
                                           std::optional<QDateTime> to, QString userId)
{
    // `page` is sent as given, with no lower bound checked here. The range follows the
    // both-or-nothing rule, so a lone `from` does not narrow the log.
    co_return co_await getMap(posPath() + QStringLiteral("/audit-log") + OfficeCollection::userQuery(userId) +
                              QStringLiteral("&page=") + QString::number(page) + rangeQuery(from, to));
}

QCoro::Task<Json> ReportRequests::forecast(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/forecast") + OfficeCollection::userQuery(userId));
}

// ---- the office group --------------------------------------------------------------

QCoro::Task<Json> ReportRequests::cashFlow(std::optional<QDate> from, QString locale,
                                           std::optional<QString> period, std::optional<QDate> to,
                                           QString userId)
{
    // The one name serves as the path's last part and as the name handed to the office rule.
    // Unlike rangeQuery, each day stands alone: `from` without `to` is still sent. Nothing here
    // stops a period and days from going out together; the caller chooses between them.
    const QString name = QStringLiteral("cash-flow");
    const QString path = officeGetPath(posPath(), name,
                                       {{"userId", userId},
                                        {"locale", locale},
                                        {"period", period},
                                        {"from", dayKeyOf(from)},
                                        {"to", dayKeyOf(to)}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::officeDashboard(QString locale, QString period, QString userId)
{
    // `locale` and `period` are plain strings, so both keys are always in the query. They are also
    // neighbours of the same type in the signature, and swapping them would still compile.
    const QString name = QStringLiteral("dashboard");
    const QString path =
        officeGetPath(posPath(), name, {{"userId", userId}, {"period", period}, {"locale", locale}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::salesForecast(QString userId)
{
    // Differs from `forecast` above in more than its address: the answer goes through the office
    // rule, not through getMap.
    const QString name = QStringLiteral("sales-forecast");
    const QString path = officeGetPath(posPath(), name, {{"userId", userId}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::reviewsReport(std::optional<QDate> from, std::optional<QString> period,
                                                std::optional<QDate> to, QString userId)
{
    // The two days lie apart in the parameter list with the period between them, but go out as
    // "from" and "to" day keys, each left out on its own when none.
    const QString name = QStringLiteral("reviews");
    const QString path = officeGetPath(
        posPath(), name,
        {{"userId", userId}, {"period", period}, {"from", dayKeyOf(from)}, {"to", dayKeyOf(to)}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::kitchenPlan(std::optional<QString> date, QString locale, QString userId)
{
    // `date` is already text and is only encoded, not checked or reformatted as the QDate
    // parameters are.
    const QString name = QStringLiteral("kitchen-plan");
    const QString path =
        officeGetPath(posPath(), name, {{"userId", userId}, {"locale", locale}, {"date", date}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::notificationsFeed(QString locale, QString userId)
{
    const QString name = QStringLiteral("notifications");
    const QString path = officeGetPath(posPath(), name, {{"userId", userId}, {"locale", locale}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::schedule(QDateTime from, QDateTime to, QString userId)
{
    // Both bounds are required and go out as moments through utcIso, not as day keys like the
    // ranges of cashFlow and reviewsReport.
    const QString name = QStringLiteral("schedule");
    const QString path = officeGetPath(
        posPath(), name, {{"userId", userId}, {"from", wire::utcIso(from)}, {"to", wire::utcIso(to)}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> ReportRequests::setKitchenPlanPortions(QString date, int portions, QString productId,
                                                         QString userId)
{
    // `portions` travels as a JSON number and is not range-checked here. Date and product together
    // name the entry, the same pair clearKitchenPlanPortions sends.
    const Json body{{"userId", userId}, {"date", date}, {"productId", productId}, {"portions", portions}};
    const QString path = posPath() + QStringLiteral("/kitchen-plan");
    co_return answer::office(co_await request("POST", path, body), QStringLiteral("kitchen-plan"));
}

QCoro::Task<> ReportRequests::clearKitchenPlanPortions(QString date, QString productId, QString userId)
{
    // This request has no body, so what to clear is named in the query; officeQuery does the
    // encoding.
    const QString path = posPath() + QStringLiteral("/kitchen-plan?") +
                         officeQuery({{"userId", userId}, {"date", date}, {"productId", productId}});
    // The value is dropped, but the call has to stay: it is what applies the office rule to the
    // answer, and without it a refused delete would look like success.
    answer::office(co_await request("DELETE", path), QStringLiteral("kitchen-plan"));
}

QCoro::Task<Json> ReportRequests::createScheduleShift(QDateTime endAt, QString note, QString staffId,
                                                      QDateTime startAt, QString userId)
{
    // `endAt` comes before `startAt` in the signature and both are QDateTime, so a swapped call
    // compiles. The order of the two times is not checked here.
    const Json body{{"userId", userId},
                    {"staffId", staffId},
                    {"startAt", wire::utcIso(startAt)},
                    {"endAt", wire::utcIso(endAt)},
                    {"note", bodies::textOrNull(note)}};
    const QString path = posPath() + QStringLiteral("/schedule");
    co_return answer::office(co_await request("POST", path, body), QStringLiteral("schedule"));
}

QCoro::Task<Json> ReportRequests::updateScheduleShift(QDateTime endAt, QString id, QString note,
                                                      QDateTime startAt, QString userId)
{
    // The shift is named by `id` in the body, since the path is the same as for creating. Both
    // times and the note are sent on each update, so a blank note goes out as null and is not left
    // out. The staff member is not part of the body.
    const Json body{{"userId", userId},
                    {"id", id},
                    {"startAt", wire::utcIso(startAt)},
                    {"endAt", wire::utcIso(endAt)},
                    {"note", bodies::textOrNull(note)}};
    const QString path = posPath() + QStringLiteral("/schedule");
    co_return answer::office(co_await request("PATCH", path, body), QStringLiteral("schedule"));
}

QCoro::Task<> ReportRequests::deleteScheduleShift(QString id, QString userId)
{
    // The id goes in the query here, unlike in updateScheduleShift, which puts it in the body.
    const QString path =
        posPath() + QStringLiteral("/schedule?") + officeQuery({{"userId", userId}, {"id", id}});
    // Called for its refusal check alone; the task gives no value.
    answer::office(co_await request("DELETE", path), QStringLiteral("schedule"));
}

} // namespace velk::core
