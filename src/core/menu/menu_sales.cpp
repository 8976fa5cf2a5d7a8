/*
 * Reads the records around a sale: payment methods, sales channels, loyalty settings, promotions
 * and discount presets. Keys that identify a record are required, while amounts and lists have
 * defaults or stay empty.
 */
#include "core/menu/menu_sales.h"

#include "core/menu/record_reading.h"

namespace velk::core {

PaymentMethodOption PaymentMethodOption::fromJson(const Json &j)
{
    return {.key = json::req<QString>(j, "key"), .label = json::req<QString>(j, "label")};
}

SalesAggregator SalesAggregator::fromJson(const Json &j)
{
    return {.key = json::req<QString>(j, "key"), .label = json::req<QString>(j, "label")};
}

LoyaltySettings LoyaltySettings::fromJson(const Json &j)
{
    // With both keys absent the percentages are 0, the value at which loyalty customers aren't
    // offered.
    return {
        .bonusPercent = json::optNum(j, "bonusPercent", 0),
        .bonusMaxPayment = json::optNum(j, "bonusMaxPayment", 0),
    };
}

MenuPromotion MenuPromotion::fromJson(const Json &j)
{
    // An absent `minSubtotal` or `rewardPrice` stays empty instead of becoming 0, so a reward
    // priced at 0 differs from one with no price. `kind` is kept as sent and not checked against
    // the known kinds.
    return {
        .id = json::req<QString>(j, "id"),
        .name = json::req<QString>(j, "name"),
        .kind = json::req<QString>(j, "kind"),
        .minSubtotal = records::optMinorOrNone(j, "minSubtotal"),
        .triggerProductIds = records::optTexts(j, "triggerProductIds"),
        .rewardProductId = json::opt<QString>(j, "rewardProductId"),
        .rewardPrice = records::optMinorOrNone(j, "rewardPrice"),
        .comboProductIds = records::optTexts(j, "comboProductIds"),
        .sortOrder = records::optWhole(j, "sortOrder", 0),
    };
}

DiscountPreset DiscountPreset::fromJson(const Json &j)
{
    // Only the id is required: a record with nothing else becomes a nameless preset of 0 percent,
    // for which isPercent is true.
    return {
        .id = json::req<QString>(j, "id"),
        .name = json::optOr<QString>(j, "name", {}),
        .kind = json::optOr<QString>(j, "kind", QStringLiteral("percent")),
        .value = json::optInt(j, "value", 0),
    };
}

} // namespace velk::core
