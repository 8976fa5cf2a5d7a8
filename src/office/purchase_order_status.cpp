/*
 * Maps an order's stored status text to the key, label and badge colour shown for it, by exact,
 * case-sensitive comparison.
 */
#include "office/purchase_order_status.h"

#include "i18n/purchase_orders_l.h"

namespace velk::office {

PurchaseOrderStatus PurchaseOrderStatus::of(const Json &order, const PurchaseOrdersL &texts)
{
    const auto found = order.is_object() ? order.find("status") : order.end();
    // A status that is absent or not a string becomes empty text and so falls through to the draft
    // case.
    const std::string status = found != order.end() && found->is_string() ? found->get<std::string>() : "";
    if (status == "ordered")
        return {QStringLiteral("ordered"), texts.statusOrdered, 0xFF0A84FF};
    if (status == "received")
        return {QStringLiteral("received"), texts.statusReceived, 0xFF30D158};
    if (status == "cancelled")
        return {QStringLiteral("cancelled"), texts.statusCancelled, 0xFFAEAEB2};
    return {QStringLiteral("draft"), texts.statusDraft, 0xFFFFD60A};
}

} // namespace velk::office
