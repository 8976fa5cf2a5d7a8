/*
 * Rebuilds stored preorder lines as order lines against the present menu. The product, size,
 * options and promotion are looked up again by id, while guest, course, note and discount come
 * from the stored line. Each line is read on its own: a missing product raises the dropped count,
 * and an exception loses that line alone. Without a menu, or when the input is not an array, the
 * result is empty with nothing dropped.
 */
#include "till/holds/preorder_lines.h"

#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::till {

namespace {

// Limits the value before narrowing it, so 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int clampedInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The line as stored, or none for a product the menu no longer has. A value
// of the wrong type throws JsonShapeError.
std::optional<OrderLine> lineFrom(const Json &stored, const Menu &menu, const PricingContext &pricing)
{
    const Json &line = json::reqObject(stored, "line");
    const QString productId = json::req<QString>(line, "productId");
    const auto product = std::find_if(menu.products.cbegin(), menu.products.cend(),
                                      [&](const MenuProduct &each) { return each.id == productId; });
    if (product == menu.products.cend())
        return std::nullopt;

    OrderLineOptions options;
    options.portion = json::optNum(line, "portion", 1.0);
    const double quantity = json::optNum(line, "quantity", 1.0);
    // Zero, negative and non-finite amounts throw, so the caller skips the line without counting
    // it as dropped.
    if (!std::isfinite(quantity) || quantity <= 0 || !std::isfinite(options.portion) || options.portion <= 0)
        throw JsonShapeError("\"quantity\": expected a positive number");
    // A fraction can only be held as a weight: 0.5 of a piece product becomes qty 1 with weight
    // 0.5, while 3 becomes qty 3 with no weight. A product sold by weight takes this branch even
    // for a whole number.
    if (product->soldByWeight || quantity != std::trunc(quantity)) {
        options.qty = 1;
        options.weight = quantity;
    } else {
        options.qty = clampedInt(json::optInt(line, "quantity", 1));
    }

    if (const auto variantId = json::opt<QString>(line, "variantId")) {
        for (const ProductVariant &variant : product->variants) {
            if (variant.id == *variantId)
                options.variant = variant;
        }
    }
    // Only ids are taken from the stored modifiers. Labels and prices come from the menu's own
    // options, in menu order, and an id the menu lacks simply matches nothing.
    QSet<QString> chosen;
    if (!json::isAbsent(line, "modifiers")) {
        for (const Json &modifier : json::reqArray(line["modifiers"], "modifiers"))
            chosen.insert(json::req<QString>(json::reqObject(modifier, "modifier"), "id"));
    }
    for (const ModifierGroup &group : product->modifierGroups) {
        for (const ModifierOption &option : group.modifiers) {
            if (chosen.contains(option.id))
                options.modifiers.append(option);
        }
    }

    if (const auto promotionId = json::opt<QString>(line, "promotionId")) {
        for (const MenuPromotion &promotion : menu.promotions) {
            if (promotion.id != *promotionId)
                continue;
            options.promotionId = promotion.id;
            options.promotionName = promotion.name;
            options.promotionKind = promotion.kind;
            break;
        }
    }
    // A half or a promotion's piece was priced by its pair or its offer,
    // not by the menu: it keeps what it was stored at.
    if (options.portion != 1.0 || options.promotionId)
        options.priceOverride = json::optInt(line, "unitPrice", 0);

    // Guests count from 1, so a stored 0 or negative number goes to the first guest.
    options.guest = std::max(1, clampedInt(json::optInt(line, "guest", 1)));
    if (!json::isAbsent(line, "course"))
        options.course = clampedInt(json::reqInt(line, "course"));
    options.note = json::opt<QString>(line, "note");
    options.mixId = json::opt<QString>(line, "mixId");
    options.discountPercent = std::clamp(clampedInt(json::optInt(line, "discountPercent", 0)), 0, 100);
    options.excludedComponentIds = json::optOr<QStringList>(line, "excludedComponentIds", {});
    return OrderLine(*product, pricing, std::move(options));
}

} // namespace

PreorderLines PreorderLines::from(const Json &lines, const PricingContext &pricing)
{
    PreorderLines out;
    if (!pricing.menu || !lines.is_array())
        return out;
    for (const Json &stored : lines) {
        // The try block sits inside the loop, so that a throw ends one line and not the whole
        // order.
        try {
            if (std::optional<OrderLine> line = lineFrom(stored, *pricing.menu, pricing))
                out.lines.append(std::move(*line));
            else
                ++out.dropped;
        } catch (const std::exception &) {
            // One unreadable line does not cost the order its other lines.
        }
    }
    return out;
}

} // namespace velk::till
