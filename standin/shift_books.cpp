/*
 * Rebuilds the cash side of shifts from raw orders, refunds, returns and drawer operations. For
 * each shift, three collectors append movements to one list, which is sorted by time and then
 * walked once to carry a running balance from the opening cash to the expected closing. The report
 * part picks a location's shifts, puts a summary row and a ledger for each into the document, and
 * reuses the same ledger to tell what each open drawer holds now. Nothing is cached: each call
 * reads the service's state afresh and leaves it unchanged.
 */
#include "shift_books.h"

#include "pos_state.h"
#include "standin.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <vector>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;
using pos::number;
using pos::text;

constexpr qint64 kHourMs = 3600 * 1000LL;

// Gives an empty array when the object is no object, the key is absent or the value is not an
// array, so callers can loop over the result without checks of their own. The fallback is static
// since a reference is returned.
const Json &member(const Json &object, const char *key)
{
    static const Json none = Json::array();
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found == object.end() || !found->is_array() ? none : *found;
}

// An empty or unreadable time gives 0, the start of 1970, so a movement without a time sorts ahead
// of dated ones instead of being lost.
qint64 msOf(const QString &iso)
{
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return at.isValid() ? at.toMSecsSinceEpoch() : 0;
}

std::string isoOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Null stands for an empty id, an unknown member or a member without a name; callers put it in the
// document as it is.
Json nameOf(const StandIn &service, const QString &userId)
{
    const Json *member = userId.isEmpty() ? nullptr : service.staffById(userId);
    return member && member->contains("name") ? (*member)["name"] : Json();
}

// Either sign is enough: the flag, or a payment time that is not null.
bool paid(const Json &order)
{
    return order.value("paid", false) || (order.contains("paidAt") && !order["paidAt"].is_null());
}

// Falls back from the payment time to the closing time and then to the creation time, taking the
// first that is not empty.
QString paidAt(const Json &order)
{
    for (const char *key : {"paidAt", "closedAt", "createdAt"}) {
        if (!text(order, key).isEmpty())
            return text(order, key);
    }
    return {};
}

// One movement of the drawer before its balance is known.
struct Movement
{
    qint64 atMs = 0;
    Json line;
};

// The cash sales of the shift, one line per hour of the clock they fell in.
void salesLines(const Json &state, const QString &shiftId, std::vector<Movement> &out)
{
    std::map<qint64, std::vector<qint64>> byHour;
    std::map<qint64, qint64> cashByHour;
    for (const Json &order : member(state, "orders")) {
        if (text(order, "shiftId") != shiftId || !paid(order))
            continue;
        // Orders that brought in no cash are skipped, so the line's count is of orders with cash
        // in them, not of all paid orders.
        const qint64 cash = pos::cashIn(order.value("payments", Json::array()));
        if (cash <= 0)
            continue;
        const qint64 at = msOf(paidAt(order));
        // Rounds down for times before 1970 as well, where plain division would round towards
        // zero: -1 ms gives hour -1, not 0. Hours are counted in UTC, so 09:59 and 10:00 land in
        // different lines.
        const qint64 hour = at >= 0 ? at / kHourMs : (at - kHourMs + 1) / kHourMs;
        byHour[hour].push_back(at);
        cashByHour[hour] += cash;
    }
    for (auto &[hour, times] : byHour) {
        // Once sorted, the first and last times become the line's "from" and "at"; the last one
        // also places the whole hour's sales among the other movements.
        std::sort(times.begin(), times.end());
        out.push_back({times.back(),
                       {{"at", isoOf(times.back())},
                        {"from", isoOf(times.front())},
                        {"type", "sales"},
                        {"income", cashByHour[hour]},
                        {"outcome", 0},
                        {"count", qint64(times.size())}}});
    }
}

// The shift named on the refund decides, not the one on its order, so cash given back today for an
// earlier order leaves today's drawer. Goods returns are kept in a list of their own and come out
// as the same type of line, without an order number.
void refundLines(const StandIn &service, const QString &shiftId, std::vector<Movement> &out)
{
    const Json &state = service.state();
    for (const Json &order : member(state, "orders")) {
        for (const Json &refund : member(order, "refunds")) {
            if (text(refund, "shiftId") != shiftId || text(refund, "method") != u"cash")
                continue;
            Json line{{"at", refund.value("at", Json())},
                      {"from", nullptr},
                      {"type", "refund"},
                      {"income", 0},
                      {"outcome", number(refund, "amount")},
                      {"by", nameOf(service, text(refund, "userId"))},
                      {"orderNumber", order.value("number", Json())}};
            if (!text(refund, "reason").isEmpty())
                line["note"] = refund["reason"];
            out.push_back({msOf(text(refund, "at")), line});
        }
    }
    for (const Json &goodsReturn : member(state, "returns")) {
        if (text(goodsReturn, "shiftId") != shiftId || text(goodsReturn, "method") != u"cash")
            continue;
        out.push_back({msOf(text(goodsReturn, "at")),
                       {{"at", goodsReturn.value("at", Json())},
                        {"from", nullptr},
                        {"type", "refund"},
                        {"income", 0},
                        {"outcome", pos::returnAmount(goodsReturn)},
                        {"by", nameOf(service, text(goodsReturn, "userId"))}}});
    }
}

void cashOpLines(const StandIn &service, const Json &shift, std::vector<Movement> &out)
{
    for (const Json &op : member(shift, "cashOps")) {
        const QString type = text(op, "type");
        // Both "deposit" and "in" put money into the drawer; an operation of any other type counts
        // as money taken out.
        const bool in = type == u"deposit" || type == u"in";
        // Pay from the till is a withdrawal that names its payroll entry.
        const char *kind = in ? "deposit" : op.contains("payrollEntryId") ? "payroll" : "withdrawal";
        Json line{{"at", op.value("at", Json())},
                  {"from", nullptr},
                  {"type", kind},
                  {"income", in ? number(op, "amount") : 0},
                  {"outcome", in ? 0 : number(op, "amount")},
                  {"by", nameOf(service, text(op, "userId"))}};
        if (!text(op, "comment").isEmpty())
            line["note"] = op["comment"];
        out.push_back({msOf(text(op, "at")), line});
    }
}

struct Ledger
{
    Json json;
    qint64 income = 0;
    qint64 outcome = 0;
};

// Opening 30 000 000, a deposit of 10 000 000 and a withdrawal of 15 000 000 give a closing of 25
// 000 000. If 24 850 000 was counted, the discrepancy is -150 000: negative means money is short.
Ledger ledgerOf(const StandIn &service, const Json &shift)
{
    const QString shiftId = text(shift, "id");
    std::vector<Movement> moves;
    salesLines(service.state(), shiftId, moves);
    refundLines(service, shiftId, moves);
    cashOpLines(service, shift, moves);
    // The balance depends on this order. The sort is stable, so at equal times sales stay ahead of
    // refunds and refunds ahead of drawer operations, and the balances come out the same on each
    // run.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Movement &a, const Movement &b) { return a.atMs < b.atMs; });
    Ledger ledger;
    qint64 balance = number(shift, "openingCash");
    Json lines = Json::array();
    for (Movement &move : moves) {
        // Both amounts are read before the line is moved into the list below, which leaves it
        // empty.
        const qint64 in = number(move.line, "income");
        const qint64 out = number(move.line, "outcome");
        ledger.income += in;
        ledger.outcome += out;
        balance += in - out;
        move.line["balance"] = balance;
        lines.push_back(std::move(move.line));
    }
    const bool open = text(shift, "status") == u"open";
    // An open shift has no count yet, so the count is null, and the discrepancy with it, even if
    // the record holds a number.
    const Json counted = open ? Json() : shift.value("countedCash", Json());
    const Json recounted = shift.value("recountedCash", Json());
    Json json{
        {"openedAt", shift.value("openedAt", Json())},
        {"closedAt", open ? Json() : shift.value("closedAt", Json())},
        {"openedBy", nameOf(service, text(shift, "openedById"))},
        {"opening", number(shift, "openingCash")},
        {"lines", lines},
        {"closing", balance},
        {"counted", counted},
        {"closedBy", nameOf(service, text(shift, "closedById"))},
        {"discrepancy", counted.is_number() ? Json(counted.get<qint64>() - balance) : Json()},
        {"recounted", recounted},
        {"recountedBy", shift.value("acceptedBy", Json())},
        {"recountDiscrepancy", recounted.is_number() ? Json(recounted.get<qint64>() - balance) : Json()}};
    ledger.json = std::move(json);
    return ledger;
}

qint64 paidOrders(const Json &state, const QString &shiftId)
{
    qint64 count = 0;
    for (const Json &order : member(state, "orders")) {
        if (text(order, "shiftId") == shiftId && paid(order))
            ++count;
    }
    return count;
}

} // namespace

void addShiftParts(const StandIn &service, Json &document, const QString &locationId,
                   std::optional<qint64> fromMs, std::optional<qint64> toMs, bool cashBook)
{
    const Json &state = service.state();
    Json shifts = Json::array();
    Json books = Json::array();
    qint64 income = 0;
    qint64 outcome = 0;
    for (const Json &shift : member(state, "shifts")) {
        const qint64 opened = msOf(text(shift, "openedAt"));
        // The opening time alone places a shift: one that runs past midnight belongs to the day it
        // began. The upper bound is exclusive, so adjoining ranges do not count a shift twice.
        if (text(shift, "locationId") != locationId || (fromMs && opened < *fromMs) ||
            (toMs && opened >= *toMs))
            continue;
        const Ledger ledger = ledgerOf(service, shift);
        const bool open = text(shift, "status") == u"open";
        Json row{{"id", shift.value("id", Json())},
                 {"openedAt", shift.value("openedAt", Json())},
                 {"closedAt", open ? Json() : shift.value("closedAt", Json())},
                 {"expectedCash", open ? Json() : shift.value("expectedCash", Json())},
                 {"closingCash", open ? Json() : shift.value("countedCash", Json())},
                 {"orders", paidOrders(state, text(shift, "id"))},
                 {"openedBy", nameOf(service, text(shift, "openedById"))},
                 {"acceptedAt", shift.value("acceptedAt", Json())},
                 {"acceptedBy", shift.value("acceptedBy", Json())}};
        shifts.push_back(std::move(row));
        books.push_back(ledger.json);
        income += ledger.income;
        outcome += ledger.outcome;
    }
    Json closedDays = Json::array();
    for (const Json &day : member(state, "closedDays")) {
        if (text(day, "locationId") == locationId)
            closedDays.push_back(day.value("businessDate", Json()));
    }
    // Every location of the organisation the report's location belongs to.
    QString organisation;
    // The organisation has to be known before the second pass over the same list can pick its
    // locations.
    for (const Json &location : member(state, "locations")) {
        if (text(location, "id") == locationId)
            organisation = text(location, "organizationId");
    }
    Json collection = Json::array();
    for (const Json &location : member(state, "locations")) {
        if (text(location, "organizationId") != organisation)
            continue;
        const Json *open = nullptr;
        // There is no early exit, so if a location has several open shifts the last one in the
        // list is shown.
        for (const Json &shift : member(state, "shifts")) {
            if (text(shift, "locationId") == text(location, "id") && text(shift, "status") == u"open")
                open = &shift;
        }
        Json row{{"locationName", location.value("name", Json())},
                 {"cashInDrawer", open ? Json(number(ledgerOf(service, *open).json, "closing")) : Json()}};
        if (open) {
            row["shiftId"] = (*open)["id"];
            row["openedAt"] = open->value("openedAt", Json());
            const Json cashier = nameOf(service, text(*open, "openedById"));
            // A cashier without a known name leaves the key out, unlike the null names in the rows
            // above.
            if (!cashier.is_null())
                row["cashierName"] = cashier;
        }
        collection.push_back(std::move(row));
    }
    document["shifts"] = std::move(shifts);
    document["closedDays"] = std::move(closedDays);
    document["cashCollection"] = std::move(collection);
    if (cashBook)
        document["cashBook"] = {
            {"totals", {{"income", income}, {"outcome", outcome}, {"net", income - outcome}}},
            {"shifts", std::move(books)}};
}

} // namespace standin
