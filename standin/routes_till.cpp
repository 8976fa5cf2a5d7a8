// Orders, payments, cash, shifts, receipts and staff time, as the service
// keeps them: orders are idempotent by their clientUuid, a table's tab is
// made of its open orders, a location has at most one open cash shift.

#include "fiscal_queue.h"
#include "order_rows.h"
#include "pos_state.h"
#include "receipt_rows.h"
#include "resource_store.h"
#include "routes.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <cmath>

namespace standin {

using namespace pos;
using namespace Qt::StringLiterals;

namespace {

// Adds up `amount` over the payments whatever their method, so the result can mix card and cash;
// code that needs the cash alone calls cashIn. Input that is not an array counts as 0, which the
// callers then treat as nothing paid.
qint64 paymentsSum(const Json &payments)
{
    qint64 sum = 0;
    // The list can come straight from a request body. Iterating a JSON object would visit its
    // values, and a lone number would be visited as one element, so the kind is checked before the
    // loop.
    if (payments.is_array()) {
        for (const auto &payment : payments)
            sum += number(payment, "amount");
    }
    return sum;
}

// An order unknown by a "client:" reference has not reached the service yet.
Reply missingOrder(const QString &ref)
{
    // The separate code lets a till tell an order that may still arrive from one that does not
    // exist: after a 409 `order_not_synced` the same request can succeed later, while a reference
    // without the prefix gets the plain 404 below.
    if (ref.startsWith(u"client:"))
        return Reply::json({{"message", "Заказ ещё не синхронизирован"}, {"code", "order_not_synced"}}, 409);
    return Reply::message(404, QStringLiteral("Заказ не найден"));
}

// The order a route under /api/orders/{orderId} acts on, checked to belong
// to the calling device's location; otherwise the refusal to answer with.
struct OrderAccess
{
    // Points into the service's own orders list, so a change made through it changes the stored
    // order. Adding to that list may move its elements, and the pointer must not be used after
    // that. Null means `refusal` holds the answer.
    Json *order = nullptr;
    // Has a meaning only when `order` is null. On success it is a default Reply, so callers test
    // the pointer and not this field.
    Reply refusal;
};
// The order is looked up before the device is checked because the location to check against is
// read from the order, not taken from the request. Route handlers unpack the result and return
// `refusal` at once when the pointer is null.
OrderAccess orderFor(StandIn &service, const Request &request)
{
    const QString ref = request.params.value(QStringLiteral("orderId"));
    Json *order = findOrder(service, ref);
    if (!order)
        return {nullptr, missingOrder(ref)};
    // A Reply with status 0 stands for "allowed"; any other status is an answer ready to be sent
    // back as it is.
    if (Reply denied = requireDevice(service, request, text(*order, "locationId")); denied.status)
        return {nullptr, denied};
    return {order, {}};
}

// Returns the first open shift of the location, or null. Taking the first is enough because
// opening a shift is refused while this function finds one. The pointer leads into the shifts list
// and goes stale if a shift is added.
Json *openShiftOf(StandIn &service, const QString &locationId)
{
    for (auto &shift : list(service, "shifts")) {
        if (text(shift, "locationId") == locationId && text(shift, "status") == u"open")
            return &shift;
    }
    return nullptr;
}

// An id that is not among the staff gives an empty name, not an error, so callers that must reject
// unknown users have to check them beforehand.
QString staffName(const StandIn &service, const QString &userId)
{
    const Json *member = service.staffById(userId);
    return member ? text(*member, "name") : QString();
}

// An unknown user counts as not a waiter, so no debt is ever recorded against an id that has no
// staff record.
bool isWaiter(const StandIn &service, const QString &userId)
{
    const Json *member = service.staffById(userId);
    return member && text(*member, "role") == u"waiter";
}

// A waiter who takes cash at the table owes it to the till until it is handed in.
void recordWaiterDebt(StandIn &service, const QString &userId, const QString &locationId, qint64 cash,
                      const Json &orderIds)
{
    // Payments without cash and cash taken by anyone but a waiter leave no debt. Callers can
    // therefore call this after a payment without first looking at the role or the method.
    if (cash <= 0 || !isWaiter(service, userId))
        return;
    // The waiter's name is stored beside the id as it is at this moment, and `orderIds` ties the
    // debt to the orders the cash was taken for. The entry starts unsettled.
    list(service, "waiterDebts")
        .push_back({{"id", str(nextId(service, QStringLiteral("debt")))},
                    {"locationId", str(locationId)},
                    {"waiterId", str(userId)},
                    {"waiterName", str(staffName(service, userId))},
                    {"amount", cash},
                    {"orderIds", orderIds},
                    {"createdAt", str(nowIso())},
                    {"settled", false}});
}

// The till says "deposit" and "withdrawal"; older callers "in" and "out".
bool isCashIn(const QString &type)
{
    // Used to validate a cash operation's type. The sums below do not ask this question: they
    // treat whatever isCashOut does not recognise as money put in, so the check on entry has to
    // keep other words out.
    return type == u"deposit" || type == u"in";
}

// Decides the sign of a cash operation in both expectedCash and shiftReport. A new word for taking
// money out has to be added here, or the two would count it as a deposit.
bool isCashOut(const QString &type)
{
    return type == u"withdrawal" || type == u"out";
}

// Money that left the shift's drawer for the guest: refunds of its receipts
// and returns without one, `cashOnly` for the cash among them.
qint64 givenBack(StandIn &service, const QString &shiftId, bool cashOnly)
{
    qint64 sum = 0;
    // Orders of other shifts are searched too, because a refund carries the shift that was open
    // when the money went out. A receipt paid in the morning shift and refunded in the evening one
    // lowers the evening drawer.
    for (const auto &order : list(service, "orders")) {
        for (const auto &refund : order.value("refunds", Json::array())) {
            if (text(refund, "shiftId") == shiftId && (!cashOnly || text(refund, "method") == u"cash"))
                sum += number(refund, "amount");
        }
    }
    // Returns without a receipt live in a list of their own and belong to no order. Their sum
    // comes from returnAmount, where a refund carries a ready `amount`.
    for (const auto &goodsReturn : list(service, "returns")) {
        if (text(goodsReturn, "shiftId") == shiftId && (!cashOnly || text(goodsReturn, "method") == u"cash"))
            sum += returnAmount(goodsReturn);
    }
    return sum;
}

// Money the shift's drawer should hold now: every movement of cash in the
// shift, sales, refunds, returns and cash put in or taken out.
qint64 expectedCash(StandIn &service, const Json &shift)
{
    // Traced with numbers: opening cash 5000, cash sales 3000, cash refunds 500, a deposit of 1000
    // and a withdrawal of 2000 give 5000 + 3000 - 500 + 1000 - 2000 = 6500. The sum is worked out
    // anew on each call, so no running balance has to be kept in step.
    qint64 cash = number(shift, "openingCash");
    const QString shiftId = text(shift, "id");
    for (const auto &order : list(service, "orders")) {
        // Unpaid orders are left out. Where several orders are settled with one payment, the
        // others hold no payments of their own and add nothing here, so the money is counted once.
        if (text(order, "shiftId") == shiftId && order.value("paid", false))
            cash += cashIn(order.value("payments", Json::array()));
    }
    // Only the cash part is taken off: a refund to a card does not touch the drawer.
    cash -= givenBack(service, shiftId, true);
    // The stored amounts are positive for both directions, which the cash route makes sure of; the
    // sign comes from the type alone.
    for (const auto &op : shift.value("cashOps", Json::array()))
        cash += isCashOut(text(op, "type")) ? -number(op, "amount") : number(op, "amount");
    return cash;
}

// The shift's report as the till prints it: takings, cash movements and
// the drawer. A closed shift's (the Z report) adds what was counted and the
// difference; an open one's (the X report) has neither.
Json shiftReport(StandIn &service, const Json &shift)
{
    qint64 revenue = 0;
    qint64 cashSales = 0;
    qint64 orders = 0;
    qint64 tips = 0;
    qint64 serviceCharge = 0;
    Json byMethod = Json::object();
    const QString shiftId = text(shift, "id");
    // Two figures from the same walk: `refunds` covers every method and is shown as the shift's
    // total given back, `cashRefunds` is the part that left the drawer and goes into the expected
    // cash.
    const qint64 refunds = givenBack(service, shiftId, false);
    const qint64 cashRefunds = givenBack(service, shiftId, true);
    for (const auto &order : list(service, "orders")) {
        // An order counts for the shift it was stored with, and only once it is paid. Lines, tips
        // and payments of an open tab therefore appear in no report until the tab is settled.
        if (text(order, "shiftId") != shiftId || !order.value("paid", false))
            continue;
        ++orders;
        revenue += number(order, "total");
        tips += number(order, "tip");
        serviceCharge += number(order, "serviceCharge");
        cashSales += cashIn(order.value("payments", Json::array()));
        for (const auto &payment : order.value("payments", Json::array())) {
            const std::string method = text(payment, "method").toStdString();
            // The method's name is the key, so a method not met before gets its own entry starting
            // from 0 without any list of methods to maintain. Two card payments of 700 and 300 end
            // as one entry of 1000.
            byMethod[method] = byMethod.value(method, qint64(0)) + number(payment, "amount");
        }
    }
    qint64 deposits = 0;
    qint64 withdrawals = 0;
    // The conditional picks the variable to add to, not a value: an outgoing operation grows
    // `withdrawals`, the rest grow `deposits`. Both stay positive in the report.
    for (const auto &op : shift.value("cashOps", Json::array()))
        (isCashOut(text(op, "type")) ? withdrawals : deposits) += number(op, "amount");
    // May be null when the shift's location is not in the state; the report then carries a null
    // `locationName` and is still produced.
    const Json *location = byId(service.state()["locations"], text(shift, "locationId"));
    // `averageCheck` is rounded to the nearest unit by adding half the divisor before the
    // division: 1001 over 3 orders gives (1001 + 1) / 3 = 334, where plain division would give
    // 333. With no orders it is 0, which also keeps the division by zero away.
    Json report = {{"shiftId", str(shiftId)},
                   {"openedAt", shift.value("openedAt", Json())},
                   {"locationName", location ? location->value("name", Json()) : Json()},
                   {"revenue", revenue},
                   {"orderCount", orders},
                   {"averageCheck", orders ? (revenue + orders / 2) / orders : 0},
                   {"tips", tips},
                   {"serviceCharge", serviceCharge},
                   {"refunds", refunds},
                   {"byMethod", byMethod},
                   {"openingCash", number(shift, "openingCash")},
                   {"cashSales", cashSales},
                   {"deposits", deposits},
                   {"withdrawals", withdrawals},
                   {"cashRefunds", cashRefunds},
                   {"expectedCash", expectedCash(service, shift)}};
    // Holds for closed and accepted shifts alike. The difference is taken against the
    // `expectedCash` stored at closing, so the closing route has to write that field and
    // `countedCash` before it asks for this report.
    if (text(shift, "status") != u"open") {
        report["countedCash"] = number(shift, "countedCash");
        report["discrepancy"] = number(shift, "countedCash") - number(shift, "expectedCash");
    }
    return report;
}

// Wider than the `paid` flag alone: an order with a non-null `paidAt` counts as paid even if the
// flag is missing or false. A null `paidAt` counts as no payment time.
bool isPaid(const Json &order)
{
    return order.value("paid", false) || (order.contains("paidAt") && !order["paidAt"].is_null());
}

// The order's open lines go paid; the order closes with its last line.
void settleOrder(Json &order, const Json &payments)
{
    // Marks the order paid whatever `payments` holds. An empty array is meant for an order whose
    // money is recorded on another one of the same tab or check.
    order["paid"] = true;
    order["status"] = "closed";
    order["closedAt"] = str(nowIso());
    // Payments are added to those already on the order, never put in their place. A missing or
    // null list is turned into an array first so that the appends below have something to grow.
    Json &stored = order["payments"];
    if (!stored.is_array())
        stored = Json::array();
    for (const auto &payment : payments)
        stored.push_back(payment);
}

// Used for lists of ids sent by a client. As a set the result ignores order and repeats, so ["a",
// "b", "a"] equals ["b", "a"]; elements that are not strings are passed over.
QSet<QString> textsOf(const Json &array)
{
    QSet<QString> out;
    if (array.is_array()) {
        for (const auto &v : array) {
            if (v.is_string())
                out.insert(QString::fromStdString(v.get<std::string>()));
        }
    }
    return out;
}

// Hands out pointers into the orders list so that the callers can settle the orders in place. They
// hold only while nothing is added to that list; both callers add to other lists in the meantime.
// The order of the list is kept, which decides what counts as the first round.
QList<Json *> openOrdersAt(StandIn &service, const QString &tableId)
{
    QList<Json *> open;
    for (auto &order : list(service, "orders")) {
        if (text(order, "tableId") == tableId && isOpenTabOrder(order))
            open.append(&order);
    }
    return open;
}

// Shared by the two ways of paying a tab, so a till sees the same code whether it closes the table
// or takes one guest's share after the table was closed.
Reply tabClosed()
{
    return Reply::json({{"message", "Счёт стола уже закрыт"}, {"code", "tab_closed"}}, 409);
}

// Settles every open order of the table with one set of payments. The order of steps matters: the
// list of orders is compared with what the caller expects, the amount due is read while the orders
// are still open, and only then is anything changed. A refusal therefore leaves the tab as it was.
Reply closeWholeTab(StandIn &service, const QString &tableId, const QString &locationId, const Json &body)
{
    const QList<Json *> open = openOrdersAt(service, tableId);
    if (open.isEmpty())
        return tabClosed();

    // A close names the orders it pays for: by their ids, and by their
    // client ids those it saw only in an outbox. The open orders must be
    // exactly those, or the money would be taken for orders nobody saw (or
    // for fewer). A body naming none (both lists absent or empty) is not
    // checked.
    const QSet<QString> byId = body.contains("expectOrderIds") && body["expectOrderIds"].is_array()
                                   ? textsOf(body["expectOrderIds"])
                                   : QSet<QString>();
    const QSet<QString> byClient = body.contains("expectClientUuids") && body["expectClientUuids"].is_array()
                                       ? textsOf(body["expectClientUuids"])
                                       : QSet<QString>();
    // Say o1 and o2 are open and o2 has client id c2. Ids [o1] with client ids [c2] match. If o3
    // has been added since, it is named by neither list and the close is refused; if the ids were
    // [o1, o4] and o4 is not open, the ids found are only {o1} and it is refused too.
    if (!byId.isEmpty() || !byClient.isEmpty()) {
        QSet<QString> namedIds;
        QSet<QString> namedClients;
        bool unnamed = false;
        for (const Json *order : open) {
            const QString id = text(*order, "id");
            const QString client = text(*order, "clientUuid");
            const bool hasId = byId.contains(id);
            // An order without a client id must not match through an empty string in the list,
            // hence the test for emptiness first.
            const bool hasClient = !client.isEmpty() && byClient.contains(client);
            if (hasId)
                namedIds.insert(id);
            if (hasClient)
                namedClients.insert(client);
            // Once set it stays set: a single open order that neither list names is enough to
            // refuse the close.
            unnamed = unnamed || (!hasId && !hasClient);
        }
        // Three conditions make the match exact: no open order is left unnamed, and each list
        // contains nothing that is not open. An order named in both lists is fine, since the two
        // sets are compared apart.
        if (unnamed || namedIds != byId || namedClients != byClient)
            return Reply::json({{"message", "Счёт стола изменился"}, {"code", "tab_changed"}}, 409);
    }

    // Has to be read before the loop below settles the orders, while they are still open. With a
    // total of 10000 and 3000 prepaid, `due` is 7000.
    const Json tab = tabOf(service, tableId);
    const qint64 due = number(tab, "total") - number(tab, "prepaid");
    const Json payments = body.value("payments", Json::array());
    const qint64 paid = paymentsSum(payments);
    // Collects the ids of the orders as they are settled; both the waiter's debt and the answer
    // use it.
    Json closed = Json::array();
    // One fiscal receipt for the whole tab: every round's lines, the payments.
    Json fiscal{{"id", open.first()->value("id", Json())},
                {"locationId", str(locationId)},
                {"lines", Json::array()},
                {"payments", payments}};
    // Marks the round that receives the payments, the tip and the service charge. Putting them on
    // each round would multiply them in the shift's report, which adds these fields up over its
    // orders.
    bool first = true;
    for (Json *order : open) {
        for (const auto &line : order->value("lines", Json::array()))
            fiscal["lines"].push_back(line);
        // The payments go on the first round; the others close with none.
        settleOrder(*order, first ? payments : Json::array());
        if (first) {
            (*order)["tip"] = number(body, "tip");
            (*order)["serviceCharge"] = number(body, "serviceCharge");
        }
        first = false;
        closed.push_back((*order)["id"]);
    }
    // Shares paid by single guests belong to the tab that ends here. Left unsettled, they would be
    // gathered again by payGuest when the next party at this table pays its last share.
    for (auto &payment : list(service, "guestPayments")) {
        if (text(payment, "tableId") == tableId)
            payment["settled"] = true;
    }
    recordWaiterDebt(service, text(body, "userId"), locationId, cashIn(payments), closed);
    FiscalQueue(service).enqueueSale(fiscal);
    // `change` never goes below zero: 8000 paid against 7000 due gives 1000, while 6500 paid gives
    // 0 and the caller sees the shortfall from `due` and `paid`.
    return Reply::json({{"tableId", str(tableId)},
                        {"closedOrderIds", closed},
                        {"due", due},
                        {"paid", paid},
                        {"change", std::max<qint64>(0, paid - due)}});
}

// One guest pays for their share; the tab stays open until it is closed.
Reply payGuest(StandIn &service, const QString &tableId, const QString &locationId, const Json &body)
{
    // Read before the share is recorded and used again at the end, where the same orders are
    // settled if the tab is fully paid.
    const QList<Json *> open = openOrdersAt(service, tableId);
    if (open.isEmpty())
        return tabClosed();
    const qint64 guest = number(body, "guest");
    const Json payments = body.value("payments", Json::array());
    const qint64 amount = paymentsSum(payments);
    // Taken before the new share is stored, so `remaining` is what was still owed when this guest
    // came to pay and does not contain the present amount.
    const Json tab = tabOf(service, tableId);
    // The tab's prepaid counts what guests paid for their share already.
    const qint64 remaining = number(tab, "total") - number(tab, "prepaid");
    // Guests are numbered from 1, and a `guest` that is missing or not positive is refused along
    // with an empty payment. Both refusals come before anything is written.
    if (guest < 1 || amount <= 0)
        return Reply::message(400, QStringLiteral("Неверная оплата гостя"));
    // A share may not exceed what is left, so no change arises here. With 3000 remaining, 3000 is
    // accepted and closes the table, 2000 leaves 1000, and 3500 is refused.
    if (amount > remaining)
        return Reply::message(400, QStringLiteral("Сумма больше остатка по счёту"));
    Json orderIds = Json::array();
    for (const Json *order : open)
        orderIds.push_back((*order)["id"]);
    // Has to happen before the closing step below, which collects the payments of the table's
    // unsettled shares from this same list: the present guest's money gets onto the order only
    // because its entry is already there.
    list(service, "guestPayments")
        .push_back({{"id", str(nextId(service, QStringLiteral("gp")))},
                    {"tableId", str(tableId)},
                    {"guest", guest},
                    {"amount", amount},
                    {"payments", payments},
                    {"orderIds", orderIds},
                    {"userId", body.value("userId", Json())},
                    {"at", str(nowIso())},
                    {"settled", false}});
    // Recorded for each share as it is paid, with just this guest's cash, so the closing step
    // below adds no further debt.
    recordWaiterDebt(service, text(body, "userId"), locationId, cashIn(payments), orderIds);
    // The last share paid closes the table with every guest's payments.
    const bool closed = amount >= remaining;
    if (closed) {
        // Gathers the payment parts of the table's unsettled shares and marks those shares settled
        // in the same pass, so that none is collected twice. Settled entries stay in the list as a
        // record of earlier tabs.
        Json all = Json::array();
        for (auto &payment : list(service, "guestPayments")) {
            if (text(payment, "tableId") != tableId || payment.value("settled", false))
                continue;
            for (const auto &part : payment.value("payments", Json::array()))
                all.push_back(part);
            payment["settled"] = true;
        }
        // As in closeWholeTab, one order carries the money and the rest are settled with an empty
        // list, or the cash would be counted once per round.
        bool first = true;
        for (Json *order : open) {
            settleOrder(*order, first ? all : Json::array());
            first = false;
        }
    }
    return Reply::json({{"tableId", str(tableId)},
                        {"guest", guest},
                        {"paid", amount},
                        {"remaining", remaining - amount},
                        {"tableClosed", closed}});
}

// Registers the handlers for orders and for closing a table's tab. Most changing handlers share
// one shape: find the order and check the device, check the user, look up a repeat by clientUuid,
// validate, change the stored order in place, and pass the answer through `remember` under the
// same clientUuid.
void installOrderRoutes(StandIn &service)
{
    // The handlers keep this pointer, not a copy of the service, so the service has to outlive its
    // routes.
    StandIn *svc = &service;

    pos::route(service, "POST", QStringLiteral("/api/orders"), [svc](Request &request) {
        // The body becomes the stored order almost as it is. The checks run before anything is
        // written, so a refused order uses up no number and leaves no trace.
        const Json order = request.json();
        // The clientUuid is required because it is the key that makes a repeat recognisable;
        // without one, a till that lost the answer and sent the order again would create a second
        // order.
        if (!order.is_object() || !order.contains("clientUuid") || !order["clientUuid"].is_string())
            return Reply::message(400, QStringLiteral("Неверный заказ"));
        // A replay of an order the service already has answers with that order.
        if (Json *known = findOrder(*svc, u"client:"_s + text(order, "clientUuid"))) {
            VELK_CHECK(requireDevice(*svc, request, text(*known, "locationId")));
            return Reply::json(*known, 200);
        }
        // The location is taken from the body for a new order, and both the device and the cashier
        // are then checked against it.
        const QString locationId = text(order, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const QString cashierId = text(order, "cashierId");
        VELK_CHECK(requireStaff(*svc, cashierId, locationId));
        if (!order.contains("lines") || !order["lines"].is_array() || order["lines"].empty())
            return Reply::message(400, QStringLiteral("Пустой заказ"));
        const Json payments = order.value("payments", Json::array());
        // Sending an order and taking money for it are separate rights. Only an order that arrives
        // with payments needs `order.pay`; an unpaid one needs no more than a cashier of the
        // location.
        if (payments.is_array() && !payments.empty())
            VELK_CHECK(requireUser(*svc, cashierId, QStringLiteral("order.pay")));
        // An order may name no shift at all. If it names one, the shift has to be known and open,
        // since the shift's report finds its orders by this id. The two refusals carry different
        // codes: an unknown shift may still arrive from the till, a closed one will not take the
        // order.
        if (order.contains("shiftId") && order["shiftId"].is_string()) {
            const Json *shift = byId(list(*svc, "shifts"), text(order, "shiftId"));
            if (!shift)
                return Reply::json(
                    {{"message", "Смена ещё не синхронизирована"}, {"code", "shift_not_synced"}}, 409);
            if (text(*shift, "status") != u"open")
                return Reply::json({{"message", "Смена закрыта"}, {"code", "shift_closed"}}, 409);
        }

        // Starts from everything the till sent, so fields this code does not know are kept. The
        // assignments that follow then replace `id`, `number`, `status` and `paid`, whatever the
        // body said about them.
        Json stored = order;
        stored["id"] = str(nextId(*svc, QStringLiteral("ord")));
        // The number is one more than the count of the location's orders, closed and cancelled
        // ones included: with 12 stored there the new one is number 13. It relies on orders
        // staying in the list; removing one would hand out a number a second time.
        qint64 numberAtLocation = 1;
        for (const auto &other : list(*svc, "orders"))
            numberAtLocation += text(other, "locationId") == locationId ? 1 : 0;
        stored["number"] = numberAtLocation;
        stored["status"] = "new";
        // The till sends payments only with an order it has been paid for.
        stored["paid"] = payments.is_array() && !payments.empty();
        const std::string now = str(nowIso());
        // Each line gets an id of the service's own. The later routes for marking, removing and
        // moving a dish find lines by it, so the till has to take the ids from the answer.
        for (auto &line : stored["lines"]) {
            line["id"] = str(nextId(*svc, QStringLiteral("item")));
            line["status"] = "new";
            // Courses after the first wait until they are fired.
            const bool held =
                line.contains("course") && line["course"].is_number() && number(line, "course") > 1;
            // Course 1, or a line without a numeric course, gets the time of arrival; a line of
            // course 2 gets null here and receives its time from the fire-course route.
            line["firedAt"] = held ? Json() : Json(now);
        }
        // Uses the same `now` as the lines fired at once, so their `firedAt` and the order's
        // arrival are equal to the character.
        stored["receivedAt"] = now;
        // A banquet's order: the banquet shows as opened at the till.
        if (const QString banquetId = text(order, "banquetId"); !banquetId.isEmpty())
            if (Json *banquet = byId(list(*svc, "reservations"), banquetId))
                (*banquet)["orderId"] = stored["id"];
        // The fields have to be complete by now, because the list receives a copy: later changes
        // to `stored` would not reach the service's order.
        list(*svc, "orders").push_back(stored);
        // An order already paid at the till goes to the fiscal queue and the reports here, since
        // no later pay request will come for it. An unpaid one gets there when it is paid.
        if (stored["paid"].get<bool>()) {
            FiscalQueue(*svc).enqueueSale(stored);
            svc->reportReceipts().addOrder(*svc, stored);
        }
        return Reply::json(stored, 201);
    });

    // Changes the status of the order as a whole; the route for items below marks single dishes.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/status"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const Json body = request.json();
        // Looked up before the rules on status, so that a repeated request gets the first answer
        // even if the order has moved on since.
        if (auto again = replayed(*svc, body.value("clientUuid", Json())))
            return *again;
        static const QSet<QString> known = {u"new"_s,    u"in_progress"_s, u"ready"_s,
                                            u"served"_s, u"completed"_s,   u"cancelled"_s};
        const QString status = text(body, "status");
        // Only these words are accepted. `closed` is not among them: an order becomes closed by
        // being paid or merged, never through this route.
        if (!known.contains(status))
            return Reply::message(400, QStringLiteral("Неизвестный статус"));
        if (status == u"cancelled") {
            // A cancellation queued offline names no user: the device's token
            // speaks for it. One that names a user needs that user's right.
            if (!text(body, "userId").isEmpty())
                VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("order.cancel")));
            // The money of a paid order has to go back through a refund, which lowers the drawer
            // and leaves a record; a mere status change would do neither.
            if (order->value("paid", false))
                return Reply::message(409, QStringLiteral("Оплаченный заказ отменяется возвратом"));
            (*order)["cancelReason"] = body.value("cancelReason", Json());
            // The old status is looked at before it is overwritten below, so a second cancellation
            // of the same order, sent under another clientUuid, does not enter the reports again.
            if (text(*order, "status") != u"cancelled")
                svc->reportReceipts().addCancellation(*svc, *order, text(body, "userId"));
        }
        (*order)["status"] = str(status);
        return remember(*svc, body.value("clientUuid", Json()),
                        Reply::json({{"id", (*order)["id"]}, {"status", str(status)}}));
    });

    pos::route(
        service, "POST", QStringLiteral("/api/orders/{orderId}/items/status"), [svc](Request &request) {
            const auto [order, refusal] = orderFor(*svc, request);
            if (!order)
                return refusal;
            const Json body = request.json();
            if (auto again = replayed(*svc, body.value("clientUuid", Json())))
                return *again;
            static const QSet<QString> known = {u"new"_s, u"in_progress"_s, u"ready"_s, u"served"_s};
            const QString status = text(body, "status");
            if (!known.contains(status))
                return Reply::message(400, QStringLiteral("Неизвестный статус"));
            // A missing or malformed list gives an empty set, which is refused below instead of
            // being taken to mean all dishes.
            const QSet<QString> ids = textsOf(body.value("itemIds", Json()));
            // The dishes live in the till's lines, or (an order of
            // another channel) in its items.
            const char *key = (*order).contains("lines") && (*order)["lines"].is_array() ? "lines" : "items";
            Json &dishes = (*order)[key];
            QSet<QString> found;
            for (const auto &line : dishes)
                found.insert(text(line, "id"));
            // All or nothing: every id asked for has to be on the order before the first line is
            // touched. With dishes i1 and i2, a request for [i1, i9] changes neither.
            if (ids.isEmpty() || !found.contains(ids))
                return Reply::message(404, QStringLiteral("Позиция не найдена"));
            // `status` and `prepStatus` are set together so that readers of either field see the
            // same state. A dish sent back and marked ready again keeps its first `readyAt`,
            // because the time is written only while the field is empty.
            for (auto &line : dishes) {
                if (ids.contains(text(line, "id"))) {
                    line["status"] = str(status);
                    line["prepStatus"] = str(status);
                    // The reports time the kitchen to the first ready mark.
                    if (status == u"ready" && text(line, "readyAt").isEmpty())
                        line["readyAt"] = str(nowIso());
                }
            }
            pos::followItems(*svc, *order);
            // Sent after the order is fully updated, so whoever reacts to the event by reading the
            // order finds the new state.
            svc->pushEvent(text(*order, "locationId"), "change");
            return remember(*svc, body.value("clientUuid", Json()),
                            Reply::json({{"id", (*order)["id"]}, {"lines", (*order)["lines"]}}));
        });

    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/pay"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const Json body = request.json();
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("order.pay")));
        // A second pay request stops here with 409, so the payments, the fiscal receipt and the
        // report entry are made once.
        if (order->value("paid", false))
            return Reply::message(409, QStringLiteral("Заказ уже оплачен"));
        if (text(*order, "status") == u"cancelled")
            return Reply::message(409, QStringLiteral("Заказ отменён"));
        const Json payments = body.value("payments", Json::array());
        // The first order of a check without a table pays for the check:
        // the others close with it, without payments of their own.
        const QString checkId = text(*order, "checkId");
        // Limited to orders without a table, since a table's rounds are settled together through
        // its tab. Orders of the check that are already paid or cancelled are passed over.
        if (!checkId.isEmpty() && text(*order, "tableId").isEmpty()) {
            for (auto &other : list(*svc, "orders")) {
                // The addresses are compared because the order being paid sits in the same list;
                // it is settled separately below, with the payments.
                if (&other != order && text(other, "checkId") == checkId && !isPaid(other) &&
                    text(other, "status") != u"cancelled")
                    settleOrder(other, Json::array());
            }
        }
        // settleOrder overwrites the status with `closed`, so the kitchen's one has to be saved
        // first.
        const QString kitchenStatus = text(*order, "status");
        settleOrder(*order, payments);
        (*order)["paidAt"] = str(nowIso());
        // An order the kitchen has not closed stays on the boards, paid,
        // until it is handed out.
        if (!kitchenStatus.isEmpty() && kitchenStatus != u"completed") {
            (*order)["status"] = str(kitchenStatus);
            // Goes together with putting the status back: an order still being cooked must not
            // carry a closing time. For example, one in `in_progress` ends as paid, with a
            // `paidAt`, still `in_progress`; one in `completed` stays `closed` with its
            // `closedAt`.
            order->erase("closedAt");
        }
        (*order)["tip"] = number(body, "tip");
        (*order)["serviceCharge"] = number(body, "serviceCharge");
        // Comes after the tip and the service charge are written, so the order handed to the
        // fiscal queue and to the reports is complete.
        FiscalQueue(*svc).enqueueSale(*order);
        svc->reportReceipts().addOrder(*svc, *order);
        // Cash for an order without a table is taken at the till itself and goes into the drawer,
        // so a waiter's debt arises only where there is a table.
        if (!text(*order, "tableId").isEmpty())
            recordWaiterDebt(*svc, text(body, "userId"), text(*order, "locationId"), cashIn(payments),
                             Json::array({(*order)["id"]}));
        return Reply::json({{"id", (*order)["id"]}, {"paid", true}});
    });

    // Takes money in advance without closing the order. The parts go to `prepayments`, apart from
    // `payments`, and the order stays unpaid.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/prepay"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const Json body = request.json();
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("order.pay")));
        const Json payments = body.value("payments", Json::array());
        // Checked before the list is created, so a refused request leaves no empty `prepayments`
        // behind.
        if (paymentsSum(payments) <= 0)
            return Reply::message(400, QStringLiteral("Нет суммы предоплаты"));
        // Several advances add up. The total is worked out again from the whole list, not added to
        // the old figure, so `prepaid` agrees with the parts: 500 and later 300 give 800.
        Json &prepayments = (*order)["prepayments"];
        if (!prepayments.is_array())
            prepayments = Json::array();
        for (const auto &payment : payments)
            prepayments.push_back(payment);
        (*order)["prepaid"] = paymentsSum(prepayments);
        return Reply::json(*order);
    });

    // Sends a held course to the kitchen, either the one named in the body or the next one due.
    // `firedCourses` on the order remembers what has gone, and the lines of the course get their
    // status and time.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/fire-course"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const QString locationId = text(*order, "locationId");
        const Json body = request.json();
        VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
        const Json clientUuid = body.value("clientUuid", Json());
        if (auto again = replayed(*svc, clientUuid))
            return *again;
        Json &fired = (*order)["firedCourses"];
        if (!fired.is_array())
            fired = Json::array();
        // Stays empty if the body names no course and no line has one left to fire; 0 could not
        // serve as that mark, because it is a number a body may contain.
        std::optional<qint64> course;
        if (body.contains("course") && body["course"].is_number()) {
            course = number(body, "course");
        } else {
            // None named: the lowest course not fired yet.
            for (const auto &line : (*order)["lines"]) {
                if (!line.contains("course") || !line["course"].is_number())
                    continue;
                const qint64 c = number(line, "course");
                // Picks the smallest number not in the list, whatever the order of the lines: with
                // lines of courses 3, 1 and 2 and [1] already fired, 3 is taken first and then
                // replaced by 2.
                if (std::find(fired.begin(), fired.end(), Json(c)) == fired.end() && (!course || c < *course))
                    course = c;
            }
        }
        if (!course)
            return Reply::message(409, QStringLiteral("Нет курсов для подачи"));
        // A course fired again by name is not listed twice.
        if (std::find(fired.begin(), fired.end(), Json(*course)) == fired.end())
            fired.push_back(*course);
        // All lines of the course go together. Lines without a numeric course are left alone, as
        // they were not held when the order came in.
        for (auto &line : (*order)["lines"]) {
            if (line.contains("course") && line["course"].is_number() && number(line, "course") == *course) {
                line["status"] = "in_progress";
                line["firedAt"] = str(nowIso());
            }
        }
        // The answer names the course that was fired, which the caller cannot know if it left the
        // choice to this route.
        return remember(*svc, clientUuid, Reply::json({{"id", (*order)["id"]}, {"course", *course}}));
    });

    // The guest's bill before payment; asking again prints it again.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/precheck"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        // Neither the count nor the time of a closed order changes, so `prechecks` tells how many
        // times the bill was asked for while the order was open.
        if (!isOpenTabOrder(*order))
            return Reply::message(409, QStringLiteral("Заказ уже закрыт"));
        (*order)["prechecks"] = number(*order, "prechecks") + 1;
        (*order)["precheckAt"] = str(nowIso());
        return Reply::json({{"id", (*order)["id"]}, {"prechecks", (*order)["prechecks"]}});
    });

    // One order takes over the lines of another; the other is closed empty.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/merge"), [svc](Request &request) {
        const auto [target, refusal] = orderFor(*svc, request);
        if (!target)
            return refusal;
        const QString locationId = text(*target, "locationId");
        const Json body = request.json();
        // The user has to be staff of the target's location; together with the test on the
        // source's location below, this keeps the whole merge within one place.
        VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
        const Json clientUuid = body.value("clientUuid", Json());
        if (auto again = replayed(*svc, clientUuid))
            return *again;
        const QString sourceRef = text(body, "sourceOrderId");
        Json *source = findOrder(*svc, sourceRef);
        if (!source)
            return missingOrder(sourceRef);
        // An order cannot be merged with itself: its lines would be appended to the very list
        // being walked, its totals doubled and then set to zero.
        if (source == target || text(*source, "locationId") != locationId)
            return Reply::message(400, QStringLiteral("Неверный заказ для объединения"));
        // Both sides have to be open. Moving lines out of or into a settled order would change a
        // total that has been paid already.
        if (!isOpenTabOrder(*source) || !isOpenTabOrder(*target))
            return Reply::message(409, QStringLiteral("Заказ уже закрыт"));
        // The lines keep their ids, so marks from the kitchen still find them, now under the
        // target order.
        for (const auto &line : (*source)["lines"])
            (*target)["lines"].push_back(line);
        // The three sums are added field by field, so each side's discount stays as it was
        // granted: 1000 - 100 = 900 and 500 - 0 = 500 become 1500, 100 and 1400.
        for (const char *key : {"subtotal", "discount", "total"})
            (*target)[key] = number(*target, key) + number(*source, key);
        (*source)["lines"] = Json::array();
        (*source)["subtotal"] = 0;
        (*source)["discount"] = 0;
        (*source)["total"] = 0;
        (*source)["status"] = "closed";
        (*source)["mergedInto"] = (*target)["id"];
        // The source gets `closed` without the `paid` flag being set. The shift's sums look at
        // paid orders, so the emptied order adds neither money nor a check, and `mergedInto` shows
        // where its lines went.
        return remember(*svc, clientUuid,
                        Reply::json({{"id", (*target)["id"]}, {"mergedOrderId", (*source)["id"]}}));
    });

    // Takes one dish off an unpaid order, with a reason, and keeps a record of it. The answers of
    // this route carry their text under `error`, unlike the neighbouring ones, which is why it
    // does its own lookup instead of calling orderFor.
    pos::route(
        service, "DELETE", QStringLiteral("/api/orders/{orderId}/items/{itemId}"), [svc](Request &request) {
            const QString ref = request.params.value(QStringLiteral("orderId"));
            Json *order = findOrder(*svc, ref);
            if (!order)
                return Reply::json({{"error", "Заказ не найден"}}, 404);
            VELK_CHECK(requireDevice(*svc, request, text(*order, "locationId")));
            // Trimmed, so a reason made of blanks is refused like a missing one.
            const QString reason = text(request.json(), "reason").trimmed();
            if (reason.isEmpty())
                return Reply::json({{"error", "Укажите причину"}}, 400);
            // The total of a paid order is fixed; money for a dish on it goes back through the
            // refund route.
            if (order->value("paid", false))
                return Reply::json({{"error", "Заказ уже оплачен"}}, 409);
            Json &lines = (*order)["lines"];
            const std::string itemId = str(request.params.value(QStringLiteral("itemId")));
            for (auto it = lines.begin(); it != lines.end(); ++it) {
                if (it->value("id", std::string()) != itemId)
                    continue;
                // The amount and a copy of the line are taken before the erase, because the
                // iterator and the line it points to are gone afterwards.
                const qint64 amount = lineAmount(*it);
                Json removed = *it;
                removed["reason"] = str(reason);
                // The loop is not resumed after this, since the iterator is no longer valid; the
                // block ends by returning. The amount comes off the subtotal and the total while
                // the discount stays: 1000 - 100 = 900 less a line of 300 becomes 700 - 100 = 600.
                lines.erase(it);
                (*order)["subtotal"] = number(*order, "subtotal") - amount;
                (*order)["total"] = number(*order, "total") - amount;
                // The line stays on the order in `removedItems` with its reason, so what was
                // struck out can still be seen although it no longer counts in the totals.
                Json &log = (*order)["removedItems"];
                if (!log.is_array())
                    log = Json::array();
                log.push_back(removed);
                svc->reportReceipts().addDeletion(*svc, *order, removed, text(request.json(), "userId"));
                return Reply::json({{"id", (*order)["id"]}});
            }
            return Reply::json({{"error", "Позиция не найдена"}}, 404);
        });

    // Moves one dish to another table: onto that table's first open order, or onto a new order if
    // it has none. The amount leaves one order and enters the other, so the sum over both stays
    // the same.
    pos::route(
        service, "POST", QStringLiteral("/api/orders/{orderId}/items/{itemId}/move"),
        [svc](Request &request) {
            const auto [order, refusal] = orderFor(*svc, request);
            if (!order)
                return refusal;
            const QString locationId = text(*order, "locationId");
            const Json body = request.json();
            VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
            const Json clientUuid = body.value("clientUuid", Json());
            if (auto again = replayed(*svc, clientUuid))
                return *again;
            const QString target = text(body, "targetTableId");
            const Json *table = tableById(*svc, target);
            // A table of another location is answered like an unknown one, so a move cannot carry
            // a dish between locations.
            if (!table || text(*table, "locationId") != locationId)
                return Reply::message(404, QStringLiteral("Стол не найден"));
            if (!isOpenTabOrder(*order))
                return Reply::message(409, QStringLiteral("Заказ уже закрыт"));
            const std::string itemId = str(request.params.value(QStringLiteral("itemId")));
            Json &lines = (*order)["lines"];
            auto it = std::find_if(lines.begin(), lines.end(), [&](const Json &line) {
                return line.value("id", std::string()) == itemId;
            });
            // The last of the refusals. From here on the order is changed, so any new check
            // belongs above this point.
            if (it == lines.end())
                return Reply::message(404, QStringLiteral("Позиция не найдена"));
            // Copied before the erase, which destroys the original; the amount is worked out from
            // the copy.
            Json line = *it;
            lines.erase(it);
            const qint64 amount = lineAmount(line);
            (*order)["subtotal"] = number(*order, "subtotal") - amount;
            (*order)["total"] = number(*order, "total") - amount;
            // A copy and not a reference: adding a new order below may move the list's elements,
            // after which `order` and `lines` point nowhere. The code that follows reads from
            // `source` alone.
            const Json source = *order; // the orders list may grow below

            Json *into = nullptr;
            // If the target is the order's own table, the search can come upon this same order.
            // The line then goes to the end of its list and the amount just taken off is added
            // back, which leaves the totals unchanged.
            for (auto &other : list(*svc, "orders")) {
                if (text(other, "tableId") == target && isOpenTabOrder(other)) {
                    into = &other;
                    break;
                }
            }
            if (!into) {
                // The till may choose the client id of the order that could be created, so that it
                // can refer to it as "client:" plus that id before it has seen the answer. Without
                // one an id is generated, as other code looks orders up by this field.
                const QString newUuid = text(body, "newOrderClientUuid");
                // The new order starts empty with zero sums and gets the line through the same
                // steps as an existing one. Shift and cashier come from the source, so when it is
                // paid the money lands in the same shift.
                Json fresh = {
                    {"id", str(nextId(*svc, QStringLiteral("ord")))},
                    {"clientUuid", str(newUuid.isEmpty() ? nextId(*svc, QStringLiteral("moved")) : newUuid)},
                    {"locationId", str(locationId)},
                    {"shiftId", source.value("shiftId", Json())},
                    {"cashierId", source.value("cashierId", Json())},
                    {"tableId", str(target)},
                    {"status", "new"},
                    {"paid", false},
                    {"lines", Json::array()},
                    {"subtotal", 0},
                    {"discount", 0},
                    {"total", 0}};
                list(*svc, "orders").push_back(fresh);
                // The address is taken after the order has been added, as adding may move the
                // whole list.
                into = &list(*svc, "orders").back();
            }
            (*into)["lines"].push_back(line);
            (*into)["subtotal"] = number(*into, "subtotal") + amount;
            (*into)["total"] = number(*into, "total") + amount;
            return remember(*svc, clientUuid,
                            Reply::json({{"id", source["id"]}, {"targetOrderId", (*into)["id"]}}));
        });

    // Serves both ways of paying at a table: a body with `guest` pays one share, one without
    // closes the whole tab. The right required of the user depends on how the money was taken.
    pos::route(service, "POST", QStringLiteral("/api/tables/{tableId}/close-tab"), [svc](Request &request) {
        const QString tableId = request.params.value(QStringLiteral("tableId"));
        const Json *table = tableById(*svc, tableId);
        if (!table)
            return Reply::message(404, QStringLiteral("Стол не найден"));
        const QString locationId = text(*table, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const Json body = request.json();
        // Cash a waiter took is theirs to record; any other payment needs
        // the right to take payments.
        bool waiterCash = !body.contains("guest") && body.contains("payments") &&
                          body["payments"].is_array() && !body["payments"].empty();
        // One payment of another method is enough to lose the exception: two `waiter_cash` parts
        // need `order.pay_to_waiter`, while one of them next to a card part needs `order.pay`. An
        // empty list, or a body with `guest`, needs `order.pay` as well.
        if (waiterCash)
            for (const auto &payment : body["payments"])
                waiterCash = waiterCash && payment.is_object() && text(payment, "method") == u"waiter_cash";
        VELK_CHECK(
            requireUser(*svc, text(body, "userId"),
                        waiterCash ? QStringLiteral("order.pay_to_waiter") : QStringLiteral("order.pay")));
        const Json clientUuid = body.value("clientUuid", Json());
        // Has to come before the tab is looked at: after a successful close the table has no open
        // orders, and a repeat would be told `tab_closed` instead of getting its first answer.
        if (auto again = replayed(*svc, clientUuid))
            return *again;
        if (body.contains("guest"))
            return remember(*svc, clientUuid, payGuest(*svc, tableId, locationId, body));
        return remember(*svc, clientUuid, closeWholeTab(*svc, tableId, locationId, body));
    });

    pos::route(service, "GET", QStringLiteral("/api/orders"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        Json active = Json::array();
        // Lists what is still going on at the location. A paid order whose kitchen status was kept
        // is included, since the test is on the status and not on the payment.
        for (const auto &order : list(*svc, "orders")) {
            const QString status = text(order, "status");
            if (text(order, "locationId") == locationId && status != u"completed" && status != u"cancelled" &&
                status != u"closed")
                active.push_back(orderRow(*svc, order));
        }
        return Reply::json({{"orders", active}});
    });

    pos::route(service, "GET", QStringLiteral("/api/orders/unpaid"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        // The orders the kitchen closed while the guests had not paid, one
        // check per `checkId` (an order without one is a check of its own).
        Json unpaid = Json::array();
        // Maps a check to the position of its row in `unpaid`. A position stays right while the
        // array grows; a pointer to the row would not.
        QHash<QString, qsizetype> checkAt;
        for (const auto &order : list(*svc, "orders")) {
            if (text(order, "locationId") != locationId || text(order, "status") != u"completed" ||
                isPaid(order))
                continue;
            const QString checkId = text(order, "checkId");
            // Three orders as an example: 500 on check A, 200 without a check, 300 on check A. The
            // first two make rows of their own, the third finds A at position 0 and raises it to
            // 800 with two order ids, so two rows are returned.
            if (!checkId.isEmpty() && checkAt.contains(checkId)) {
                Json &check = unpaid[checkAt.value(checkId)];
                check["orderIds"].push_back(order.value("id", Json()));
                check["total"] = number(check, "total") + number(order, "total");
                // The till's orders keep their dishes in `lines`, those of other channels in
                // `items`; the nested default takes `items` if present, then `lines`, then
                // nothing.
                for (const auto &item : order.value("items", order.value("lines", Json::array())))
                    check["items"].push_back(item);
                continue;
            }
            // The row takes its table, number and opening time from the first order of the check
            // met in the list; later orders add only their id, total and dishes.
            const QString tableId = text(order, "tableId");
            Json tableName = order.value("tableName", Json());
            // The name stored on the order wins. The table is looked up only when there is none,
            // and a table no longer known leaves the name null.
            if (tableName.is_null() && !tableId.isEmpty()) {
                if (const Json *table = tableById(*svc, tableId))
                    tableName = table->value("name", Json());
            }
            // Has to come before the row is added: the present size is the position the row is
            // about to take.
            if (!checkId.isEmpty())
                checkAt.insert(checkId, qsizetype(unpaid.size()));
            unpaid.push_back({{"id", checkId.isEmpty() ? "chk-" + order.value("id", std::string())
                                                       : checkId.toStdString()},
                              {"orderIds", Json::array({order.value("id", Json())})},
                              {"tableId", tableId.isEmpty() ? Json() : Json(str(tableId))},
                              {"tableName", tableName},
                              {"number", order.value("number", Json())},
                              {"total", order.value("total", Json(0))},
                              {"openedAt", order.value("createdAt", order.value("receivedAt", Json()))},
                              {"items", order.value("items", order.value("lines", Json::array()))}});
        }
        return Reply::json(unpaid);
    });

    pos::route(service, "GET", QStringLiteral("/api/orders/deliveries"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        // Open deliveries: a delivered one stays until it is paid.
        Json out = Json::array();
        for (const auto &order : list(*svc, "orders")) {
            // The presence of a `delivery` object is what makes an order a delivery here. Payment
            // alone does not take it off the list, nor does arrival alone; both are needed.
            if (text(order, "locationId") == locationId && order.contains("delivery") &&
                order["delivery"].is_object() && text(order, "status") != u"cancelled" &&
                !(text(order, "deliveryStatus") == u"delivered" && isPaid(order)))
                out.push_back(pos::deliveryRow(*svc, order));
        }
        return Reply::json(out);
    });

    pos::route(service, "PATCH", QStringLiteral("/api/orders/{orderId}/delivery"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const QString locationId = text(*order, "locationId");
        const Json body = request.json();
        VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
        // The same test as in the list of deliveries, so an order that never appears there cannot
        // be given a courier or a delivery status either.
        if (!order->contains("delivery") || !(*order)["delivery"].is_object())
            return Reply::message(409, QStringLiteral("Это не доставка"));
        // These words go to `deliveryStatus`; the order's own `status` is not changed by this
        // route. Being marked on the way again renews `onTheWayAt`, while `deliveredAt` keeps its
        // first value.
        static const QSet<QString> known = {u"on_the_way"_s, u"delivered"_s, u"cancelled"_s};
        const QString status = text(body, "status");
        if (!known.contains(status))
            return Reply::message(400, QStringLiteral("Неизвестный статус"));
        // The courier is optional, so a status can change without touching the one assigned. If
        // given, it has to be a string and a known staff member; otherwise the request is refused
        // before anything is written.
        if (body.contains("courierId")) {
            const Json *courier = svc->staffById(text(body, "courierId"));
            if (!courier || !body["courierId"].is_string())
                return Reply::message(404, QStringLiteral("Курьер не найден"));
            (*order)["courierId"] = body["courierId"];
        }
        (*order)["deliveryStatus"] = str(status);
        // When it left and when it arrived, for the reports' couriers.
        if (status == u"on_the_way")
            (*order)["onTheWayAt"] = str(nowIso());
        else if (status == u"delivered" && text(*order, "deliveredAt").isEmpty())
            (*order)["deliveredAt"] = str(nowIso());
        return Reply::json({{"id", (*order)["id"]},
                            {"deliveryStatus", str(status)},
                            {"courierId", order->value("courierId", Json())}});
    });

    pos::route(service, "GET", QStringLiteral("/api/orders/{orderId}/receipt-data"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const QString locationId = text(*order, "locationId");
        // A GET has no body to name the user, so the id comes from the query.
        VELK_CHECK(requireStaff(*svc, request.queryValue(QStringLiteral("userId")), locationId));
        if (!receipts::isReceipt(*order))
            return Reply::message(409, QStringLiteral("Заказ не оплачен"));
        return Reply::json(receipts::data(*svc, *order));
    });

    // A refund is capped at what is left of the order's total; its
    // clientUuid makes a repeat (a retry after a lost answer, the outbox's
    // replay) answer the first one instead of refunding again.
    pos::route(service, "POST", QStringLiteral("/api/orders/{orderId}/refund"), [svc](Request &request) {
        const auto [order, refusal] = orderFor(*svc, request);
        if (!order)
            return refusal;
        const QString locationId = text(*order, "locationId");
        const Json body = request.json();
        VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("order.refund")));
        const Json clientUuid = body.value("clientUuid", Json());
        if (auto again = replayed(*svc, clientUuid))
            return *again;
        // After the replay lookup on purpose of order: a repeat is answered from memory, and only
        // a new refund is tested against the present state of the receipt.
        if (!receipts::isReceipt(*order))
            return Reply::message(409, QStringLiteral("Заказ не оплачен"));
        const Json reason = body.value("reason", Json());
        // The amount has to be a whole number, so 12.5 is refused instead of being cut to 12. The
        // method is required because it decides whether the drawer is affected; the reason may be
        // null but not of another kind.
        if (!body.contains("amount") || !body["amount"].is_number_integer() ||
            !body.value("method", Json()).is_string() || !(reason.is_null() || reason.is_string()))
            return Reply::message(400, QStringLiteral("Неверный возврат"));
        const qint64 amount = number(body, "amount");
        // Read before the new refund is appended, so it is what was left until now; the cap and
        // both figures in the answer rest on it.
        const qint64 left = receipts::refundable(*order);
        if (amount <= 0)
            return Reply::message(400, QStringLiteral("Неверная сумма возврата"));
        if (amount > left)
            return Reply::json(
                {{"message", "Сумма возврата больше остатка по чеку"}, {"code", "refund_exceeds"}}, 409);
        Json &refunds = (*order)["refunds"];
        if (!refunds.is_array())
            refunds = Json::array();
        // The refund is booked on the shift open now, not on the one the order was sold in,
        // because it is this drawer the money leaves. Without an open shift it is stored with a
        // null `shiftId`.
        const Json *shift = openShiftOf(*svc, locationId);
        const QString refundId = nextId(*svc, QStringLiteral("ref"));
        refunds.push_back({{"id", str(refundId)},
                           {"amount", amount},
                           {"method", body["method"]},
                           {"reason", reason},
                           {"userId", body.value("userId", Json())},
                           {"clientUuid", clientUuid},
                           {"shiftId", shift ? (*shift)["id"] : Json()},
                           {"at", str(nowIso())}});
        // Uses the entry as stored, with its id and time, so the fiscal queue, the reports and the
        // order speak of the same refund.
        FiscalQueue(*svc).enqueueRefund(*order, refunds.back());
        svc->reportReceipts().addRefund(*svc, order, refunds.back(), amount);
        // Example: a total of 1000 with 300 refunded before leaves 700. Refunding 200 answers
        // `refunded` 1000 - 700 + 200 = 500 and `total` 700 - 200 = 500, the part that can still
        // be given back.
        return remember(*svc, clientUuid,
                        Reply::json({{"id", (*order)["id"]},
                                     {"refundId", str(refundId)},
                                     {"refunded", number(*order, "total") - left + amount},
                                     {"total", left - amount}}));
    });
}

// Registers the life of a shift: opening, cash put in and taken out, reports, closing, and
// acceptance by the office. The status moves from open to closed to accepted, and each route
// refuses a shift that is not in the state it needs.
void installShiftRoutes(StandIn &service)
{
    StandIn *svc = &service;

    pos::route(service, "POST", QStringLiteral("/api/shifts"), [svc](Request &request) {
        const Json body = request.json();
        const QString locationId = text(body, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const QString openedBy = text(body, "openedById");
        VELK_CHECK(requireUser(*svc, openedBy, QStringLiteral("shift.manage")));
        // A shift opened on a till without us arrives later under the till's
        // own id ("off_..."); that id names it from then on, and a repeat of
        // the same opening answers the shift already made.
        const QString tillId = text(body, "id");
        // This lookup comes before the test for an open shift. Otherwise the repeat of an opening
        // would be turned down because of the very shift it had created.
        if (!tillId.isEmpty()) {
            if (const Json *known = byId(list(*svc, "shifts"), tillId)) {
                if (text(*known, "locationId") != locationId)
                    return Reply::json({{"error", "Смена другой точки"}}, 409);
                return Reply::json(*known, 200);
            }
            // An id sent by the till has to carry this prefix. The closing route relies on it to
            // tell a shift that has not arrived yet from one that does not exist.
            if (!tillId.startsWith(u"off_"))
                return Reply::json({{"error", "Неверный номер смены"}}, 400);
        }
        // The one place that keeps a location at a single open shift, on which openShiftOf
        // depends.
        if (openShiftOf(*svc, locationId))
            return Reply::json({{"error", "Смена уже открыта"}, {"message", "Shift is already open"}}, 409);
        if (number(body, "openingCash") < 0)
            return Reply::json({{"error", "Неверная сумма в кассе"}}, 400);
        // A shift opened offline brings its real opening time; without one the present moment is
        // used. The history sorts by this field.
        const QString openedAt = text(body, "openedAt");
        Json shift = {{"id", str(tillId.isEmpty() ? nextId(*svc, QStringLiteral("shift")) : tillId)},
                      {"locationId", str(locationId)},
                      {"status", "open"},
                      {"openedById", str(openedBy)},
                      {"openedByName", str(staffName(*svc, openedBy))},
                      {"openedAt", str(openedAt.isEmpty() ? nowIso() : openedAt)},
                      {"openingCash", number(body, "openingCash")},
                      {"cashOps", Json::array()}};
        list(*svc, "shifts").push_back(shift);
        return Reply::json(shift, 201);
    });

    pos::route(service, "GET", QStringLiteral("/api/shifts"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const Json *shift = openShiftOf(*svc, locationId);
        // No open shift is an ordinary answer, a JSON null with a normal status, and not an error.
        return Reply::json(shift ? *shift : Json(nullptr));
    });

    pos::route(service, "PATCH", QStringLiteral("/api/shifts"), [svc](Request &request) {
        const Json body = request.json();
        const Json clientUuid = body.value("clientUuid", Json());
        // A repeated close has to be recognised before the status is tested, or it would get the
        // 409 for a closed shift and the till would never receive its report.
        if (auto again = replayed(*svc, clientUuid))
            return *again;
        const QString shiftId = text(body, "shiftId");
        Json *shift = byId(list(*svc, "shifts"), shiftId);
        // An unknown id with the offline prefix means that the opening is still waiting in the
        // till, so the till can send it and then close again. Any other unknown id is a plain 404.
        if (!shift && shiftId.startsWith(u"off_"))
            return Reply::json({{"message", "Смена ещё не синхронизирована"}, {"code", "shift_not_synced"}},
                               409);
        if (!shift)
            return Reply::message(404, QStringLiteral("Смена не найдена"));
        VELK_CHECK(requireDevice(*svc, request, text(*shift, "locationId")));
        const QString closedBy = text(body, "closedById");
        VELK_CHECK(requireUser(*svc, closedBy, QStringLiteral("shift.manage")));
        if (text(*shift, "status") != u"open")
            return Reply::message(409, QStringLiteral("Смена уже закрыта"));
        // Stored on the shift below as the figure the count is judged by. With 6500 expected and
        // 6400 counted the difference is -100: negative means money is missing, positive that
        // there is too much.
        const qint64 expected = expectedCash(*svc, *shift);
        const qint64 counted = number(body, "countedCash");
        const QString closedAt = text(body, "closedAt");
        (*shift)["status"] = "closed";
        (*shift)["closedById"] = str(closedBy);
        (*shift)["closedAt"] = str(closedAt.isEmpty() ? nowIso() : closedAt);
        (*shift)["countedCash"] = counted;
        (*shift)["expectedCash"] = expected;
        (*shift)["difference"] = counted - expected;
        // Called once the closing fields are written, because the report reads the status, the
        // count and the stored expectation from the shift and adds the count only for a shift no
        // longer open.
        return remember(*svc, clientUuid, Reply::json(shiftReport(*svc, *shift)));
    });

    pos::route(service, "POST", QStringLiteral("/api/shifts/{shiftId}/cash"), [svc](Request &request) {
        const QString shiftId = request.params.value(QStringLiteral("shiftId"));
        const Json op = request.json();
        if (auto again = replayed(*svc, op.value("clientUuid", Json())))
            return *again;
        Json *shift = byId(list(*svc, "shifts"), shiftId);
        // The till knows the shift it is working in, so an unknown one is taken as not yet
        // arrived, whatever its id looks like.
        if (!shift)
            return Reply::json({{"message", "Смена ещё не синхронизирована"}, {"code", "shift_not_synced"}},
                               409);
        VELK_CHECK(requireDevice(*svc, request, text(*shift, "locationId")));
        VELK_CHECK(requireUser(*svc, text(op, "userId"), QStringLiteral("cash.manage")));
        if (text(*shift, "status") != u"open")
            return Reply::json({{"message", "Смена закрыта"}, {"code", "shift_closed"}}, 409);
        const QString type = text(op, "type");
        // The amount has to be positive for both directions; a negative deposit would otherwise
        // pass as a withdrawal without the test below. The direction is given by the type alone.
        if ((!isCashIn(type) && !isCashOut(type)) || number(op, "amount") <= 0)
            return Reply::message(400, QStringLiteral("Неверная операция"));
        // Cash can be taken out down to exactly zero: with 6500 in the drawer 6500 is allowed and
        // 6501 is refused. The figure is the computed one, as nothing has been counted yet.
        if (isCashOut(type) && number(op, "amount") > expectedCash(*svc, *shift))
            return Reply::json({{"message", "В кассе нет такой суммы"}, {"code", "not_enough_cash"}}, 409);
        // Keeps what the till sent and adds an id and the service's time; expectedCash and
        // shiftReport later read `type` and `amount` from this entry.
        Json stored = op;
        stored["id"] = str(nextId(*svc, QStringLiteral("cash")));
        stored["at"] = str(nowIso());
        (*shift)["cashOps"].push_back(stored);
        return remember(*svc, op.value("clientUuid", Json()), Reply::empty(204));
    });

    pos::route(service, "GET", QStringLiteral("/api/shifts/{shiftId}/xreport"), [svc](Request &request) {
        Json *shift = byId(list(*svc, "shifts"), request.params.value(QStringLiteral("shiftId")));
        if (!shift)
            return Reply::message(404, QStringLiteral("Смена не найдена"));
        VELK_CHECK(requireDevice(*svc, request, text(*shift, "locationId")));
        VELK_CHECK(
            requireUser(*svc, request.queryValue(QStringLiteral("userId")), QStringLiteral("cash.manage")));
        // A shift that is over has its report from closing, with the counted cash; this route
        // serves the interim one only.
        if (text(*shift, "status") != u"open")
            return Reply::message(409, QStringLiteral("Смена уже закрыта"));
        return Reply::json(shiftReport(*svc, *shift));
    });

    // The shift's paid receipts in the order they were taken, each with what
    // is left to refund of it.
    pos::route(service, "GET", QStringLiteral("/api/shifts/{shiftId}/orders"), [svc](Request &request) {
        const QString shiftId = request.params.value(QStringLiteral("shiftId"));
        Json *shift = byId(list(*svc, "shifts"), shiftId);
        if (!shift)
            return Reply::message(404, QStringLiteral("Смена не найдена"));
        const QString locationId = text(*shift, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, request.queryValue(QStringLiteral("userId")), locationId));
        Json out = Json::array();
        for (const auto &order : list(*svc, "orders")) {
            // Selects by the shift the order was sold in. A refund made in a later shift does not
            // move the receipt there.
            if (text(order, "shiftId") == shiftId && receipts::isReceipt(order))
                out.push_back(receipts::row(*svc, order));
        }
        return Reply::json(out);
    });

    // The location's shifts, the open one among them, newest first.
    pos::route(service, "GET", QStringLiteral("/api/shifts/history"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, request.queryValue(QStringLiteral("userId")), locationId));
        // Pointers are sorted, not copies of the shifts. They stay good because nothing is added
        // to the list before the rows are made.
        QList<const Json *> shifts;
        for (const auto &shift : list(*svc, "shifts")) {
            if (text(shift, "locationId") == locationId)
                shifts.append(&shift);
        }
        // The times are compared as moments and not as text, so entries written with different
        // offsets still sort rightly. Shifts opened at the same moment keep the order of the list.
        std::stable_sort(shifts.begin(), shifts.end(), [](const Json *a, const Json *b) {
            return QDateTime::fromString(text(*a, "openedAt"), Qt::ISODateWithMs) >
                   QDateTime::fromString(text(*b, "openedAt"), Qt::ISODateWithMs);
        });
        Json out = Json::array();
        for (const Json *shift : shifts)
            out.push_back(receipts::shiftRow(*svc, *shift));
        return Reply::json(out);
    });

    pos::route(service, "PATCH", QStringLiteral("/api/shifts/{shiftId}/receipt-cashier"),
               [svc](Request &request) {
                   Json *shift = byId(list(*svc, "shifts"), request.params.value(QStringLiteral("shiftId")));
                   if (!shift)
                       return Reply::message(404, QStringLiteral("Смена не найдена"));
                   VELK_CHECK(requireDevice(*svc, request, text(*shift, "locationId")));
                   const Json body = request.json();
                   VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("shift.manage")));
                   const QString mode = text(body, "mode");
                   // Stays null in the mode `current`, where no fixed name is stored. `user` takes
                   // the name of the chosen staff member, `opener` the name kept on the shift
                   // since it was opened.
                   Json name;
                   if (mode == u"user") {
                       const Json *cashier = svc->staffById(text(body, "cashierId"));
                       if (!cashier)
                           return Reply::message(404, QStringLiteral("Кассир не найден"));
                       name = (*cashier)["name"];
                   } else if (mode == u"opener") {
                       name = shift->value("openedByName", Json());
                   } else if (mode != u"current") {
                       return Reply::message(400, QStringLiteral("Неизвестный режим"));
                   }
                   (*shift)["receiptCashierMode"] = str(mode);
                   (*shift)["receiptCashierName"] = name;
                   return Reply::json({{"receiptCashierMode", str(mode)}, {"receiptCashierName", name}});
               });

    pos::route(
        service, "GET", QStringLiteral("/api/shifts/{shiftId}/receipt-cashier"), [svc](Request &request) {
            Json *shift = byId(list(*svc, "shifts"), request.params.value(QStringLiteral("shiftId")));
            if (!shift)
                return Reply::message(404, QStringLiteral("Смена не найдена"));
            const QString locationId = text(*shift, "locationId");
            VELK_CHECK(requireDevice(*svc, request, locationId));
            VELK_CHECK(requireUser(*svc, request.queryValue(QStringLiteral("userId")),
                                   QStringLiteral("shift.manage")));
            // Everyone of the location, and apart those clocked in now.
            QSet<QString> clockedIn;
            for (const auto &entry : ResourceStore(*svc, QStringLiteral("org"), "attendance").rows()) {
                // A missing or null `clockedOutAt` means the person is still at work. Entries of
                // other locations are left out, so someone working elsewhere now is not shown as
                // present here.
                if (text(entry, "locationId") == locationId && entry.value("clockedOutAt", Json()).is_null())
                    clockedIn.insert(text(entry, "userId"));
            }
            Json onShift = Json::array();
            Json staff = Json::array();
            for (const auto &member : svc->state()["staff"]) {
                // requireStaff serves as a plain test here: its refusal is not sent, it just drops
                // the member from the list.
                if (requireStaff(*svc, text(member, "id"), locationId).status != 0)
                    continue;
                const Json row = {{"id", member["id"]}, {"name", member["name"]}};
                // Those clocked in appear in both lists, so `staff` is complete by itself and
                // `onShift` is a part of it.
                if (clockedIn.contains(text(member, "id")))
                    onShift.push_back(row);
                staff.push_back(row);
            }
            return Reply::json({{"onShift", onShift}, {"staff", staff}});
        });

    // Two actions for the office under one address: `close_day` closes a business date for a
    // location, `accept` takes over a closed shift after recounting its cash.
    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/shift-acceptance"), [svc](Request &request) {
        const Json body = request.json();
        const QString userId = text(body, "userId");
        VELK_CHECK(requireUser(*svc, userId, QStringLiteral("shift.accept")));
        const QString locationId = request.params.value(QStringLiteral("loc"));
        const QString action = text(body, "action");
        if (action == u"close_day") {
            const QString day = text(body, "businessDate");
            if (QDate::fromString(day, Qt::ISODate).isNull())
                return Reply::message(400, QStringLiteral("Неверная дата"));
            // A date can be closed once per location; the same date stays free for the others. The
            // comparison is by text, on the date as it was sent.
            for (const auto &closed : list(*svc, "closedDays")) {
                if (text(closed, "locationId") == locationId && text(closed, "businessDate") == day)
                    return Reply::message(409, QStringLiteral("День уже закрыт"));
            }
            list(*svc, "closedDays")
                .push_back({{"locationId", str(locationId)},
                            {"businessDate", str(day)},
                            {"closedBy", body["userId"]}});
            return Reply::json({{"businessDate", str(day)}, {"closed", true}});
        }
        if (action == u"accept") {
            Json *shift = byId(list(*svc, "shifts"), text(body, "shiftId"));
            if (!shift || text(*shift, "locationId") != locationId)
                return Reply::message(404, QStringLiteral("Смена не найдена"));
            // Tested apart from the next condition so that a shift accepted twice is told so, and
            // not that it is still open.
            if (text(*shift, "status") == u"accepted")
                return Reply::message(409, QStringLiteral("Смена уже принята"));
            if (text(*shift, "status") != u"closed")
                return Reply::message(409, QStringLiteral("Смена ещё открыта"));
            const Json recounted = body.value("recountedCash", Json());
            // Zero is a valid recount, for an empty drawer; a missing value, a fraction or a
            // negative number is refused.
            if (!recounted.is_number_integer() || recounted.get<qint64>() < 0)
                return Reply::message(400, QStringLiteral("Неверная сумма"));
            (*shift)["status"] = "accepted";
            (*shift)["recountedCash"] = recounted;
            (*shift)["acceptedAt"] = str(nowIso());
            (*shift)["acceptedById"] = str(userId);
            (*shift)["acceptedBy"] = str(staffName(*svc, userId));
            // Measured against what the cashier counted at closing, not against the expected cash:
            // 6400 counted and 6350 recounted give -50. The shift's own `difference` from closing
            // stays as it was.
            return Reply::json({{"shiftId", (*shift)["id"]},
                                {"accepted", true},
                                {"difference", recounted.get<qint64>() - number(*shift, "countedCash")}});
        }
        return Reply::message(400, QStringLiteral("Неизвестное действие"));
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/returns"), [svc](Request &request) {
        const QString locationId = request.params.value(QStringLiteral("loc"));
        const Json body = request.json();
        // Money given back at a location is asked for by a till of it.
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("refund.unlinked")));
        if (auto again = replayed(*svc, body.value("clientUuid", Json())))
            return *again;
        // Checked before the return is stored, so one without goods never reaches the drawer's
        // sums.
        if (!body.contains("items") || !body["items"].is_array() || body["items"].empty())
            return Reply::message(400, QStringLiteral("Нет позиций возврата"));
        // The whole body is kept, then `id`, `locationId` and `at` are set by the service.
        // givenBack later reads `shiftId` and `method` from this entry, so those two have to come
        // from the till if the return is to count in a shift.
        Json stored = body;
        stored["id"] = str(nextId(*svc, QStringLiteral("ret")));
        stored["locationId"] = str(locationId);
        stored["at"] = str(nowIso());
        list(*svc, "returns").push_back(stored);
        // No order stands behind such a return, hence the null in its place; the amount comes from
        // the same function that the drawer's sums use.
        svc->reportReceipts().addRefund(*svc, nullptr, stored, returnAmount(stored));
        return remember(*svc, body.value("clientUuid", Json()), Reply::json({{"id", stored["id"]}}));
    });
}

// The business day an attendance entry belongs to: its own date when it was
// written as a local time, else the date at the service's offset (UTC+5).
QString dayOf(const QString &moment)
{
    // Text without an offset is read as local time, and its date is taken as written. With an
    // offset, the moment is moved to UTC and five hours are added: 20:30Z on the 1st is 01:30 on
    // the 2nd and belongs to the 2nd.
    const QDateTime at = QDateTime::fromString(moment, Qt::ISODateWithMs);
    // Text that is no valid time gives an empty day, which then fails to parse as a date in
    // inPeriod and falls outside any period.
    if (!at.isValid())
        return {};
    if (at.timeSpec() == Qt::LocalTime)
        return at.date().toString(Qt::ISODate);
    return at.toUTC().addSecs(5 * 3600).date().toString(Qt::ISODate);
}

// Attendance entries are the organisation's, shared with the manager's
// timesheet: a clock-in here is the row the office edits.
void installStaffTimeRoutes(StandIn &service)
{
    StandIn *svc = &service;

    // Finds the user's entry that has no end yet, at whatever location it was made. A person can
    // therefore be clocked in at one place at a time. The pointer leads into the store's rows, so
    // clocking out can write through it.
    auto openEntry = [](ResourceStore &store, const QString &userId) -> Json * {
        for (auto &entry : store.rows()) {
            if (text(entry, "userId") == userId && entry.value("clockedOutAt", Json()).is_null())
                return &entry;
        }
        return nullptr;
    };

    pos::route(service, "POST", QStringLiteral("/api/staff/clock-in"), [svc, openEntry](Request &request) {
        ResourceStore store(*svc, QStringLiteral("org"), "attendance");
        const Json body = request.json();
        const QString userId = text(body, "userId");
        const QString locationId = text(body, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, userId, locationId));
        // Refusing a second open entry keeps openEntry's answer unique, which clock-out and the
        // summary depend on.
        if (openEntry(store, userId))
            return Reply::message(409, QStringLiteral("Смена сотрудника уже открыта"));
        const Json entry = store.upsert({{"userId", str(userId)},
                                         {"locationId", str(locationId)},
                                         {"clockedInAt", str(nowIso())},
                                         {"clockedOutAt", nullptr}});
        // upsert keeps `userId` out of a row's fields (it names the actor there).
        Json &row = *store.find(text(entry, "id"));
        // Without this the row would have no owner: openEntry looks entries up by `userId`, so the
        // person could not clock out and could clock in again. The row is answered, not `entry`,
        // because only the row has the field.
        row["userId"] = str(userId);
        return Reply::json(row);
    });

    pos::route(service, "POST", QStringLiteral("/api/staff/clock-out"), [svc, openEntry](Request &request) {
        ResourceStore store(*svc, QStringLiteral("org"), "attendance");
        // The entry is found before the device is checked, since the location to check against is
        // the one where the person clocked in.
        Json *entry = openEntry(store, text(request.json(), "userId"));
        if (!entry)
            return Reply::message(409, QStringLiteral("Смена сотрудника не открыта"));
        VELK_CHECK(requireDevice(*svc, request, text(*entry, "locationId")));
        (*entry)["clockedOutAt"] = str(nowIso());
        return Reply::json(*entry);
    });

    pos::route(service, "GET", QStringLiteral("/api/staff/attendance"), [svc](Request &request) {
        ResourceStore store(*svc, QStringLiteral("org"), "attendance");
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireUser(*svc, request.queryValue(QStringLiteral("actorUserId")),
                               QStringLiteral("staff.manage")));
        const QString day = request.queryValue(QStringLiteral("day"));
        Json out = Json::array();
        for (const auto &entry : store.rows()) {
            // An entry belongs to the day it began on, also when the work ended after midnight.
            if (text(entry, "locationId") != locationId || dayOf(text(entry, "clockedInAt")) != day)
                continue;
            // The names are added to a copy, so they are not written into the stored attendance
            // entry.
            Json row = entry;
            const Json *member = svc->staffById(text(entry, "userId"));
            row["userName"] = str(member ? text(*member, "name") : QString());
            // Someone no longer among the staff is still listed, with an empty name and a null
            // position, so the worked time does not vanish from the day.
            const QString position = member ? text(*member, "positionName") : QString();
            row["positionName"] = position.isEmpty() ? Json() : Json(str(position));
            out.push_back(row);
        }
        return Reply::json(out);
    });

    // One person's figures for a period: checks and takings from the orders they were cashier of,
    // time from their attendance, and earnings from both. An unknown period is refused before any
    // of it is added up.
    pos::route(service, "GET", QStringLiteral("/api/staff/summary"), [svc, openEntry](Request &request) {
        ResourceStore store(*svc, QStringLiteral("org"), "attendance");
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        const QString userId = request.queryValue(QStringLiteral("userId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, userId, locationId));
        const QString period = request.queryValue(QStringLiteral("period"));
        // The period's business days, newest first: today, yesterday, the
        // last 7 or the last 30 days.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The day is obtained through dayOf, the function that also dates the entries and orders,
        // so all of them change day at the same moment, 19:00 UTC.
        const QDate today = QDate::fromString(dayOf(now.toString(Qt::ISODateWithMs)), Qt::ISODate);
        QDate first = today;
        QDate last = today;
        if (period == u"yesterday")
            first = last = today.addDays(-1);
        else if (period == u"week")
            first = today.addDays(-6);
        else if (period == u"month")
            first = today.addDays(-29);
        else if (period != u"today")
            return Reply::message(400, QStringLiteral("Неизвестный период"));
        // Both ends belong to the period: for the week `first` is six days back, which makes seven
        // days with today. The lambda refers to the two dates, which are not changed after this
        // point.
        const auto inPeriod = [&first, &last](const QString &moment) {
            const QDate day = QDate::fromString(dayOf(moment), Qt::ISODate);
            return day.isValid() && day >= first && day <= last;
        };
        qint64 checks = 0;
        qint64 revenue = 0;
        qint64 tips = 0;
        for (const auto &order : list(*svc, "orders")) {
            if (text(order, "cashierId") != userId || !order.value("paid", false))
                continue;
            // The time of payment counts before the time of creation, so an order made before
            // midnight and paid after it belongs to the day the money came in.
            const QString at =
                text(order, "paidAt").isEmpty() ? text(order, "createdAt") : text(order, "paidAt");
            // An order without a time is today's: the demo's are written so.
            if (!at.isEmpty() && !inPeriod(at))
                continue;
            ++checks;
            revenue += number(order, "total");
            tips += number(order, "tip");
        }
        const Json *open = openEntry(store, userId);
        // Worked minutes of the period's entries; an open one counts up to now.
        auto minutesOf = [&now](const Json &entry) -> qint64 {
            // Whole minutes, cut off and not rounded: 2 h 59 min 59 s is 10799 seconds and gives
            // 179. A time that cannot be read gives 0, and so does an end before the beginning, so
            // no entry can lower the sum.
            const QDateTime in = QDateTime::fromString(text(entry, "clockedInAt"), Qt::ISODateWithMs);
            const Json out = entry.value("clockedOutAt", Json());
            const QDateTime until =
                out.is_null() ? now : QDateTime::fromString(text(entry, "clockedOutAt"), Qt::ISODateWithMs);
            return in.isValid() && until.isValid() ? qMax<qint64>(0, in.secsTo(until) / 60) : 0;
        };
        qint64 minutes = 0;
        for (const auto &entry : store.rows()) {
            // An entry counts in full or not at all, by the day it began. Minutes are cut off per
            // entry before they are added: two stretches of 90 seconds make 1 + 1 = 2, not 3.
            if (text(entry, "userId") == userId && inPeriod(text(entry, "clockedInAt")))
                minutes += minutesOf(entry);
        }
        // `openSince` and `openMinutes` describe the present stretch of work whatever the period
        // asked for, and are null if the person is not clocked in.
        Json summary = {{"userId", str(userId)},
                        {"period", str(period)},
                        {"openSince", open ? (*open)["clockedInAt"] : Json()},
                        {"openMinutes", open ? Json(minutesOf(*open)) : Json()},
                        {"minutes", minutes},
                        {"checks", checks},
                        {"revenue", revenue},
                        {"tips", tips}};
        // Earnings only for someone with an hourly rate (whole currency units
        // an hour): the hours worked, plus the share of sales where one is set.
        const Json *member = svc->staffById(userId);
        if (member && member->contains("hourlyRate") && (*member)["hourlyRate"].is_number()) {
            const double rate = (*member)["hourlyRate"].get<double>();
            // A missing percentage counts as 0, so the hourly part alone remains.
            const double percent = member->contains("salesPercent") && (*member)["salesPercent"].is_number()
                                       ? (*member)["salesPercent"].get<double>()
                                       : 0.0;
            // The rate is multiplied by 100 to bring whole units to the hundredths in which the
            // result is given. A rate of 20, 90 minutes, takings of 100000 and 2 percent give 20 *
            // 100 * 90 / 60 = 3000 plus 2000, so 5000. Rounding happens once, on the sum. Without
            // an hourly rate the field is absent, not zero.
            summary["payout"] = qint64(
                std::llround(rate * 100.0 * double(minutes) / 60.0 + double(revenue) * percent / 100.0));
        }
        return Reply::json(summary);
    });
}

} // namespace

// The one function here visible to the rest of the program. It registers the three groups of
// routes on the service, which has to stay alive as long as they can be called.
void installTillRoutes(StandIn &service)
{
    installOrderRoutes(service);
    installShiftRoutes(service);
    installStaffTimeRoutes(service);
}

} // namespace standin
