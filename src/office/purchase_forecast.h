#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// What the service suggests buying: the stock items with how long their
// stock lasts, their use a day, the quantity to buy and its estimated cost
// (minor units), over `observedDays` of use and `coverDays` of cover. Read
// leniently: every key may be missing.
struct PurchaseForecast
{
    struct Item
    {
        QString name;
        QString unit;
        std::optional<double> daysLeft; // none: no use observed
        double dailyUse = 0;
        bool semiFinished = false;
        double suggestedPurchase = 0;
        double estimatedCost = 0;

        // "хватит на 3 дн. · расход 1.5 кг/день · заготовка: …".
        QString detail() const;
        // The line under the name asks for attention: the stock ends within
        // three days (by the unrounded figure).
        bool runsShort() const;
        // "12.5 кг".
        QString quantity() const;
        // The estimate in whole currency units, the cost truncated first.
        QString cost() const;
    };

    QList<Item> items;
    int observedDays = 30;
    int coverDays = 14;

    static PurchaseForecast fromJson(const Json &answer);

    QString intro() const;
    // The estimated cost of the items at `shown` that are bought (not made
    // in house), truncated, in whole units.
    QString total(const QList<int> &shown) const;
};

} // namespace velk::office
