/*
 * Turns a job's input into one receipt request: payments are read first and summed into cash and
 * card, then each line becomes an item, and the request is put together last. The first entry that
 * cannot be read ends the whole conversion: its JsonShapeError is caught in the loop and thrown
 * again with list and position, as in `lines[2]: ...`, so no partial request is returned.
 */
#include "printing/fiscal_bridge_request.h"

#include <cmath>
#include <string>

namespace velk::printing {

namespace {

// A read that fails names the list and position, so the service's failed job
// says which line was broken.
[[noreturn]] void unreadable(const char *list, size_t index, const std::exception &error)
{
    throw JsonShapeError(std::string(list) + '[' + std::to_string(index) + "]: " + error.what());
}

const Json &listOf(const Json &input, const char *key)
{
    const auto it = input.find(key);
    if (it == input.end() || !it->is_array())
        throw JsonShapeError(std::string("\"") + key + "\": expected a list");
    return *it;
}

Json itemOf(const Json &line)
{
    json::reqObject(line, "line");
    const qint64 price = std::llround(json::reqNum(line, "total"));
    // Indexing a const object needs the key to exist, so a missing rate becomes null here and
    // fails the number check below.
    const Json &rate = line.contains("vatPercent") ? line["vatPercent"] : Json();
    if (!rate.is_number())
        throw JsonShapeError("\"vatPercent\": expected a number");
    Json item{{"name", json::req<QString>(line, "name")}, {"mxik", json::req<QString>(line, "ikpuCode")}};
    if (const auto packageCode = json::opt<QString>(line, "packageCode"))
        item["packageCode"] = *packageCode;
    item["amount"] = std::llround(json::reqNum(line, "quantity") * 1000.0);
    item["price"] = price;
    item["vatPercent"] = rate;
    item["vat"] = vatPortion(price, std::llround(rate.get<double>()));
    return item;
}

} // namespace

qint64 vatPortion(qint64 total, qint64 vatPercent)
{
    if (vatPercent <= 0)
        return 0;
    // The wide product cannot overflow before the division. A total of 1000 at 12 gives 12000 /
    // 112 = 107.14, so 107.
    const auto product = static_cast<__int128>(total) * vatPercent;
    return std::llround(static_cast<double>(product) / static_cast<double>(vatPercent + 100));
}

Json fiscalBridgeRequest(const Json &input, const QString &txid)
{
    json::reqObject(input, "input");
    // A null `refundOf` counts as absent and makes a sale.
    const bool refund = input.contains("refundOf") && !input["refundOf"].is_null();

    // Every method other than "cash" adds to `card`; each amount is rounded before it is added.
    qint64 cash = 0;
    qint64 card = 0;
    const Json &payments = listOf(input, "payments");
    for (size_t i = 0; i < payments.size(); ++i) {
        try {
            json::reqObject(payments[i], "payment");
            const qint64 amount = std::llround(json::reqNum(payments[i], "amount"));
            (json::req<QString>(payments[i], "method") == u"cash" ? cash : card) += amount;
        } catch (const JsonShapeError &error) {
            unreadable("payments", i, error);
        }
    }

    Json items = Json::array();
    const Json &lines = listOf(input, "lines");
    for (size_t i = 0; i < lines.size(); ++i) {
        try {
            items.push_back(itemOf(lines[i]));
        } catch (const JsonShapeError &error) {
            unreadable("lines", i, error);
        }
    }

    Json request{{"type", refund ? "refund" : "sale"}, {"txid", txid}};
    if (refund)
        request["refundReceiptId"] = input["refundOf"];
    request["received"] = Json{{"cash", cash}, {"card", card}};
    request["items"] = std::move(items);
    return request;
}

} // namespace velk::printing
