#pragma once

#include "core/menu/menu.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/menu/pricing_context.h"
#include "core/order_model.h"
#include "platform/namespaces.h"
#include "till/order/gift_hint.h"
#include "till/order/promotion_line.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace velk::till {

// The location's promotions turned into order lines, and what the
// promotions strip offers. Plain functions without state: everything that
// lasts between runs is in the order (its lines' promotion fields, the
// declined gifts and the two prior-rounds fields).

// ---- automatic promotions ------------------------------------------------

// Forms, resizes and dissolves the combos, then gives or takes back the
// gifts, changing the order's lines in place. Combos come before gifts, each
// kind in ascending `sortOrder`; suggestions are never applied here. New
// lines are priced by `pricing` like any new line of the till. Running it a
// second time on an unchanged order changes nothing. Products are looked up
// in `menu`.
void applyAutoPromotions(TillOrder &order, const QList<MenuPromotion> &promotions, const Menu &menu,
                         const PricingContext &pricing);

// A line a combo may take pieces from and give pieces back to: one plain
// piece of guest 1 with no promotion, options, note, course or discount. A
// price override or a half portion does not matter.
bool isPlainLine(const OrderLine &line);

// ---- promotions strip ----------------------------------------------------

// Each entry's product id, repeated by its quantity.
QStringList cartProductIds(const QList<QPair<QString, int>> &entries);
// The cart of an order: one entry per line, promotion lines included.
QStringList cartProductIds(const TillOrder &order);

// A suggestion fits the cart: its product is not in the cart yet, and the
// cart holds one of its triggers (any product when it has none).
bool isPromotionVisible(const MenuPromotion &promotion, const QStringList &cartProductIds);
// The suggestions that fit, by `sortOrder` and then by id as plain text.
QList<MenuPromotion> visiblePromotions(const QList<MenuPromotion> &promotions,
                                       const QStringList &cartProductIds);

// Gifts with a threshold that the order (earlier rounds included) has at
// least half reached and not yet reached, in the menu's order. Declined gifts
// are hinted too: the hint tells what is missing, not what will be added.
QList<GiftHint> giftHints(const TillOrder &order, const QList<MenuPromotion> &promotions);

// What applying a suggestion by hand adds: its product at its reward price,
// else at `priceOf` the product.
QList<PromotionLine> promotionLines(const MenuPromotion &promotion,
                                    const std::function<qint64(const QString &productId)> &priceOf);

// The order lines of a suggestion applied by hand, priced from the menu of
// `pricing` (none without a menu): each a new line of qty 1 for guest 1
// without a course, whatever guest or course the till has current, at the
// promotion's price and with its marks. A product missing from the menu or
// sold by weight adds nothing.
QList<OrderLine> manualPromotionLines(const MenuPromotion &promotion, const PricingContext &pricing);

} // namespace velk::till
