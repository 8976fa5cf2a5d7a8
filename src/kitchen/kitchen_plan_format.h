#pragma once

#include "kitchen/kitchen_plan.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::kitchen {

// The texts of the kitchen plan, shared by its screen and its printout, in
// the interface's language.

// A prep's quantity: pieces ("pcs", "шт") rounded up, a hair below the
// whole number counting as it (sums of fractions land just above it);
// anything else to hundredths under 10 and to whole units from 10, halves
// away from zero.
QString planQty(double value, const QString &unit);
// The quantity and its unit ("3 шт", "1.5 кг"); the unit alone is left out
// when the prep has none.
QString planQtyWithUnit(double value, const QString &unit);
// Portions the forecast expects, to one decimal without a trailing ".0".
QString planExpected(double portions);
// "Ср 05.03.2025"; "" for a text that is not a day key.
QString planFullDate(const QString &dayKey);
// "Сегодня" and "Завтра" against the business day `today`, else the short
// weekday and "DD.MM".
QString planChipLabel(const QString &dayKey, const QString &today);
// A group's heading: its label, else what the grouping calls a group
// without one.
QString planGroupLabel(const KitchenPlan::Group &group, bool byStation);

// The portions to cook: the manual value when one is set, else the
// forecast's truncated, else 0.
int planPortions(const KitchenPlan::Dish &dish, const QHash<QString, int> &manual);

// The printout at `width` characters: the title and the day centred, then
// every group, empty ones too, with its dishes' portions, then the preps to
// make. `dayKey` is the day shown for the plan.
QStringList kitchenPlanSlip(const KitchenPlan &plan, const QHash<QString, int> &manual, const QString &dayKey,
                            int width);

} // namespace velk::kitchen
