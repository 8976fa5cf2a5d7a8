#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::kitchen {

// The service's production plan of one business day: what the kitchen is
// expected to sell, by station or by category, and the semi-finished items
// those dishes need against what is in stock. The service computes it; the
// client shows it, lets a manager set portions by hand and prints it.
struct KitchenPlan
{
    struct Prep
    {
        QString name;
        QString unit;
        double need = 0;
        double stock = 0;
        double toMake = 0;
    };

    struct Dish
    {
        QString productId;
        QString name;
        std::optional<QString> category;
        double expected = 0;
        std::optional<double> autoPortions;
        std::optional<double> overridePortions;
    };

    struct Group
    {
        std::optional<QString> label;
        QList<Dish> rows;
    };

    std::optional<QString> date;  // the day planned
    std::optional<QString> today; // the service's business day
    int weeks = 4;
    QStringList basis;       // the past days the forecast averaged
    bool hasHistory = false; // the location has a first paid order
    bool byStation = false;
    QList<Group> groups;
    QList<Prep> preps;

    // Keys that are absent or null take their defaults; a dish without its
    // `productId` or a key of the wrong type fails the whole read
    // (JsonShapeError), as an answer that cannot be shown at all.
    static KitchenPlan fromJson(const Json &plan);

    // Whether some group has a dish: only then is there anything to print.
    bool hasDishes() const;
};

} // namespace velk::kitchen
