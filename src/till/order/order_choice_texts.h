#pragma once

#include "core/menu/menu_sales.h"
#include "core/order_model.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::till {

// What the till's choosers show for the order discount, a line discount and
// a serving course, and which of their options is the current one.

// 0 "Без скидки", -1 "Другая…", -2 "Точная сумма", any other value "v%".
QString discountOptionLabel(int value);
// Never while a preset is in force; the exact amount while one is set; a
// percent when it is the order's and no amount is set.
bool discountOptionSelected(const TillOrder &order, int value);
bool discountPresetSelected(const TillOrder &order, const DiscountPreset &preset);
// A percent preset as "v%", a fixed one as money (its value is in minor
// units).
QString discountPresetLabel(const DiscountPreset &preset);
// 0 "Сразу", else "{n}-й курс".
QString courseLabel(int course);

} // namespace velk::till
