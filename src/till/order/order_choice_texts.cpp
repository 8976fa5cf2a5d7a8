/*
 * Gives the choosers' option texts and decides which discount option is marked as current, from
 * the order alone and without changing it.
 */
#include "till/order/order_choice_texts.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "till/dialogs/discount_choice.h"

namespace velk::till {

QString discountOptionLabel(int value)
{
    switch (value) {
    case 0:
        return l().noDiscount;
    case DiscountChoice::kOtherPercent:
        return l().customDiscount;
    case DiscountChoice::kFixedAmount:
        return l().exactDiscountAmount;
    default:
        return QString::number(value) + u'%';
    }
}

bool discountOptionSelected(const TillOrder &order, int value)
{
    if (order.discountName)
        return false;
    if (value == DiscountChoice::kFixedAmount)
        return order.discountAmount.has_value();
    // With 15 percent and no amount, 15 is marked and 0 is not; with neither discount set, 0 is
    // marked. A set amount rules out every percent.
    return !order.discountAmount && value == order.discountPercent;
}

bool discountPresetSelected(const TillOrder &order, const DiscountPreset &preset)
{
    // Presets are matched by name alone, so two with the same name would both show as selected.
    return order.discountName == preset.name;
}

QString discountPresetLabel(const DiscountPreset &preset)
{
    if (preset.isPercent())
        return QString::number(preset.value) + u'%';
    return formatMoney(preset.value);
}

QString courseLabel(int course)
{
    if (course == 0)
        return l().rightAway;
    return fmt(l().courseN, {{QStringLiteral("n"), QString::number(course)}});
}

} // namespace velk::till
