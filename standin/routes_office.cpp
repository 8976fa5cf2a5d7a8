/*
 * Registers the back office's HTTP routes on the service: staff and positions, attendance,
 * expenses, locations, pairing codes, settings, reports, guest reviews and planned shifts. A
 * handler checks the caller's permission and the input before it changes anything, then works on
 * the one JSON state shared by all routes, either directly or through a ResourceStore for one
 * table of one location. Small lookup functions return pointers into that state, or null when
 * nothing matches. Such pointers hold only until the state grows, so handlers copy what they need
 * for the answer and write the audit note last. In request bodies `userId` usually names the
 * person acting, not the record, and is therefore kept out of what is stored.
 */
#include "accountant_export.h"
#include "audit_trail.h"
#include "office_figures.h"
#include "report_operations.h"
#include "resource_store.h"
#include "routes.h"
#include "shift_books.h"
#include "workbook_bytes.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>

#include <optional>

namespace standin {

namespace {

// These five names also stand in allPermissions(), which the positions page offers. A spelling
// changed in one place must change in the other, or a position could no longer be given the right
// that a route asks for.
const QString kStaffManage = QStringLiteral("staff.manage");
const QString kReportsView = QStringLiteral("reports.view");
const QString kExpensesManage = QStringLiteral("expenses.manage");
const QString kSettingsManage = QStringLiteral("settings.manage");
const QString kLocationsManage = QStringLiteral("locations.manage");

// A staff member as the office sees them: never the password; the PIN, as
// `pinCode`, only on the staff list and card, which a holder of staff.manage
// reads.
Json staffCard(const Json &member, bool withPin = false)
{
    // Works on a copy, so the erasures below never touch the PIN and password that the stored
    // member signs in with.
    Json out = member;
    // Must come before `pin` is erased from the answer's point of view: the value is read from
    // `member`, and a member without a PIN gets null.
    if (withPin)
        out["pinCode"] = member.value("pin", Json());
    out.erase("pin");
    out.erase("password");
    return out;
}

// The PINs stay out unless the caller asks for them, so a new use of this list does not show them
// by accident.
Json staffCards(StandIn &service, bool withPins = false)
{
    Json out = Json::array();
    for (const Json &member : service.state()["staff"])
        out.push_back(staffCard(member, withPins));
    return out;
}

// Points at the stored member, so writes through it change the state. Use it before `staff` grows,
// because push_back may move the array's elements; an unknown id gives null.
Json *staffMember(StandIn &service, const QString &id)
{
    for (Json &member : service.state()["staff"]) {
        if (textOf(member, "id") == id)
            return &member;
    }
    return nullptr;
}

// The same contract as staffMember: a pointer into the stored array, null for an unknown id, no
// longer valid once a location is added or erased.
Json *locationRow(StandIn &service, const QString &id)
{
    for (Json &location : service.state()["locations"]) {
        if (textOf(location, "id") == id)
            return &location;
    }
    return nullptr;
}

// One location as the settings page reads it: its settings and switches as
// keys of the location itself, where the stand-in keeps them apart for the
// menu snapshot.
Json locationSettings(const Json &row)
{
    Json out = row;
    out.erase("capabilities");
    const auto held = row.find("capabilities");
    // Switches are laid over the row's own keys, so on a clash the switch wins. A row with `id`,
    // `name` and `capabilities` {"a": true} comes out as `id`, `name`, `a`; capabilities that are
    // not an object are dropped.
    if (held != row.end() && held->is_object())
        out.update(*held);
    return out;
}

// An id no location has had: the count alone repeats after a delete.
std::string freshLocationId(StandIn &service)
{
    // Counts up until no present location has the id. With loc-1 and loc-3 left after a delete,
    // the count gives loc-3, which is taken, so the result is loc-4.
    for (size_t n = service.state()["locations"].size() + 1;; ++n) {
        const std::string id = "loc-" + std::to_string(n);
        if (!locationRow(service, QString::fromStdString(id)))
            return id;
    }
}

// Looks without adding the key: the state keeps its keys in a vector, and a
// caller may hold a reference into it.
bool hasOrders(StandIn &service, const QString &locationId)
{
    const Json &state = service.state();
    const auto orders = state.find("orders");
    // No orders yet, or a value that is not an array, counts as no history, so it does not block a
    // delete.
    if (orders == state.end() || !orders->is_array())
        return false;
    for (const Json &order : *orders) {
        if (textOf(order, "locationId") == locationId)
            return true;
    }
    return false;
}

// Staff card fields onto the stored member: the PIN code becomes the PIN the
// sign-in checks, and the position gives the base role, the permissions and
// the access types.
void applyStaffCard(StandIn &service, const QString &location, Json &member, const Json &card)
{
    // Copies whatever the card names and leaves other fields alone, so a partial card is a partial
    // update. `userId` is the person acting and `id` must stay the member's own, so both are
    // skipped.
    for (auto it = card.begin(); it != card.end(); ++it) {
        if (it.key() == "userId" || it.key() == "id")
            continue;
        if (it.key() == "pinCode")
            member["pin"] = it.value();
        else
            member[it.key()] = it.value();
    }
    // Runs after the loop, so the position's name, permissions and access types win over fields of
    // the same name sent in the card. If the card names no known position, the member keeps those
    // already held.
    if (const Json *position =
            ResourceStore(service, location, "positions").find(textOf(card, "positionId"))) {
        member["positionName"] = position->value("name", Json());
        member["permissions"] = position->value("permissions", Json::array());
        member["accessTypes"] = position->value("accessTypes", Json::array());
        // A position without a base role leaves the member's role alone; a new employee then stays
        // at the `cashier` set by the POST route.
        if (position->contains("baseRole") && (*position)["baseRole"].is_string())
            member["role"] = (*position)["baseRole"];
    }
}

// What the service refuses in a staff card, with its message: a PIN that
// is not four digits or that another employee signs in with, and an owner
// or administrator who would have no password of at least 6 characters.
std::optional<QString> staffCardRefusal(StandIn &service, const QString &location, const Json &card,
                                        const Json *member)
{
    // An update changes what it names: a card without a name or a PIN
    // keeps the employee's own.
    const bool keepsName = member && !card.contains("name");
    // Creating passes no member, so a name is required then; an update may leave the key out but
    // may not send a blank one.
    if (!keepsName && textOf(card, "name").trimmed().isEmpty())
        return QStringLiteral("Нужно имя");
    // An update that leaves the PIN out is checked with the stored one, so the rules below hold
    // for the PIN the member will have afterwards, not just for the one typed.
    const QString pin =
        member && !card.contains("pinCode") ? textOf(*member, "pin") : textOf(card, "pinCode");
    // Static, so the pattern is built once and not for each card. It takes the digits 0 to 9
    // alone, and a PIN such as 0042 keeps its zeros because it is handled as text.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(pin).hasMatch())
        return QStringLiteral("PIN — ровно 4 цифры");
    // Leaves the member's own row out of the comparison, or each update that keeps the PIN would
    // be refused as a duplicate.
    const QString id = member ? textOf(*member, "id") : QString();
    // Looks through the staff of the whole organisation, so a PIN cannot be shared even by
    // employees of different locations.
    for (const Json &other : service.state()["staff"]) {
        if (textOf(other, "id") != id && textOf(other, "pin") == pin)
            return QStringLiteral("Этот PIN уже у другого сотрудника");
    }
    // A password that is null or not text counts as not typed: it skips the length check, and the
    // office rule below then falls back on the stored password.
    const bool typed = card.contains("password") && card["password"].is_string();
    if (typed && textOf(card, "password").size() < 6)
        return QStringLiteral("Пароль — от 6 символов");
    const Json *position = ResourceStore(service, location, "positions").find(textOf(card, "positionId"));
    const QString role = position ? textOf(*position, "baseRole") : QString();
    const bool signsInToOffice = role == u"owner" || role == u"admin";
    const bool hasPassword = member && !textOf(*member, "password").isEmpty();
    // Example: a card naming a position with base role `admin` and no password is refused for a
    // new employee, but accepted for one who already has a password stored.
    if (signsInToOffice && !typed && !hasPassword)
        return QStringLiteral("Для владельца и администратора нужен пароль от 6 символов");
    return std::nullopt;
}

// Every permission the service offers a position, the labelled ones first.
const Json &allPermissions()
{
    // Built at the first call and shared afterwards. The order matters, as the list goes to the
    // positions page as it stands.
    static const Json all = Json::array({"menu.manage",
                                         "pricing.manage",
                                         "promotions.manage",
                                         "stock.manage",
                                         "suppliers.manage",
                                         "expenses.manage",
                                         "payroll.manage",
                                         "reports.view",
                                         "staff.manage",
                                         "locations.manage",
                                         "floor.manage",
                                         "settings.manage",
                                         "org.delete",
                                         "guests.view",
                                         "stoplist.manage",
                                         "order.discount",
                                         "order.refund",
                                         "order.cancel",
                                         "order.edit_after_precheck",
                                         "order.move_merge",
                                         "order.pay",
                                         "order.pay_to_waiter",
                                         "shift.manage",
                                         "shift.accept",
                                         "cash.manage",
                                         "device.exit",
                                         "messages.send",
                                         "refund.unlinked",
                                         "stock.count.reopen"});
    return all;
}

// The business day of the service: a fixed UTC+5 offset.
QDate serviceToday()
{
    // 18000 seconds are five hours, so the day turns at 19:00 UTC: at 20:30 UTC on 1 March this
    // gives 2 March.
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(18000).date();
}

// Staff cards go through staffCardRefusal first and applyStaffCard second, for creating and
// updating alike, so a refused card leaves the state unchanged.
void installStaff(StandIn &service)
{
    const QString staff = QStringLiteral("/api/pos/{loc}/staff");
    service.route("GET", staff, [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        return Reply::json(
            Json{{"staff", staffCards(service, true)},
                 {"positions", ResourceStore(service, locationOf(request), "positions").rows()},
                 {"locations", service.state()["locations"]}});
    });
    service.route("POST", staff, [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        ResourceStore positions(service, location, "positions"); // before a member is held
        if (const auto refusal = staffCardRefusal(service, location, body, nullptr))
            return Reply::message(400, *refusal);
        // Defaults for what a card may leave out; applyStaffCard then writes over them. The id is
        // the count plus one, a first guess that the loop below corrects.
        Json member{{"id", "u-" + std::to_string(service.state()["staff"].size() + 1)},
                    {"role", "cashier"},
                    {"locationIds", Json::array()},
                    {"accessTypes", Json::array()},
                    {"permissions", Json::array()}};
        // If u-2 is gone and u-1 and u-3 remain, the count gives u-3, which is taken; an `x` is
        // added until the id is free, here u-3x.
        while (staffMember(service, textOf(member, "id")))
            member["id"] = member["id"].get<std::string>() + "x";
        applyStaffCard(service, location, member, body);
        service.state()["staff"].push_back(member);
        // Built from the local copy, not from the stored row, so the audit note that follows
        // cannot disturb it.
        Json answer{{"staff", staffCard(member, true)}};
        recordAudit(service, location, "staff.create", QStringLiteral("Добавление сотрудника"),
                    textOf(body, "userId"), Json{{"reason", member.value("name", Json())}});
        return Reply::json(answer);
    });
    service.route("PATCH", staff, [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        ResourceStore positions(service, location, "positions"); // before a member is held
        Json *member = staffMember(service, textOf(body, "id"));
        if (!member)
            return Reply::message(404, QStringLiteral("Сотрудник не найден"));
        // Passing the member turns on the update rules: a missing name, PIN or password is judged
        // by what is stored.
        if (const auto refusal = staffCardRefusal(service, location, body, member))
            return Reply::message(400, *refusal);
        applyStaffCard(service, location, *member, body);
        // The card and the name are copied out while the pointer still holds; after the audit note
        // it must not be used.
        Json answer{{"staff", staffCard(*member, true)}};
        const Json name = member->value("name", Json());
        // Last: noting it adds to the state, which may move the member.
        recordAudit(service, location, "staff.update", QStringLiteral("Изменение сотрудника"),
                    textOf(body, "userId"), Json{{"reason", name}});
        return Reply::json(answer);
    });

    serveResource(service, {QStringLiteral("positions"), "positions", "positions", "position", kStaffManage});
    service.route("GET", QStringLiteral("/api/pos/{loc}/positions"), [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        return Reply::json(
            Json{{"positions", ResourceStore(service, locationOf(request), "positions").rows()},
                 {"allPermissions", allPermissions()}});
    });
    // A position made or changed is noted in the audit trail under its name.
    for (const QByteArray &method : {QByteArrayLiteral("POST"), QByteArrayLiteral("PATCH")}) {
        // `method` is captured by value, because the handler runs long after this loop and its
        // variable are gone.
        service.route(method, QStringLiteral("/api/pos/{loc}/positions"),
                      [&service, method](Request &request) {
                          if (auto no = denied(service, request, kStaffManage))
                              return *no;
                          const Json body = request.json();
                          const QString location = locationOf(request);
                          ResourceStore store(service, location, "positions");
                          const bool creating = method == "POST";
                          // PATCH needs a row that exists, so an unknown id is answered with 404
                          // and never reaches upsert. A body that is not an object gives 400 on
                          // POST and 404 on PATCH.
                          if (!body.is_object() || (!creating && !store.find(textOf(body, "id"))))
                              return creating ? Reply::message(400, QStringLiteral("Неверный запрос"))
                                              : Reply::message(404, QStringLiteral("Не найдено"));
                          // A copy and not a reference, because both the audit note and the answer
                          // read it.
                          const Json row = store.upsert(body);
                          // Last: noting it adds to the state, which may move the row.
                          recordAudit(service, location, creating ? "position.create" : "position.update",
                                      creating ? QStringLiteral("Добавление должности")
                                               : QStringLiteral("Изменение должности"),
                                      textOf(body, "userId"), Json{{"reason", row.value("name", Json())}});
                          return Reply::json(Json{{"position", row}});
                      });
    }
    // A position that someone still holds stays.
    service.route("DELETE", QStringLiteral("/api/pos/{loc}/positions"), [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        // Checks the staff of all locations before anything is removed, so no employee is left
        // with a `positionId` that leads nowhere.
        for (const Json &member : service.state()["staff"]) {
            if (textOf(member, "positionId") == id)
                return refused(409, QStringLiteral("Должность занята сотрудниками"));
        }
        if (!ResourceStore(service, locationOf(request), "positions").remove(id))
            return refused(404, QStringLiteral("not_found"));
        recordAudit(service, locationOf(request), "position.delete", QStringLiteral("Удаление должности"),
                    request.queryValue(QStringLiteral("userId")));
        return Reply::json(Json{{"ok", true}});
    });
}

// A clock-out before the clock-in, of the times an attendance write leaves
// (what the body sends over what the row had).
std::optional<Reply> clockOutBeforeClockIn(const Json &body, const Json *row)
{
    // Takes each time from the body if it names the key, otherwise from the stored row. Changing
    // just one of the two is thus checked against the other: a row clocked in at 09:00 and a body
    // clocking out at 08:00 is refused.
    const auto moment = [&](const char *key) {
        const Json &source = body.contains(key) || !row ? body : *row;
        return QDateTime::fromString(textOf(source, key), Qt::ISODateWithMs);
    };
    const QDateTime in = moment("clockedInAt");
    const QDateTime out = moment("clockedOutAt");
    // A time that is missing or unreadable passes, which allows a shift still running with no
    // clock-out. Equal times pass too.
    if (in.isValid() && out.isValid() && out < in)
        return Reply::message(400, QStringLiteral("Окончание смены раньше её начала"));
    return std::nullopt;
}

// Attendance sits outside the location routes: the acting user is
// `actorUserId`, the location comes in the body.
void installAttendance(StandIn &service)
{
    const QString attendance = QStringLiteral("/api/staff/attendance");
    service.route("POST", attendance, [&service](Request &request) {
        const Json body = request.json();
        // The actor must come from `actorUserId`, since `userId` in this body is the employee
        // whose time is recorded.
        if (auto no = deniedFor(service, textOf(body, "actorUserId"), kStaffManage))
            return *no;
        // Both must exist before anything is written, so a new attendance row points at a known
        // location and a known employee.
        if (!locationRow(service, textOf(body, "locationId")) ||
            !staffMember(service, textOf(body, "userId")))
            return Reply::message(400, QStringLiteral("Неизвестная точка или сотрудник"));
        if (auto wrong = clockOutBeforeClockIn(body, nullptr))
            return *wrong;
        // The row is the body without its actor, so who wrote the entry does not end up among its
        // fields.
        Json row = body;
        row.erase("actorUserId");
        // All attendance is kept in one table under `org`, whatever the location, so PATCH and
        // DELETE can find a row by id alone.
        ResourceStore store(service, QStringLiteral("org"), "attendance");
        const QString id = textOf(store.upsert(row), "id");
        // upsert keeps `userId` out of a row's fields (it names the actor
        // there); here it names the employee.
        Json &stored = *store.find(id);
        stored["userId"] = body["userId"];
        return Reply::json(Json{{"attendance", stored}});
    });
    service.route("PATCH", attendance, [&service](Request &request) {
        const Json body = request.json();
        if (auto no = deniedFor(service, textOf(body, "actorUserId"), kStaffManage))
            return *no;
        // The pointer stays usable through the handler because nothing is added to the table
        // before the answer is built.
        Json *row = ResourceStore(service, QStringLiteral("org"), "attendance").find(textOf(body, "id"));
        if (!row)
            return Reply::message(404, QStringLiteral("Запись не найдена"));
        if (auto wrong = clockOutBeforeClockIn(body, row))
            return *wrong;
        // Nothing but the two times can be changed: a body that also sends another employee or
        // location has those keys ignored.
        for (const char *key : {"clockedInAt", "clockedOutAt"}) {
            if (body.contains(key))
                (*row)[key] = body[key];
        }
        return Reply::json(Json{{"attendance", *row}});
    });
    // The service answers a delete with no content.
    service.route("DELETE", attendance, [&service](Request &request) {
        // The actor is read from the query here, where the id of the row to delete is given too.
        if (auto no = deniedFor(service, request.queryValue(QStringLiteral("actorUserId")), kStaffManage))
            return *no;
        if (!ResourceStore(service, QStringLiteral("org"), "attendance")
                 .remove(request.queryValue(QStringLiteral("id"))))
            return Reply::message(404, QStringLiteral("Запись не найдена"));
        return Reply::empty(204);
    });
}

// Expenses are written through a location and kept in its table; one with
// `locationId` null concerns the whole organisation, so every location
// lists it. A row without the key is its table's location's.
bool expenseBelongs(const Json &row, const std::string &tableLocation, const std::string &location)
{
    // For a row in the table of loc-1: without the key it belongs to loc-1, with "loc-2" it
    // belongs to loc-2 alone, with null to every location. A value of another type belongs to
    // none.
    const auto it = row.find("locationId");
    if (it == row.end())
        return tableLocation == location;
    return it->is_null() || (it->is_string() && it->get<std::string>() == location);
}

// The row `id` in whichever location's table holds it.
Json *expenseRow(StandIn &service, const QString &id)
{
    // `store` maps a location id to its tables, with `org` for the organisation's own. Entries
    // without expenses are passed over, so ResourceStore is built just for locations that have
    // such a table.
    Json &store = service.state()["store"];
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it.key() == "org" || !it->is_object() || !it->contains("expenses"))
            continue;
        if (Json *row = ResourceStore(service, QString::fromStdString(it.key()), "expenses").find(id))
            return row;
    }
    return nullptr;
}

// An expense's table and the location that lists it can differ, so GET, PATCH and DELETE go
// through all locations' tables, while POST writes to the one in the path.
void installExpenses(StandIn &service)
{
    const QString path = QStringLiteral("/api/pos/{loc}/expenses");
    service.route("GET", path, [&service](Request &request) {
        if (auto no = denied(service, request, kExpensesManage))
            return *no;
        const std::string location = request.params.value(QStringLiteral("loc")).toStdString();
        Json out = Json::array();
        Json &store = service.state()["store"];
        for (auto it = store.begin(); it != store.end(); ++it) {
            // The type tests come first because the loop goes straight to the stored JSON; an
            // entry of another shape is skipped instead of failing the whole list.
            if (it.key() == "org" || !it->is_object() || !it->contains("expenses") ||
                !(*it)["expenses"].is_array())
                continue;
            for (const Json &row : (*it)["expenses"]) {
                if (expenseBelongs(row, it.key(), location))
                    out.push_back(row);
            }
        }
        return Reply::json(Json{{"expenses", out}});
    });
    service.route("POST", path, [&service](Request &request) {
        if (auto no = denied(service, request, kExpensesManage))
            return *no;
        const Json body = request.json();
        if (!body.is_object())
            return Reply::message(400, QStringLiteral("Неверный запрос"));
        // The row goes to the table of the location in the path even when its `locationId` names
        // another one or is null; expenseBelongs sorts that out on reading.
        ResourceStore store(service, request.params.value(QStringLiteral("loc")), "expenses");
        return Reply::json(Json{{"expense", store.upsert(body)}});
    });
    service.route("PATCH", path, [&service](Request &request) {
        if (auto no = denied(service, request, kExpensesManage))
            return *no;
        const Json body = request.json();
        // Searches all tables, so an expense of the whole organisation can be changed from
        // whichever location lists it. A body that is not an object ends in the same 404.
        Json *row = body.is_object() ? expenseRow(service, textOf(body, "id")) : nullptr;
        if (!row)
            return Reply::message(404, QStringLiteral("Не найдено"));
        // Changes just the keys sent. A new `locationId` changes who lists the expense, but the
        // row stays in the table where it was written.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() != "userId" && it.key() != "id")
                (*row)[it.key()] = it.value();
        }
        return Reply::json(Json{{"expense", *row}});
    });
    service.route("DELETE", path, [&service](Request &request) {
        if (auto no = denied(service, request, kExpensesManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        Json &store = service.state()["store"];
        // Stops at the first table that removes the id. The checks stand left of the remove, so
        // short-circuiting keeps ResourceStore away from entries that fail them.
        for (auto it = store.begin(); it != store.end(); ++it) {
            if (it.key() != "org" && it->is_object() && it->contains("expenses") &&
                ResourceStore(service, QString::fromStdString(it.key()), "expenses").remove(id))
                return Reply::json(Json{{"ok", true}});
        }
        return refused(404, QStringLiteral("not_found"));
    });
}

void installOrganisation(StandIn &service)
{
    installExpenses(service);

    const QString locations = QStringLiteral("/api/pos/{loc}/locations");
    // The list serves the locations page and the settings page alike; one
    // location's settings only the settings page.
    service.route("GET", locations, [&service](Request &request) {
        // The presence of `id` decides, not its value: an empty one still asks for a single
        // location and is answered with 404 if none matches.
        if (request.query.hasQueryItem(QStringLiteral("id"))) {
            if (auto no = denied(service, request, kSettingsManage))
                return *no;
            const Json *row = locationRow(service, request.queryValue(QStringLiteral("id")));
            if (!row)
                return Reply::message(404, QStringLiteral("Точка не найдена"));
            return Reply::json(Json{{"location", locationSettings(*row)}});
        }
        // Either permission will do. The first refusal is just tested, so a caller with neither
        // gets the refusal for settings.manage.
        if (denied(service, request, kLocationsManage)) {
            if (auto no = denied(service, request, kSettingsManage))
                return *no;
        }
        return Reply::json(Json{{"locations", service.state()["locations"]}});
    });
    service.route("POST", locations, [&service](Request &request) {
        if (auto no = denied(service, request, kLocationsManage))
            return *no;
        const Json body = request.json();
        if (textOf(body, "name").trimmed().isEmpty())
            return Reply::message(400, QStringLiteral("Нужно название"));
        // A new location starts without `capabilities`; the settings PATCH creates them when they
        // are first saved.
        Json row{{"id", freshLocationId(service)},
                 {"organizationId", service.state()["organization"].value("id", std::string())},
                 {"name", body["name"]},
                 {"address", body.value("address", Json())},
                 {"currency", "UZS"}};
        service.state()["locations"].push_back(row);
        return Reply::json(Json{{"location", row}});
    });
    // A rename (locations.manage), or the location's settings (settings.manage).
    service.route("PATCH", locations, [&service](Request &request) {
        const Json body = request.json();
        // One flag picks both the permission and the branch, so they cannot drift apart. A body
        // with `capabilities` changes settings alone, even if it also carries a name.
        const bool settingsOnly = body.is_object() && body.contains("capabilities");
        if (auto no = denied(service, request, settingsOnly ? kSettingsManage : kLocationsManage))
            return *no;
        Json *row = locationRow(service, textOf(body, "id"));
        if (!row)
            return Reply::message(404, QStringLiteral("Точка не найдена"));
        if (settingsOnly) {
            if (!body["capabilities"].is_object())
                return Reply::message(400, QStringLiteral("Неверные настройки"));
            // Merged: keys the page never sends (the offline switches) stay.
            Json &held = (*row)["capabilities"];
            // Covers a location that had no switches: indexing has just added the key as null, and
            // update needs an object to merge into.
            if (!held.is_object())
                held = Json::object();
            // Merges the top level alone: {"a": 1, "b": 2} updated with {"b": 3} gives {"a": 1,
            // "b": 3}, while an object nested under a key is replaced whole.
            held.update(body["capabilities"]);
            // This one setting is also kept on the location itself, so both copies must be written
            // together. It is taken from the merged switches, so a save that does not mention it
            // writes the held value again.
            if (held.contains("fiscalModuleId"))
                (*row)["fiscalModuleId"] = held["fiscalModuleId"];
            return Reply::json(Json{{"location", locationSettings(*row)}});
        }
        (*row)["name"] = body.value("name", Json());
        (*row)["address"] = body.value("address", Json());
        return Reply::json(Json{{"location", *row}});
    });
    // The location a device works at cannot delete itself, nor can a location
    // with order history or the organisation's last one be deleted.
    service.route("DELETE", locations, [&service](Request &request) {
        if (auto no = denied(service, request, kLocationsManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        // The refusals come before the search, so a reason to keep the location is reported first
        // and nothing is erased until all three have passed.
        if (id == locationOf(request))
            return refused(409, QStringLiteral("Нельзя удалить текущую точку"));
        if (hasOrders(service, id))
            return refused(409, QStringLiteral("У точки есть история заказов, её нельзя удалить"));
        Json &all = service.state()["locations"];
        // Comes before the lookup, so when just one location is left even an unknown id gets this
        // 409 and not a 404.
        if (all.size() <= 1)
            return refused(409, QStringLiteral("Нельзя удалить последнюю точку организации"));
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (textOf(*it, "id") == id) {
                all.erase(it);
                return Reply::json(Json{{"ok", true}});
            }
        }
        return refused(404, QStringLiteral("not_found"));
    });

    // A fresh code that pairs a new till with the chosen location, once,
    // within its quarter of an hour.
    service.route("POST", QStringLiteral("/api/pos/{loc}/pairing-code"), [&service](Request &request) {
        if (auto no = denied(service, request, kLocationsManage))
            return *no;
        const Json body = request.json();
        // Without a target the code is for the location that the request came through.
        const QString target =
            body.contains("targetLocationId") ? textOf(body, "targetLocationId") : locationOf(request);
        if (!locationRow(service, target))
            return Reply::message(404, QStringLiteral("Точка не найдена"));
        QString code;
        do {
            // The upper bound is excluded, so codes run from 100000 to 999999 and always have six
            // digits with no leading zero. The loop draws again while the code is already in the
            // state.
            code = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
        } while (service.state()["pairingCodes"].contains(code.toStdString()));
        // 900 seconds from now, in UTC: a code made at 10:00 carries 10:15.
        const QString expires = QDateTime::currentDateTimeUtc().addSecs(15 * 60).toString(Qt::ISODateWithMs);
        // Stored before the answer goes out, with the location and the expiry next to each other,
        // so the code alone is enough to look both up.
        service.state()["pairingCodes"][code.toStdString()] = {{"locationId", target.toStdString()},
                                                               {"expiresAt", expires.toStdString()}};
        return Reply::json(Json{{"code", code.toStdString()}, {"expiresAt", expires.toStdString()}});
    });

    const QString settings = QStringLiteral("/api/pos/{loc}/settings");
    service.route("GET", settings, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        const Json &stored = service.state()["orgSettings"];
        // The organisation's own name is the starting value, and the stored settings are laid over
        // it, so an `orgName` saved there wins.
        Json out{{"orgName", service.state()["organization"].value("name", std::string())}};
        if (stored.is_object())
            out.update(stored);
        return Reply::json(out);
    });
    service.route("POST", settings, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        Json body = request.json();
        if (!body.is_object())
            return Reply::message(400, QStringLiteral("Неверный запрос"));
        // `userId` says who is saving; left in, it would be merged into the settings and sent back
        // with each later read.
        body.erase("userId");
        Json &stored = service.state()["orgSettings"];
        if (!stored.is_object())
            stored = Json::object();
        // A merge, not a replacement, so a page that sends some of the settings leaves the others
        // as they were. The answer holds the merged result.
        stored.update(body);
        return Reply::json(Json{{"ok", true}, {"settings", stored}});
    });
}

void installReports(StandIn &service)
{
    const QString reports = QStringLiteral("/api/pos/{loc}/reports");
    service.route("GET", reports, [&service](Request &request) {
        if (auto no = denied(service, request, kReportsView))
            return *no;
        // A bound that is missing or cannot be read becomes nullopt and is not refused.
        const auto bound = [&request](const char *key) -> std::optional<qint64> {
            const QDateTime at =
                QDateTime::fromString(request.queryValue(QString::fromLatin1(key)), Qt::ISODateWithMs);
            return at.isValid() ? std::optional(at.toMSecsSinceEpoch()) : std::nullopt;
        };
        std::optional<qint64> from = bound("from");
        std::optional<qint64> to = bound("to");
        // Half a period is treated as none: with `from` alone, both are dropped and the report is
        // asked for without bounds.
        if (!from || !to)
            from = to = std::nullopt;
        // This call and the two below get the same location, bounds and extended flag, so that all
        // parts of one report cover the same period. The two add to the document made here, so it
        // must come first.
        Json document = service.reportReceipts().document(service, locationOf(request), from, to,
                                                          service.reportsExtended());
        addShiftParts(service, document, locationOf(request), from, to, service.reportsExtended());
        addOperationsParts(service, document, locationOf(request), from, to, service.reportsExtended());
        return Reply::json(document);
    });
    service.route("GET", reports + QStringLiteral("/export"), [&service](Request &request) {
        if (auto no = denied(service, request, kReportsView))
            return *no;
        return Reply{200,
                     workbookBytes(QStringLiteral("reports")),
                     {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}}};
    });
    installAccountantExport(service);
    installAuditLog(service);
}

// The guests' ratings of the last kReviewDays business days, by default one
// a day at noon of the service's clock (UTC+5), today's first, of the two
// locations in turn: made afresh for each request, so that every period
// holds a known number of them. `reviewsPerDay` in the state asks for more
// a day (a minute apart), enough to pass the report's cap.
constexpr int kReviewDays = 40;
// The service lists the latest this many of a period.
constexpr int kReviewCap = 200;

// Everything follows from the day and the number within it, with nothing random, so the same
// request on the same day gives the same reviews.
Json reviewOfDay(int daysAgo, int nth, const QString &locationName)
{
    // The lengths of these arrays, 10 and 5, are repeated as the divisors below; a change to an
    // array must change its divisor too.
    static const int ratings[] = {5, 4, 5, 3, 5, 4, 2, 5, 4, 1};
    static const char *const comments[] = {"Очень вкусно, спасибо!", "", "Долго ждали заказ", "Всё отлично",
                                           "Плов остыл"};
    const QDate day = serviceToday().addDays(-daysAgo);
    // Counts back a minute per review: `nth` 2 of yesterday is 11:58 at UTC+5, sent as 06:58 UTC.
    const QDateTime at(day, QTime(12, 0).addSecs(-60 * nth), QTimeZone(18000));
    const int n = daysAgo + nth;
    // With `daysAgo` 1 and `nth` 2, n is 3, the rating is 3 and the order number 40 - 1 + 2000 =
    // 2039. The day part runs from 40 down to 1, so the steps of 1000 keep numbers of different
    // reviews apart.
    Json review{{"rating", ratings[n % 10]},
                {"createdAt", at.toUTC().toString(Qt::ISODate).toStdString()},
                {"locationName", locationName.toStdString()},
                {"orderNumber", kReviewDays - daysAgo + 1000 * nth}};
    // The empty text stands for a guest who left just a rating; the key is then absent, as for n =
    // 1, 6 or 11.
    if (const char *comment = comments[n % 5]; *comment)
        review["comment"] = comment;
    return review;
}

// The reviews report: by `period` (today, yesterday, week, month, all) or by
// the business days `from` to `to` (YYYY-MM-DD), newest first; the latest
// kReviewCap of them, with `capped` when more were left out.
void installReviews(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/reviews"), [&service](Request &request) {
        if (auto no = denied(service, request, kReportsView))
            return *no;
        const QDate today = serviceToday();
        QDate first;
        QDate last = today;
        const QString period = request.queryValue(QStringLiteral("period"));
        // Either date takes the place of `period`, and then both must be valid and in order. The
        // same day twice is a period of one day.
        if (request.query.hasQueryItem(QStringLiteral("from")) ||
            request.query.hasQueryItem(QStringLiteral("to"))) {
            first = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
            last = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
            if (!first.isValid() || !last.isValid() || first > last)
                return Reply::message(400, QStringLiteral("Неверный период"));
        } else if (period == u"today") {
            first = today;
        } else if (period == u"yesterday") {
            // Both ends move, as `last` would otherwise stay at today and the period would cover
            // two days.
            first = last = today.addDays(-1);
        } else if (period == u"week") {
            // Today counts as one of the seven days: on 10 March the week is 4 to 10 March. The
            // month below is 30 days by the same rule.
            first = today.addDays(-6);
        } else if (period == u"month") {
            first = today.addDays(-29);
        } else if (period == u"all") {
            // Goes one day further back than the oldest review, which is 39 days old, so none is
            // cut off.
            first = today.addDays(-kReviewDays);
        } else {
            return Reply::message(400, QStringLiteral("Неизвестный период"));
        }
        // The organisation's locations take turns, this one first.
        QStringList names;
        if (const Json *location = locationRow(service, locationOf(request)))
            names.append(textOf(*location, "name"));
        for (const Json &other : std::as_const(service).state().value("locations", Json::array())) {
            const QString name = textOf(other, "name");
            // Compares names, not ids, so this location is not added twice and locations that
            // share a name take one turn.
            if (!names.contains(name))
                names.append(name);
        }
        // Keeps the list from being empty, since its size is the divisor that picks a name for
        // each review below.
        if (names.isEmpty())
            names.append(QString());
        // A setting of zero or less still gives one review a day.
        const int perDay = std::max(1, std::as_const(service).state().value("reviewsPerDay", 1));
        Json reviews = Json::array();
        int sum = 0;
        int held = 0;
        // Days go back from today and `nth` goes back by minutes, so the list comes out newest
        // first without a sort.
        for (int daysAgo = 0; daysAgo < kReviewDays; ++daysAgo) {
            const QDate day = today.addDays(-daysAgo);
            if (day < first || day > last)
                continue;
            for (int nth = 0; nth < perDay; ++nth) {
                // Counts each review of the period, listed or not. With 10 a day, a month holds
                // 300: the first 200 are listed, the rest are just counted, and `held` then shows
                // that the cap was passed.
                ++held;
                if (held > kReviewCap)
                    continue;
                // The sum makes neighbours alternate: with two locations, today's first review is
                // this location's, today's second and yesterday's first are the other's.
                reviews.push_back(reviewOfDay(daysAgo, nth, names[(daysAgo + nth) % names.size()]));
                sum += reviews.back()["rating"].get<int>();
            }
        }
        const auto dayText = [](const QDate &day) { return day.toString(QStringLiteral("dd.MM.yyyy")); };
        // The average is taken over the listed reviews, as `sum` leaves out those past the cap. It
        // is 0 when there are none, which also avoids dividing by zero.
        Json out{{"reviews", reviews},
                 {"average", reviews.empty() ? 0.0 : double(sum) / double(reviews.size())},
                 {"periodLabel", (dayText(first) + QStringLiteral(" – ") + dayText(last)).toStdString()}};
        if (held > kReviewCap)
            out["capped"] = kReviewCap;
        return Reply::json(out);
    });
}

// Declared ahead because installOfficeGroup calls it before its definition below.
void installSchedule(StandIn &service);

// The office group's reads.
void installOfficeGroup(StandIn &service)
{
    installOfficeFigures(service);
    installForecastRoutes(service);
    installReviews(service);

    installKitchenPlanRoutes(service);

    installSchedule(service);
}

// The staff of one location as the office reads them; a member without
// locations listed works at every one.
Json locationStaffCards(StandIn &service, const QString &locationId)
{
    Json out = Json::array();
    for (const Json &member : service.state()["staff"]) {
        // A missing key reads as an empty list, so such a member also counts as working
        // everywhere.
        const Json ids = member.value("locationIds", Json::array());
        bool here = ids.is_array() && ids.empty();
        for (const Json &id : ids)
            here = here || (id.is_string() && id.get<std::string>() == locationId.toStdString());
        // The card is made without the PIN, so the schedule does not carry it even though its
        // reader holds staff.manage.
        if (here)
            out.push_back(staffCard(member));
    }
    return out;
}

// The planned shifts: a shift names its employee by `userId`, as the week's
// answer gives it, where the writes send `staffId` (their `userId` is the
// acting user). A shift keeps its id and employee; a change moves only its
// times and note.
void installSchedule(StandIn &service)
{
    const QString schedule = QStringLiteral("/api/pos/{loc}/schedule");
    // A missing or unreadable time gives an invalid QDateTime, which the handlers test for. They
    // capture this lambda by value because it is local to this function.
    const auto instant = [](const Json &body, const char *key) {
        return QDateTime::fromString(textOf(body, key), Qt::ISODateWithMs);
    };
    service.route("POST", schedule, [&service, instant](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const Json body = request.json();
        if (!body.is_object() || !instant(body, "startAt").isValid() || !instant(body, "endAt").isValid())
            return Reply::message(400, QStringLiteral("Неверное время смены"));
        if (!staffMember(service, textOf(body, "staffId")))
            return Reply::message(400, QStringLiteral("Неизвестный сотрудник"));
        ResourceStore store(service, locationOf(request), "schedule");
        // Picks the fields one by one, so other keys of the body, the actor's `userId` among them,
        // are not stored.
        Json fields{{"staffId", body["staffId"]},
                    {"startAt", body["startAt"]},
                    {"endAt", body["endAt"]},
                    {"note", body.value("note", Json())}};
        Json &stored = store.upsert(fields);
        // Set after upsert, which does not take `userId` as a field of the row. The week's answer
        // sends rows as stored, so it depends on this line to name the employee.
        stored["userId"] = body["staffId"];
        return Reply::json(Json{{"shift", stored}});
    });
    service.route("PATCH", schedule, [&service, instant](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const Json body = request.json();
        ResourceStore store(service, locationOf(request), "schedule");
        Json *row = body.is_object() ? store.find(textOf(body, "id")) : nullptr;
        if (!row)
            return Reply::message(404, QStringLiteral("Смена не найдена"));
        // Both times are required even if just one changes, because the loop below writes all
        // three fields.
        if (!instant(body, "startAt").isValid() || !instant(body, "endAt").isValid())
            return Reply::message(400, QStringLiteral("Неверное время смены"));
        // A note left out of the body is cleared to null, so the page must send the old note to
        // keep it.
        for (const char *key : {"startAt", "endAt", "note"})
            (*row)[key] = body.value(key, Json());
        return Reply::json(Json{{"shift", *row}});
    });
    service.route("DELETE", schedule, [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        if (!ResourceStore(service, locationOf(request), "schedule")
                 .remove(request.queryValue(QStringLiteral("id"))))
            return refused(404, QStringLiteral("not_found"));
        return Reply::json(Json{{"ok", true}});
    });
    service.route("GET", schedule, [&service](Request &request) {
        if (auto no = denied(service, request, kStaffManage))
            return *no;
        const QDateTime from =
            QDateTime::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODateWithMs);
        const QDateTime to =
            QDateTime::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODateWithMs);
        if (!from.isValid() || !to.isValid())
            return Reply::message(400, QStringLiteral("Нужен период"));
        Json shifts = Json::array();
        for (const Json &row : ResourceStore(service, locationOf(request), "schedule").rows()) {
            const QDateTime start = QDateTime::fromString(textOf(row, "startAt"), Qt::ISODateWithMs);
            // The start decides, with `from` included and `to` excluded, so a shift starting at
            // midnight between two weeks is listed in the later one alone. A shift that began
            // before `from` is left out even if it ends after it.
            if (start >= from && start < to)
                shifts.push_back(row);
        }
        return Reply::json(
            Json{{"staff", locationStaffCards(service, locationOf(request))}, {"shifts", shifts}});
    });
}

} // namespace

// The entry point that sets up the whole office side. The handlers hold `service` by reference, so
// the service must live as long as its routes are served.
void installOfficeRoutes(StandIn &service)
{
    installStaff(service);
    installPayrollRoutes(service);
    installAttendance(service);
    installOrganisation(service);
    installReports(service);
    installOfficeGroup(service);
    installMessageRoutes(service);
}

} // namespace standin
