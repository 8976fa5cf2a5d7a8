#pragma once

#include "core/json.h"
#include "core/loyalty_customer.h"
#include "core/menu/menu_floor.h"
#include "core/menu/menu_price_rule.h"
#include "core/menu/menu_product.h"
#include "core/menu/pricing_context.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// The sale the till builds in memory, and the order JSON the service receives.
// Every figure is computed from the current fields on each read: the till
// changes fields directly and reads the totals back at once.

// What a line is made with, besides its product and its list price. Every
// field is optional. A line is these plus its own id, product and price, so a
// line's choices pass whole to the line that splits off or replaces it.
struct OrderLineOptions
{
    std::optional<ProductVariant> variant;
    QList<ModifierOption> modifiers;
    int qty = 1; // stays 1 on a weighed line
    std::optional<double> weight;
    int guest = 1;
    std::optional<int> course;
    std::optional<QString> note;
    QStringList excludedComponentIds;
    double portion = 1.0;
    std::optional<QString> mixId;
    std::optional<qint64> priceOverride;
    int discountPercent = 0;
    std::optional<QString> promotionId;
    std::optional<QString> promotionName;
    std::optional<QString> promotionKind; // "gift" marks a gift line
};

struct OrderLine : OrderLineOptions
{
    // Priced from the rule in force at the context's moment, else the
    // product's list price.
    OrderLine(MenuProduct product, const PricingContext &pricing, OrderLineOptions options = {});
    // At a given list price: a replaced or split line passes its own on, so a
    // line keeps the price it was first made with (and then shows no rule).
    OrderLine(MenuProduct product, qint64 listPrice, OrderLineOptions options = {});

    QString id; // the till's own selection handle; not sent
    MenuProduct product;
    qint64 listPrice = 0;
    std::optional<MenuPriceRule> priceRule;

    // List price with the variant's and options' deltas; never below 0.
    qint64 baseUnitPrice() const;
    qint64 unitPrice() const;
    // What the line costs at a unit price: by weight, or times qty.
    qint64 amountAt(qint64 price) const;
    qint64 total() const;
    // The line's own discount, in whole currency units unless capped.
    qint64 discount() const;
    qint64 netTotal() const;
    qint64 promoSavings() const;

    QString title(const QString &language) const;
    // Whether a new line adds to this one instead of standing on its own.
    bool sameItemAs(const OrderLine &other) const;
    Json toApi(const QString &language) const;
};

// Delivery details of an own delivery.
struct DeliveryInfo
{
    QString name;
    QString phone;
    QString address;
    std::optional<QDateTime> at;

    Json toApi() const;
};

struct AppliedPromotion
{
    QString name;
    qint64 saved = 0;

    bool operator==(const AppliedPromotion &) const = default;
};

// The main string table's texts an order's screen name is made of.
struct OrderNameTexts
{
    QString banquet;     // "Банкет"
    QString orderNumber; // "Заказ {n}"
};

// What the caller adds to the order JSON: the moment of sale is known only
// when the order is sent.
struct OrderApiArgs
{
    QDateTime createdAt; // the moment of sale
    qint64 bonusUsed = 0;
    QString cashierId;
    QString language;
    QString locationId;
    Json payments = Json::array();
    Json prepayments = Json::array();
    qint64 rounding = 0;
    qint64 serviceCharge = 0;
    std::optional<QString> shiftId;
    qint64 tip = 0;
};

struct TillOrder
{
    // A new order with a new client reference, made at a local moment.
    TillOrder(int number, QDateTime createdAt);

    QString clientUuid; // travels unchanged in every replay
    int number = 0;
    QDateTime createdAt; // local time; not sent
    QList<OrderLine> lines;
    int guests = 1;
    int guestTabs = 1;
    std::optional<MenuTable> table;
    bool priority = false;
    int discountPercent = 0;
    std::optional<qint64> discountAmount; // when set, discountPercent is ignored
    std::optional<QString> discountName;
    std::optional<DeliveryInfo> delivery;
    std::optional<QString> source;
    std::optional<QString> banquetId;
    std::optional<QString> guestName;
    qint64 prepaid = 0;
    std::optional<QString> id; // the service's id once parked as a hold
    std::optional<LoyaltyCustomer> customer;
    QSet<QString> declinedGiftPromotionIds;
    qint64 priorRoundsTotal = 0;
    QSet<QString> priorRoundPromotionIds;

    qint64 subtotal() const;
    qint64 discount() const;
    qint64 total() const;
    qint64 fullSubtotal() const;
    qint64 promoSavings() const;
    QList<AppliedPromotion> appliedPromotions() const;
    qint64 count() const;
    bool isEmpty() const { return lines.isEmpty(); }

    // The name printed on slips (always Russian).
    QString name() const;
    // The name shown on screens and given to holds.
    QString displayName(const OrderNameTexts &strings) const;

    Json toApi(const OrderApiArgs &args) const;
};

// The payments sent with a paid order: the prepayment first, then the
// payments taken; never an empty list.
Json settlementPayments(qint64 prepaid, const QString &defaultMethod, const Json &payments);

} // namespace velk::core
