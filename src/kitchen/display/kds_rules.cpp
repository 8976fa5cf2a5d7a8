/*
 * Decides what the kitchen cooks and shows by reading order JSON that may lack fields or hold
 * other types. Station and item type decide whether a dish belongs to the kitchen, its preparation
 * state whether it is still to cook, and the card and dish lists combine both tests. Those lists
 * hold pointers into the orders passed in, so the orders must outlive them unchanged.
 */
#include "kitchen/display/kds_rules.h"

#include "sync/lenient_json.h"

#include <algorithm>
#include <set>

namespace velk::kitchen {

namespace lenient = sync::lenient;

QString KdsRules::text(const Json &object, const char *key)
{
    const std::string *value = lenient::textRef(object, key);
    return value ? QString::fromStdString(*value) : QString();
}

QString KdsRules::prepStatus(const Json &item)
{
    const std::string *status = lenient::textRef(item, "prepStatus");
    return status ? QString::fromStdString(*status) : QStringLiteral("new");
}

QString KdsRules::nextStatus(const QString &status)
{
    if (status == u"new")
        return QStringLiteral("in_progress");
    if (status == u"in_progress")
        return QStringLiteral("ready");
    if (status == u"ready")
        return QStringLiteral("new");
    // "served" and unknown states land here, so a tap on such a dish puts it back to cooking.
    return QStringLiteral("in_progress");
}

bool KdsRules::isDone(const QString &status)
{
    return status == u"ready" || status == u"served";
}

bool KdsRules::isKitchenItem(const Json &item, const Station &station)
{
    // Only these two types are excluded; a dish with no type at all still counts as a kitchen
    // item.
    if (!item.is_object() || lenient::textIs(item, "type", "goods") ||
        lenient::textIs(item, "type", "prepared"))
        return false;
    if (!station)
        return true;
    const std::string *own = lenient::textRef(item, "station");
    return !own || QString::fromStdString(*own) == *station;
}

QList<const Json *> KdsRules::kitchenItems(const Json &order, const Station &station)
{
    QList<const Json *> out;
    for (const Json &item : lenient::list(order, "items")) {
        if (isKitchenItem(item, station))
            out.append(&item);
    }
    return out;
}

QList<const Json *> KdsRules::itemsToCook(const Json &order, const Station &station)
{
    QList<const Json *> out;
    for (const Json &item : lenient::list(order, "items")) {
        if (isKitchenItem(item, station) && !isDone(prepStatus(item)))
            out.append(&item);
    }
    return out;
}

QList<const Json *> KdsRules::activeCards(const QList<Json> &orders, const Station &station)
{
    QList<const Json *> out;
    for (const Json &order : orders) {
        const Json &items = lenient::list(order, "items");
        // This must stay the same test as in itemsToCook(), or a card could appear with nothing
        // for a header tap to move. It stops at the first match and builds no list.
        const bool cooking = std::any_of(items.begin(), items.end(), [&](const Json &item) {
            return isKitchenItem(item, station) && !isDone(prepStatus(item));
        });
        if (cooking)
            out.append(&order);
    }
    return out;
}

QStringList KdsRules::stations(const QList<Json> &orders)
{
    std::set<QString> found; // QString's < compares character codes
    for (const Json &order : orders) {
        for (const Json &item : lenient::list(order, "items")) {
            // Goods and finished dishes count here too, so a station stays on offer after its last
            // dish is ready, as long as the order is in the list.
            if (const std::string *station = lenient::textRef(item, "station"))
                found.insert(QString::fromStdString(*station));
        }
    }
    return QStringList(found.begin(), found.end());
}

bool KdsRules::offersRemoval(const Json &order)
{
    return lenient::list(order, "items").size() >= 2;
}

} // namespace velk::kitchen
