/*
 * Builds feed rows by copying a stored order and laying derived values over the copy. orderRow()
 * makes the base row, itemRow() does the same for one dish, and deliveryRow() adds its fields on
 * top of orderRow(). Products, tables, staff and locations are looked up in the service's state to
 * fill in what the order lacks. followItems() is the one function here that writes to an order,
 * and it reads the dish states through orderRow(), so it judges the same values the row shows.
 */
#include "order_rows.h"

#include "pos_state.h"

namespace standin::pos {

namespace {

const Json *productOf(StandIn &service, const Json &line)
{
    return byId(list(service, "products"), text(line, "productId"));
}

// A stored null counts as missing here, unlike Json::value(), which hands the null back. In nested
// calls the outer object wins, so valueOr(line, key, valueOr(p, key, x)) prefers the line to the
// product.
Json valueOr(const Json &object, const char *key, Json fallback)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null() ? *it : fallback;
}

// Everything except these two types counts, so an item without a type counts as well.
bool isKitchenType(const Json &item)
{
    const QString type = text(item, "type");
    return type != u"goods" && type != u"prepared";
}

// The line's kitchen state.
Json prepStatusOf(const Json &line)
{
    return valueOr(line, "prepStatus", valueOr(line, "status", Json("new")));
}

// The row starts as a copy of the line, so keys not set below pass through. `named` supplies
// nothing but a name, used when the line has none and before the product's name is tried.
Json itemRow(StandIn &service, const Json &line, const Json &named)
{
    const Json *product = productOf(service, line);
    const Json none = Json::object();
    const Json &p = product ? *product : none;
    Json item = line;
    item["id"] = line.value("id", Json());
    item["name"] =
        valueOr(line, "name", valueOr(named, "name", productName(service, text(line, "productId"))));
    item["type"] = valueOr(line, "type", valueOr(p, "type", Json("dish")));
    item["station"] = valueOr(line, "station", valueOr(p, "station", Json()));
    item["prepStatus"] = prepStatusOf(line);
    item["portion"] = valueOr(line, "portion", Json(1));
    item["quantity"] = valueOr(line, "quantity", Json(1));
    if (p.value("soldByWeight", false))
        item["weightUnit"] = valueOr(p, "unit", Json("kg"));
    // Each modifier shrinks to its name, and entries that are not objects are dropped.
    Json modifiers = Json::array();
    for (const Json &modifier : line.value("modifiers", Json::array())) {
        if (modifier.is_object())
            modifiers.push_back({{"name", modifier.value("name", Json())}});
    }
    item["modifiers"] = modifiers;
    item["note"] = valueOr(line, "note", Json());
    item["guest"] = valueOr(line, "guest", Json());
    item["cookTimeMinutes"] = valueOr(line, "cookTimeMinutes", valueOr(p, "cookTimeMinutes", Json()));
    return item;
}

const Json *locationOf(StandIn &service, const Json &order)
{
    return byId(list(service, "locations"), text(order, "locationId"));
}

// The location's `capabilities` come before the location's own key, and a value that is not a
// number is skipped. With 60 under capabilities and 80 on the location the result is 60.
Json percent(const Json *location, const char *key, int fallback)
{
    if (!location)
        return fallback;
    if (const auto caps = location->find("capabilities"); caps != location->end() && caps->is_object())
        if (const auto it = caps->find(key); it != caps->end() && it->is_number())
            return *it;
    const auto it = location->find(key);
    return it != location->end() && it->is_number() ? *it : Json(fallback);
}

// A heldCourse stored on the order wins even when it is null. Otherwise the lowest waiting course
// is taken: with course 1 fired and courses 2 and 3 waiting, the result is 2.
Json heldCourseOf(const Json &order)
{
    if (order.contains("heldCourse"))
        return order["heldCourse"];
    Json held;
    for (const auto &line : order.value("lines", Json::array())) {
        // firedAt must be present and null for a line to wait here. tabOf() differs: it also
        // counts a line with no firedAt key as held.
        const bool waits =
            line.value("course", Json()).is_number() && line.contains("firedAt") && line["firedAt"].is_null();
        if (waits && (held.is_null() || number(line, "course") < held.get<qint64>()))
            held = number(line, "course");
    }
    return held;
}

qint64 paymentsSum(const Json &payments)
{
    qint64 sum = 0;
    for (const Json &payment : payments.is_array() ? payments : Json::array())
        sum += number(payment, "amount");
    return sum;
}

} // namespace

Json orderRow(StandIn &service, const Json &order)
{
    Json row = order;
    const Json lines = order.value("lines", Json());
    const Json stored = order.value("items", Json::array());
    if (lines.is_array()) {
        Json items = Json::array();
        for (const Json &line : lines) {
            Json named = Json::object();
            // The last stored item with the line's id is taken, and itemRow() uses it just for the
            // name.
            for (const Json &item : stored.is_array() ? stored : Json::array())
                if (item.is_object() && item.value("id", Json()) == line.value("id", Json()))
                    named = item;
            items.push_back(itemRow(service, line, named));
        }
        row["items"] = items;
    } else if (stored.is_array()) {
        // Without lines, each stored item serves as both the line and the source of the name;
        // entries that are not objects stay as they are.
        Json items = Json::array();
        for (const Json &item : stored)
            items.push_back(item.is_object() ? itemRow(service, item, item) : item);
        row["items"] = items;
    }
    row["createdAt"] = valueOr(order, "createdAt", valueOr(order, "receivedAt", Json()));
    const QString tableId = text(order, "tableId");
    Json tableName = valueOr(order, "tableName", Json());
    if (tableName.is_null() && !tableId.isEmpty())
        if (const Json *table = tableById(service, tableId))
            tableName = table->value("name", Json());
    row["tableId"] = tableId.isEmpty() ? Json() : Json(tableId.toStdString());
    row["tableName"] = tableName;
    row["takeaway"] = order.value("takeaway", false);
    row["delivery"] = valueOr(order, "delivery", Json());
    row["source"] = valueOr(order, "source", Json("pos"));
    row["priority"] = order.value("priority", false);
    row["guestCount"] = valueOr(order, "guestCount", Json());
    const QString waiterId =
        text(order, "waiterId").isEmpty() ? text(order, "cashierId") : text(order, "waiterId");
    const Json *waiter = waiterId.isEmpty() ? nullptr : service.staffById(waiterId);
    row["waiterName"] = valueOr(order, "waiterName", waiter ? waiter->value("name", Json()) : Json());
    row["customerName"] = valueOr(order, "customerName", Json());
    row["total"] = valueOr(order, "total", Json(0));
    // A stored prepaid wins over the sum: prepayments of 300 and 200 give 500 only when the order
    // has no prepaid of its own.
    row["prepaid"] = valueOr(order, "prepaid", Json(paymentsSum(order.value("prepayments", Json::array()))));
    row["paidAt"] = valueOr(order, "paidAt", Json());
    row["heldCourse"] = heldCourseOf(order);
    const Json *location = locationOf(service, order);
    row["warningThresholdPercent"] = percent(location, "warningThresholdPercent", 75);
    row["overdueThresholdPercent"] = percent(location, "overdueThresholdPercent", 100);
    return row;
}

Json deliveryRow(StandIn &service, const Json &order)
{
    Json row = orderRow(service, order);
    const Json delivery = order.value("delivery", Json::object());
    const auto field = [&](const char *key) {
        return delivery.is_object() ? valueOr(delivery, key, Json()) : Json();
    };
    row["deliveryStatus"] = valueOr(order, "deliveryStatus", Json());
    row["at"] = field("at");
    row["address"] = field("address");
    row["customerName"] = valueOr(order, "customerName", field("name"));
    row["phone"] = field("phone");
    const QString courierId = text(order, "courierId");
    const Json *courier = courierId.isEmpty() ? nullptr : service.staffById(courierId);
    row["courierName"] = courier ? courier->value("name", Json()) : Json();
    // An order flagged paid but without a payment time borrows closedAt, then receivedAt, so a
    // null paidAt can be read as unpaid unless both are missing.
    if (row["paidAt"].is_null() && order.value("paid", false))
        row["paidAt"] = valueOr(order, "closedAt", valueOr(order, "receivedAt", Json()));
    return row;
}

void followItems(StandIn &service, Json &order)
{
    // Any other status, a missing one included, is left alone, so a finished order cannot be
    // reopened by a change to its dishes.
    const QString status = text(order, "status");
    if (status != u"new" && status != u"in_progress" && status != u"ready")
        return;
    const Json row = orderRow(service, order);
    bool any = false;
    bool allDone = true;
    bool started = false;
    for (const Json &item : row.value("items", Json::array())) {
        if (!item.is_object() || !isKitchenType(item))
            continue;
        any = true;
        const QString state = text(item, "prepStatus");
        const bool done = state == u"ready" || state == u"served";
        allDone = allDone && done;
        started = started || done || state == u"in_progress";
    }
    // An order of goods and prepared items alone gives the kitchen nothing to do, so its status is
    // not derived from them.
    if (!any)
        return;
    // One finished dish is enough to count as started: "served" and "new" give "in_progress",
    // "ready" and "served" give "ready". A "ready" order that gains a new dish therefore goes back
    // to "in_progress".
    order["status"] = allDone ? "ready" : started ? "in_progress" : "new";
}

} // namespace standin::pos
