#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velk::core {

// A time-bound price list.
struct MenuPriceRule
{
    QString id;
    QString name;                   // shown on a line priced by the rule
    QList<int> daysOfWeek;          // 1 = Monday ... 7 = Sunday; empty is every day
    std::optional<int> startMinute; // minutes after local midnight
    std::optional<int> endMinute;   // exclusive
    int priority = 0;               // the higher wins
    QHash<QString, qint64> prices;  // product id -> minor units

    static MenuPriceRule fromJson(const Json &j);

    // Open at a local date-time. A window whose end is before its start runs
    // across midnight; one whose start equals its end is never open; one
    // missing either end is open all day.
    bool isOpen(const QDateTime &at) const;
};

// The rule in force for a product at a local date-time: among the open rules
// that price it, the highest priority, ties going to the id that sorts first.
const MenuPriceRule *activePriceRule(const QString &productId, const QList<MenuPriceRule> &rules,
                                     const QDateTime &at);

} // namespace velk::core
