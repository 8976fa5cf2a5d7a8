/*
 * Keeps the stock of each location as balances with a history of movements, and serves suppliers,
 * purchase orders, counts, transfers and the stock part of a report on top of it. Quantities
 * change through recordMovement, which sets the balance and stores the history row together.
 * historyOf joins those rows with documents the state holds without movements; the movement page
 * and the report's ledger both read it and work balances backwards from the present one. Rows are
 * held by pointer or reference into shared state, which lasts only until a table is added, so
 * tables are opened before rows are held.
 */
#include "resource_store.h"
#include "routes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <utility>

namespace standin {

namespace {

// Asked for by the balance, count and transfer routes; reopening a count asks for a further
// permission on top.
const QString kStockManage = QStringLiteral("stock.manage");
// Covers purchase orders too, so receiving an order moves stock under this permission and not
// under the stock one.
const QString kSuppliersManage = QStringLiteral("suppliers.manage");

// A missing key, a null and a text all read as 0. Callers that must tell "not given" from zero, as
// with counted quantities, test for a number themselves.
double numberOf(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object[key].is_number() ? object[key].get<double>()
                                                                                 : 0.0;
}

// Where the organisation already knows the item: another location's stock,
// the location's ingredients or products, else the menu. Read through a const view, so
// no table is added while rows of others may be pointed at.
const Json *knownItem(StandIn &service, const QString &location, const QString &productId)
{
    const Json &state = std::as_const(service.state());
    const std::string id = productId.toStdString();
    // Answers a pointer to the row inside the state, not a copy, and passes over entries that are
    // not objects.
    const auto inList = [&id](const Json &list) -> const Json * {
        if (!list.is_array())
            return nullptr;
        for (const Json &row : list) {
            if (row.is_object() && row.value("id", std::string()) == id)
                return &row;
        }
        return nullptr;
    };
    if (state.contains("store") && state.at("store").is_object()) {
        for (const auto &[scope, tables] : state.at("store").items()) {
            // The location itself is skipped here: balanceRow asks only after finding no row of
            // its own, and itemOf reads the own stock separately.
            if (scope == location.toStdString() || !tables.is_object() || !tables.contains("stock"))
                continue;
            if (const Json *row = inList(tables.at("stock")))
                return row;
        }
        const Json &stores = state.at("store");
        if (stores.contains(location.toStdString()) && stores.at(location.toStdString()).is_object()) {
            const Json &own = stores.at(location.toStdString());
            // Ingredients come before products, so when both tables hold the id, the ingredient's
            // name, unit and cost are the ones used.
            for (const char *table : {"ingredients", "products"}) {
                if (own.contains(table)) {
                    if (const Json *row = inList(own.at(table)))
                        return row;
                }
            }
        }
    }
    return state.contains("products") ? inList(state.at("products")) : nullptr;
}

// The stock item of a product at a location, made when first needed with
// the stock list's keys: its name, unit, cost and kind as the organisation
// knows them, no minimum, nothing in stock.
Json &balanceRow(StandIn &service, const QString &location, const QString &productId)
{
    ResourceStore balances(service, location, "stock");
    // An existing row goes back untouched; the defaults and the organisation's details below are
    // only for a row that is being made.
    if (Json *row = balances.find(productId))
        return *row;
    Json item{{"id", productId.toStdString()},
              {"name", ""},
              {"unit", "pcs"},
              {"balance", 0.0},
              {"minQuantity", 0},
              {"costPerUnit", 0}};
    if (const Json *known = knownItem(service, location, productId)) {
        // Without a Russian text the first language present is taken, and an object with no
        // languages gives an empty name.
        const Json name = known->value("name", Json(""));
        // A menu product names itself in every language; stock is kept in Russian.
        item["name"] =
            name.is_object() ? name.value("ru", name.empty() ? Json("") : name.begin().value()) : name;
        // A null counts as unknown and leaves the default, so the unit stays "pcs" and the cost 0.
        // `type` has no default and is absent unless the organisation knows it.
        for (const char *key : {"unit", "costPerUnit", "type"}) {
            if (known->contains(key) && !(*known)[key].is_null())
                item[key] = (*known)[key];
        }
    }
    // The caller gets the stored row itself, so that changes made through the reference stay in
    // the table.
    return balances.upsert(item);
}

// One movement: the balance changes and the history keeps the row.
Json &recordMovement(StandIn &service, const QString &location, const QString &productId, double delta,
                     Json row)
{
    // The balance is changed and read back before the movements table is opened at the end,
    // because adding a table could leave this reference dangling.
    Json &balance = balanceRow(service, location, productId);
    // Nothing stops the balance at zero: 5 in stock with a delta of -8 leaves -3. Callers that
    // must not overdraw check beforehand, as sending a transfer does.
    balance["balance"] = numberOf(balance, "balance") + delta;
    // These four keys are written over whatever the row came with. postMovement hands in the
    // request body as it was sent, so a `balance` or `at` in it does not survive.
    row["productId"] = productId.toStdString();
    row["delta"] = delta;
    row["balance"] = balance["balance"];
    row["at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    return ResourceStore(service, location, "movements").upsert(row);
}

// A stock item's name and unit as the location's stock knows it, else as
// the organisation does; empty texts for an unknown item.
Json itemOf(StandIn &service, const QString &location, const QString &productId)
{
    Json item{{"name", ""}, {"unit", ""}};
    // This pointer stays good across the next line, since knownItem adds no table.
    const Json *stocked = ResourceStore(service, location, "stock").find(productId);
    const Json *known = knownItem(service, location, productId);
    // The location's own row comes last, so its texts win over the organisation's.
    for (const Json *source : {known, stocked}) {
        if (!source)
            continue;
        for (const char *key : {"name", "unit"}) {
            Json value = source->value(key, Json());
            // A menu product names itself in every language; stock is kept in Russian.
            if (value.is_object())
                value = value.value("ru", Json(""));
            // An empty text never replaces a found one: with "kg" known to the organisation and an
            // empty unit in the location's stock, the answer is "kg".
            if (value.is_string() && !value.get<std::string>().empty())
                item[key] = value;
        }
    }
    return item;
}

// One movement of an item's history as the service answers it, with its
// moment and what it changed.
struct HistoryRow
{
    // Kept as a moment for sorting and for comparing with period bounds; `row` carries the same
    // moment as UTC text.
    QDateTime at;
    // Signed as it moved the balance. The period sums are made from this and not from the row's
    // `quantity`.
    double delta = 0;
    // Has no balance yet: the movements route adds a running one, which depends on the period
    // asked for.
    Json row;
};

// The stored types that the answer calls by another name; a type not listed passes unchanged. The
// three sides of a transfer become one, and the shortage written off on receipt shows like a
// manual write-off.
const QHash<QString, QString> kHistoryTypes{{QStringLiteral("transfer_out"), QStringLiteral("transfer")},
                                            {QStringLiteral("transfer_in"), QStringLiteral("transfer")},
                                            {QStringLiteral("transfer_cancel"), QStringLiteral("transfer")},
                                            {QStringLiteral("write_off"), QStringLiteral("writeoff")}};

// Empty for an unknown person, on which the callers leave the `by` key out of the row.
QString stockStaffName(StandIn &service, const QString &userId)
{
    const Json *person = service.staffById(userId);
    return person ? QString::fromStdString(person->value("name", std::string())) : QString();
}

// The value keeps the sign of the quantity: -3 at a cost of 200 gives -600.
Json historyRow(const QDateTime &at, const char *type, double quantity, Json doc, double costPerUnit)
{
    return Json{{"at", at.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                {"type", type},
                {"quantity", quantity},
                {"doc", std::move(doc)},
                {"costPerUnit", costPerUnit},
                {"value", costPerUnit * quantity}};
}

// What the stand-in keeps of a movement, in the answer's shape: transfers
// named by their document, a manual movement by who posted it.
HistoryRow shapedMovement(StandIn &service, const Json &stored, double itemCost)
{
    HistoryRow out;
    out.at = QDateTime::fromString(textOf(stored, "at"), Qt::ISODateWithMs);
    out.delta = numberOf(stored, "delta");
    const QString type = textOf(stored, "type");
    // The cost kept with the movement goes before the item's present one, so an old supply still
    // shows the price it came at.
    const double cost = stored.contains("costPerUnit") && stored["costPerUnit"].is_number()
                            ? stored["costPerUnit"].get<double>()
                            : itemCost;
    Json doc = stored.value("doc", Json());
    // A stored `doc` takes one of two forms: the bare text "transfer" beside a `docNumber`, or an
    // object already in the answer's shape. Anything else is replaced by a production or manual
    // document below.
    if (doc.is_string() && doc.get<std::string>() == "transfer") {
        doc = Json{{"kind", "transfer"}, {"number", stored.value("docNumber", Json())}};
        // A transfer's movements are written before the transfer itself is stored, so they hold
        // its number only; the id is looked up here. Without a match the document goes out with no
        // id.
        for (const Json &row : ResourceStore(service, QStringLiteral("org"), "transfers").rows()) {
            if (row.value("number", Json()) == stored.value("docNumber", Json()))
                doc["id"] = row.value("id", Json());
        }
    } else if (!doc.is_object()) {
        doc = Json{{"kind", type == u"production" ? "production" : "manual"}};
    }
    out.row = historyRow(out.at, "", out.delta, doc, cost);
    out.row["type"] = kHistoryTypes.value(type, type).toStdString();
    // A value stored with the movement replaces the product of cost and quantity worked out by
    // historyRow.
    if (stored.contains("value") && stored["value"].is_number())
        out.row["value"] = stored["value"];
    const QString counterparty = textOf(stored, "counterparty");
    if (!counterparty.isEmpty())
        out.row["counterparty"] = counterparty.toStdString();
    // A name written at the time of the movement goes before the present name of the staff member
    // behind `userId`.
    QString by = textOf(stored, "by");
    if (by.isEmpty())
        by = stockStaffName(service, textOf(stored, "userId"));
    if (!by.isEmpty())
        out.row["by"] = by.toStdString();
    if (stored.contains("note") && stored["note"].is_string())
        out.row["note"] = stored["note"];
    return out;
}

// A product's name as a check shows it: its Russian name.
Json dishName(StandIn &service, const QString &productId)
{
    const Json *known = knownItem(service, QString(), productId);
    // The language object is reduced to its Russian text, and a plain text passes as it is.
    Json name = known ? known->value("name", Json("")) : Json("");
    if (name.is_object())
        name = name.value("ru", Json(""));
    return name;
}

// Every movement of one item at a location, oldest first: what was posted
// here, and what the seed holds without its movements — received purchase
// orders, completed counts and the closed checks whose dishes use the item
// (the state's `stockUse`: per product, the stock items one portion takes).
QList<HistoryRow> historyOf(StandIn &service, const QString &location, const QString &productId)
{
    const Json *item = ResourceStore(service, location, "stock").find(productId);
    // The item's cost of today prices the rows that hold no cost of their own: counts, checks and
    // movements without `costPerUnit`.
    const double itemCost = item ? numberOf(*item, "costPerUnit") : 0;
    QList<HistoryRow> out;
    // Ids of documents that already have movements here. An order received or a count completed
    // through the routes leaves both its document and its movements, and without this set it would
    // appear twice.
    QSet<QString> documented;
    for (const Json &stored : ResourceStore(service, location, "movements").rows()) {
        const Json doc = stored.value("doc", Json());
        // Collected before the test for the product, so a document counts as posted even when the
        // movement belongs to another item.
        if (doc.is_object())
            documented.insert(textOf(doc, "id"));
        if (textOf(stored, "productId") == productId)
            out.append(shapedMovement(service, stored, itemCost));
    }
    for (const Json &order : ResourceStore(service, location, "purchaseOrders").rows()) {
        const QString id = textOf(order, "id");
        if (textOf(order, "status") != u"received" || documented.contains(id))
            continue;
        for (const Json &line : order.value("lines", Json::array())) {
            // A line on which nothing arrived makes no row, and two lines of one order for the
            // same item make two.
            const double got = numberOf(line, "receivedQuantity");
            if (textOf(line, "productId") != productId || got == 0)
                continue;
            const QDateTime at = QDateTime::fromString(textOf(order, "receivedAt"), Qt::ISODateWithMs);
            // The order's unit cost is in whole currency and the history's in minor units: 12.5
            // becomes 1250.
            HistoryRow row{at, got,
                           historyRow(at, "supply", got,
                                      Json{{"kind", "purchase"},
                                           {"number", order.value("number", Json())},
                                           {"id", id.toStdString()}},
                                      numberOf(line, "unitCost") * 100)};
            row.row["counterparty"] = order.value("supplier", Json::object()).value("name", Json(""));
            row.row["by"] = order.value("createdByName", Json(""));
            out.append(row);
        }
    }
    for (const Json &count : ResourceStore(service, location, "stockCounts").rows()) {
        const QString id = textOf(count, "id");
        const Json adjusted = count.value("adjusted", Json::object());
        // `adjusted` has a key for each item that was counted, so an item missing from it was left
        // uncounted and gets no row.
        if (documented.contains(id) || !adjusted.is_object() || !adjusted.contains(productId.toStdString()))
            continue;
        const double delta = numberOf(adjusted, productId.toStdString().c_str());
        // The correction is dated by the start of the count, as completeCount stores no moment of
        // completion.
        const QDateTime at = QDateTime::fromString(textOf(count, "startedAt"), Qt::ISODateWithMs);
        HistoryRow row{at, delta,
                       historyRow(at, "inventory_adjust", delta,
                                  Json{{"kind", "count"}, {"id", id.toStdString()}}, itemCost)};
        row.row["by"] = count.value("startedByName", Json(""));
        out.append(row);
    }
    // value() returns copies, which these references keep alive until the function ends, so they
    // do not depend on where the state's own rows lie.
    const Json &uses = std::as_const(service.state()).value("stockUse", Json::object());
    const Json &orders = std::as_const(service.state()).value("orders", Json::array());
    for (const Json &order : orders) {
        if (textOf(order, "locationId") != location || textOf(order, "status") != u"closed")
            continue;
        double taken = 0;
        Json dishes = Json::array();
        for (const Json &line : order.value("lines", Json::array())) {
            const QString dish = textOf(line, "productId");
            // Summed, because a dish may list the same stock item more than once.
            double perPortion = 0;
            for (const Json &use : uses.value(dish.toStdString(), Json::array())) {
                if (textOf(use, "stockId") == productId)
                    perPortion += numberOf(use, "quantity");
            }
            // A dish that takes 0.15 a portion, sold three times, adds 0.45, and the check's row
            // then has a delta of -0.45.
            taken += perPortion * numberOf(line, "quantity");
            // Every line of the check is listed, also those that do not touch the item; `usesItem`
            // tells them apart.
            dishes.push_back(Json{{"name", dishName(service, dish)},
                                  {"quantity", line.value("quantity", Json(1))},
                                  {"usesItem", perPortion != 0}});
        }
        // Checks that took nothing of the item are no part of its history.
        if (taken == 0)
            continue;
        const QDateTime at = QDateTime::fromString(textOf(order, "closedAt"), Qt::ISODateWithMs);
        HistoryRow row{at, -taken,
                       historyRow(at, "sale_deduction", -taken,
                                  Json{{"kind", "order"},
                                       {"number", order.value("number", Json())},
                                       {"id", order.value("id", Json(""))}},
                                  itemCost)};
        const QString by = stockStaffName(service, textOf(order, "cashierId"));
        if (!by.isEmpty())
            row.row["by"] = by.toStdString();
        row.row["dishes"] = dishes;
        out.append(row);
    }
    // The sort is stable, so rows of the same moment keep the order they were gathered in:
    // movements, purchase orders, counts, checks.
    std::stable_sort(out.begin(), out.end(),
                     [](const HistoryRow &a, const HistoryRow &b) { return a.at < b.at; });
    return out;
}

// Used in the refusal text of the order actions; a status without a word here is shown as it is
// stored.
const QHash<QString, QString> kStatusWords{{QStringLiteral("draft"), QStringLiteral("Черновик")},
                                           {QStringLiteral("ordered"), QStringLiteral("Заказан")},
                                           {QStringLiteral("received"), QStringLiteral("Получен")},
                                           {QStringLiteral("cancelled"), QStringLiteral("Отменён")}};

// A receipt books one supply per order line with what arrived, at the
// invoice's cost and with its best-before batch, and the order's lines keep
// what was received. A line the receipt does not name, or names with
// nothing, arrived as nothing and moves no stock.
void receiveLines(StandIn &service, const QString &location, Json &order, const Json &received,
                  const QString &userId)
{
    const Json *author = service.staffById(userId);
    for (Json &line : order["lines"]) {
        const QString productId = textOf(line, "productId");
        // Stays an empty object when the receipt does not name the product, so the reads below
        // give a received quantity of 0 and no cost or date.
        Json got = Json::object();
        // Rows are matched by product and not by their place in the list; of several for one
        // product the last is taken.
        for (const Json &row : received) {
            if (row.is_object() && textOf(row, "productId") == productId)
                got = row;
        }
        line["receivedQuantity"] = got.value("receivedQuantity", Json(0));
        // Only what the receipt states replaces the order's cost and date; a key left out keeps
        // what the order had.
        for (const char *key : {"unitCost", "expiresAt"}) {
            if (got.contains(key))
                line[key] = got[key];
        }
        const double quantity = numberOf(got, "receivedQuantity");
        // The order line has been updated by now, so a line with nothing received is recorded as
        // such even though it moves no stock.
        if (quantity == 0)
            continue;
        // The id in `doc` is what historyOf looks for to know that this order is already in the
        // movements.
        Json movement{{"type", "supply"},
                      {"purchaseOrderId", order["id"]},
                      {"doc", Json{{"kind", "purchase"}, {"id", order["id"]}, {"number", order["number"]}}},
                      {"counterparty", order.value("supplier", Json::object()).value("name", Json(""))},
                      {"by", author ? author->value("name", Json("")) : Json("")}};
        if (got.contains("unitCost") && got["unitCost"].is_number()) {
            // The invoice prices a unit in whole currency; stock counts in minor units.
            const double perUnit = got["unitCost"].get<double>() * 100;
            // An invoice price of 12.5 gives 1250 per unit, and 4 units a value of 5000.
            movement["costPerUnit"] = perUnit;
            movement["value"] = perUnit * quantity;
            // The item's cost becomes the invoice's outright; the weighted average is made only
            // for supplies posted by hand in postMovement.
            balanceRow(service, location, productId)["costPerUnit"] = perUnit;
        }
        // The date on the movement is what makes lotsOf treat this delivery as a batch of its own.
        if (got.contains("expiresAt"))
            movement["expiresAt"] = got["expiresAt"];
        recordMovement(service, location, productId, quantity, movement);
    }
}

void installSuppliersAndOrders(StandIn &service)
{
    serveResource(service,
                  {QStringLiteral("suppliers"), "suppliers", "suppliers", "supplier", kSuppliersManage});
    // A supplier that purchase orders name stays.
    service.route("DELETE", QStringLiteral("/api/pos/{loc}/suppliers"), [&service](Request &request) {
        if (auto no = denied(service, request, kSuppliersManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        // The status is not looked at, so a cancelled or received order holds its supplier just as
        // a draft does.
        for (const Json &order : ResourceStore(service, locationOf(request), "purchaseOrders").rows()) {
            if (textOf(order, "supplierId") == id)
                return refused(409, QStringLiteral("in_use"));
        }
        if (!ResourceStore(service, locationOf(request), "suppliers").remove(id))
            return refused(404, QStringLiteral("not_found"));
        return Reply::json(Json{{"ok", true}});
    });

    const QString orders = QStringLiteral("/api/pos/{loc}/purchase-orders");
    serveResource(service, {QStringLiteral("purchase-orders"), "purchaseOrders", "purchaseOrders",
                            "purchaseOrder", kSuppliersManage});
    service.route("POST", orders, [&service](Request &request) {
        if (auto no = denied(service, request, kSuppliersManage))
            return *no;
        Json body = request.json();
        // An order needs a supplier of the same location, because the name is copied from that row
        // below.
        if (!body.is_object() ||
            !ResourceStore(service, locationOf(request), "suppliers").find(textOf(body, "supplierId")))
            return Reply::message(400, QStringLiteral("Поставщик не найден"));
        // A sent id is dropped, so that creating an order cannot land on one already stored.
        body.erase("id");
        const QString location = locationOf(request);
        // Copied whole and not held by pointer, since the next line opens another table.
        const Json supplier = *ResourceStore(service, location, "suppliers").find(textOf(body, "supplierId"));
        ResourceStore orders(service, location, "purchaseOrders");
        // Numbers count per location; the list shows who, when and how many lines.
        qint64 last = 0;
        // One above the highest number and not the count of orders: with 1 and 3 stored the next
        // is 4. Rows without a whole number are passed over.
        for (const Json &order : orders.rows())
            if (order.contains("number") && order["number"].is_number_integer())
                last = std::max(last, order["number"].get<qint64>());
        body["number"] = last + 1;
        // Status, number and names are set after the body is taken over, so values sent for them
        // have no effect.
        body["status"] = "draft";
        body["supplier"] = Json{{"name", supplier.value("name", Json(""))}};
        // stockPurchases falls back to this flat copy when the `supplier` object holds no name.
        body["supplierName"] = supplier.value("name", Json(""));
        // The document names each line's item as stock knows it when written.
        Json lines = Json::array();
        for (const Json &sent : body.value("lines", Json::array())) {
            if (!sent.is_object())
                continue;
            const Json item = itemOf(service, location, textOf(sent, "productId"));
            Json line{{"productId", sent.value("productId", Json(""))},
                      {"name", item.value("name", Json(""))},
                      {"unit", item.value("unit", Json(""))}};
            // What was sent wins over the looked-up name and unit, which fill in only the keys the
            // request left out.
            line.update(sent);
            lines.push_back(std::move(line));
        }
        body["lines"] = lines;
        // Counts the lines that were kept; entries that are not objects were dropped above.
        body["lineCount"] = lines.size();
        body["createdAt"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        const Json *author = service.staffById(textOf(request.json(), "userId"));
        body["createdByName"] = author ? author->value("name", Json("")) : Json("");
        const Json &row = orders.upsert(body);
        return Reply::json(Json{{"id", row["id"]}});
    });
    // The document's life: draft -> ordered -> received, or cancelled before
    // it is received; a received order may still have its invoice changed.
    service.route("PATCH", orders, [&service](Request &request) {
        if (auto no = denied(service, request, kSuppliersManage))
            return *no;
        const Json body = request.json();
        // Receiving moves stock: those tables exist before an order is held.
        ResourceStore(service, locationOf(request), "stock");
        ResourceStore(service, locationOf(request), "movements");
        Json *order = ResourceStore(service, locationOf(request), "purchaseOrders").find(textOf(body, "id"));
        if (!order)
            return Reply::message(404, QStringLiteral("Заказ не найден"));
        const QString action = textOf(body, "action");
        // An order stored without a status is taken for a draft.
        const QString status =
            textOf(*order, "status").isEmpty() ? QStringLiteral("draft") : textOf(*order, "status");
        const auto wrongState = [&status] {
            return Reply::message(409, QStringLiteral("Заказ в статусе «%1»: это действие недоступно")
                                           .arg(kStatusWords.value(status, status)));
        };
        // Read once, so the moment stored does not depend on how long the action below takes.
        const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
        if (action == u"order") {
            if (status != u"draft")
                return wrongState();
            (*order)["status"] = "ordered";
            (*order)["orderedAt"] = now;
        } else if (action == u"receive") {
            // A draft may be received directly, without having been ordered.
            if (status != u"draft" && status != u"ordered")
                return wrongState();
            // Stock moves before the status changes. The status test above is what keeps a second
            // receipt from booking the same goods again.
            receiveLines(service, locationOf(request), *order, body.value("lines", Json::array()),
                         textOf(request.json(), "userId"));
            (*order)["status"] = "received";
            (*order)["receivedAt"] = now;
            (*order)["invoiceNumber"] = body.value("invoiceNumber", Json());
            (*order)["invoiceDate"] = body.value("invoiceDate", Json());
        } else if (action == u"invoice") {
            // Both invoice fields are replaced together: one that the request leaves out becomes
            // null instead of keeping its old value.
            if (status != u"received")
                return wrongState();
            (*order)["invoiceNumber"] = body.value("invoiceNumber", Json());
            (*order)["invoiceDate"] = body.value("invoiceDate", Json());
        } else if (action == u"cancel") {
            // Neither state allowed here has moved stock yet, so a cancellation has nothing to
            // take back.
            if (status != u"draft" && status != u"ordered")
                return wrongState();
            (*order)["status"] = "cancelled";
            (*order)["cancelledAt"] = now;
        } else {
            return Reply::message(400, QStringLiteral("Неизвестное действие"));
        }
        return Reply::json(Json{{"ok", true}, {"purchaseOrder", *order}});
    });
}

// The service's day: the business clock's (UTC+5).
QDate stockToday()
{
    // The offset is 18000 seconds, five hours, so at 20:30 UTC the next day has already begun.
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(18000).date();
}

// Gives the day as YYYY-MM-DD, the form in which lotsOf also reads `expiresAt`.
QString dayKeyOf(QDate day)
{
    return day.toString(Qt::ISODate);
}

// A delivery that came with a best-before day, and what is left of it.
struct Lot
{
    QString id;
    QString productId;
    // Still good on this day itself: withExpiry calls a lot expired only when the date lies before
    // today.
    QDate expires;
    // Decides which lots are used up first. It can be invalid when the stored text is unreadable,
    // and the expiry route then leaves it out.
    QDateTime receivedAt;
    double received = 0;
    // Starts at 0 and is set by lotsOf once every lot is known, because it depends on the lots
    // that came later.
    double remaining = 0;
};

// Every dated delivery at a location, in the order they came: supplies
// posted here and the seed's lots (`expiryLots`, their days counted from
// today). What is left of each comes from the item's balance, older stock
// used first: the newest deliveries hold what is still there.
QList<Lot> lotsOf(StandIn &service, const QString &location)
{
    QList<Lot> lots;
    const QDate today = stockToday();
    for (const Json &seeded : ResourceStore(service, location, "expiryLots").rows()) {
        // Both counts are relative to today, so a lot with 3 days left has 3 days left on whatever
        // day the service runs. The arrival is set to 09:00 on the business clock.
        const int inDays = seeded.value("expiresInDays", 0);
        const int ago = seeded.value("receivedDaysAgo", 0);
        lots.append({textOf(seeded, "id"), textOf(seeded, "productId"), today.addDays(inDays),
                     QDateTime(today.addDays(-ago), QTime(9, 0), QTimeZone(18000)),
                     numberOf(seeded, "quantity"), 0});
    }
    for (const Json &row : ResourceStore(service, location, "movements").rows()) {
        const QDate expires = QDate::fromString(textOf(row, "expiresAt"), Qt::ISODate);
        // Only a movement that adds stock and carries a readable date is a lot; an undated supply
        // makes none.
        if (!expires.isValid() || numberOf(row, "delta") <= 0)
            continue;
        lots.append({textOf(row, "id"), textOf(row, "productId"), expires,
                     QDateTime::fromString(textOf(row, "at"), Qt::ISODateWithMs), numberOf(row, "delta"), 0});
    }
    // Order of arrival, which the pass below needs in order to walk from the newest delivery to
    // the oldest.
    std::stable_sort(lots.begin(), lots.end(),
                     [](const Lot &a, const Lot &b) { return a.receivedAt < b.receivedAt; });
    // Per product, the part of the balance not yet given to a lot.
    QHash<QString, double> left;
    // With a balance of 7, an older lot of 5 and a newer one of 4, the newer keeps 4 and the older
    // min(5, 3) = 3. With a balance of 3 the newer keeps 3 and the older is used up.
    for (qsizetype i = lots.size() - 1; i >= 0; --i) {
        Lot &lot = lots[i];
        if (!left.contains(lot.productId)) {
            const Json *item = ResourceStore(service, location, "stock").find(lot.productId);
            // A negative balance, like an item without a stock row, leaves nothing in any of its
            // lots.
            left[lot.productId] = item ? std::max(0.0, numberOf(*item, "balance")) : 0.0;
        }
        lot.remaining = std::min(lot.received, left[lot.productId]);
        left[lot.productId] -= lot.remaining;
    }
    // Callers get the lots by best-before day; those of the same day stay in the order they
    // arrived.
    std::stable_sort(lots.begin(), lots.end(),
                     [](const Lot &a, const Lot &b) { return a.expires < b.expires; });
    return lots;
}

// A supply, a write-off or a balance correction of one item. A supply with
// a price recomputes the item's weighted cost; one with a best-before day
// is a lot of its own.
Reply postMovement(StandIn &service, const QString &location, const QString &productId, double quantity,
                   const Json &body)
{
    const QString type = textOf(body, "type");
    if (type != u"supply" && type != u"writeoff" && type != u"inventory_adjust")
        return Reply::message(400, QStringLiteral("Неизвестный тип движения"));
    // For a correction the quantity is the new balance itself, so 0 is a real answer there, while
    // a supply or write-off of 0 would do nothing.
    if (quantity < 0 || (quantity == 0 && type != u"inventory_adjust"))
        return Reply::message(400, QStringLiteral("Количество должно быть больше нуля"));
    Json &item = balanceRow(service, location, productId);
    const double before = numberOf(item, "balance");
    if (type == u"supply" && body.contains("costPerUnit") && body["costPerUnit"].is_number()) {
        // Already in minor units here, unlike a purchase order's `unitCost`, so it is not
        // multiplied by 100.
        const double cost = body["costPerUnit"].get<double>();
        // A negative balance counts as nothing held, so the delivery's cost becomes the item's
        // cost and the divisor stays above 0.
        const double held = std::max(0.0, before);
        // 10 held at 100 and 5 supplied at 160 give (1000 + 800) / 15 = 120.
        item["costPerUnit"] =
            std::llround((held * numberOf(item, "costPerUnit") + quantity * cost) / (held + quantity));
    }
    // A correction to 8 from a balance of 10 is a delta of -2. A write-off is sent as a positive
    // quantity and gets its minus here.
    const double delta = type == u"supply" ? quantity : type == u"writeoff" ? -quantity : quantity - before;
    // The body is stored with the movement, so its note, cost, user and best-before date are there
    // for shapedMovement, lotsOf and the report to read.
    const Json &saved = recordMovement(service, location, productId, delta, body);
    return Reply::json(Json{{"ok", true}, {"movement", saved}});
}

// Makes a prepared item by its recipe: each component is consumed (a
// `production_consume` movement per component), then the item arrives. An
// item without a recipe consumes nothing.
Reply postProduction(StandIn &service, const QString &location, const QString &productId, double quantity,
                     const QString &userId)
{
    if (quantity <= 0)
        return Reply::message(400, QStringLiteral("Количество должно быть больше нуля"));
    // value() gives a copy of the recipe, which matters because recording a component may add a
    // row to the stock table that the recipe lives in.
    Json recipe = balanceRow(service, location, productId).value("recipe", Json::array());
    if (!recipe.is_array())
        recipe = Json::array();
    const Json doc{{"kind", "production"}};
    for (const Json &component : recipe) {
        const QString componentId = textOf(component, "componentId");
        // A component that names no item is passed over, and the rest of the recipe is still
        // consumed.
        if (componentId.isEmpty())
            continue;
        // 3 portions at 0.2 each consume 0.6. Nothing compares this with what is in stock, so a
        // component's balance may go below 0.
        recordMovement(service, location, componentId, -quantity * numberOf(component, "quantity"),
                       Json{{"type", "production_consume"}, {"userId", userId.toStdString()}, {"doc", doc}});
    }
    // The produced item's own cost is left as it was; the cost of the components is not carried
    // over to it.
    const Json &saved = recordMovement(service, location, productId, quantity,
                                       Json{{"type", "production"}, {"userId", userId.toStdString()}});
    return Reply::json(Json{{"ok", true}, {"movement", saved}});
}

// Days ahead in which a batch counts as expiring soon.
constexpr int kSoonDays = 7;

// The stock list with each item's best-before state worked out from the
// batches received with a date: "expired" when one is past its date, "soon"
// when one ends within kSoonDays, none otherwise. An item without dated
// batches keeps what it was seeded with.
Json withExpiry(StandIn &service, const QString &location)
{
    QHash<QString, QDate> earliest;
    for (const Lot &lot : lotsOf(service, location)) {
        // Lots that are used up do not count, so an old date stops mattering once its goods are
        // gone.
        if (lot.remaining > 0 && (!earliest.contains(lot.productId) || lot.expires < earliest[lot.productId]))
            earliest[lot.productId] = lot.expires;
    }
    // A copy, so the state worked out below goes into the answer only and the stored items keep
    // theirs.
    Json items = ResourceStore(service, location, "stock").rows();
    const QDate today = stockToday();
    for (Json &item : items) {
        const auto it = earliest.constFind(textOf(item, "id"));
        // Items whose dated lots are all used up are missing from the map as well, and they too
        // keep their stored state.
        if (it == earliest.cend())
            continue;
        // If today is the 10th, a lot of the 9th is expired, one of the 10th to the 17th ends
        // soon, and one of the 18th clears the mark.
        if (*it < today)
            item["expiry"] = "expired";
        else if (*it <= today.addDays(kSoonDays))
            item["expiry"] = "soon";
        else
            item.erase("expiry");
    }
    return items;
}

void installBalances(StandIn &service)
{
    const QString stock = QStringLiteral("/api/pos/{loc}/stock");
    service.route("GET", stock, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        return Reply::json(Json{{"items", withExpiry(service, locationOf(request))}});
    });
    service.route("POST", stock, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        const QString action = textOf(body, "action");
        const QString productId = textOf(body, "productId");
        if (productId.isEmpty())
            return Reply::message(400, QStringLiteral("Нужен товар"));
        // The number is insisted on because a missing one must not pass for 0, which in a
        // correction would empty the item.
        if (!body.contains("quantity") || !body["quantity"].is_number())
            return Reply::message(400, QStringLiteral("Нужно количество"));
        // A test names the items whose movements the service turns down.
        const Json &refusals = std::as_const(service.state()).value("stockRefusals", Json::object());
        // Tested before the action is looked at, so it applies to production as well. Only the
        // item named in the request is checked, not the components of its recipe.
        if (refusals.is_object() && refusals.contains(productId.toStdString()))
            return Reply::message(
                422, QString::fromStdString(refusals[productId.toStdString()].get<std::string>()));
        const double quantity = body["quantity"].get<double>();
        if (action == u"movement")
            return postMovement(service, location, productId, quantity, body);
        if (action == u"production")
            return postProduction(service, location, productId, quantity, textOf(body, "userId"));
        return Reply::message(400, QStringLiteral("Неизвестное действие"));
    });
    service.route("GET", stock + QStringLiteral("/movements"), [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        const QString location = locationOf(request);
        const QString productId = request.queryValue(QStringLiteral("productId"));
        const QString fromText = request.queryValue(QStringLiteral("from"));
        const QString toText = request.queryValue(QStringLiteral("to"));
        const QDateTime from = QDateTime::fromString(fromText, Qt::ISODateWithMs);
        const QDateTime to = QDateTime::fromString(toText, Qt::ISODateWithMs);
        // An absent bound leaves that side of the period open; a bound that is given but
        // unreadable is refused instead of being ignored.
        if ((!fromText.isEmpty() && !from.isValid()) || (!toText.isEmpty() && !to.isValid()))
            return Reply::message(400, QStringLiteral("Неверный период"));
        // The balances run back from the one in stock now, so the history
        // agrees with the stock list whatever it was seeded with.
        const Json *item = ResourceStore(service, location, "stock").find(productId);
        // An item without a stock row counts as 0 in stock, and its history is still answered.
        const double now = item ? numberOf(*item, "balance") : 0;
        const QList<HistoryRow> history = historyOf(service, location, productId);
        double after = 0;
        double within = 0;
        Json rows = Json::array();
        for (const HistoryRow &row : history) {
            // The period includes `from` and excludes `to`. What comes at or after `to` has to be
            // undone from the present balance; what comes before `from` is already contained in
            // the opening one.
            if (to.isValid() && row.at >= to)
                after += row.delta;
            else if (!from.isValid() || row.at >= from)
                within += row.delta;
        }
        // With 20 in stock now, +5 moved after the period and -3 within it, the closing balance is
        // 15 and the opening one 18.
        const double closing = now - after;
        const double opening = closing - within;
        double balance = opening;
        for (const HistoryRow &row : history) {
            // The same bounds as in the first pass; they must stay alike, or the last row's
            // balance would no longer meet the closing one.
            if ((to.isValid() && row.at >= to) || (from.isValid() && row.at < from))
                continue;
            balance += row.delta;
            Json shown = row.row;
            shown["balance"] = balance;
            rows.push_back(std::move(shown));
        }
        const Json known = itemOf(service, location, productId);
        return Reply::json(Json{
            {"opening", opening},
            {"closing", closing},
            {"item", Json{{"id", productId.toStdString()}, {"name", known["name"]}, {"unit", known["unit"]}}},
            {"rows", rows}});
    });
    service.route("GET", stock + QStringLiteral("/expiry"), [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        bool ok = false;
        const int days = request.queryValue(QStringLiteral("days")).toInt(&ok);
        // The number of days is required: a missing one does not convert and is refused like a
        // negative one.
        if (!ok || days < 0)
            return Reply::message(400, QStringLiteral("Неверный срок"));
        const QString location = locationOf(request);
        const QDate until = stockToday().addDays(days);
        Json lots = Json::array();
        for (const Lot &lot : lotsOf(service, location)) {
            // The last day asked for is included. Lots already past their date come too, with a
            // negative `daysLeft`.
            if (lot.remaining <= 0 || lot.expires > until)
                continue;
            const Json item = itemOf(service, location, lot.productId);
            Json shown{{"id", lot.id.toStdString()},
                       {"productId", lot.productId.toStdString()},
                       {"name", item["name"]},
                       {"unit", item["unit"]},
                       {"expiresAt", dayKeyOf(lot.expires).toStdString()},
                       {"daysLeft", stockToday().daysTo(lot.expires)},
                       {"remaining", lot.remaining},
                       {"qtyReceived", lot.received}};
            if (lot.receivedAt.isValid())
                shown["receivedAt"] = lot.receivedAt.toUTC().toString(Qt::ISODateWithMs).toStdString();
            lots.push_back(std::move(shown));
        }
        return Reply::json(Json{{"lots", lots}});
    });
}

// A stock count keeps what was counted by item (`counted`). While it is
// open its lines are the location's stock items as they are now, without
// their book quantities; completing freezes the lines with the balances
// they had (`frozen`) and keeps each correction made (`adjusted`), so a
// reopen can take exactly those back and leave later movements standing.
Json countLines(StandIn &service, const QString &location, const Json &count)
{
    // A completed count answers the lines as they were stored, so later changes to the stock list
    // do not alter it.
    if (count.contains("frozen") && count["frozen"].is_array())
        return count["frozen"];
    const Json counted = count.value("counted", Json::object());
    Json lines = Json::array();
    // The lines follow the stock list as it is now: an item added since the count began appears,
    // and one that has gone is no longer shown even if it was counted.
    for (const Json &item : ResourceStore(service, location, "stock").rows()) {
        const std::string id = item.value("id", std::string());
        // A null `countedQuantity` means not counted yet, which is different from a count of 0.
        // The cost is kept in the line because stockTakes values the differences with it.
        lines.push_back({{"productId", id},
                         {"name", item.value("name", Json(""))},
                         {"unit", item.value("unit", Json(""))},
                         {"costPerUnit", item.value("costPerUnit", Json())},
                         {"countedQuantity", counted.value(id, Json())}});
    }
    return lines;
}

Json countRecord(StandIn &service, const QString &location, const Json &count, bool withLines)
{
    // The lines are built even when they are not asked for, since both totals are taken from them.
    const Json lines = countLines(service, location, count);
    int counted = 0;
    // A line counted as 0 is a counted line; only those without a number are left out.
    for (const Json &line : lines)
        counted += line["countedQuantity"].is_number() ? 1 : 0;
    Json out{{"id", count.value("id", Json(""))},
             {"status", count.value("status", Json("open"))},
             {"startedByName", count.value("startedByName", Json())},
             {"startedAt", count.value("startedAt", Json())},
             {"linesCounted", counted},
             {"linesTotal", lines.size()}};
    if (withLines)
        out["lines"] = lines;
    return out;
}

void completeCount(StandIn &service, const QString &location, Json &count)
{
    const QString id = textOf(count, "id");
    // `frozen` is not set yet at this point, so countLines builds the lines from the stock list as
    // it stands.
    Json frozen = countLines(service, location, count);
    Json adjusted = Json::object();
    for (Json &line : frozen) {
        const QString productId = textOf(line, "productId");
        // Read before the correction is recorded, so that it is the book quantity the count is
        // compared with.
        const double book = numberOf(balanceRow(service, location, productId), "balance");
        line["expectedQuantity"] = book;
        // An uncounted item keeps its balance: it is not taken for an item of which nothing was
        // found.
        if (!line["countedQuantity"].is_number())
            continue;
        // 7 counted against 10 on the books gives -3, which brings the balance to exactly what was
        // counted.
        const double delta = line["countedQuantity"].get<double>() - book;
        adjusted[productId.toStdString()] = delta;
        // Recorded even when the difference is 0. The count's id in `doc` keeps historyOf from
        // adding the same correction a second time.
        recordMovement(
            service, location, productId, delta,
            Json{{"type", "inventory_adjust"}, {"doc", {{"kind", "count"}, {"id", id.toStdString()}}}});
    }
    // Stored only after the loop, with the book quantities filled in.
    count["frozen"] = frozen;
    count["adjusted"] = adjusted;
    count["status"] = "completed";
}

void reopenCount(StandIn &service, const QString &location, Json &count)
{
    const std::string id = count.value("id", std::string());
    const Json adjusted = count.value("adjusted", Json::object());
    // Each correction is undone by an opposite movement and not by restoring the old balance. With
    // 10 on the books, 7 counted and 2 used since, the balance goes 10, 7, 5 and on reopening 8.
    for (const auto &[productId, delta] : adjusted.items()) {
        if (delta.is_number())
            recordMovement(service, location, QString::fromStdString(productId), -delta.get<double>(),
                           Json{{"type", "inventory_adjust"}, {"doc", {{"kind", "count"}, {"id", id}}}});
    }
    // Without `frozen` the lines follow the live stock again. `counted` is left alone, so the
    // figures entered so far are still there.
    count.erase("frozen");
    count.erase("adjusted");
    count["status"] = "open";
}

void installStockCounts(StandIn &service)
{
    const QString counts = QStringLiteral("/api/pos/{loc}/stock-counts");
    service.route("GET", counts, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        const QString location = locationOf(request);
        // Stores first: a row pointer lives only until a table is added.
        ResourceStore(service, location, "stock");
        ResourceStore store(service, location, "stockCounts");
        // With an id one count is answered with its lines; without it the list gives each count's
        // totals only.
        if (request.query.hasQueryItem(QStringLiteral("id"))) {
            const Json *count = store.find(request.queryValue(QStringLiteral("id")));
            if (!count)
                return Reply::message(404, QStringLiteral("Инвентаризация не найдена"));
            return Reply::json(Json{{"stockCount", countRecord(service, location, *count, true)}});
        }
        Json list = Json::array();
        for (const Json &count : store.rows())
            list.push_back(countRecord(service, location, count, false));
        return Reply::json(Json{{"stockCounts", list}});
    });
    // One open count at a time: starting again answers the open one.
    service.route("POST", counts, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        ResourceStore store(service, locationOf(request), "stockCounts");
        for (const Json &count : store.rows()) {
            if (textOf(count, "status") == u"open")
                return Reply::json(Json{{"id", count["id"]}});
        }
        const Json body = request.json();
        const Json *who = service.staffById(textOf(body, "userId"));
        // `counted` starts as an empty object, to be filled item by item. An unknown starter is
        // stored as null and does not prevent the count.
        const Json &row = store.upsert(
            Json{{"status", "open"},
                 {"startedByName", who ? who->value("name", Json()) : Json()},
                 {"startedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
                 {"counted", Json::object()}});
        return Reply::json(Json{{"id", row["id"]}});
    });
    service.route("PATCH", counts, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        // Completing adjusts stock: those tables exist before a count is held.
        ResourceStore(service, location, "stock");
        ResourceStore(service, location, "movements");
        Json *count = ResourceStore(service, location, "stockCounts").find(textOf(body, "id"));
        if (!count)
            return Reply::message(404, QStringLiteral("Инвентаризация не найдена"));
        const bool open = textOf(*count, "status") == u"open";
        if (textOf(body, "action") == u"reopen") {
            // Reopening needs this permission besides the one for managing stock, as it takes back
            // corrections already booked.
            if (auto no = denied(service, request, QStringLiteral("stock.count.reopen")))
                return *no;
            if (open)
                return Reply::message(409, QStringLiteral("Инвентаризация уже открыта"));
            // Only a count that is not open gets here, so the corrections cannot be reversed
            // twice.
            reopenCount(service, location, *count);
            return Reply::json(Json{{"ok", true}});
        }
        // A completed count takes no more figures until it is reopened.
        if (!open)
            return Reply::message(409, QStringLiteral("Инвентаризация завершена"));
        // Makes the table of counted quantities when a stored count has none, so the writes below
        // have an object to go into.
        Json &counted = (*count)["counted"];
        if (!counted.is_object())
            counted = Json::object();
        // A number sets the item's count, a null clears it, and an item or key that is not sent
        // leaves the earlier figure. A count can therefore be sent in pieces.
        for (const Json &line : body.value("lines", Json::array())) {
            const std::string productId = line.value("productId", std::string());
            if (productId.empty() || !line.contains("countedQuantity"))
                continue;
            if (line["countedQuantity"].is_number())
                counted[productId] = line["countedQuantity"];
            else if (line["countedQuantity"].is_null())
                counted.erase(productId);
        }
        // The figures of this request are stored first, so one request can bring the last lines
        // and complete the count with them.
        if (body.value("complete", false))
            completeCount(service, location, *count);
        return Reply::json(Json{{"ok", true}});
    });
    service.route("DELETE", counts, [&service](Request &request) {
        if (auto no = denied(service, request, kStockManage))
            return *no;
        ResourceStore store(service, locationOf(request), "stockCounts");
        const QString id = request.queryValue(QStringLiteral("id"));
        const Json *count = store.find(id);
        if (!count)
            return refused(404, QStringLiteral("not_found"));
        // A completed count has corrected the stock; it has to be reopened, which takes the
        // corrections back, before it can be deleted.
        if (textOf(*count, "status") != u"open")
            return refused(409, QStringLiteral("not_open"));
        store.remove(id);
        return Reply::json(Json{{"ok", true}});
    });
}

// Transfers belong to the organisation: the source sends, the destination
// receives, the source may cancel while the goods are on their way. Every
// refusal carries `error` alone, the permission's too.
std::optional<Reply> transferDenied(const StandIn &service, const Request &request)
{
    if (auto no = denied(service, request, kStockManage)) {
        // Parsing with exceptions off turns a body that is not JSON into a value that is no
        // object, which gives an empty error text instead of a throw. The status is passed on as
        // it was.
        const Json said = Json::parse(no->body.toStdString(), nullptr, false);
        return refused(no->status, QString::fromStdString(said.is_object() ? said.value("error", "") : ""));
    }
    return std::nullopt;
}

QString placeName(StandIn &service, const QString &id)
{
    // Read through a const view, which cannot create a missing key, so `locations` has to be in
    // the state. An unknown id gives an empty name, which the sending route takes as no such
    // place.
    for (const Json &l : std::as_const(service.state())["locations"]) {
        if (textOf(l, "id") == id)
            return textOf(l, "name");
    }
    return QString();
}

Json actingName(StandIn &service, const Json &body)
{
    const Json *who = service.staffById(textOf(body, "userId"));
    return who ? who->value("name", Json("")) : Json("");
}

// The current UTC time as text with milliseconds, the same form recordMovement stamps on its rows.
std::string transferClock()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

void installTransfers(StandIn &service)
{
    const QString transfers = QStringLiteral("/api/pos/{loc}/transfers");
    service.route("GET", transfers, [&service](Request &request) {
        if (auto no = transferDenied(service, request))
            return *no;
        const QString location = locationOf(request);
        ResourceStore stock(service, location, "stock");
        ResourceStore store(service, QStringLiteral("org"), "transfers");
        // The sending form needs only what this location has in stock, so the transfers are not
        // looked at.
        if (request.queryValue(QStringLiteral("view")) == u"form")
            return Reply::json(Json{{"items", stock.rows()}});
        if (request.query.hasQueryItem(QStringLiteral("id"))) {
            const Json *row = store.find(request.queryValue(QStringLiteral("id")));
            // A transfer between two other locations is answered as if it did not exist.
            if (!row ||
                (textOf(*row, "fromLocationId") != location && textOf(*row, "toLocationId") != location))
                return refused(404, QStringLiteral("not_found"));
            return Reply::json(Json{{"transfer", *row}});
        }
        Json mine = Json::array();
        for (const Json &row : store.rows()) {
            if (textOf(row, "fromLocationId") == location || textOf(row, "toLocationId") == location) {
                // Copied before the lines are dropped, so the stored transfer keeps them;
                // `lineCount` still tells the list how many there are.
                Json listed = row;
                listed.erase("lines");
                mine.push_back(listed);
            }
        }
        // The places to send to: the organisation's other locations.
        Json others = Json::array();
        for (const Json &l : std::as_const(service.state())["locations"]) {
            if (textOf(l, "id") != location)
                others.push_back(Json{{"id", l.value("id", Json(""))}, {"name", l.value("name", Json(""))}});
        }
        return Reply::json(Json{{"transfers", mine},
                                {"locations", others},
                                {"here", Json{{"id", location.toStdString()},
                                              {"name", placeName(service, location).toStdString()}}}});
    });
    service.route("POST", transfers, [&service](Request &request) {
        if (auto no = transferDenied(service, request))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        const QString to = textOf(body, "toLocationId");
        // The destination must be another location, and one that has a name in the organisation.
        if (to == location || placeName(service, to).isEmpty())
            return refused(400, QStringLiteral("bad_destination"));
        ResourceStore stock(service, location, "stock");
        ResourceStore movements(service, location, "movements");
        ResourceStore store(service, QStringLiteral("org"), "transfers");
        const Json sent = body.value("lines", Json::array());
        if (!sent.is_array() || sent.empty())
            return refused(400, QStringLiteral("Добавьте хотя бы одну позицию"));
        // Nothing moves unless every line can: no more than is on hand here.
        for (const Json &line : sent) {
            const double quantity = numberOf(line, "quantity");
            const Json *held = stock.find(textOf(line, "productId"));
            // A quantity that is missing or not a number reads as 0 and is refused here together
            // with zero and negative ones.
            if (!held || !(quantity > 0))
                return refused(400, QStringLiteral("Нет такой позиции на складе"));
            // The small margin allows for binary fractions: 1 - 0.9 leaves slightly less than 0.1,
            // and sending that 0.1 must still be possible.
            if (quantity > numberOf(*held, "balance") + 1e-9)
                return refused(409, QStringLiteral("Недостаточно на складе: ") + textOf(*held, "name"));
        }
        int number = 0;
        // Numbers run through the whole organisation, one above the highest, since movements at
        // both ends refer to a transfer by its number.
        for (const Json &row : store.rows())
            number = std::max(number, row.value("number", 0));
        ++number;
        Json lines = Json::array();
        for (const Json &line : sent) {
            const QString productId = textOf(line, "productId");
            const Json item = itemOf(service, location, productId);
            // The second line of transfer 4 gets the id "tl-4-2"; the destination names its
            // received quantities by these ids.
            lines.push_back(
                Json{{"id", "tl-" + std::to_string(number) + "-" + std::to_string(lines.size() + 1)},
                     {"productId", productId.toStdString()},
                     {"name", item.value("name", Json(""))},
                     {"unit", item.value("unit", Json(""))},
                     {"quantity", line["quantity"]}});
            // The goods leave the source on sending and reach the destination only on receipt, so
            // while under way they are in neither balance.
            recordMovement(service, location, productId, -numberOf(line, "quantity"),
                           Json{{"type", "transfer_out"}, {"doc", "transfer"}, {"docNumber", number}});
        }
        Json &row = store.upsert(Json{{"number", number},
                                      {"status", "sent"},
                                      {"fromLocationId", location.toStdString()},
                                      {"toLocationId", to.toStdString()},
                                      {"fromName", placeName(service, location).toStdString()},
                                      {"toName", placeName(service, to).toStdString()},
                                      {"sentAt", transferClock()},
                                      {"lineCount", lines.size()},
                                      {"createdByName", actingName(service, body)},
                                      {"note", body.value("note", Json())},
                                      {"lines", lines}});
        return Reply::json(Json{{"transfer", row}, {"number", number}});
    });
    service.route("PATCH", transfers, [&service](Request &request) {
        if (auto no = transferDenied(service, request))
            return *no;
        const Json body = request.json();
        const QString location = locationOf(request);
        ResourceStore store(service, QStringLiteral("org"), "transfers");
        // Used only to learn the two ends. Opening their tables below may invalidate this pointer,
        // which is why the row is looked up again afterwards.
        const Json *found = store.find(textOf(body, "id"));
        if (!found)
            return refused(404, QStringLiteral("not_found"));
        const QString from = textOf(*found, "fromLocationId");
        const QString to = textOf(*found, "toLocationId");
        // Both ends move stock: those tables exist before a transfer is held.
        for (const QString &end : {from, to}) {
            ResourceStore(service, end, "stock");
            ResourceStore(service, end, "movements");
        }
        Json *row = store.find(textOf(body, "id"));
        // Receiving and cancelling both end the "sent" state, so a transfer can move stock at its
        // far end or back at the source, but not both and not twice.
        if (textOf(*row, "status") != u"sent")
            return refused(409, QStringLiteral("not_in_transit"));
        const QString action = textOf(body, "action");
        const int number = row->value("number", 0);
        if (action == u"receive") {
            if (to != location)
                return refused(409, QStringLiteral("not_destination"));
            const Json got = body.value("lines", Json::array());
            // All lines are checked before the first one moves, so a missing figure refuses the
            // whole receipt with the stock untouched. 0 is a valid figure: nothing of the line
            // arrived.
            for (const Json &line : (*row)["lines"]) {
                bool given = false;
                for (const Json &g : got) {
                    if (textOf(g, "id") == textOf(line, "id"))
                        given = g.contains("receivedQuantity") && g["receivedQuantity"].is_number() &&
                                g["receivedQuantity"].get<double>() >= 0;
                }
                if (!given)
                    return refused(400, QStringLiteral("Укажите количество в каждой строке"));
            }
            double shortage = 0;
            for (Json &line : (*row)["lines"]) {
                Json received;
                for (const Json &g : got) {
                    if (textOf(g, "id") == textOf(line, "id"))
                        received = g["receivedQuantity"];
                }
                // The pass above made sure that each line has a number, so reading it as one below
                // cannot fail.
                line["receivedQuantity"] = received;
                // 10 sent and 8 received are 2 short. A line with more received than sent adds 0,
                // so it does not make up for a shortage elsewhere.
                shortage += std::max(0.0, numberOf(line, "quantity") - received.get<double>());
                // What was received is booked, not what was sent.
                recordMovement(service, location, textOf(line, "productId"), received.get<double>(),
                               Json{{"type", "transfer_in"}, {"doc", "transfer"}, {"docNumber", number}});
            }
            // What did not arrive left the source when it was sent; it is
            // written off there, so the books say where it went.
            if (shortage > 0) {
                // Walks the lines again, now with their received quantities, and writes one row
                // for each line that came up short.
                for (const Json &line : (*row)["lines"]) {
                    const double missing = numberOf(line, "quantity") - numberOf(line, "receivedQuantity");
                    // Written straight into the history with a delta of 0, past recordMovement: of
                    // 10 sent and 8 received the source has already lost all 10, and a delta of -2
                    // would take the missing ones twice.
                    if (missing > 0)
                        ResourceStore(service, from, "movements")
                            .upsert(Json{{"type", "write_off"},
                                         {"doc", "transfer"},
                                         {"docNumber", number},
                                         {"productId", line.value("productId", Json(""))},
                                         {"quantity", missing},
                                         {"delta", 0},
                                         {"at", transferClock()}});
                }
            }
            (*row)["status"] = "received";
            (*row)["receivedAt"] = transferClock();
            (*row)["receivedByName"] = actingName(service, body);
            return Reply::json(Json{{"transfer", *row}, {"shortage", shortage}});
        }
        if (action == u"cancel") {
            // Only the sender can cancel; the destination can receive 0 of a line instead.
            if (from != location)
                return refused(409, QStringLiteral("not_source"));
            // The full quantity goes back into the source's stock. The destination needs nothing
            // undone, as it books goods only on receipt.
            for (const Json &line : (*row)["lines"])
                recordMovement(service, location, textOf(line, "productId"), numberOf(line, "quantity"),
                               Json{{"type", "transfer_cancel"}, {"doc", "transfer"}, {"docNumber", number}});
            (*row)["status"] = "cancelled";
            (*row)["cancelledAt"] = transferClock();
            (*row)["cancelledByName"] = actingName(service, body);
            return Reply::json(Json{{"transfer", *row}});
        }
        return refused(400, QStringLiteral("unknown_action"));
    });
}

// The kind of ledger movement a history row's type counts as.
const char *ledgerKeyOf(const QString &type)
{
    // Looked up by the type as historyOf answers it, that is after the renaming in kHistoryTypes.
    static const QHash<QString, const char *> keys{{QStringLiteral("supply"), "supply"},
                                                   {QStringLiteral("production"), "production"},
                                                   {QStringLiteral("sale_deduction"), "sales"},
                                                   {QStringLiteral("sale_return"), "returns"},
                                                   {QStringLiteral("production_consume"), "consumed"},
                                                   {QStringLiteral("writeoff"), "writeoff"},
                                                   {QStringLiteral("inventory_adjust"), "adjust"}};
    // Transfers and unknown types land in "other", so no movement is missing from the sum that the
    // opening balance is worked out with.
    return keys.value(type, "other");
}

// The start is included and the end is not, so periods that follow one another never share a
// movement. A bound that is not given leaves that side open.
bool withinPeriod(const QDateTime &at, std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    return (!fromMs || ms >= *fromMs) && (!toMs || ms < *toMs);
}

// Each stock item's movements over the period, from the same history the
// item's movement page reads, so the two agree: the balance at the start
// and the end, each kind of movement between (signed, as it moved the
// balance) and the closing quantity's value at the item's cost.
Json stockLedger(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                 std::optional<qint64> toMs)
{
    // Copied first: reading the history may add tables the rows live in.
    const Json items = ResourceStore(service, location, "stock").rows();
    Json ledger = Json::array();
    for (const Json &item : items) {
        const QString id = textOf(item, "id");
        std::map<std::string, double> moved;
        // Each kind starts at 0, so an item that did not move still answers all eight figures.
        for (const char *key :
             {"supply", "production", "sales", "returns", "consumed", "writeoff", "adjust", "other"})
            moved[key] = 0;
        double after = 0;
        for (const HistoryRow &row : historyOf(service, location, id)) {
            // Movements at or after the end are undone from the present balance below; those
            // before the start fall in neither branch, as the opening balance already holds them.
            if (toMs && row.at.toMSecsSinceEpoch() >= *toMs)
                after += row.delta;
            else if (withinPeriod(row.at, fromMs, toMs))
                moved[ledgerKeyOf(textOf(row.row, "type"))] += row.delta;
        }
        double within = 0;
        // Adds up signed figures, so the sum is the net change over the period.
        for (const auto &[key, quantity] : moved)
            within += quantity;
        // With 20 in stock now and -4 moved after the period, the closing balance is 24; a supply
        // of 10 and sales of -6 within it make the opening one 20.
        const double closing = numberOf(item, "balance") - after;
        Json entry{{"id", id.toStdString()},
                   {"name", item.value("name", Json(""))},
                   {"unit", item.value("unit", Json(""))},
                   {"opening", closing - within}};
        for (const char *key :
             {"supply", "production", "sales", "returns", "consumed", "writeoff", "adjust", "other"})
            entry[key] = moved[key];
        entry["closing"] = closing;
        // Priced at the item's present cost, also for a period that ended long ago.
        entry["closingValue"] = std::llround(closing * numberOf(item, "costPerUnit"));
        ledger.push_back(std::move(entry));
    }
    return ledger;
}

// Received purchase orders of the period by supplier, in the order first met:
// what arrived at the invoice's prices, and how many invoices.
Json stockPurchases(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                    std::optional<qint64> toMs)
{
    // The map sorts its keys by name, so this list is what keeps the order in which the suppliers
    // were met.
    std::vector<std::string> order;
    std::map<std::string, std::pair<double, int>> bySupplier;
    for (const Json &po : ResourceStore(service, location, "purchaseOrders").rows()) {
        const QDateTime at = QDateTime::fromString(textOf(po, "receivedAt"), Qt::ISODateWithMs);
        // An order belongs to the period in which it was received; one without a readable moment
        // is left out even when no bounds are given.
        if (textOf(po, "status") != u"received" || !at.isValid() || !withinPeriod(at, fromMs, toMs))
            continue;
        std::string supplier = po.value("supplier", Json::object()).value("name", std::string());
        if (supplier.empty())
            supplier = po.value("supplierName", std::string());
        if (!bySupplier.count(supplier))
            order.push_back(supplier);
        // A supplier met for the first time starts from 0 and 0. The references point into the
        // map, so the additions below are kept there.
        auto &[amount, documents] = bySupplier[supplier];
        // The invoice prices a unit in whole currency; amounts are minor units.
        for (const Json &line : po.value("lines", Json::array()))
            amount += numberOf(line, "receivedQuantity") * numberOf(line, "unitCost") * 100;
        // Counts orders, however many lines they have.
        ++documents;
    }
    Json rows = Json::array();
    for (const std::string &supplier : order) {
        const auto &[amount, documents] = bySupplier[supplier];
        // Rounded once, after all lines are added, so small fractions are not lost line by line.
        rows.push_back({{"supplier", supplier}, {"amount", std::llround(amount)}, {"documents", documents}});
    }
    return rows;
}

// Write-offs of the period by their note, in the order first met, at the
// item's cost.
Json stockWriteoffs(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                    std::optional<qint64> toMs)
{
    // A copy, because the movements table is opened while the costs are still needed.
    const Json items = ResourceStore(service, location, "stock").rows();
    std::map<std::string, double> costs;
    for (const Json &item : items)
        costs[item.value("id", std::string())] = numberOf(item, "costPerUnit");
    std::vector<std::string> order;
    std::map<std::string, std::pair<double, int>> byReason;
    for (const Json &stored : ResourceStore(service, location, "movements").rows()) {
        // Both spellings count: the one posted by hand, and the one a short transfer leaves at its
        // source. The latter has a delta of 0, so it raises the count but adds no cost.
        const QString type = textOf(stored, "type");
        const QDateTime at = QDateTime::fromString(textOf(stored, "at"), Qt::ISODateWithMs);
        if ((type != u"writeoff" && type != u"write_off") || !withinPeriod(at, fromMs, toMs))
            continue;
        // Notes that differ only in the spaces around them fall under one reason, and those left
        // empty share a common one.
        std::string reason = textOf(stored, "note").trimmed().toStdString();
        if (reason.empty())
            reason = "Без причины";
        if (!byReason.count(reason))
            order.push_back(reason);
        auto &[cost, count] = byReason[reason];
        // The cost stored with the movement goes first, then the item's present one. An item no
        // longer in stock has neither and counts at 0.
        const double perUnit = stored.contains("costPerUnit") && stored["costPerUnit"].is_number()
                                   ? stored["costPerUnit"].get<double>()
                                   : costs[stored.value("productId", std::string())];
        // A delta of -3 at 200 adds 600: the sign is turned, so that a loss is shown as a positive
        // cost.
        cost += -numberOf(stored, "delta") * perUnit;
        ++count;
    }
    Json rows = Json::array();
    for (const std::string &reason : order) {
        const auto &[cost, count] = byReason[reason];
        rows.push_back({{"reason", reason}, {"cost", std::llround(cost)}, {"count", count}});
    }
    return rows;
}

// Completed stock counts started in the period, each with its counted lines:
// the book and counted quantities, their difference and its value, and the
// value short (below 0) and over.
Json stockTakes(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                std::optional<qint64> toMs)
{
    Json out = Json::array();
    for (const Json &count : ResourceStore(service, location, "stockCounts").rows()) {
        const QDateTime at = QDateTime::fromString(textOf(count, "startedAt"), Qt::ISODateWithMs);
        if (textOf(count, "status") != u"completed" || !at.isValid() || !withinPeriod(at, fromMs, toMs))
            continue;
        double shortage = 0;
        double surplus = 0;
        Json lines = Json::array();
        // The frozen lines hold the book quantity and the cost at completion, so later movements
        // and prices do not change the result.
        for (const Json &line : count.value("frozen", Json::array())) {
            if (!line.contains("countedQuantity") || !line["countedQuantity"].is_number())
                continue;
            const double expected = numberOf(line, "expectedQuantity");
            const double counted = numberOf(line, "countedQuantity");
            // 7 counted against 10 expected at a cost of 200 gives a difference of -3 and a value
            // of -600, which goes to the shortage.
            const double diff = counted - expected;
            const double value = diff * numberOf(line, "costPerUnit");
            (value < 0 ? shortage : surplus) += value;
            // Values are rounded line by line, while the two totals are rounded from the exact
            // sums, so they may differ slightly from the sum of the lines shown.
            lines.push_back({{"name", line.value("name", Json(""))},
                             {"unit", line.value("unit", Json(""))},
                             {"expected", expected},
                             {"counted", counted},
                             {"diff", diff},
                             {"value", std::llround(value)}});
        }
        out.push_back({{"at", count.value("startedAt", Json())},
                       {"by", count.value("startedByName", Json(""))},
                       {"shortage", std::llround(shortage)},
                       {"surplus", std::llround(surplus)},
                       {"lines", std::move(lines)}});
    }
    return out;
}

} // namespace

Json stockReportPart(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                     std::optional<qint64> toMs)
{
    // Every table the part reads exists before a row of one is held.
    for (const char *table : {"stock", "movements", "purchaseOrders", "stockCounts"})
        ResourceStore(service, location, table);
    // All four parts get the same bounds, but each dates its records in its own way: movements by
    // their moment, purchases by receipt and counts by their start.
    return Json{{"ledger", stockLedger(service, location, fromMs, toMs)},
                {"purchases", stockPurchases(service, location, fromMs, toMs)},
                {"writeoffs", stockWriteoffs(service, location, fromMs, toMs)},
                {"inventories", stockTakes(service, location, fromMs, toMs)}};
}

void installStockRoutes(StandIn &service)
{
    installSuppliersAndOrders(service);
    installBalances(service);
    installStockCounts(service);
    installTransfers(service);
}

} // namespace standin
