/*
 * Serves a month's payroll sheet, records entries against it and deletes them, all on one path and
 * under one permission. The sheet is worked out afresh on each read from staff rates, attendance,
 * paid orders and the month's entries, so no computed figure is stored. An entry paid from the
 * till also puts a withdrawal into the open shift's `cashOps`; the shift and operation ids kept in
 * the entry are how the deletion finds that withdrawal again. Handlers point straight at rows of
 * the shared state, so they open the tables they need before they hold a row.
 */
#include "audit_trail.h"
#include "pos_state.h"
#include "resource_store.h"
#include "routes.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

// The month's payroll of a location: what the timesheet and the sales earned
// each employee, and the payouts, advances, bonuses and fines recorded
// against it. A payout or an advance paid from the till is a withdrawal of
// the location's open shift, and deleting it gives the money back.
namespace standin {

namespace {

using pos::list;
using pos::number;
using pos::text;

const QString kPayrollManage = QStringLiteral("payroll.manage");

// The month key ("YYYY-MM") of an instant on the service's business clock
// (UTC+5); a time written without a zone is taken as that clock's already.
QString monthOf(const QString &moment)
{
    const QDateTime at = QDateTime::fromString(moment, Qt::ISODateWithMs);
    // An empty or unreadable moment gives an empty key, which equals no month the routes let
    // through, so such a record is left out of the sums.
    if (!at.isValid())
        return {};
    if (at.timeSpec() == Qt::LocalTime)
        return at.date().toString(QStringLiteral("yyyy-MM"));
    // For example 2024-01-31T20:30:00Z is 01:30 on 1 February on the business clock and counts for
    // 2024-02.
    return at.toUTC().addSecs(5 * 3600).date().toString(QStringLiteral("yyyy-MM"));
}

// A missing or non-numeric value reads as 0, so a member without a rate or a percent simply earns
// none of it.
double decimalOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// A figure as the service sends it: whole when it is whole, else with its
// fraction (the client rounds).
Json figure(double value)
{
    // 1250.0 goes out as the integer 1250, while 1250.5 keeps its fraction.
    if (value == std::floor(value))
        return qint64(value);
    return value;
}

// Minutes worked in the month at the location by the timesheet; an entry
// still open counts up to now.
qint64 minutesOf(StandIn &service, const QString &userId, const QString &locationId, const QString &month)
{
    // Taken once, so that open entries are all measured up to the same instant.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 minutes = 0;
    for (const Json &entry : ResourceStore(service, QStringLiteral("org"), "attendance").rows()) {
        // The clock-in alone decides the month: work from 22:00 on the last day until 06:00 counts
        // in full for the month it began in.
        if (text(entry, "userId") != userId || text(entry, "locationId") != locationId ||
            monthOf(text(entry, "clockedInAt")) != month)
            continue;
        const QDateTime in = QDateTime::fromString(text(entry, "clockedInAt"), Qt::ISODateWithMs);
        // A missing `clockedOutAt` and a null one both mean that the entry is open.
        const bool open = entry.value("clockedOutAt", Json()).is_null();
        const QDateTime out =
            open ? now : QDateTime::fromString(text(entry, "clockedOutAt"), Qt::ISODateWithMs);
        // Each entry is cut to whole minutes before it is added, so two entries of 90 seconds give
        // 2 minutes, not 3. An end before the start adds 0 instead of taking time away.
        if (in.isValid() && out.isValid())
            minutes += qMax<qint64>(0, in.secsTo(out) / 60);
    }
    return minutes;
}

// The employee's paid receipts of the month at the location.
qint64 salesOf(StandIn &service, const QString &userId, const QString &locationId, const QString &month)
{
    qint64 sum = 0;
    for (const Json &order : list(service, "orders")) {
        if (text(order, "cashierId") != userId || text(order, "locationId") != locationId ||
            !order.value("paid", false))
            continue;
        // The moment of payment decides the month; the creation moment stands in only when no
        // payment moment is kept.
        const QString at = text(order, "paidAt").isEmpty() ? text(order, "createdAt") : text(order, "paidAt");
        if (monthOf(at) == month)
            sum += number(order, "total");
    }
    return sum;
}

// Only these two kinds can be drawn from the till. A bonus or a fine changes the balance of the
// sheet and moves no cash.
bool isMoneyOut(const QString &kind)
{
    return kind == u"payout" || kind == u"advance";
}

Json payrollMonth(StandIn &service, const QString &locationId, const QString &month)
{
    ResourceStore store(service, locationId, "payroll");
    // Opened for the effect alone: minutesOf and salesOf read these tables inside the loop below,
    // and a table must not be added while the staff rows are being walked.
    ResourceStore(service, QStringLiteral("org"), "attendance");
    list(service, "orders");
    Json entries = Json::array();
    for (const Json &entry : store.rows()) {
        // An entry belongs to the month it names, whatever its creation date. The copies serve
        // both the sums below and the answer.
        if (text(entry, "periodMonth") == month)
            entries.push_back(entry);
    }
    Json rows = Json::array();
    for (const Json &member : service.state()["staff"]) {
        const QString userId = text(member, "id");
        // A member whom requireStaff turns down for this location gets no row, though the month's
        // entries of that member still go out in `entries`.
        if (pos::requireStaff(service, userId, locationId).status != 0)
            continue;
        // A rate of 200 over 90 minutes gives 200 * 100 * 90 / 60 = 30000 minor units.
        const qint64 minutes = minutesOf(service, userId, locationId, month);
        // The hourly rate is in whole currency units; the figures in minor ones.
        const double wage = decimalOf(member, "hourlyRate") * 100.0 * double(minutes) / 60.0;
        // Order totals go in as they stand, without the hundredfold of the rate: 40000 at 2.5
        // percent gives 1000.
        const double commission =
            double(salesOf(service, userId, locationId, month)) * decimalOf(member, "salesPercent") / 100.0;
        qint64 bonuses = 0;
        qint64 fines = 0;
        qint64 payouts = 0;
        qint64 advances = 0;
        for (const Json &entry : entries) {
            if (text(entry, "userId") != userId)
                continue;
            // Whatever is not one of the three kinds named below falls to the advances; the POST
            // route admits only that one other kind.
            const QString kind = text(entry, "kind");
            const qint64 amount = number(entry, "amount");
            (kind == u"bonus"    ? bonuses
             : kind == u"fine"   ? fines
             : kind == u"payout" ? payouts
                                 : advances) += amount;
        }
        // Wage and commission are rounded apart, while the row shows them unrounded: 100.4 and
        // 100.4 put 200 into the balance.
        const qint64 accrued = std::llround(wage) + std::llround(commission);
        // The balance is what is still owed: 30000 accrued + 5000 bonus - 1000 fine - 20000 paid -
        // 4000 advanced = 10000. It is negative when more was paid than earned.
        rows.push_back({{"userId", str(userId)},
                        {"name", member.value("name", Json())},
                        {"minutes", minutes},
                        {"wage", figure(wage)},
                        {"commission", figure(commission)},
                        {"bonuses", bonuses},
                        {"fines", fines},
                        {"payouts", payouts},
                        {"advances", advances},
                        {"balance", accrued + bonuses - fines - payouts - advances}});
    }
    return Json{{"month", str(month)}, {"rows", rows}, {"entries", entries}};
}

// Gives a pointer into the state, so that the caller can append to the shift itself, or null when
// the location has no open one.
Json *openShiftAt(StandIn &service, const QString &locationId)
{
    for (Json &shift : list(service, "shifts")) {
        if (text(shift, "locationId") == locationId && text(shift, "status") == u"open")
            return &shift;
    }
    return nullptr;
}

} // namespace

void installPayrollRoutes(StandIn &service)
{
    // The handlers keep this pointer after the function returns, so the service must outlive its
    // routes.
    StandIn *svc = &service;
    const QString path = QStringLiteral("/api/pos/{loc}/payroll");
    // Being static, the pattern can be used in the handlers without a capture. Its month part
    // admits 01 to 12 alone.
    static const QRegularExpression monthKey(QStringLiteral("^[0-9]{4}-(0[1-9]|1[0-2])$"));

    pos::route(service, "GET", path, [svc](Request &request) {
        if (auto no = denied(*svc, request, kPayrollManage))
            return *no;
        const QString month = request.queryValue(QStringLiteral("month"));
        if (!monthKey.match(month).hasMatch())
            return Reply::message(400, QStringLiteral("Неверный месяц"));
        return Reply::json(payrollMonth(*svc, locationOf(request), month));
    });

    pos::route(service, "POST", path, [svc](Request &request) {
        if (auto no = denied(*svc, request, kPayrollManage))
            return *no;
        const Json body = request.json();
        const QString locationId = locationOf(request);
        ResourceStore store(*svc, locationId, "payroll"); // before a shift is held
        const QString kind = text(body, "kind");
        const QString employeeId = text(body, "employeeId");
        const QString month = text(body, "periodMonth");
        const Json amount = body.value("amount", Json());
        const Json note = body.value("note", Json());
        // The amount is a whole number above 0 for every kind: the kind carries the sign, so a
        // fine is stored positive and subtracted in payrollMonth. An absent amount reads as null
        // and fails the integer test.
        if (!QStringList{QStringLiteral("payout"), QStringLiteral("advance"), QStringLiteral("bonus"),
                         QStringLiteral("fine")}
                 .contains(kind) ||
            !amount.is_number_integer() || amount.get<qint64>() <= 0 || !monthKey.match(month).hasMatch() ||
            !(note.is_null() || note.is_string()))
            return Reply::message(400, QStringLiteral("Неверная запись"));
        const Json *employee = svc->staffById(employeeId);
        if (!employee || pos::requireStaff(*svc, employeeId, locationId).status != 0)
            return Reply::message(400, QStringLiteral("Сотрудник не найден"));
        const Json employeeName = employee->value("name", Json());
        // The body's `userId` is the person writing the entry, while the stored entry's `userId`
        // is the employee it is for.
        const QString author = text(body, "userId");
        const Json *writer = svc->staffById(author);
        // A bonus or fine sent with `fromCash` is stored with it false and touches no shift.
        const bool fromCash = body.value("fromCash", false) == true && isMoneyOut(kind);
        Json entry{{"id", str(pos::nextId(*svc, QStringLiteral("pay")))},
                   {"userId", str(employeeId)},
                   {"kind", str(kind)},
                   {"amount", amount},
                   {"periodMonth", str(month)},
                   {"note", note},
                   {"fromCash", fromCash},
                   {"createdAt", str(pos::nowIso())},
                   {"createdById", str(author)},
                   {"createdByName", writer ? writer->value("name", Json()) : Json()}};
        // The shift is looked for before anything is stored, so the refusal leaves neither an
        // entry nor a cash operation behind.
        if (fromCash) {
            Json *shift = openShiftAt(*svc, locationId);
            if (!shift)
                return Reply::message(409, QStringLiteral("Нет открытой смены"));
            // An ordinary withdrawal of the shift, named for the employee.
            const QString opId = pos::nextId(*svc, QStringLiteral("cash"));
            (*shift)["cashOps"].push_back({{"id", str(opId)},
                                           {"type", "withdrawal"},
                                           {"amount", amount},
                                           {"userId", str(author)},
                                           {"comment", "Зарплата: " + employee->value("name", std::string())},
                                           {"payrollEntryId", entry["id"]},
                                           {"at", entry["createdAt"]}});
            // These two ids are the way back for the deletion. They must be set before the entry
            // is stored below, because push_back keeps a copy.
            entry["shiftId"] = (*shift)["id"];
            entry["cashOpId"] = str(opId);
        }
        store.rows().push_back(entry);
        recordAudit(*svc, locationId, "payroll.create", QStringLiteral("Запись в зарплате"), author,
                    Json{{"amount", amount}, {"reason", employeeName}});
        return Reply::json(Json{{"entry", entry}});
    });

    pos::route(service, "DELETE", path, [svc](Request &request) {
        if (auto no = denied(*svc, request, kPayrollManage))
            return *no;
        ResourceStore store(*svc, locationOf(request), "payroll");
        // Called only so that the shift list exists before an entry is pointed at.
        list(*svc, "shifts");
        const QString id = request.queryValue(QStringLiteral("id"));
        const Json *entry = store.find(id);
        if (!entry)
            return refused(404, QStringLiteral("not_found"));
        if (entry->value("fromCash", false) == true) {
            // The shift is found by its stored id and not as the one now open, since the money
            // must return to the shift it left. Once that shift is closed the entry stays.
            Json *shift = pos::byId(list(*svc, "shifts"), text(*entry, "shiftId"));
            if (!shift || text(*shift, "status") != u"open")
                return Reply::message(409, QStringLiteral("Смена уже закрыта"));
            // The money goes back: the withdrawal is no more.
            Json &ops = (*shift)["cashOps"];
            const std::string opId = entry->value("cashOpId", std::string());
            // Erasing invalidates the iterator, so the loop has to stop there. When no operation
            // has the id, the entry is deleted all the same.
            for (auto it = ops.begin(); it != ops.end(); ++it) {
                if (it->value("id", std::string()) == opId) {
                    ops.erase(it);
                    break;
                }
            }
        }
        // Copied for the audit record, because `entry` points at the row that the next line
        // removes.
        const Json amount = entry->value("amount", Json());
        store.remove(id);
        recordAudit(*svc, locationOf(request), "payroll.delete", QStringLiteral("Удаление записи в зарплате"),
                    request.queryValue(QStringLiteral("userId")), Json{{"amount", amount}});
        return Reply::json(Json{{"ok", true}});
    });
}

} // namespace standin
