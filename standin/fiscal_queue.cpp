/*
 * Keeps fiscal jobs as JSON objects in the service's shared state and moves them between queued,
 * leased, done and failed. A sale or refund becomes a job with the module's input and a link back
 * to the order; listFor() hands jobs out under a timed lease, and report() closes or requeues them
 * and copies the fiscal details to the linked sale or refund. No timer ends a lease: expiry shows
 * when leaseUntil is compared with the service clock during a listing or a report.
 */
#include "fiscal_queue.h"

#include "pos_state.h"
#include "routes.h"

namespace standin {

namespace {

// Gives an empty string for an unknown location and for a fiscalModuleId that is missing or not a
// string. Both sale and refund take that as a reason to queue nothing.
std::string moduleOf(StandIn &service, const QString &locationId)
{
    const Json *location = pos::byId(pos::list(service, "locations"), locationId);
    if (!location || !location->contains("fiscalModuleId") || !(*location)["fiscalModuleId"].is_string())
        return {};
    return (*location)["fiscalModuleId"].get<std::string>();
}

// The order's lines as the fiscal module wants them: name, classification
// code, quantity, the line's amount and its VAT rate.
Json fiscalLines(StandIn &service, const Json &order)
{
    Json lines = Json::array();
    for (const auto &line : order.value("lines", Json::array())) {
        const QString productId = pos::text(line, "productId");
        const Json *product = pos::byId(pos::list(service, "products"), productId);
        const Json name = pos::productName(service, productId);
        // A translated name is reduced to its Russian text and a plain string is used as it is;
        // anything else is shown as "?".
        const Json shown = name.is_object() ? name.value("ru", Json("?")) : name;
        // A line whose product is no longer found still goes out, with a code of zeros and 12
        // percent VAT, so its amount is not lost from the receipt.
        Json out{{"name", shown.is_string() ? shown : Json("?")},
                 {"ikpuCode", product ? product->value("ikpuCode", std::string("00000000000000000"))
                                      : std::string("00000000000000000")}};
        if (product && product->contains("packageCode") && (*product)["packageCode"].is_string())
            out["packageCode"] = (*product)["packageCode"];
        out["quantity"] = line.value("quantity", Json(1));
        out["total"] = pos::lineAmount(line);
        out["vatPercent"] = product ? product->value("vatPercent", Json(12)) : Json(12);
        lines.push_back(std::move(out));
    }
    return lines;
}

Json paymentsOf(const Json &payments)
{
    Json out = Json::array();
    for (const auto &payment : payments) {
        if (payment.is_object())
            out.push_back({{"method", payment.value("method", Json("cash"))},
                           {"amount", payment.value("amount", Json(0))}});
    }
    return out;
}

} // namespace

QString FiscalQueue::enqueue(const QString &locationId, Json input, Json link)
{
    const QString id = pos::nextId(m_service, QStringLiteral("fj"));
    // holder and leaseUntil are null until a lease is given, so code must check the status before
    // reading leaseUntil as a number. New jobs go to the end of the array, and that order is the
    // queue order.
    Json job{{"id", str(id)},
             {"locationId", str(locationId)},
             {"input", std::move(input)},
             {"status", "queued"},
             {"holder", Json()},
             {"leaseUntil", Json()},
             {"link", std::move(link)},
             {"result", Json()}};
    pos::list(m_service, "fiscalJobs").push_back(std::move(job));
    return id;
}

void FiscalQueue::enqueueSale(const Json &order)
{
    const QString locationId = pos::text(order, "locationId");
    const std::string module = moduleOf(m_service, locationId);
    if (module.empty())
        return;
    enqueue(locationId,
            Json{{"fiscalModuleId", module},
                 {"lines", fiscalLines(m_service, order)},
                 {"payments", paymentsOf(order.value("payments", Json::array()))}},
            Json{{"orderId", order.value("id", Json())}});
}

void FiscalQueue::enqueueRefund(const Json &order, const Json &refund)
{
    const QString locationId = pos::text(order, "locationId");
    const std::string module = moduleOf(m_service, locationId);
    if (module.empty())
        return;
    // A refund names the sale's fiscal receipt; one refunded before its sale
    // was signed names none the module knows, and the bridge refuses it.
    const Json saleReceipt = order.value("fiscalReceiptId", Json(""));
    // A refund goes out as one line for its whole amount, not as the products returned. Refunding
    // 15000 gives a line total of 15000 and one payment of 15000, so both sides agree.
    Json lines = Json::array({{{"name", "Возврат"},
                               {"ikpuCode", "00000000000000000"},
                               {"quantity", 1},
                               {"total", refund.value("amount", Json(0))},
                               {"vatPercent", 12}}});
    enqueue(locationId,
            Json{{"fiscalModuleId", module},
                 {"refundOf", saleReceipt},
                 {"lines", std::move(lines)},
                 {"payments", Json::array({{{"method", refund.value("method", Json("cash"))},
                                            {"amount", refund.value("amount", Json(0))}}})}},
            Json{{"orderId", order.value("id", Json())}, {"refundId", refund.value("id", Json())}});
}

Json FiscalQueue::listFor(const QString &locationId, const QString &holder)
{
    const qint64 now = m_service.nowMs();
    const std::string location = str(locationId);
    const std::string who = str(holder);
    Json listed = Json::array();
    // Stamps the job and adds its id and input to the listing; lease details stay in the state.
    // Listing a held job renews it: leased at 0 ms it would end at 180000, but listed again at
    // 60000 it ends at 240000.
    auto lease = [&](Json &job) {
        job["status"] = "leased";
        job["holder"] = who;
        job["leaseUntil"] = now + kLeaseMs;
        listed.push_back({{"id", job["id"]}, {"input", job["input"]}});
    };
    auto leasedTo = [&](const Json &job) {
        // The status is tested first because leaseUntil is null on a queued job and get() would
        // throw. A lease that ends exactly now counts as run out.
        return job["status"] == "leased" && job["leaseUntil"].get<qint64>() > now;
    };
    Json &all = pos::list(m_service, "fiscalJobs");
    // First what the device already holds: a relay that lost a report (or
    // stopped mid-list) picks its own jobs up again.
    for (auto &job : all) {
        // Jobs renewed here have a running lease, so the second loop passes over them and none is
        // listed twice. With two held and six queued jobs, the device gets its two and then the
        // first three queued.
        if (int(listed.size()) < kListLimit && job["locationId"] == location && leasedTo(job) &&
            job["holder"] == who)
            lease(job);
    }
    for (auto &job : all) {
        if (int(listed.size()) >= kListLimit)
            break;
        if (job["locationId"] != location)
            continue;
        const bool open = job["status"] == "queued" || (job["status"] == "leased" && !leasedTo(job));
        if (open)
            lease(job);
    }
    return listed;
}

Json *FiscalQueue::find(const QString &locationId, const QString &jobId)
{
    Json *job = pos::byId(pos::list(m_service, "fiscalJobs"), jobId);
    // A job of another location is treated as not found, so a device cannot report on it even with
    // the right id.
    return job && (*job)["locationId"] == str(locationId) ? job : nullptr;
}

Reply FiscalQueue::report(const QString &locationId, const QString &jobId, const QString &holder,
                          const Json &result)
{
    Json *job = find(locationId, jobId);
    if (!job)
        return Reply::message(404, QStringLiteral("Задание не найдено"));
    // Checked before the result's form, so a repeated report on a closed job gets 409 even if it
    // is malformed.
    if ((*job)["status"] == "done" || (*job)["status"] == "failed")
        return Reply::message(409, QStringLiteral("Задание закрыто"));
    if (!result.is_object() || !result.contains("ok") || !result["ok"].is_boolean())
        return Reply::message(400, QStringLiteral("Неверный результат"));
    // A late failure from a device whose lease ran out must not take the job
    // from the device that holds it now: that one may be printing it. A late
    // success stands: the receipt was printed.
    const bool heldByAnother = (*job)["status"] == "leased" && (*job)["holder"] != str(holder) &&
                               (*job)["leaseUntil"].get<qint64>() > m_service.nowMs();
    if (heldByAnother && !result["ok"].get<bool>())
        return Reply::message(409, QStringLiteral("Задание у другого устройства"));
    (*job)["result"] = result;
    (*job)["reportedBy"] = str(holder);
    (*job)["holder"] = Json();
    (*job)["leaseUntil"] = Json();
    // A retryable failure goes back to queued without moving in the array, so it is handed out
    // ahead of younger jobs. Any other failure is final.
    if (result["ok"].get<bool>()) {
        (*job)["status"] = "done";
        const Json &link = (*job)["link"];
        if (Json *order = pos::findOrder(m_service, pos::text(link, "orderId"))) {
            // A refund's details are written to its own entry, which leaves the sale's
            // fiscalReceiptId intact for later refunds to name. If the order or refund is not
            // found, nothing is copied but the job is still done.
            Json *target = order;
            if (!pos::text(link, "refundId").isEmpty() && (*order)["refunds"].is_array())
                target = pos::byId((*order)["refunds"], pos::text(link, "refundId"));
            if (target) {
                (*target)["fiscalReceiptId"] = result.value("receiptId", Json());
                (*target)["fiscalSign"] = result.value("fiscalSign", Json());
                (*target)["fiscalUrl"] = result.value("qrUrl", Json());
            }
        }
    } else {
        (*job)["status"] = result.value("retryable", false) ? "queued" : "failed";
    }
    return Reply::json(Json{{"ok", true}});
}

Json FiscalQueue::jobs(const QString &locationId) const
{
    Json out = Json::array();
    // Done and failed jobs are included. value() with a default leaves the state unchanged and
    // gives an empty list when no job was ever queued.
    for (const auto &job : m_service.state().value("fiscalJobs", Json::array())) {
        if (job.value("locationId", std::string()) == str(locationId))
            out.push_back(job);
    }
    return out;
}

} // namespace standin
