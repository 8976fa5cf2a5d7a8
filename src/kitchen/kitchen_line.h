#pragma once

#include "core/order_model.h"
#include "core/table_tab.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::kitchen {

// One dish or item as the kitchen sees it: names always in Russian, whatever
// the interface or receipt language, since the cooks read the one language.
struct KitchenLine
{
    QString name;
    QString qtyText;
    QStringList modifiers;
    std::optional<QString> note;
    std::optional<QString> station; // the product's station name as stored
    bool isCooked = true;

    // A line the till is about to queue.
    static KitchenLine fromOrderLine(const OrderLine &line);
    // An item of a table's tab.
    static KitchenLine fromTabItem(const TableTab::Item &item);

    // A counted quantity as the receipt prints it; a weighed one with its
    // unit's Russian label: 0.35 kg -> "0,350 кг".
    static QString quantityText(double quantity, const std::optional<QString> &unit);
    // A product without a type is a dish.
    static bool cooked(const std::optional<QString> &type);

    bool operator==(const KitchenLine &) const = default;
};

} // namespace velk::kitchen
