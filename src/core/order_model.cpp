/*
 * Computes an order's money and writes it as the service's JSON. A line settles its unit price
 * first, then its amount by weight or quantity, then its own discount; the order sums the lines
 * and applies its discount to those still eligible. Amounts are in minor units, sums run in 128
 * bits and are narrowed at the end, and percentage discounts are rounded to whole currency units.
 * Nothing is cached, so a total read after a field changes reflects the change.
 */
#include "core/order_model.h"

#include "core/numbers/format.h"
#include "core/uuid.h"
#include "i18n/service_l.h"
#include "i18n/string_table.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::core {

namespace {

// A percentage of an amount in whole currency units, rounded half away from
// zero: the double steps are the rule, (amount × percent) ÷ 100 ÷ 100.
__int128 wholeUnitsPercent(qint64 amount, int percent)
{
    // 12345 at 10 percent is 123.45 units, which rounds to 123 and returns 12300.
    const double units = double(amount) * double(percent) / 100.0 / 100.0;
    // Beyond any real amount; llround would have no answer there.
    constexpr double kEdge = 9.0e16;
    // The edge times 100 is 9.0e18, which still fits in 64 bits.
    if (!(std::fabs(units) < kEdge))
        return __int128(units > 0 ? kEdge : -kEdge) * 100;
    return __int128(std::llround(units)) * 100;
}

// A local 15:00 at UTC+3 is written as 12:00 with a trailing Z.
QString isoUtc(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// An absent value becomes an explicit null, so the key stays in the JSON.
Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

QString joinedIds(const QList<ModifierOption> &options)
{
    QStringList ids;
    ids.reserve(options.size());
    for (const auto &option : options)
        ids.append(option.id);
    return ids.join(u',');
}

} // namespace

// ---- line ------------------------------------------------------------------

OrderLine::OrderLine(MenuProduct p, qint64 price, OrderLineOptions options)
    : OrderLineOptions(std::move(options))
    , id(newUuid())
    , product(std::move(p))
    , listPrice(price)
{}

// The product is copied, not moved, into the other constructor: priceOf(p) reads it in the same
// call, and the order in which arguments are evaluated is not fixed.
OrderLine::OrderLine(MenuProduct p, const PricingContext &pricing, OrderLineOptions options)
    : OrderLine(p, pricing.priceOf(p), std::move(options))
{
    if (const MenuPriceRule *rule = pricing.ruleFor(product))
        priceRule = *rule;
}

qint64 OrderLine::baseUnitPrice() const
{
    __int128 price = listPrice;
    if (variant)
        price += variant->priceDelta;
    for (const auto &option : modifiers)
        price += option.priceDelta;
    // The floor applies to the finished sum, not to each step: 100 - 150 + 80 gives 30, while 100
    // - 150 alone gives 0.
    return price < 0 ? 0 : saturatedMinor(price);
}

qint64 OrderLine::unitPrice() const
{
    // An override replaces the whole price, variant and option deltas included, and an override of
    // 0 counts as a price.
    return priceOverride ? *priceOverride : baseUnitPrice();
}

qint64 OrderLine::amountAt(qint64 price) const
{
    // A weighed line is priced by its weight alone; qty plays no part.
    if (weight)
        return lineAmount(price, *weight);
    return saturatedMinor(__int128(price) * qty);
}

qint64 OrderLine::total() const
{
    return amountAt(unitPrice());
}

qint64 OrderLine::discount() const
{
    if (discountPercent == 0)
        return 0;
    const qint64 amount = total();
    const __int128 d = wholeUnitsPercent(amount, discountPercent);
    // Rounding up to a whole unit can exceed a small amount: 50 at 100 percent is 0.5 units,
    // rounds to 100, and is held at 50.
    return d > amount ? amount : saturatedMinor(d);
}

qint64 OrderLine::netTotal() const
{
    return saturatedMinor(__int128(total()) - discount());
}

qint64 OrderLine::promoSavings() const
{
    if (!promotionId)
        return 0;
    // Both amounts use the same weight or quantity, so only the unit price differs: base 500,
    // override 400 and qty 3 save 300. An override above the base price saves 0.
    const __int128 saved = __int128(amountAt(baseUnitPrice())) - amountAt(unitPrice());
    return saved < 1 ? 0 : saturatedMinor(saved);
}

QString OrderLine::title(const QString &language) const
{
    QString out;
    if (mixId)
        out += QStringLiteral("½ ");
    out += product.label(language);
    if (variant)
        out += u' ' + variant->label(language);
    return out;
}

bool OrderLine::sameItemAs(const OrderLine &other) const
{
    // A half of a mix and a weighed portion are each one of a kind.
    if (mixId || other.mixId || weight || other.weight)
        return false;
    // An override equal to the computed price still differs from no override.
    if (promotionId != other.promotionId || priceOverride != other.priceOverride)
        return false;
    if (product.id != other.product.id)
        return false;
    const std::optional<QString> variantId = variant ? std::optional(variant->id) : std::nullopt;
    const std::optional<QString> otherVariantId =
        other.variant ? std::optional(other.variant->id) : std::nullopt;
    if (variantId != otherVariantId)
        return false;
    if (guest != other.guest || course != other.course)
        return false;
    // A missing note and an empty one count as the same.
    if (note.value_or(QString()) != other.note.value_or(QString()))
        return false;
    // The ids are compared in list order, so the same options picked in another order make a
    // separate line.
    return joinedIds(modifiers) == joinedIds(other.modifiers) &&
           excludedComponentIds.join(u',') == other.excludedComponentIds.join(u',');
}

Json OrderLine::toApi(const QString &language) const
{
    Json options = Json::array();
    for (const auto &option : modifiers) {
        options.push_back(
            Json{{"id", option.id}, {"name", option.label(language)}, {"priceDelta", option.priceDelta}});
    }
    // These keys are present on every line, with null where a choice is missing. The ones added
    // below appear only when they depart from their default.
    Json out = {
        {"productId", product.id},
        {"variantId", variant ? Json(variant->id) : Json(nullptr)},
        {"quantity", weight ? jsonQty(*weight) : Json(qty)},
        {"unitPrice", unitPrice()},
        {"modifiers", std::move(options)},
        {"note", textOrNull(note)},
        {"course", course ? Json(*course) : Json(nullptr)},
        {"guest", guest},
    };
    if (portion != 1.0)
        out["portion"] = portion;
    if (mixId)
        out["mixId"] = *mixId;
    if (!excludedComponentIds.isEmpty())
        out["excludedComponentIds"] = json::fromStringList(excludedComponentIds);
    if (discountPercent > 0)
        out["discountPercent"] = discountPercent;
    if (promotionId)
        out["promotionId"] = *promotionId;
    return out;
}

// ---- delivery --------------------------------------------------------------

Json DeliveryInfo::toApi() const
{
    return {
        {"name", name},
        {"phone", phone},
        {"address", address},
        {"at", at ? Json(isoUtc(*at)) : Json(nullptr)},
    };
}

// ---- order -----------------------------------------------------------------

TillOrder::TillOrder(int n, QDateTime created)
    : clientUuid(newUuid())
    , number(n)
    , createdAt(std::move(created))
{}

qint64 TillOrder::subtotal() const
{
    __int128 sum = 0;
    for (const auto &line : lines)
        sum += line.total();
    return saturatedMinor(sum);
}

qint64 TillOrder::discount() const
{
    // Two sums from one pass: the discounts lines carry themselves, and the amount the order's
    // discount may still touch.
    __int128 own = 0;
    __int128 eligible = 0;
    for (const auto &line : lines) {
        own += line.discount();
        // A line with its own discount, and a gift certificate, never take
        // the order's discount as well.
        if (line.discountPercent == 0 && !line.product.isGiftCertificate)
            eligible += line.total();
    }
    __int128 orderPart = 0;
    // A set amount wins even when it is 0. It is held between 0 and the eligible sum, so 5000 off
    // an eligible 3000 takes 3000.
    if (discountAmount) {
        orderPart = std::max<__int128>(0, std::min<__int128>(*discountAmount, eligible));
    } else if (discountPercent != 0) {
        const qint64 base = saturatedMinor(eligible);
        // The percentage is rounded once, on the sum: two lines of 1500 at 10 percent give 300,
        // where rounding each line would give 200 + 200. The minimum stops that rounding from
        // exceeding the eligible sum.
        orderPart = std::min(wholeUnitsPercent(base, discountPercent), eligible);
    }
    return saturatedMinor(own + orderPart);
}

qint64 TillOrder::total() const
{
    return saturatedMinor(__int128(subtotal()) - discount());
}

qint64 TillOrder::promoSavings() const
{
    __int128 sum = 0;
    for (const auto &line : lines)
        sum += line.promoSavings();
    return saturatedMinor(sum);
}

qint64 TillOrder::fullSubtotal() const
{
    // The sum before promotions: subtotal already holds the overridden prices, so the savings are
    // added back. Discounts are not taken off here.
    return saturatedMinor(__int128(subtotal()) + promoSavings());
}

QList<AppliedPromotion> TillOrder::appliedPromotions() const
{
    // The hash has no dependable order, so this list remembers where each promotion first
    // occurred.
    QList<QString> order;
    QHash<QString, AppliedPromotion> byId;
    for (const auto &line : lines) {
        if (!line.promotionId)
            continue;
        const QString &pid = *line.promotionId;
        // Must come before byId[pid] below, which inserts a missing key and would make every
        // promotion look already seen.
        if (!byId.contains(pid))
            order.append(pid);
        AppliedPromotion &promotion = byId[pid];
        promotion.saved = saturatedMinor(__int128(promotion.saved) + line.promoSavings());
        // The last line of the promotion names it.
        promotion.name = line.promotionName.value_or(QString());
    }
    QList<AppliedPromotion> out;
    for (const auto &pid : order) {
        const AppliedPromotion &promotion = byId[pid];
        // A promotion that lowered no price is left out.
        if (promotion.saved > 0)
            out.append(promotion);
    }
    return out;
}

qint64 TillOrder::count() const
{
    qint64 sum = 0;
    for (const auto &line : lines)
        sum += line.qty;
    return sum;
}

QString TillOrder::name() const
{
    if (guestName)
        return fmt(serviceL().banquetTitle, {{QStringLiteral("name"), *guestName}});
    return fmt(serviceL().orderTitle, {{QStringLiteral("n"), QString::number(number)}});
}

QString TillOrder::displayName(const OrderNameTexts &strings) const
{
    if (guestName)
        return strings.banquet + QStringLiteral(": ") + *guestName;
    // A copy, because replace changes the string in place and the caller's texts are const.
    QString text = strings.orderNumber;
    return text.replace(QStringLiteral("{n}"), QString::number(number));
}

Json TillOrder::toApi(const OrderApiArgs &args) const
{
    Json lineList = Json::array();
    for (const auto &line : lines)
        lineList.push_back(line.toApi(args.language));

    const qint64 orderDiscount = discount();
    // The waiter is the cashier, and only when there is a table. Without a table the guest count
    // is sent only from two guests up.
    Json out = {
        {"clientUuid", clientUuid},
        {"locationId", args.locationId},
        {"shiftId", textOrNull(args.shiftId)},
        {"cashierId", args.cashierId},
        {"tableId", table ? Json(table->id) : Json(nullptr)},
        {"waiterId", table ? Json(args.cashierId) : Json(nullptr)},
        {"guestCount", table || guests >= 2 ? Json(guests) : Json(nullptr)},
        {"priority", priority},
        {"lines", std::move(lineList)},
        {"subtotal", subtotal()},
        {"discount", orderDiscount},
    };
    if (orderDiscount > 0 && discountName)
        out["discountName"] = *discountName;
    // Bonuses and rounding come off after the discount: 10000 less 1000, 500 and 20 sends 8480.
    // Tip and service charge are not part of this figure; they travel in their own keys.
    out["total"] = saturatedMinor(__int128(total()) - args.bonusUsed - args.rounding);
    if (args.bonusUsed > 0)
        out["bonusUsed"] = args.bonusUsed;
    if (args.rounding > 0)
        out["rounding"] = args.rounding;
    if (args.tip > 0)
        out["tip"] = args.tip;
    if (args.serviceCharge > 0)
        out["serviceCharge"] = args.serviceCharge;
    if (customer && !customer->id.isEmpty())
        out["customerId"] = customer->id;
    // Sent even when empty, unlike the prepayments.
    out["payments"] = args.payments;
    if (args.prepayments.is_array() && !args.prepayments.empty())
        out["prepayments"] = args.prepayments;
    if (delivery)
        out["delivery"] = delivery->toApi();
    if (banquetId)
        out["banquetId"] = *banquetId;
    // An explicit source wins; otherwise delivery details decide between the two defaults.
    out["source"] = source ? *source : delivery ? QStringLiteral("own_delivery") : QStringLiteral("pos");
    // The moment of sale from the arguments, not the order's own createdAt.
    out["createdAt"] = isoUtc(args.createdAt);
    return out;
}

Json settlementPayments(qint64 prepaid, const QString &defaultMethod, const Json &payments)
{
    Json out = Json::array();
    if (prepaid > 0)
        out.push_back(Json{{"method", "prepayment"}, {"amount", prepaid}});
    // Anything but an array adds no payments.
    if (payments.is_array()) {
        for (const auto &payment : payments)
            out.push_back(payment);
    }
    // With nothing prepaid and nothing taken, one zero payment by the default method keeps the
    // list from being empty.
    if (out.empty())
        out.push_back(Json{{"method", defaultMethod}, {"amount", 0}});
    return out;
}

} // namespace velk::core
