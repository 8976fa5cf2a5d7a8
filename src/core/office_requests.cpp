// Staff, the organisation and reports: staff cards, positions, payroll,
// attendance, expenses, locations, settings, messages, reports and exports,
// and the office group (cash flow, dashboard, forecasts, reviews, kitchen
// plan, notifications, schedule).

#include "core/answer_rules.h"
#include "core/api.h"
#include "core/wire_time.h"

#include <utility>

namespace {

// Opens the query string, so whatever a caller appends must begin with "&", as rangeQuery's result
// does.
QString userQuery(const QString &userId)
{
    return QStringLiteral("?userId=") + url::query(userId);
}

// Names one row and the acting user in the query, for requests that carry no body: the deletions
// by id, and the read of a single location.
QString rowQuery(const QString &id, const QString &userId)
{
    return QStringLiteral("?id=") + url::query(id) + QStringLiteral("&userId=") + url::query(userId);
}

// "&from=...&to=..." as form query components, only when both bounds are given.
QString rangeQuery(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to)
{
    // A single bound is dropped rather than sent as an open range: from without to gives the same
    // request as no dates.
    if (!from || !to)
        return {};
    return QStringLiteral("&from=") + url::form(wire::utcIso(*from)) + QStringLiteral("&to=") +
           url::form(wire::utcIso(*to));
}

// For bodies where a missing text must still appear under its key: the key stays and holds a
// default Json. Where the key itself must be absent, callers test the optional and add the key
// themselves, as pairingCode does.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json();
}

// ---- the office group's own steps ----

using OfficeQuery = QList<std::pair<const char *, std::optional<QString>>>;

// Names as they are (they are ours), values as form query components, entries
// without a value left out.
QString officeQuery(const OfficeQuery &items)
{
    // Pieces keep the order of the list. A userId of 7, no period and a locale of ru give
    // "userId=7&locale=ru". A value that is present but empty is still written, as "period=".
    QStringList pieces;
    for (const auto &[name, value] : items) {
        // The name is not encoded, so it has to be a literal that is already fit for a URL.
        if (value)
            pieces.append(QLatin1String(name) + u'=' + url::form(*value));
    }
    return pieces.join(u'&');
}

// GET <location>/<name>?<query>: the question mark is written even when
// nothing is left of the query.
QString officeGetPath(const QString &posPath, const QString &name, const OfficeQuery &items)
{
    return posPath + u'/' + name + u'?' + officeQuery(items);
}

// Carries a missing date through as a missing value, which officeQuery then leaves out.
std::optional<QString> dayKeyOf(const std::optional<QDate> &date)
{
    return date ? std::optional(wire::dayKey(*date)) : std::nullopt;
}

} // namespace

// ---- staff, positions and payroll ---------------------------------------------------

QCoro::Task<Json> VelkApi::staffRoster(QString userId)
{
    // This coroutine and those below take their parameters by value. The coroutine keeps its own
    // copies across each co_await; a reference could outlive the caller's object while the answer
    // is awaited.
    co_return co_await getMap(posPath() + QStringLiteral("/staff") + userQuery(userId));
}

QCoro::Task<Json> VelkApi::createStaff(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/staff");
    // The new card is read from the answer under "staff"; the caller does not get the surrounding
    // object.
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "staff");
}

// Shares its path with createStaff, and the HTTP method tells the two apart. No row id is added
// here, so fields has to carry whatever names the card to change.
QCoro::Task<Json> VelkApi::updateStaff(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/staff");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "staff");
}

QCoro::Task<Json> VelkApi::positionsData(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/positions") + userQuery(userId));
}

QCoro::Task<Json> VelkApi::createPosition(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/positions");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "position");
}

// As with updateStaff, the position to change has to be named inside fields; only the user is
// added to them.
QCoro::Task<Json> VelkApi::updatePosition(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/positions");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "position");
}

QCoro::Task<> VelkApi::deletePosition(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/positions") + rowQuery(id, userId);
    // The raw answer goes to answer::deleted together with the path, and the task finishes after
    // that call. It yields no value, so the caller has nothing to read back.
    answer::deleted(co_await request("DELETE", path), path);
}

// The month is sent as wire::monthKey writes it, the same form createPayrollEntry uses for
// periodMonth, so entries and the payroll view speak of months alike.
QCoro::Task<Json> VelkApi::payroll(QDate month, QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/payroll") + userQuery(userId) +
                              QStringLiteral("&month=") + url::query(wire::monthKey(month)));
}

// Arguments run in alphabetical order, not in the order of the body. kind and note are neighbours
// of the same type, so swapping them still compiles.
QCoro::Task<Json> VelkApi::createPayrollEntry(qint64 amount, QString employeeId, bool fromCash, QString kind,
                                              QString note, QDate periodMonth, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payroll");
    // The amount goes out as the integer received, with no scaling here. An empty note keeps its
    // key but holds a default Json instead of an empty string.
    const Json body{{"userId", userId},
                    {"employeeId", employeeId},
                    {"kind", kind},
                    {"amount", amount},
                    {"periodMonth", wire::monthKey(periodMonth)},
                    {"note", note.isEmpty() ? Json() : Json(note)},
                    {"fromCash", fromCash}};
    co_return answer::objectMember(co_await send(QStringLiteral("POST"), path, body), "entry");
}

QCoro::Task<> VelkApi::deletePayrollEntry(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payroll") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- attendance -------------------------------------------------------------------

QCoro::Task<Json> VelkApi::addAttendance(QString actorUserId, QDateTime clockedInAt,
                                         std::optional<QDateTime> clockedOutAt, QString userId)
{
    // locationId is not a parameter: it is the API object's own, so the record is filed under the
    // location this object is set to. Times are written with wire::localIso, unlike the schedule
    // calls, which send UTC.
    Json body{{"actorUserId", actorUserId},
              {"userId", userId},
              {"locationId", locationId},
              {"clockedInAt", wire::localIso(clockedInAt)}};
    // While there is no clock-out the key is left out altogether; editAttendance gives an explicit
    // null a meaning of its own.
    if (clockedOutAt)
        body["clockedOutAt"] = wire::localIso(*clockedOutAt);
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/attendance"), body);
}

// Changes just what is given: a missing clockedInAt leaves its key out of the body. The clock-out
// has three outcomes, which a plain optional could not tell apart, hence AttendanceEnd.
QCoro::Task<Json> VelkApi::editAttendance(QString actorUserId, AttendanceEnd clockedOutAt, QString id,
                                          std::optional<QDateTime> clockedInAt)
{
    Json body{{"actorUserId", actorUserId}, {"id", id}};
    if (clockedInAt)
        body["clockedInAt"] = wire::localIso(*clockedInAt);
    // Reopening sends null, keeping sends no key, and otherwise the new moment is sent. moment()
    // is read only in that last case, after both others are ruled out.
    if (clockedOutAt.reopens())
        body["clockedOutAt"] = nullptr;
    else if (!clockedOutAt.kept())
        body["clockedOutAt"] = wire::localIso(clockedOutAt.moment());
    co_return co_await send(QStringLiteral("PATCH"), QStringLiteral("/api/staff/attendance"), body);
}

QCoro::Task<> VelkApi::deleteAttendance(QString actorUserId, QString id)
{
    // Built by hand because the path is not under posPath() and the user goes by actorUserId here,
    // which rowQuery does not write.
    const QString path = QStringLiteral("/api/staff/attendance?id=") + url::query(id) +
                         QStringLiteral("&actorUserId=") + url::query(actorUserId);
    // Attendance has its own rule for a deletion's answer, and it is not given the path as
    // answer::deleted is.
    answer::attendanceDeleted(co_await request("DELETE", path));
}

// ---- expenses, locations, settings and messages ----------------------------------------

QCoro::Task<Json> VelkApi::expenses(QString userId)
{
    // The second argument names the list in the answer, so the caller receives the expenses
    // without the object around them.
    co_return co_await getList(posPath() + QStringLiteral("/expenses") + userQuery(userId),
                               QStringLiteral("expenses"));
}

QCoro::Task<Json> VelkApi::createExpense(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/expenses");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "expense");
}

// The expense to change must be identified within fields, since no id is passed separately.
QCoro::Task<Json> VelkApi::updateExpense(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/expenses");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "expense");
}

QCoro::Task<> VelkApi::deleteExpense(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/expenses") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

QCoro::Task<Json> VelkApi::locationsList(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/locations") + userQuery(userId),
                               QStringLiteral("locations"));
}

QCoro::Task<Json> VelkApi::createLocation(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "location");
}

// Nothing here limits the change to a name: whatever fields holds is sent.
// saveLocationCapabilities uses the same method and path, so the content of the body is what
// separates the two.
QCoro::Task<Json> VelkApi::renameLocation(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "location");
}

QCoro::Task<> VelkApi::deleteLocation(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// The same path as locationsList; the id in the query asks for one location, and the answer is
// read under "location" instead of as a list.
QCoro::Task<Json> VelkApi::locationCapabilities(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations") + rowQuery(id, userId);
    co_return answer::objectMember(co_await getMap(path), "location");
}

QCoro::Task<Json> VelkApi::saveLocationCapabilities(Json capabilities, QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations");
    // The capabilities are nested under their own key rather than merged beside the user, as
    // bodies::withUser is used for elsewhere, so their names cannot collide with userId or id.
    const Json body{{"userId", userId}, {"id", id}, {"capabilities", capabilities}};
    co_return answer::objectMember(co_await send(QStringLiteral("PATCH"), path, body), "location");
}

QCoro::Task<PairingCodeResult> VelkApi::pairingCode(std::optional<QString> targetLocationId, QString userId)
{
    const QString path = posPath() + QStringLiteral("/pairing-code");
    // Without a target the key is absent, not null. sendOfficeMessage does the opposite with its
    // location.
    Json body{{"userId", userId}};
    if (targetLocationId)
        body["targetLocationId"] = *targetLocationId;
    co_return PairingCodeResult::fromJson(co_await send(QStringLiteral("POST"), path, body));
}

QCoro::Task<Json> VelkApi::orgSettings(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/settings") + userQuery(userId));
}

// Hands back the whole answer, where the create and update calls for staff, positions, expenses
// and locations pick out one member.
QCoro::Task<Json> VelkApi::saveOrgSettings(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/settings");
    co_return co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
}

QCoro::Task<Json> VelkApi::officeMessages(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/messages/office") + userQuery(userId));
}

QCoro::Task<Json> VelkApi::sendOfficeMessage(QString body, bool important, std::optional<QString> locationId,
                                             QString title, QString userId)
{
    const QString path = posPath() + QStringLiteral("/messages/office");
    // locationId is the parameter here and hides the object's own location that addAttendance
    // reads. When it is missing the key is still sent, through optionalText, so the object's
    // location is not used in its place.
    const Json message{{"userId", userId},
                       {"title", title},
                       {"body", body},
                       {"important", important},
                       {"locationId", optionalText(locationId)}};
    co_return co_await send(QStringLiteral("POST"), path, message);
}

QCoro::Task<> VelkApi::deleteOfficeMessage(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/messages/office") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- reports and exports ----------------------------------------------------------

QCoro::Task<Json> VelkApi::reports(std::optional<QDateTime> from, std::optional<QDateTime> to, QString userId)
{
    // Dates count as a pair: if either is missing, the request goes out with the user alone.
    co_return co_await getMap(posPath() + QStringLiteral("/reports") + userQuery(userId) +
                              rangeQuery(from, to));
}

// Sends the same user and range as reports, to the export path, so both ask for the same period.
// The answer is raw bytes, not Json.
QCoro::Task<QByteArray> VelkApi::reportsXlsx(std::optional<QDateTime> from, std::optional<QDateTime> to,
                                             QString userId)
{
    co_return co_await getBytes(posPath() + QStringLiteral("/reports/export") + userQuery(userId) +
                                rangeQuery(from, to));
}

QCoro::Task<QByteArray> VelkApi::accountantExport(QDate from, QString location, std::optional<QString> sheet,
                                                  QDate to, QString userId)
{
    // The values, userId included, are encoded as form components, which is why userQuery is not
    // used. The bounds are day keys rather than the UTC moments that reports sends.
    QString path = posPath() + QStringLiteral("/accountant-export?userId=") + url::form(userId) +
                   QStringLiteral("&from=") + url::form(wire::dayKey(from)) + QStringLiteral("&to=") +
                   url::form(wire::dayKey(to)) + QStringLiteral("&location=") + url::form(location);
    // The format and the sheet go together: a sheet name asks for CSV of that sheet, and without
    // one neither key is sent.
    if (sheet)
        path += QStringLiteral("&format=csv&sheet=") + url::form(*sheet);
    co_return co_await getBytes(path);
}

QCoro::Task<Json> VelkApi::accountantExportMeta(QString userId)
{
    // Same path as the export itself; meta=1 marks the request, and the answer is read as a map
    // instead of bytes.
    co_return co_await getMap(posPath() + QStringLiteral("/accountant-export") + userQuery(userId) +
                              QStringLiteral("&meta=1"));
}

QCoro::Task<Json> VelkApi::auditLog(std::optional<QDateTime> from, int page, std::optional<QDateTime> to,
                                    QString userId)
{
    // The page is sent as given, with no lower bound checked, and stays in the query even when the
    // range is dropped for want of a bound.
    co_return co_await getMap(posPath() + QStringLiteral("/audit-log") + userQuery(userId) +
                              QStringLiteral("&page=") + QString::number(page) + rangeQuery(from, to));
}

QCoro::Task<Json> VelkApi::forecast(QString userId)
{
    // A different resource from salesForecast, which asks for "sales-forecast" and has its answer
    // read by the office rule.
    co_return co_await getMap(posPath() + QStringLiteral("/forecast") + userQuery(userId));
}

// ---- the office group --------------------------------------------------------------

QCoro::Task<Json> VelkApi::cashFlow(std::optional<QDate> from, QString locale, std::optional<QString> period,
                                    std::optional<QDate> to, QString userId)
{
    // The name serves twice, as the last part of the path and as the label given to
    // answer::office, so keeping it in one variable stops the two from drifting apart.
    const QString name = QStringLiteral("cash-flow");
    // Each date is optional on its own here: from without to is still sent, unlike in rangeQuery.
    // With neither dates nor period, the query holds just userId and locale.
    const QString path = officeGetPath(posPath(), name,
                                       {{"userId", userId},
                                        {"locale", locale},
                                        {"period", period},
                                        {"from", dayKeyOf(from)},
                                        {"to", dayKeyOf(to)}});
    // The office group uses request and leaves the answer to answer::office, in place of the
    // getMap and send helpers used by the calls above.
    co_return answer::office(co_await request("GET", path), name);
}

// The period is required here, while cashFlow may omit it. An empty string would not be left out
// but sent as "period=".
QCoro::Task<Json> VelkApi::officeDashboard(QString locale, QString period, QString userId)
{
    const QString name = QStringLiteral("dashboard");
    const QString path =
        officeGetPath(posPath(), name, {{"userId", userId}, {"period", period}, {"locale", locale}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> VelkApi::salesForecast(QString userId)
{
    const QString name = QStringLiteral("sales-forecast");
    const QString path = officeGetPath(posPath(), name, {{"userId", userId}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> VelkApi::reviewsReport(std::optional<QDate> from, std::optional<QString> period,
                                         std::optional<QDate> to, QString userId)
{
    const QString name = QStringLiteral("reviews");
    // Takes the same optional period and dates as cashFlow but sends no locale.
    const QString path = officeGetPath(
        posPath(), name,
        {{"userId", userId}, {"period", period}, {"from", dayKeyOf(from)}, {"to", dayKeyOf(to)}});
    co_return answer::office(co_await request("GET", path), name);
}

// The date is ready-made text, not a QDate, so it skips dayKeyOf and the caller answers for its
// form. Without one the key is left out.
QCoro::Task<Json> VelkApi::kitchenPlan(std::optional<QString> date, QString locale, QString userId)
{
    const QString name = QStringLiteral("kitchen-plan");
    const QString path =
        officeGetPath(posPath(), name, {{"userId", userId}, {"locale", locale}, {"date", date}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> VelkApi::notificationsFeed(QString locale, QString userId)
{
    const QString name = QStringLiteral("notifications");
    const QString path = officeGetPath(posPath(), name, {{"userId", userId}, {"locale", locale}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> VelkApi::schedule(QDateTime from, QDateTime to, QString userId)
{
    const QString name = QStringLiteral("schedule");
    // Both bounds are required, so neither can drop out of the query, and they go as UTC moments
    // where cashFlow and reviewsReport send day keys.
    const QString path = officeGetPath(
        posPath(), name, {{"userId", userId}, {"from", wire::utcIso(from)}, {"to", wire::utcIso(to)}});
    co_return answer::office(co_await request("GET", path), name);
}

QCoro::Task<Json> VelkApi::setKitchenPlanPortions(QString date, int portions, QString productId,
                                                  QString userId)
{
    // Here the user, day and product travel in the body; clearKitchenPlanPortions puts the same
    // three in the query.
    const Json body{{"userId", userId}, {"date", date}, {"productId", productId}, {"portions", portions}};
    const QString path = posPath() + QStringLiteral("/kitchen-plan");
    co_return answer::office(co_await request("POST", path, body), QStringLiteral("kitchen-plan"));
}

QCoro::Task<> VelkApi::clearKitchenPlanPortions(QString date, QString productId, QString userId)
{
    // officeQuery writes no question mark, so it stands at the end of the path literal.
    const QString path = posPath() + QStringLiteral("/kitchen-plan?") +
                         officeQuery({{"userId", userId}, {"date", date}, {"productId", productId}});
    // The result is dropped because the task yields nothing, but the answer still has to pass
    // through answer::office.
    answer::office(co_await request("DELETE", path), QStringLiteral("kitchen-plan"));
}

// endAt comes before startAt in the argument list and both are QDateTime, so arguments given in
// order of time would compile and swap the shift's ends.
QCoro::Task<Json> VelkApi::createScheduleShift(QDateTime endAt, QString note, QString staffId,
                                               QDateTime startAt, QString userId)
{
    const Json body{{"userId", userId},
                    {"staffId", staffId},
                    {"startAt", wire::utcIso(startAt)},
                    {"endAt", wire::utcIso(endAt)},
                    {"note", bodies::textOrNull(note)}};
    const QString path = posPath() + QStringLiteral("/schedule");
    co_return answer::office(co_await request("POST", path, body), QStringLiteral("schedule"));
}

// Both ends and the note are part of the body each time, so a caller changing one must pass the
// others as they stand. There is no staffId: this call does not say whose shift it is.
QCoro::Task<Json> VelkApi::updateScheduleShift(QDateTime endAt, QString id, QString note, QDateTime startAt,
                                               QString userId)
{
    const Json body{{"userId", userId},
                    {"id", id},
                    {"startAt", wire::utcIso(startAt)},
                    {"endAt", wire::utcIso(endAt)},
                    {"note", bodies::textOrNull(note)}};
    const QString path = posPath() + QStringLiteral("/schedule");
    co_return answer::office(co_await request("PATCH", path, body), QStringLiteral("schedule"));
}

QCoro::Task<> VelkApi::deleteScheduleShift(QString id, QString userId)
{
    const QString path =
        posPath() + QStringLiteral("/schedule?") + officeQuery({{"userId", userId}, {"id", id}});
    // Takes the same route as clearing kitchen portions: the row is named in the query, and the
    // answer is checked under "schedule" with no value returned.
    answer::office(co_await request("DELETE", path), QStringLiteral("schedule"));
}
