// Staff and the organisation: staff cards, positions, payroll, attendance,
// expenses, locations, settings and messages.

#include "core/staff_requests.h"
#include "core/answer_rules.h"
#include "core/office_resource.h"
#include "core/url_encoding.h"
#include "core/wire_time.h"

#include <utility>

namespace velk::inline core {

namespace {

// No text becomes JSON null, so a key given this value still appears in the body. A text that is
// present but empty stays an empty string, unlike the note in createPayrollEntry.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json();
}

} // namespace

// ---- staff, positions and payroll ---------------------------------------------------

QCoro::Task<Json> StaffRequests::staffRoster(QString userId)
{
    // These coroutines take their parameters by value: the coroutine frame owns the copies, so
    // they stay valid across a suspension even when the caller's arguments are gone.
    co_return co_await getMap(posPath() + QStringLiteral("/staff") + OfficeResource::userQuery(userId));
}

QCoro::Task<Json> StaffRequests::createStaff(Json fields, QString userId)
{
    // The temporary OfficeResource lives until the whole co_await expression ends, so it is still
    // there when create() resumes after a wait. Splitting the expression so that the task outlives
    // the temporary would break that.
    co_return co_await OfficeResource(*this, QStringLiteral("staff"), "staff")
        .create(std::move(fields), userId);
}

QCoro::Task<Json> StaffRequests::updateStaff(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("staff"), "staff")
        .update(std::move(fields), userId);
}

QCoro::Task<Json> StaffRequests::positionsData(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/positions") + OfficeResource::userQuery(userId));
}

QCoro::Task<Json> StaffRequests::createPosition(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("positions"), "position")
        .create(std::move(fields), userId);
}

QCoro::Task<Json> StaffRequests::updatePosition(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("positions"), "position")
        .update(std::move(fields), userId);
}

QCoro::Task<> StaffRequests::deletePosition(QString id, QString userId)
{
    // Nothing is handed back after a deletion, so the resource is built without the third argument
    // that creating and updating pass.
    co_await OfficeResource(*this, QStringLiteral("positions")).remove(id, userId);
}

QCoro::Task<Json> StaffRequests::payroll(QDate month, QString userId)
{
    // The month is appended with "&", which relies on userQuery having opened the query string.
    // Only year and month are sent: 7 March 2026 goes out as "2026-03", so the day passed in has
    // no effect.
    co_return co_await getMap(posPath() + QStringLiteral("/payroll") + OfficeResource::userQuery(userId) +
                              QStringLiteral("&month=") + url::query(wire::monthKey(month)));
}

QCoro::Task<Json> StaffRequests::createPayrollEntry(qint64 amount, QString employeeId, bool fromCash,
                                                    QString kind, QString note, QDate periodMonth,
                                                    QString userId)
{
    const QString path = posPath() + QStringLiteral("/payroll");
    // The day of periodMonth is dropped here too, so 15 March 2026 is sent as "2026-03". An empty
    // note goes out as null, not as an empty string.
    const Json body{{"userId", userId},
                    {"employeeId", employeeId},
                    {"kind", kind},
                    {"amount", amount},
                    {"periodMonth", wire::monthKey(periodMonth)},
                    {"note", note.isEmpty() ? Json() : Json(note)},
                    {"fromCash", fromCash}};
    // The caller gets the "entry" member, not the whole reply.
    co_return answer::objectMember(co_await send(QStringLiteral("POST"), path, body), "entry");
}

QCoro::Task<> StaffRequests::deletePayrollEntry(QString id, QString userId)
{
    co_await OfficeResource(*this, QStringLiteral("payroll")).remove(id, userId);
}

// ---- attendance -------------------------------------------------------------------

QCoro::Task<Json> StaffRequests::addAttendance(QString actorUserId, QDateTime clockedInAt,
                                               std::optional<QDateTime> clockedOutAt, QString userId)
{
    // The location is not a parameter, so a caller cannot choose it for a single entry.
    Json body{{"actorUserId", actorUserId},
              {"userId", userId},
              {"locationId", locationId},
              {"clockedInAt", wire::localIso(clockedInAt)}};
    // Without an end the key is left out instead of being sent as null, which is what
    // editAttendance sends to reopen an entry.
    if (clockedOutAt)
        body["clockedOutAt"] = wire::localIso(*clockedOutAt);
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/attendance"), body);
}

QCoro::Task<Json> StaffRequests::editAttendance(QString actorUserId, AttendanceEnd clockedOutAt, QString id,
                                                std::optional<QDateTime> clockedInAt)
{
    Json body{{"actorUserId", actorUserId}, {"id", id}};
    // The start is optional as well: when it is not given, the key is absent from the body.
    if (clockedInAt)
        body["clockedInAt"] = wire::localIso(*clockedInAt);
    // The end has three outcomes: reopening sends null, a kept end leaves the key out, and
    // otherwise the new local time is sent. moment() is read only after the first two are ruled
    // out, so keep the tests in this order.
    if (clockedOutAt.reopens())
        body["clockedOutAt"] = nullptr;
    else if (!clockedOutAt.kept())
        body["clockedOutAt"] = wire::localIso(clockedOutAt.moment());
    co_return co_await send(QStringLiteral("PATCH"), QStringLiteral("/api/staff/attendance"), body);
}

QCoro::Task<> StaffRequests::deleteAttendance(QString actorUserId, QString id)
{
    // The DELETE has no body, so both ids travel in the query string. Each is encoded separately
    // before joining; encoding the finished path would also alter the separators.
    const QString path = QStringLiteral("/api/staff/attendance?id=") + url::query(id) +
                         QStringLiteral("&actorUserId=") + url::query(actorUserId);
    // The answer goes to a check of its own, not to answer::deleted as in deleteOfficeMessage.
    answer::attendanceDeleted(co_await request("DELETE", path));
}

// ---- expenses, locations, settings and messages ----------------------------------------

QCoro::Task<Json> StaffRequests::expenses(QString userId)
{
    // The list is fetched with getList and its member name, while staffRoster and positionsData
    // return an object through getMap.
    co_return co_await getList(posPath() + QStringLiteral("/expenses") + OfficeResource::userQuery(userId),
                               QStringLiteral("expenses"));
}

QCoro::Task<Json> StaffRequests::createExpense(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("expenses"), "expense")
        .create(std::move(fields), userId);
}

QCoro::Task<Json> StaffRequests::updateExpense(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("expenses"), "expense")
        .update(std::move(fields), userId);
}

QCoro::Task<> StaffRequests::deleteExpense(QString id, QString userId)
{
    co_await OfficeResource(*this, QStringLiteral("expenses")).remove(id, userId);
}

QCoro::Task<Json> StaffRequests::locationsList(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/locations") + OfficeResource::userQuery(userId),
                               QStringLiteral("locations"));
}

QCoro::Task<Json> StaffRequests::createLocation(Json fields, QString userId)
{
    co_return co_await OfficeResource(*this, QStringLiteral("locations"), "location")
        .create(std::move(fields), userId);
}

QCoro::Task<Json> StaffRequests::renameLocation(Json fields, QString userId)
{
    // All of the given fields are handed to the update, so whatever the caller puts in them goes
    // along with the name.
    co_return co_await OfficeResource(*this, QStringLiteral("locations"), "location")
        .update(std::move(fields), userId);
}

QCoro::Task<> StaffRequests::deleteLocation(QString id, QString userId)
{
    co_await OfficeResource(*this, QStringLiteral("locations")).remove(id, userId);
}

QCoro::Task<Json> StaffRequests::locationCapabilities(QString id, QString userId)
{
    // One location is read from the same path as the list; rowQuery adds its id to the query.
    const QString path = posPath() + QStringLiteral("/locations") + OfficeResource::rowQuery(id, userId);
    co_return answer::objectMember(co_await getMap(path), "location");
}

QCoro::Task<Json> StaffRequests::saveLocationCapabilities(Json capabilities, QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations");
    // The capabilities are nested under their own key exactly as given. Nothing is merged with
    // earlier values here, so the caller decides the full content.
    const Json body{{"userId", userId}, {"id", id}, {"capabilities", capabilities}};
    co_return answer::objectMember(co_await send(QStringLiteral("PATCH"), path, body), "location");
}

QCoro::Task<PairingCodeResult> StaffRequests::pairingCode(std::optional<QString> targetLocationId,
                                                          QString userId)
{
    const QString path = posPath() + QStringLiteral("/pairing-code");
    Json body{{"userId", userId}};
    // The key exists only when a target was given; otherwise the body holds userId alone.
    if (targetLocationId)
        body["targetLocationId"] = *targetLocationId;
    co_return PairingCodeResult::fromJson(co_await send(QStringLiteral("POST"), path, body));
}

QCoro::Task<Json> StaffRequests::orgSettings(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/settings") + OfficeResource::userQuery(userId));
}

QCoro::Task<Json> StaffRequests::saveOrgSettings(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/settings");
    // The reply is returned whole, whereas saveLocationCapabilities unwraps one member.
    co_return co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
}

QCoro::Task<Json> StaffRequests::officeMessages(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/messages/office") +
                              OfficeResource::userQuery(userId));
}

QCoro::Task<Json> StaffRequests::sendOfficeMessage(QString body, bool important,
                                                   std::optional<QString> locationId, QString title,
                                                   QString userId)
{
    const QString path = posPath() + QStringLiteral("/messages/office");
    // The locationId here is the parameter, which hides the one addAttendance sends. When it is
    // none the key is still sent, as null, unlike the target in pairingCode, which is left out.
    const Json message{{"userId", userId},
                       {"title", title},
                       {"body", body},
                       {"important", important},
                       {"locationId", optionalText(locationId)}};
    co_return co_await send(QStringLiteral("POST"), path, message);
}

QCoro::Task<> StaffRequests::deleteOfficeMessage(QString id, QString userId)
{
    // Kept as a local because it is needed twice, for the request and for the check afterwards;
    // the coroutine frame holds it across the wait.
    const QString path =
        posPath() + QStringLiteral("/messages/office") + OfficeResource::rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

} // namespace velk::inline core
