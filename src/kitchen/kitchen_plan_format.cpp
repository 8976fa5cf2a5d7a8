/*
 * Turns the plan's numbers, day keys and headings into text, and kitchenPlanSlip assembles such
 * texts into the printout. Numbers that are not finite are caught before rounding, since llround
 * and a cast to int give no usable result for them. Portions come out as whole numbers, a manual
 * one winning over the forecast.
 */
#include "kitchen/kitchen_plan_format.h"

#include "core/numbers/format.h"
#include "i18n/kitchen_plan_l.h"
#include "i18n/string_table.h"
#include "printing/slip.h"
#include "shell/business_day.h"

#include <cmath>

namespace velk::kitchen {

namespace {

// Takes 1 for Monday to 7 for Sunday, as QDate counts; anything else, such as the 0 planChipLabel
// passes for an unreadable key, gives an empty text.
QString weekdayName(int weekday)
{
    const KitchenPlanL &t = kitchenPlanL();
    const QString names[] = {t.monday, t.tuesday, t.wednesday, t.thursday, t.friday, t.saturday, t.sunday};
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : QString();
}

// Half away from zero, never "-0".
double roundTo(double value, double scale)
{
    const double out = double(std::llround(value * scale)) / scale;
    return out == 0 ? 0 : out;
}

} // namespace

QString planQty(double value, const QString &unit)
{
    if (!std::isfinite(value))
        return formatQty(0);
    if (unit == QLatin1String("pcs") || unit == QStringLiteral("шт")) {
        // 2.1 pieces become 3, while 3.0000000004 drops just under 3 and stays 3. A value of 0
        // reaches ceil as -1e-9 and comes back as negative zero, hence the test on the next line.
        const double whole = std::ceil(value - 1e-9);
        return formatQty(whole == 0 ? 0 : whole);
    }
    // The unrounded value picks the precision: 0.125 gives 0.13, 9.996 gives 10 and 10.5 gives 11.
    return formatQty(value < 10 ? roundTo(value, 100) : roundTo(value, 1));
}

QString planQtyWithUnit(double value, const QString &unit)
{
    const QString qty = planQty(value, unit);
    return unit.isEmpty() ? qty : qty + u' ' + unit;
}

QString planExpected(double portions)
{
    if (!std::isfinite(portions))
        return QStringLiteral("0");
    // Whole tenths carry over: 12.96 becomes 130 and prints "13", 12.34 becomes 123 and prints
    // "12.3". The sign is kept apart because -3 tenths has a whole part of 0, which would lose it.
    const qint64 tenths = std::llround(portions * 10);
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    QString text = sign + QString::number(magnitude / 10);
    if (magnitude % 10 != 0)
        text += u'.' + QString::number(magnitude % 10);
    return text;
}

QString planFullDate(const QString &dayKey)
{
    const std::optional<QDate> day = dateOfDayKey(dayKey);
    if (!day)
        return {};
    return weekdayName(day->dayOfWeek()) + u' ' + ddmmyyyy(*day);
}

QString planChipLabel(const QString &dayKey, const QString &today)
{
    const KitchenPlanL &t = kitchenPlanL();
    if (dayKey == today)
        return t.today;
    if (addDayKeys(today, 1) == dayKey)
        return t.tomorrow;
    return weekdayName(weekdayOfKey(dayKey).value_or(0)) + u' ' + ddmm(dayKey);
}

QString planGroupLabel(const KitchenPlan::Group &group, bool byStation)
{
    if (group.label)
        return *group.label;
    return byStation ? kitchenPlanL().noStation : kitchenPlanL().noCategory;
}

int planPortions(const KitchenPlan::Dish &dish, const QHash<QString, int> &manual)
{
    // The lookup tests for presence, so a manual 0 wins over the forecast.
    if (const auto it = manual.constFind(dish.productId); it != manual.constEnd())
        return *it;
    // 7.9 gives 7. The clamp keeps a huge forecast within int, where the cast would otherwise be
    // undefined.
    if (dish.autoPortions && std::isfinite(*dish.autoPortions))
        return int(std::clamp(std::trunc(*dish.autoPortions), -2.0e9, 2.0e9));
    return 0;
}

QStringList kitchenPlanSlip(const KitchenPlan &plan, const QHash<QString, int> &manual, const QString &dayKey,
                            int width)
{
    const KitchenPlanL &t = kitchenPlanL();
    printing::Slip slip;
    slip.width = width;
    slip.language = QStringLiteral("ru");
    slip.title(t.title);
    slip.text(planFullDate(dayKey), false, true);
    slip.rule();
    for (const KitchenPlan::Group &group : plan.groups) {
        slip.text(planGroupLabel(group, plan.byStation), true);
        for (const KitchenPlan::Dish &dish : group.rows)
            slip.pair(dish.name, QString::number(planPortions(dish, manual)));
        slip.gap();
    }
    if (!plan.preps.isEmpty()) {
        slip.rule();
        slip.text(t.preps, true);
        // A prep with nothing to make keeps its row, with a dash for the quantity.
        for (const KitchenPlan::Prep &prep : plan.preps)
            slip.pair(prep.name,
                      prep.toMake > 0 ? planQtyWithUnit(prep.toMake, prep.unit) : QStringLiteral("-"));
    }
    return slip.lines;
}

} // namespace velk::kitchen
