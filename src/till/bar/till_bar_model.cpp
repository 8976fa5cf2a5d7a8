/*
 * Turns the order, menu and user rights into plain data for the bar and works out how many buttons
 * fit. inputs() flattens the sources into one struct, buttons() makes the full row from it,
 * rowFor() gives the number that stays and moreFor() sums up those that do not. Nothing is kept
 * between calls.
 */
#include "till/bar/till_bar_model.h"

#include "core/menu/menu.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "i18n/floor_l.h"
#include "i18n/l.h"

#include <algorithm>
#include <cmath>

namespace velk::till {

TillBarInputs TillBarModel::inputs(const TillOrder &order, const Menu *menu, const RosterUser &user,
                                   bool wide, int newOrders, int parkedCount)
{
    const Capabilities caps = menu ? menu->capabilities : Capabilities::none();
    const qint64 total = order.total();
    // The upper bound is raised to 0 because std::clamp needs low <= high. Total 500 with 700
    // prepaid leaves 0 due; a total of -100 counts no prepayment and stays -100.
    const qint64 prepaid = std::clamp<qint64>(order.prepaid, 0, std::max<qint64>(total, 0));
    TillBarInputs in;
    in.due = total - prepaid;
    in.currency = menu ? menu->currency : QString();
    in.wide = wide;
    in.itemCount = order.count();
    in.tables = caps.tableService && menu && !menu->tables.isEmpty();
    in.newOrders = newOrders;
    in.parkedCount = parkedCount;
    in.priority = order.priority;
    in.hasLines = !order.isEmpty();
    in.kitchen =
        !caps.payBeforePreparation && (caps.tableService || caps.kdsEnabled || order.delivery) && in.hasLines;
    in.deliverySet = order.delivery.has_value();
    in.delivery = caps.ownDeliveryEnabled || in.deliverySet;
    in.canPay = user.has(QStringLiteral("order.pay"));
    return in;
}

QList<TillBarButton> TillBarModel::buttons(const TillBarInputs &in)
{
    using A = TillBarButton::Action;
    QList<TillBarButton> row;
    // The count is capped before the cast because a qint64 may not fit an int.
    if (!in.wide)
        row.append({A::Check, l().check, true, int(std::min<qint64>(in.itemCount, 999'999)), false});
    row.append({A::Orders, l().orders, in.ordersBoard, in.newOrders, false});
    if (in.tables)
        row.append({A::Tables, floorL().tables, in.tablesScreen, 0, false});
    row.append({A::Parked, l().held, true, in.parkedCount, false});
    row.append({A::Priority, l().outOfTurn, true, 0, in.priority});
    if (in.kitchen)
        row.append({A::Kitchen, l().toKitchen, true, 0, false});
    if (in.canPay)
        row.append({A::Prepay, l().prepayment, in.hasLines, 0, false});
    if (in.delivery)
        row.append({A::Delivery, l().delivery, true, 0, in.deliverySet});
    row.append({A::Banquet, l().banquet, true, 0, false});
    row.append({A::PreCheck, l().preCheck, in.hasLines, 0, false});
    row.append({A::Reprint, l().print, true, 0, false});
    row.append({A::Tools, l().tools, in.toolsHub, 0, false});
    return row;
}

std::optional<int> TillBarModel::slotWidth(int screenWidth)
{
    if (screenWidth >= 600)
        return std::nullopt;
    // A screen 380 to 599 wide gets 68, a narrower one 60.
    return screenWidth >= 380 ? 68 : 60;
}

std::optional<int> TillBarModel::payMaxWidth(int screenWidth)
{
    if (screenWidth >= 600)
        return std::nullopt;
    return screenWidth >= 380 ? 140 : 128;
}

int TillBarModel::rowFor(int buttonCount, qreal rowWidth, int screenWidth, qreal textScale,
                         std::optional<qreal> payWidth)
{
    const std::optional<int> slot = slotWidth(screenWidth);
    if (!slot)
        return buttonCount;
    const qreal step = *slot * textScale + (screenWidth >= 480 ? 16 : 8);
    const qreal reserve = payWidth ? *payWidth + 8 : 0;
    // One step is set aside before dividing. Screen 400, scale 1, row 384 and no pay button: step
    // 68 + 8 = 76, and (384 - 76) / 76 rounds down to 4.
    const int n = int(std::floor((rowWidth - step - reserve) / step));
    if (n >= buttonCount)
        return buttonCount;
    // One more place goes to the "more" button: with 10 buttons and n = 4, three stay. A very
    // narrow row makes n negative, hence the clamp to 0.
    return std::clamp(n - 1, 0, buttonCount);
}

TillBarButton TillBarModel::moreFor(const QList<TillBarButton> &held)
{
    TillBarButton more{TillBarButton::Action::More, l().more, true, 0, false};
    for (const TillBarButton &button : held) {
        // Badges of 3 and 2 show as 5; an empty list gives 0 and not active.
        more.badge += button.badge;
        more.active = more.active || button.active;
    }
    return more;
}

} // namespace velk::till
