#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// A payment method offered at the location.
struct PaymentMethodOption
{
    QString key;   // sent as a payment's `method`
    QString label; // shown on the button

    static PaymentMethodOption fromJson(const Json &j);
};

// A sales channel (a delivery platform and the like).
struct SalesAggregator
{
    QString key; // sent as an order's channel
    QString label;

    static SalesAggregator fromJson(const Json &j);
};

// The bonus programme. Loyalty customers are offered only above 0 %.
struct LoyaltySettings
{
    double bonusPercent = 0;
    double bonusMaxPayment = 0; // largest share, in percent, bonuses may pay

    static LoyaltySettings fromJson(const Json &j);
};

struct MenuPromotion
{
    QString id;
    QString name;
    QString kind; // "gift", "combo" or "suggest"
    std::optional<qint64> minSubtotal;
    QStringList triggerProductIds;
    std::optional<QString> rewardProductId;
    std::optional<qint64> rewardPrice;
    QStringList comboProductIds;
    int sortOrder = 0;

    static MenuPromotion fromJson(const Json &j);
};

// A ready-made order discount: `value` percent, or `value` minor units.
struct DiscountPreset
{
    QString id;
    QString name;
    QString kind = QStringLiteral("percent");
    qint64 value = 0;

    static DiscountPreset fromJson(const Json &j);
    bool isPercent() const { return kind == u"percent"; }
};

} // namespace velk::core
