// Staff and the organisation: staff cards, positions, payroll, attendance,
// expenses, locations, settings and messages.

#include "core/service/staff_requests.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/office_collection.h"
#include "core/service/wire_time.h"

#include <utility>

namespace velk::core {

namespace {

// Builds the office requests for payroll, attendance, location capabilities, pairing codes,
// settings and messages, and returns what the service answers. Methods put their arguments into a
// path and, when they write, a JSON body, then await the client's request. Most paths start at
// posPath(); attendance uses a fixed address of its own, so a new record names its location in the
// body. Where the answer wraps the row, answer::objectMember takes it out by name.
Json optionalText(const std::optional<QString> &text)
{
    // Json() is JSON null, so the key stays in the body with an explicit null; a text that is
    // present but empty goes out as "".
    return text ? Json(*text) : Json();
}

} // namespace

// ---- payroll ----------------------------------------------------------------------

QCoro::Task<Json> StaffRequests::payrollMonth(QDate month, QString userId)
{
    // Built apart: GCC rejects a braced list among a co_await's arguments.
    OfficeCollection::Filters filters{{QStringLiteral("month"), wire::monthKey(month)}};
    // The temporary collection from payroll() lives until this whole expression ends, so it
    // outlasts the suspension.
    co_return co_await payroll().list(std::move(userId), std::move(filters));
}

QCoro::Task<Json> StaffRequests::createPayrollEntry(qint64 amount, QString employeeId, bool fromCash,
                                                    QString kind, QString note, QDate periodMonth,
                                                    QString userId)
{
    const QString path = posPath() + QStringLiteral("/payroll");
    // An empty note becomes null, but a note of blanks only is sent as it stands, since isEmpty()
    // does not trim.
    const Json body{{"userId", userId},
                    {"employeeId", employeeId},
                    {"kind", kind},
                    {"amount", amount},
                    {"periodMonth", wire::monthKey(periodMonth)},
                    {"note", note.isEmpty() ? Json() : Json(note)},
                    {"fromCash", fromCash}};
    co_return answer::objectMember(co_await send(QStringLiteral("POST"), path, body), "entry");
}

// ---- attendance -------------------------------------------------------------------

QCoro::Task<Json> StaffRequests::addAttendance(QString actorUserId, QDateTime clockedInAt,
                                               std::optional<QDateTime> clockedOutAt, QString userId)
{
    // This address does not contain the location, so the client's own `locationId` has to travel
    // in the body.
    Json body{{"actorUserId", actorUserId},
              {"userId", userId},
              {"locationId", locationId},
              {"clockedInAt", wire::localIso(clockedInAt)}};
    // Without an end the key is left out and not set to null; in editAttendance a null there means
    // reopening.
    if (clockedOutAt)
        body["clockedOutAt"] = wire::localIso(*clockedOutAt);
    co_return co_await send(QStringLiteral("POST"), QStringLiteral("/api/staff/attendance"), body);
}

QCoro::Task<Json> StaffRequests::editAttendance(QString actorUserId, AttendanceEnd clockedOutAt, QString id,
                                                std::optional<QDateTime> clockedInAt)
{
    // Starts with only the acting user and the record's id; a time that is not to change gets no
    // key.
    Json body{{"actorUserId", actorUserId}, {"id", id}};
    if (clockedInAt)
        body["clockedInAt"] = wire::localIso(*clockedInAt);
    // Three outcomes: reopening sends null, a kept end sends no key, and otherwise the new moment
    // is sent. moment() is read only once the first two are ruled out.
    if (clockedOutAt.reopens())
        body["clockedOutAt"] = nullptr;
    else if (!clockedOutAt.kept())
        body["clockedOutAt"] = wire::localIso(clockedOutAt.moment());
    co_return co_await send(QStringLiteral("PATCH"), QStringLiteral("/api/staff/attendance"), body);
}

QCoro::Task<> StaffRequests::deleteAttendance(QString actorUserId, QString id)
{
    const QString path = QStringLiteral("/api/staff/attendance?id=") + url::query(id) +
                         QStringLiteral("&actorUserId=") + url::query(actorUserId);
    // Uses request() because the check needs the raw answer with its status; the method itself
    // yields no value.
    answer::attendanceDeleted(co_await request("DELETE", path));
}

// ---- locations, settings and messages ---------------------------------------------

QCoro::Task<Json> StaffRequests::locationCapabilities(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations") + OfficeCollection::rowQuery(id, userId);
    co_return answer::objectMember(co_await getMap(path), "location");
}

QCoro::Task<Json> StaffRequests::saveLocationCapabilities(Json capabilities, QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/locations");
    // The capabilities stay nested under one key, so no name inside them can collide with `userId`
    // or `id`.
    const Json body{{"userId", userId}, {"id", id}, {"capabilities", capabilities}};
    co_return answer::objectMember(co_await send(QStringLiteral("PATCH"), path, body), "location");
}

QCoro::Task<PairingCodeResult> StaffRequests::pairingCode(std::optional<QString> targetLocationId,
                                                          QString userId)
{
    const QString path = posPath() + QStringLiteral("/pairing-code");
    Json body{{"userId", userId}};
    if (targetLocationId)
        body["targetLocationId"] = *targetLocationId;
    co_return PairingCodeResult::fromJson(co_await send(QStringLiteral("POST"), path, body));
}

QCoro::Task<Json> StaffRequests::orgSettings(QString userId)
{
    co_return co_await getMap(posPath() + QStringLiteral("/settings") + OfficeCollection::userQuery(userId));
}

QCoro::Task<Json> StaffRequests::saveOrgSettings(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/settings");
    co_return co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
}

QCoro::Task<Json> StaffRequests::sendOfficeMessage(QString body, bool important,
                                                   std::optional<QString> locationId, QString title,
                                                   QString userId)
{
    const QString path = posPath() + QStringLiteral("/messages/office");
    // The parameter `locationId` hides the client's member of that name, which addAttendance
    // sends. None therefore goes out as null and never falls back to the client's location.
    const Json message{{"userId", userId},
                       {"title", title},
                       {"body", body},
                       {"important", important},
                       {"locationId", optionalText(locationId)}};
    co_return co_await send(QStringLiteral("POST"), path, message);
}

} // namespace velk::core
