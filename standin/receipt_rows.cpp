/*
 * Turns stored orders and shifts into the JSON for lists of receipts and for a single receipt. row
 * gives the short form of an order, data the full one, and shiftRow sums up a shift by counting
 * its paid orders. row and data both take their total from refundable, so they show what is left
 * after refunds. Names, cashier, settings and fiscal details are joined in from the service's
 * other lists by id, and several optional values are left out rather than sent as null.
 */
#include "receipt_rows.h"

#include "pos_state.h"
#include "routes.h"

namespace standin::receipts {

using pos::byId;
using pos::list;
using pos::number;
using pos::text;

namespace {

// A multilingual name in Russian, else its first text; a plain text as it is.
Json russianName(const Json &name)
{
    if (name.is_string())
        return name;
    if (!name.is_object())
        return Json();
    if (name.contains("ru") && name["ru"].is_string())
        return name["ru"];
    // Reached when ru is missing or not a text: {"ru": null, "uz": "Non"} gives Non, and a name
    // with no text at all ends as null.
    for (const auto &[language, value] : name.items()) {
        if (value.is_string())
            return value;
    }
    return Json();
}

Json receiptItem(StandIn &service, const Json &line)
{
    const Json *product = byId(list(service, "products"), text(line, "productId"));
    // A name stored on the line wins over the menu's, so the receipt keeps it even if the product
    // is renamed.
    Json item = {{"name", line.contains("name") && line["name"].is_string()
                              ? line["name"]
                              : russianName(pos::productName(service, text(line, "productId")))}};
    if (product && line.contains("variantId") && line["variantId"].is_string()) {
        // A copy, because byId takes a Json it may change while product is const; variant points
        // into this copy and must not outlive it.
        Json variants = product->value("variants", Json::array());
        if (const Json *variant = byId(variants, text(line, "variantId")))
            item["variantName"] = russianName(variant->value("name", Json()));
    }
    item["quantity"] = line.value("quantity", Json(1));
    item["unitPrice"] = line.value("unitPrice", Json(0));
    if (product && product->value("soldByWeight", false))
        item["weightUnit"] = product->value("unit", Json("kg"));
    Json modifiers = Json::array();
    for (const auto &modifier : line.value("modifiers", Json::array())) {
        if (modifier.is_object())
            modifiers.push_back({{"name", russianName(modifier.value("name", Json()))}});
    }
    if (!modifiers.empty())
        item["modifiers"] = std::move(modifiers);
    for (const char *code : {"packageCode", "ikpuCode"}) {
        if (product && product->contains(code))
            item[code] = (*product)[code];
    }
    return item;
}

// The first of the keys the order has: the seed's names come first, the
// fiscal queue's after them.
Json firstOf(const Json &order, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (order.contains(key) && !order[key].is_null())
            return order[key];
    }
    return Json();
}

} // namespace

bool isReceipt(const Json &order)
{
    // An order without the flag is not a receipt. shiftRow applies this test; row and data do not,
    // so their callers choose the orders.
    return order.value("paid", false);
}

qint64 refundable(const Json &order)
{
    // An order stored without a total (none from a till) counts what was paid.
    qint64 left = 0;
    if (order.contains("total") && order["total"].is_number()) {
        left = number(order, "total");
    } else {
        for (const auto &payment : order.value("payments", Json::array()))
            left += number(payment, "amount");
    }
    for (const auto &refund : order.value("refunds", Json::array()))
        left -= number(refund, "amount");
    // With a total of 50000 and refunds of 20000 and 10000, 20000 is left; refunds above the total
    // give 0, not a negative amount.
    return std::max<qint64>(0, left);
}

std::optional<std::string> fiscalStatus(StandIn &service, const Json &order)
{
    // The order's own status comes first, then a fiscal sign as proof of sending, and only then
    // the job queue.
    if (order.contains("fiscalStatus") && order["fiscalStatus"].is_string())
        return order["fiscalStatus"].get<std::string>();
    if (order.contains("fiscalSign") && !order["fiscalSign"].is_null())
        return "sent";
    const Json id = order.value("id", Json());
    for (const auto &job : list(service, "fiscalJobs")) {
        const Json &link = job["link"];
        // A job with a refundId concerns a refund of the order and must not decide the status of
        // the sale itself.
        if (!link.is_object() || link.value("orderId", Json()) != id || link.contains("refundId"))
            continue;
        const std::string status = job.value("status", std::string());
        if (status == "done")
            return "sent";
        // The first matching job decides: done reads as sent, and a status other than done or
        // failed counts as pending.
        return status == "failed" ? "failed" : "pending";
    }
    return std::nullopt;
}

Json row(StandIn &service, const Json &order)
{
    Json out = {{"id", order.value("id", Json())},
                {"number", order.value("number", Json())},
                {"createdAt", firstOf(order, {"createdAt", "receivedAt"})},
                {"total", refundable(order)}};
    if (order.contains("receiptNumber"))
        out["receiptNumber"] = order["receiptNumber"];
    if (const auto status = fiscalStatus(service, order))
        out["fiscalStatus"] = *status;
    return out;
}

Json shiftRow(StandIn &service, const Json &shift)
{
    qint64 orders = 0;
    const Json id = shift.value("id", Json());
    for (const auto &order : list(service, "orders"))
        orders += order.value("shiftId", Json()) == id && isReceipt(order) ? 1 : 0;
    Json out = {{"id", id},
                {"status", shift.value("status", Json())},
                {"openedAt", shift.value("openedAt", Json())},
                {"openedByName", shift.value("openedByName", Json())}};
    // A shift in any other state has the key, null when no closing time is stored.
    if (text(shift, "status") != u"open")
        out["closedAt"] = shift.value("closedAt", Json());
    out["orderCount"] = orders;
    return out;
}

Json data(StandIn &service, const Json &order)
{
    const QString locationId = text(order, "locationId");
    const Json *location = byId(list(service, "locations"), locationId);
    Json items = Json::array();
    for (const auto &line : order.value("lines", Json::array()))
        items.push_back(receiptItem(service, line));
    Json payments = Json::array();
    for (const auto &payment : order.value("payments", Json::array())) {
        if (!payment.is_object())
            continue;
        Json out = {{"method", payment.value("method", Json())},
                    {"amount", payment.value("amount", Json(0))}};
        if (payment.contains("label") && payment["label"].is_string())
            out["label"] = payment["label"];
        payments.push_back(std::move(out));
    }
    // The till's total is already net of the bonus and the rounding; the
    // receipt's discount holds both, so that its lines add up.
    const qint64 rounding = number(order, "rounding");
    // With subtotal 100000, discount 5000, bonus 2000 and rounding 300, the discount shown is
    // 7300, and 100000 - 7300 gives 92700 before any service charge. rounding is also sent on its
    // own but is already inside discount, so it must not be subtracted twice.
    Json out = {{"orderNumber", order.value("number", Json())},
                {"createdAt", firstOf(order, {"createdAt", "receivedAt"})},
                {"locationName", location ? location->value("name", Json()) : Json()},
                {"items", std::move(items)},
                {"payments", std::move(payments)},
                {"subtotal", number(order, "subtotal")},
                {"discount", number(order, "discount") + number(order, "bonusUsed") + rounding},
                {"rounding", rounding},
                {"serviceCharge", number(order, "serviceCharge")},
                {"total", refundable(order)}};
    // The shift's chosen receipt cashier, else who took the order.
    const Json *shift = byId(list(service, "shifts"), text(order, "shiftId"));
    const Json chosen = shift ? shift->value("receiptCashierName", Json()) : Json();
    const Json *cashier = service.staffById(text(order, "cashierId"));
    // The name chosen on the shift counts only if it is a text; with neither that nor a named
    // staff member, the key is left out.
    const Json cashierName = chosen.is_string() ? chosen : cashier ? cashier->value("name", Json()) : Json();
    if (!cashierName.is_null())
        out["cashierName"] = cashierName;
    // The number the till printed on the paper, kept as the till sent it.
    if (order.contains("receiptNumber"))
        out["receiptNumber"] = order["receiptNumber"];
    for (const auto &row : list(service, "receiptSettings")) {
        if (text(row, "locationId") != locationId)
            continue;
        // Works on a copy so that the stored row keeps its locationId. The loop does not stop at a
        // match, so the last row for the location wins.
        Json settings = row;
        settings.erase("locationId");
        out["settings"] = std::move(settings);
    }
    const Json sign = firstOf(order, {"fiscalSign"});
    // Without a sign, none of the fiscal keys below is added.
    if (!sign.is_null()) {
        out["fiscalSign"] = sign;
        out["fiscalQrUrl"] = firstOf(order, {"fiscalQrUrl", "fiscalUrl"});
        out["fiscalReceiptNo"] = firstOf(order, {"fiscalReceiptNo", "fiscalReceiptId"});
        const Json terminal = firstOf(order, {"fiscalTerminal"});
        out["fiscalTerminal"] =
            terminal.is_null() && location ? location->value("fiscalModuleId", Json()) : terminal;
        // The sign itself stays; these three are dropped when none of their sources had a value.
        for (const char *key : {"fiscalQrUrl", "fiscalReceiptNo", "fiscalTerminal"}) {
            if (out[key].is_null())
                out.erase(key);
        }
    }
    return out;
}

} // namespace standin::receipts
