#include "till/order/promotions.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace velk::till {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr int kMaxQty = std::numeric_limits<int>::max();

bool isGiftLine(const OrderLine &line)
{
    return line.promotionKind == u"gift";
}

bool carries(const OrderLine &line, const MenuPromotion &promotion)
{
    return line.promotionId == promotion.id;
}

// What gift thresholds are measured on: every line but the gifts themselves,
// at its total before discounts.
__int128 nonGiftTotal(const TillOrder &order)
{
    __int128 sum = 0;
    for (const OrderLine &line : order.lines) {
        if (!isGiftLine(line))
            sum += line.total();
    }
    return sum;
}

// Each distinct id with the number of times it occurs, in order of first
// appearance.
QList<QPair<QString, qint64>> countById(const QStringList &productIds)
{
    QList<QPair<QString, qint64>> counts;
    for (const QString &id : productIds) {
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto &c) { return c.first == id; });
        if (found == counts.end())
            counts.append({id, 1});
        else
            ++found->second;
    }
    return counts;
}

// The set price split over the entries in proportion to their list prices
// (evenly when they are all free), truncating; the first share takes what
// truncation left over, so the shares add up to the set price. Products are
// taken wide: a set price times a list price does not fit 64 bits.
QList<qint64> setShares(qint64 setPrice, const QList<qint64> &basePrices)
{
    const auto n = basePrices.size();
    __int128 weights = 0;
    for (qint64 price : basePrices)
        weights += price;
    QList<qint64> shares;
    shares.reserve(n);
    __int128 sum = 0;
    for (qint64 price : basePrices) {
        const __int128 share = weights == 0 ? __int128(setPrice) / n : __int128(setPrice) * price / weights;
        shares.append(saturatedMinor(share));
        sum += shares.last();
    }
    shares[0] = saturatedMinor(__int128(shares[0]) + setPrice - sum);
    return shares;
}

// One product of a combo at one share of the set price.
struct SetEntry
{
    qint64 perSet = 0;
    qint64 price = 0;
    QString productId;
};

QString entryKey(const QString &productId, qint64 price)
{
    return productId + u'|' + QString::number(price);
}

bool isEntryLine(const OrderLine &line, const MenuPromotion &combo, const SetEntry &entry)
{
    return carries(line, combo) && line.product.id == entry.productId && line.unitPrice() == entry.price;
}

// A new line of the till: guest 1, no course, the list price in force.
OrderLine newLine(const MenuProduct &product, const PricingContext &pricing, OrderLineOptions options = {})
{
    return OrderLine(product, pricing, std::move(options));
}

OrderLine promotionLine(const MenuProduct &product, const MenuPromotion &promotion, qint64 price, int qty,
                        const PricingContext &pricing)
{
    OrderLineOptions options;
    options.qty = qty;
    options.priceOverride = price;
    options.promotionId = promotion.id;
    options.promotionName = promotion.name;
    options.promotionKind = promotion.kind;
    return newLine(product, pricing, std::move(options));
}

// Pieces given back by a combo join the oldest plain line of the product.
void release(TillOrder &order, const MenuProduct &product, qint64 n, const PricingContext &pricing)
{
    if (n <= 0)
        return;
    for (OrderLine &line : order.lines) {
        if (line.product.id == product.id && isPlainLine(line)) {
            line.qty = int(std::min<qint64>(qint64(line.qty) + n, kMaxQty));
            return;
        }
    }
    OrderLineOptions options;
    options.qty = int(std::min<qint64>(n, kMaxQty));
    order.lines.append(newLine(product, pricing, std::move(options)));
}

using LineTest = std::function<bool(const OrderLine &)>;

// The pieces of the lines that pass the test.
qint64 piecesOf(const TillOrder &order, const LineTest &which)
{
    qint64 pieces = 0;
    for (const OrderLine &line : order.lines) {
        if (which(line))
            pieces += line.qty;
    }
    return pieces;
}

// Takes n pieces off the lines that pass the test, the newest line first,
// removing each line whose whole quantity is taken.
void takeFromNewest(TillOrder &order, const LineTest &which, qint64 n)
{
    for (auto i = order.lines.size() - 1; i >= 0 && n >= 1; --i) {
        OrderLine &line = order.lines[i];
        if (!which(line))
            continue;
        const qint64 taken = std::min<qint64>(line.qty, n);
        n -= taken;
        if (taken >= line.qty)
            order.lines.removeAt(i);
        else
            line.qty -= int(taken);
    }
}

LineTest plainOf(const QString &productId)
{
    return [productId](const OrderLine &line) { return line.product.id == productId && isPlainLine(line); };
}

// The lines of an entry: every line of the combo with its product and price
// (a split combo line, or a hold brought back, can leave two).
LineTest linesOf(const MenuPromotion &combo, const SetEntry &entry)
{
    return [&](const OrderLine &line) { return isEntryLine(line, combo, entry); };
}

void applyCombo(TillOrder &order, const MenuPromotion &combo, const Menu &products,
                const PricingContext &pricing)
{
    if (combo.comboProductIds.isEmpty())
        return;
    QList<qint64> basePrices;
    for (const QString &id : combo.comboProductIds) {
        const MenuProduct *product = products.product(id);
        if (!product || product->soldByWeight)
            return; // the combo cannot be sold now; its lines stay as they are
        basePrices.append(product->basePrice);
    }
    const auto needed = countById(combo.comboProductIds);
    const QList<qint64> shares = setShares(combo.rewardPrice.value_or(0), basePrices);

    QList<SetEntry> entries;
    QHash<QString, qsizetype> entryByKey;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        const QString key = entryKey(combo.comboProductIds[i], shares[i]);
        if (const auto found = entryByKey.constFind(key); found != entryByKey.cend()) {
            ++entries[*found].perSet;
        } else {
            entryByKey.insert(key, entries.size());
            entries.append({.perSet = 1, .price = shares[i], .productId = combo.comboProductIds[i]});
        }
    }

    // Lines made at shares that no longer hold (a new set price, new list
    // prices, a price edited by hand) go back to plain pieces.
    QHash<QString, qint64> inCombo;
    for (qsizetype i = 0; i < order.lines.size();) {
        const OrderLine &line = order.lines[i];
        if (!carries(line, combo)) {
            ++i;
            continue;
        }
        if (entryByKey.contains(entryKey(line.product.id, line.unitPrice()))) {
            inCombo[line.product.id] += line.qty;
            ++i;
            continue;
        }
        const MenuProduct *current = products.product(line.product.id);
        const MenuProduct product = current ? *current : line.product;
        const qint64 qty = line.qty;
        order.lines.removeAt(i);
        release(order, product, qty, pricing);
    }

    // Whole sets out of the pieces in the combo and the plain ones; no line
    // is ever made larger than a quantity can hold.
    qint64 sets = kMax;
    for (const auto &[productId, count] : needed)
        sets = std::min(sets, (inCombo.value(productId) + piecesOf(order, plainOf(productId))) / count);
    for (const SetEntry &entry : entries)
        sets = std::min(sets, kMaxQty / entry.perSet);
    sets = std::max<qint64>(sets, 0);

    // Shrink first, so that every piece given back can be taken by another
    // entry's growth in the same run. Extra pieces leave the newest lines.
    for (const SetEntry &entry : entries) {
        const qint64 target = sets * entry.perSet;
        const qint64 have = piecesOf(order, linesOf(combo, entry));
        if (have <= target)
            continue;
        takeFromNewest(order, linesOf(combo, entry), have - target);
        release(order, *products.product(entry.productId), have - target, pricing);
    }

    for (const SetEntry &entry : entries) {
        const qint64 target = sets * entry.perSet;
        const qint64 have = piecesOf(order, linesOf(combo, entry));
        if (have >= target)
            continue;
        // Pieces taken into a combo come from the newest plain lines first.
        takeFromNewest(order, plainOf(entry.productId), target - have);
        auto first = std::find_if(order.lines.begin(), order.lines.end(), linesOf(combo, entry));
        if (first != order.lines.end())
            first->qty = int(first->qty + (target - have));
        else
            order.lines.append(
                promotionLine(*products.product(entry.productId), combo, entry.price, int(target), pricing));
    }
}

// The lines as a combo round can change them: which lines there are and
// their quantities. A round that changes nothing makes no line.
QList<QPair<QString, int>> lineShape(const TillOrder &order)
{
    QList<QPair<QString, int>> shape;
    shape.reserve(order.lines.size());
    for (const OrderLine &line : order.lines)
        shape.append({line.id, line.qty});
    return shape;
}

constexpr int kMaxComboRounds = 16;

void applyGift(TillOrder &order, const MenuPromotion &gift, const Menu &products,
               const PricingContext &pricing)
{
    const MenuProduct *reward = gift.rewardProductId ? products.product(*gift.rewardProductId) : nullptr;
    if (reward && reward->soldByWeight)
        reward = nullptr;
    const __int128 base = nonGiftTotal(order);
    const bool eligible = reward && base >= 1 && !order.priorRoundPromotionIds.contains(gift.id) &&
                          (!gift.minSubtotal || order.priorRoundsTotal + base >= *gift.minSubtotal);

    bool present = false;
    for (qsizetype i = 0; i < order.lines.size();) {
        if (!carries(order.lines[i], gift)) {
            ++i;
            continue;
        }
        // The gift's line is back (an undone removal): the decline is over.
        order.declinedGiftPromotionIds.remove(gift.id);
        if (eligible && !present) {
            order.lines[i].qty = 1; // the line keeps the price it was given at
            present = true;
            ++i;
        } else {
            order.lines.removeAt(i);
        }
    }
    if (!present && eligible && !order.declinedGiftPromotionIds.contains(gift.id))
        order.lines.append(promotionLine(*reward, gift, gift.rewardPrice.value_or(0), 1, pricing));
}

} // namespace

bool isPlainLine(const OrderLine &line)
{
    return !line.weight && !line.promotionId && line.guest == 1 && !line.course && !line.mixId &&
           !line.variant && line.modifiers.isEmpty() && line.note.value_or(QString()).isEmpty() &&
           line.discountPercent == 0 && line.excludedComponentIds.isEmpty();
}

void applyAutoPromotions(TillOrder &order, const QList<MenuPromotion> &promotions, const Menu &menu,
                         const PricingContext &pricing)
{
    if (promotions.isEmpty())
        return;
    QList<const MenuPromotion *> ordered;
    ordered.reserve(promotions.size());
    for (const MenuPromotion &promotion : promotions)
        ordered.append(&promotion);
    std::stable_sort(ordered.begin(), ordered.end(), [](const MenuPromotion *a, const MenuPromotion *b) {
        return a->sortOrder < b->sortOrder;
    });
    // Every combo before any gift: thresholds are measured on combo prices.
    // A combo that shrinks gives pieces back after the combos before it have
    // had their turn; they take them in the next round, so the combos run
    // until a round leaves the lines as they were. Earlier combos only ever
    // gain in a later round, so this settles within a few rounds.
    for (int round = 0; round < kMaxComboRounds; ++round) {
        const auto before = lineShape(order);
        for (const MenuPromotion *promotion : ordered) {
            if (promotion->kind == u"combo")
                applyCombo(order, *promotion, menu, pricing);
        }
        if (lineShape(order) == before)
            break;
    }
    for (const MenuPromotion *promotion : ordered) {
        if (promotion->kind == u"gift")
            applyGift(order, *promotion, menu, pricing);
    }
}

QStringList cartProductIds(const QList<QPair<QString, int>> &entries)
{
    QStringList ids;
    for (const auto &[productId, qty] : entries) {
        for (int i = 0; i < qty; ++i)
            ids.append(productId);
    }
    return ids;
}

QStringList cartProductIds(const TillOrder &order)
{
    QList<QPair<QString, int>> entries;
    entries.reserve(order.lines.size());
    for (const OrderLine &line : order.lines)
        entries.append({line.product.id, line.qty});
    return cartProductIds(entries);
}

bool isPromotionVisible(const MenuPromotion &promotion, const QStringList &cartProductIds)
{
    if (promotion.kind != u"suggest" || !promotion.rewardProductId ||
        cartProductIds.contains(*promotion.rewardProductId))
        return false;
    if (promotion.triggerProductIds.isEmpty())
        return !cartProductIds.isEmpty();
    return std::any_of(promotion.triggerProductIds.cbegin(), promotion.triggerProductIds.cend(),
                       [&](const QString &trigger) { return cartProductIds.contains(trigger); });
}

QList<MenuPromotion> visiblePromotions(const QList<MenuPromotion> &promotions,
                                       const QStringList &cartProductIds)
{
    QList<MenuPromotion> visible;
    for (const MenuPromotion &promotion : promotions) {
        if (isPromotionVisible(promotion, cartProductIds))
            visible.append(promotion);
    }
    std::stable_sort(visible.begin(), visible.end(), [](const MenuPromotion &a, const MenuPromotion &b) {
        if (a.sortOrder != b.sortOrder)
            return a.sortOrder < b.sortOrder;
        return QString::compare(a.id, b.id, Qt::CaseSensitive) < 0;
    });
    return visible;
}

QList<GiftHint> giftHints(const TillOrder &order, const QList<MenuPromotion> &promotions)
{
    const __int128 subtotal = nonGiftTotal(order);
    if (subtotal == 0)
        return {};
    const __int128 total = subtotal + order.priorRoundsTotal;
    QList<GiftHint> hints;
    for (const MenuPromotion &promotion : promotions) {
        if (promotion.kind != u"gift" || !promotion.minSubtotal)
            continue;
        const qint64 threshold = *promotion.minSubtotal;
        if (total >= threshold || 2 * total < threshold)
            continue;
        const bool given = std::any_of(order.lines.cbegin(), order.lines.cend(),
                                       [&](const OrderLine &line) { return carries(line, promotion); });
        if (given || order.priorRoundPromotionIds.contains(promotion.id))
            continue;
        hints.append({.missing = saturatedMinor(threshold - total), .promo = promotion});
    }
    return hints;
}

QList<PromotionLine> promotionLines(const MenuPromotion &promotion,
                                    const std::function<qint64(const QString &productId)> &priceOf)
{
    if (!promotion.rewardProductId)
        return {};
    const QString &productId = *promotion.rewardProductId;
    return {{.productId = productId,
             .price = promotion.rewardPrice ? *promotion.rewardPrice : priceOf(productId)}};
}

QList<OrderLine> manualPromotionLines(const MenuPromotion &promotion, const PricingContext &pricing)
{
    if (!pricing.menu)
        return {};
    const auto priceOf = [&](const QString &productId) {
        const MenuProduct *product = pricing.menu->product(productId);
        return product ? product->basePrice : 0;
    };
    QList<OrderLine> lines;
    for (const PromotionLine &line : promotionLines(promotion, priceOf)) {
        const MenuProduct *product = pricing.menu->product(line.productId);
        if (!product || product->soldByWeight)
            continue;
        lines.append(promotionLine(*product, promotion, line.price, 1, pricing));
    }
    return lines;
}

} // namespace velk::till
