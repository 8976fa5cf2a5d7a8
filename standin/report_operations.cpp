/*
 * Fills in the operational sections of one location's report from the service's orders, receipts,
 * expenses and attendance rows. addOperationsParts is the entry point: it writes into a document
 * the caller has already started, and each section makes its own pass over its data with the same
 * location and time window. The sections share no running state, only small helpers that read
 * moments and find rows. Moments are held as epoch milliseconds, and one that is missing or
 * unreadable is an empty optional, so the code can fall back to another field or leave the row
 * out.
 */
#include "report_operations.h"

#include "office_figures.h"
#include "resource_store.h"
#include "routes.h"
#include "standin.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

// The start counts and the end does not, so two adjoining periods never both claim the same
// moment. An absent bound leaves that side open.
bool reportInPeriod(qint64 ms, std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    return (!fromMs || ms >= *fromMs) && (!toMs || ms < *toMs);
}

std::optional<qint64> momentMs(const Json &object, const char *key)
{
    const QDateTime at = QDateTime::fromString(textOf(object, key), Qt::ISODateWithMs);
    return at.isValid() ? std::optional(at.toMSecsSinceEpoch()) : std::nullopt;
}

// Minutes to a tenth, as the service writes them: 14, 12.5.
Json minutesJson(double minutes)
{
    // 12.46 becomes 124.6, then 125, then 12.5. 14.04 becomes 14.0 and is written as the integer
    // 14.
    const double rounded = std::round(minutes * 10.0) / 10.0;
    return rounded == std::floor(rounded) ? Json(qint64(rounded)) : Json(rounded);
}

// Finds the first match by a linear scan. The pointer leads into `rows` itself, so it holds only
// while that array is left unchanged.
const Json *rowWithId(const Json &rows, const QString &id)
{
    if (!rows.is_array() || id.isEmpty())
        return nullptr;
    for (const Json &row : rows) {
        if (row.is_object() && textOf(row, "id") == id)
            return &row;
    }
    return nullptr;
}

// The result is also the key that kitchenPart groups by, so two products with the same Russian
// name end up in one row.
QString dishRussianName(const Json &row)
{
    const Json name = row.value("name", Json());
    return name.is_object() ? textOf(name, "ru") : textOf(row, "name");
}

// Accepts null so that a rowWithId result can be passed straight in. A target that is not a number
// counts as absent, which sends the caller on to the next level.
std::optional<double> cookMinutes(const Json *row)
{
    if (!row || !row->contains("cookTimeMinutes") || !(*row)["cookTimeMinutes"].is_number())
        return std::nullopt;
    return (*row)["cookTimeMinutes"].get<double>();
}

// Both sums are weighted by portions, not by order lines.
struct DishTimes
{
    double minutes = 0;
    double count = 0;
    // Target of the line read last, so that line decides when products share a name.
    std::optional<double> norm;
};

// Dishes marked ready in the period: from the line's sending to the kitchen
// (the order's time when it was sent with the order) to its ready mark.
Json kitchenPart(const StandIn &service, const QString &locationId, std::optional<qint64> fromMs,
                 std::optional<qint64> toMs)
{
    // The conditionals below choose between const lvalues, so the references bind to the state
    // itself and no menu or order list is copied.
    const Json &state = service.state();
    static const Json none = Json::array();
    const Json &products = state.contains("products") ? state["products"] : none;
    const Json &categories = state.contains("categories") ? state["categories"] : none;
    const Json *location = state.contains("locations") ? rowWithId(state["locations"], locationId) : nullptr;
    // Keeps the dishes in the order first met; the map alone would list them sorted by name.
    std::vector<QString> order;
    std::map<QString, DishTimes> dishes;
    const Json &orders = state.contains("orders") ? state["orders"] : none;
    for (const Json &placed : orders) {
        if (textOf(placed, "locationId") != locationId)
            continue;
        for (const Json &line : placed.value("lines", Json::array())) {
            // The ready mark decides the period, so a dish sent before the period but finished
            // inside it counts. A line not yet ready has no cooking time to add.
            const std::optional<qint64> ready = momentMs(line, "readyAt");
            if (!ready || !reportInPeriod(*ready, fromMs, toMs))
                continue;
            std::optional<qint64> sent = momentMs(line, "firedAt");
            if (!sent)
                sent = momentMs(placed, "createdAt");
            if (!sent)
                sent = momentMs(placed, "receivedAt");
            // Without a start, or with a start later than the ready mark, there is no meaningful
            // duration, and a negative one would pull the average down.
            if (!sent || *sent > *ready)
                continue;
            const Json *product = rowWithId(products, textOf(line, "productId"));
            // A product no longer on the menu still reports under the name stored in the line.
            QString name = product ? dishRussianName(*product) : textOf(line, "name");
            if (name.isEmpty())
                name = QStringLiteral("?");
            if (!dishes.count(name))
                order.push_back(name);
            DishTimes &times = dishes[name];
            // Part quantities round up and the minimum is 1: 0.3 counts as 1 portion and 2.5 as 3.
            // A listed dish therefore has a count of at least 1, which the division for the
            // average relies on.
            const double portions = line.contains("quantity") && line["quantity"].is_number()
                                        ? std::max(1.0, std::ceil(line["quantity"].get<double>()))
                                        : 1.0;
            // Three portions in 10 minutes and one in 20 give (30 + 20) / 4 = 12.5 minutes on
            // average.
            times.minutes += double(*ready - *sent) / 60000.0 * portions;
            times.count += portions;
            // The nearest target wins: the dish's, then its category's, then the location's. A
            // target of 0 is still a number, so it ends the search, and the row is then written
            // without a norm.
            std::optional<double> norm = cookMinutes(product);
            if (!norm && product)
                norm = cookMinutes(rowWithId(categories, textOf(*product, "categoryId")));
            if (!norm)
                norm = cookMinutes(location);
            times.norm = norm;
        }
    }
    Json rows = Json::array();
    for (const QString &name : order) {
        const DishTimes &times = dishes[name];
        const double average = times.minutes / times.count;
        Json row{{"name", name.toStdString()},
                 {"count", qint64(times.count)},
                 {"averageMinutes", minutesJson(average)}};
        // Also keeps the division away from a zero target. An average of 15 against a norm of 12
        // gives 25 percent over; an average of 9 is clamped to 0 instead of going negative.
        if (times.norm && *times.norm > 0) {
            row["norm"] = minutesJson(*times.norm);
            row["overNormPercent"] = qint64(std::max(0.0, std::round((average / *times.norm - 1) * 100)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Dispatch and transit keep their own counts because an order may have the marks for one leg and
// not for the other.
struct CourierSums
{
    qint64 delivered = 0;
    qint64 active = 0;
    double dispatch = 0;
    qint64 dispatched = 0;
    double transit = 0;
    qint64 transited = 0;
};

// Deliveries taken in the period and those on the way now: how many, and per
// courier how long packing and dispatch (taken to on the way) and the ride
// (on the way to delivered) took on average.
Json deliveryPart(const StandIn &service, const QString &locationId, std::optional<qint64> fromMs,
                  std::optional<qint64> toMs)
{
    qint64 total = 0;
    qint64 delivered = 0;
    qint64 active = 0;
    std::vector<QString> order;
    std::map<QString, CourierSums> couriers;
    static const Json none = Json::array();
    const Json &state = service.state();
    const Json &orders = state.contains("orders") ? state["orders"] : none;
    for (const Json &placed : orders) {
        if (textOf(placed, "locationId") != locationId || !placed.contains("delivery") ||
            !placed["delivery"].is_object() || textOf(placed, "status") == u"cancelled")
            continue;
        const QString status = textOf(placed, "deliveryStatus");
        const std::optional<qint64> taken = momentMs(placed, "receivedAt");
        const bool inside = taken && reportInPeriod(*taken, fromMs, toMs);
        const bool riding = status == u"on_the_way";
        // An order stays for either of two reasons: it was taken in the period, or it is on the
        // way now, whenever it was taken.
        if (!inside && !riding)
            continue;
        const Json *person = service.staffById(textOf(placed, "courierId"));
        CourierSums *sums = nullptr;
        // Without a known courier the order still counts in the location's figures but in no
        // courier's row. Couriers are grouped by name.
        if (person) {
            const QString name = textOf(*person, "name");
            if (!couriers.count(name))
                order.push_back(name);
            sums = &couriers[name];
        }
        // Counted before the period check, so `active` describes the present moment and can exceed
        // `total`.
        if (riding) {
            ++active;
            if (sums)
                ++sums->active;
        }
        if (!inside)
            continue;
        ++total;
        const std::optional<qint64> onTheWay = momentMs(placed, "onTheWayAt");
        const std::optional<qint64> arrived = momentMs(placed, "deliveredAt");
        if (status == u"delivered") {
            ++delivered;
            if (sums)
                ++sums->delivered;
        }
        if (!sums)
            continue;
        // `taken` is known to be set here because `inside` requires it. The marks decide, not the
        // status, so an order still on the way already adds its dispatch time. Marks in the wrong
        // order are skipped.
        if (onTheWay && *onTheWay >= *taken) {
            sums->dispatch += double(*onTheWay - *taken) / 60000.0;
            ++sums->dispatched;
        }
        if (onTheWay && arrived && *arrived >= *onTheWay) {
            sums->transit += double(*arrived - *onTheWay) / 60000.0;
            ++sums->transited;
        }
    }
    Json byCourier = Json::array();
    for (const QString &name : order) {
        const CourierSums &sums = couriers[name];
        Json row{{"name", name.toStdString()}, {"delivered", sums.delivered}, {"active", sums.active}};
        // A courier with no measured leg gets no key at all, so a missing average is not mistaken
        // for zero minutes.
        if (sums.dispatched)
            row["averageDispatchMinutes"] = std::llround(sums.dispatch / double(sums.dispatched));
        if (sums.transited)
            row["averageTransitMinutes"] = std::llround(sums.transit / double(sums.transited));
        byCourier.push_back(std::move(row));
    }
    return Json{{"total", total}, {"delivered", delivered}, {"active", active}, {"byCourier", byCourier}};
}

// The period's profit and loss: the receipts' revenue after discounts, their
// cost by the recipe cards, the register's expenses of the days in the
// period (a day counts by its noon on the business clock) and the service
// charge of the orders paid in it.
Json pnlPart(StandIn &service, const QString &locationId, std::optional<qint64> fromMs,
             std::optional<qint64> toMs)
{
    qint64 revenue = 0;
    qint64 cogs = 0;
    qint64 serviceCharge = 0;
    // Revenue and cost come from the flat receipts, while the service charge needs the separate
    // pass over the orders below, since a receipt record has no field for it.
    for (const ReportReceipt &r : service.reportReceipts().receipts()) {
        if (r.locationId != locationId || !reportInPeriod(r.closedAtMs, fromMs, toMs))
            continue;
        revenue += r.total;
        for (const ReportSaleLine &line : r.lines)
            cogs += line.cost;
    }
    // The charge of the paid orders the service holds, by when they were paid.
    static const Json none = Json::array();
    const Json &state = service.state();
    for (const Json &order : state.contains("orders") ? state["orders"] : none) {
        if (textOf(order, "locationId") != locationId || !order.value("paid", false) ||
            !order.contains("serviceCharge") || !order["serviceCharge"].is_number())
            continue;
        // Orders without a payment moment fall back to the closing one; with neither, the charge
        // cannot be placed in a period and is left out.
        std::optional<qint64> paid = momentMs(order, "paidAt");
        if (!paid)
            paid = momentMs(order, "closedAt");
        if (paid && reportInPeriod(*paid, fromMs, toMs))
            serviceCharge += std::llround(order["serviceCharge"].get<double>());
    }
    qint64 expenses = 0;
    for (const auto &[day, amount] : expensesOf(service, locationId)) {
        // Noon at UTC+5 is 07:00 UTC. A period cut at business midnight takes in the whole day's
        // expenses, while one that starts at 13:00 leaves that day out.
        const qint64 noon = QDateTime(day, QTime(12, 0), QTimeZone(5 * 3600)).toMSecsSinceEpoch();
        if (reportInPeriod(noon, fromMs, toMs))
            expenses += amount;
    }
    const qint64 gross = revenue - cogs;
    // With no revenue the margin is null, not 0. Revenue 1000 and cost 345 give 65.5.
    const Json margin =
        revenue > 0 ? Json(std::round(double(gross) / double(revenue) * 1000.0) / 10.0) : Json();
    // The service charge enters only the net profit: a gross of 655, expenses of 200 and a charge
    // of 50 leave 505.
    return Json{{"revenue", revenue},
                {"cogs", cogs},
                {"grossProfit", gross},
                {"grossMarginPercent", margin},
                {"expenses", expenses},
                {"serviceCharge", serviceCharge},
                {"netProfit", gross - expenses + serviceCharge}};
}

// Attendance entries at the location that began in the period, earliest
// first, each with the name of who worked.
Json timesheetPart(StandIn &service, const QString &locationId, std::optional<qint64> fromMs,
                   std::optional<qint64> toMs)
{
    std::vector<std::pair<qint64, Json>> entries;
    for (const Json &row : ResourceStore(service, QStringLiteral("org"), "attendance").rows()) {
        const std::optional<qint64> in = momentMs(row, "clockedInAt");
        // The clock-in alone decides: a shift begun before the period is left out even if it ended
        // inside it, and one still open is listed with a null end.
        if (textOf(row, "locationId") != locationId || !in || !reportInPeriod(*in, fromMs, toMs))
            continue;
        const Json *person = service.staffById(textOf(row, "userId"));
        entries.push_back({*in, Json{{"userName", person ? person->value("name", Json("")) : Json("")},
                                     {"clockedInAt", row.value("clockedInAt", Json())},
                                     {"clockedOutAt", row.value("clockedOutAt", Json())}}});
    }
    // Compares only the moments; the stable sort keeps entries with equal moments in the store's
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    Json out = Json::array();
    for (auto &entry : entries)
        out.push_back(std::move(entry.second));
    return out;
}

} // namespace

void addOperationsParts(StandIn &service, Json &document, const QString &locationId,
                        std::optional<qint64> fromMs, std::optional<qint64> toMs, bool extended)
{
    document["pnl"] = pnlPart(service, locationId, fromMs, toMs);
    document["timesheet"] = timesheetPart(service, locationId, fromMs, toMs);
    // The two sections above belong to the basic report too, so they are written before this exit.
    // The `extended` object must already exist, as ReportReceipts::document makes it; it is not
    // created here.
    if (!extended || !document.contains("extended") || !document["extended"].is_object())
        return;
    // Taken only after the top-level keys are added: an ordered_json object stores its members in
    // a vector, so adding one to `document` could leave this reference dangling.
    Json &ext = document["extended"];
    ext["kitchen"] = kitchenPart(service, locationId, fromMs, toMs);
    ext["delivery"] = deliveryPart(service, locationId, fromMs, toMs);
    ext["stock"] = stockReportPart(service, locationId, fromMs, toMs);
}

} // namespace standin
