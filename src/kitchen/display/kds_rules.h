#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::kitchen {

// What the kitchen display reads of the orders feed: the dishes it cooks, the
// cards it shows, the stations it offers, the state a tap moves a dish to.
// A station filter of none keeps every station.
struct KdsRules
{
    using Station = std::optional<QString>;

    // The item's `prepStatus`, "new" when missing.
    static QString prepStatus(const Json &item);
    // The state a tap moves a dish to.
    static QString nextStatus(const QString &status);
    // Ready or served: nothing left to cook.
    static bool isDone(const QString &status);
    // A dish the kitchen cooks (goods and prepared items are not) of the
    // station, or without a station.
    static bool isKitchenItem(const Json &item, const Station &station);
    // The order's kitchen items, in order.
    static QList<const Json *> kitchenItems(const Json &order, const Station &station);
    // The kitchen items still to cook.
    static QList<const Json *> itemsToCook(const Json &order, const Station &station);
    // The orders that have something left to cook, in feed order.
    static QList<const Json *> activeCards(const QList<Json> &orders, const Station &station);
    // Every distinct station of every item of every order, by character code.
    static QStringList stations(const QList<Json> &orders);
    // A dish may be removed from an order of two items or more (any kind).
    static bool offersRemoval(const Json &order);
    // The text of the key, empty when missing or not text.
    static QString text(const Json &object, const char *key);
};

} // namespace velk::kitchen
