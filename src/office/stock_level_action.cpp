/*
 * Builds the buttons for one stock item in display order: three that are present for every item,
 * then production and history when their conditions hold.
 */
#include "office/stock_level_action.h"

#include "i18n/stock_levels_l.h"
#include "i18n/stock_movements_l.h"

namespace velk::office {

QList<StockLevelAction> StockLevelAction::forItem(const StockLevel &level, const RosterUser &user)
{
    const StockLevelsL &t = stockLevelsL();
    // The movement keys are spelled like the types StockMovementForm names, so a key renamed here
    // has to be compared with the form's checks.
    QList<StockLevelAction> actions{
        {QStringLiteral("supply"), t.supply, t.supplyHint, qRgb(0x30, 0xD1, 0x58)},
        {QStringLiteral("writeoff"), t.writeoff, t.writeoffHint, qRgb(0xFF, 0x45, 0x3A)},
        {QStringLiteral("inventory_adjust"), t.inventoryAdjust, t.adjustHint, qRgb(0x0A, 0x84, 0xFF)},
    };
    // Only a semi-finished item has a recipe to make it by.
    if (level.type == u"prepared")
        actions.append(
            {QStringLiteral("production"), t.production, t.productionHint, qRgb(0xFF, 0xD6, 0x0A)});
    if (user.has(QStringLiteral("reports.view"))) {
        const StockMovementsL &m = stockMovementsL();
        actions.append({QStringLiteral("history"), m.title, m.actionHint, qRgb(0x5E, 0x5C, 0xE6)});
    }
    return actions;
}

} // namespace velk::office
