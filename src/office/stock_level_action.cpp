#include "office/stock_level_action.h"

#include "i18n/stock_movements_l.h"

namespace velk::office {

QList<StockLevelAction> StockLevelAction::forItem(const StockLevel &level, const RosterUser &user)
{
    Q_UNUSED(level);
    QList<StockLevelAction> actions;
    if (user.has(QStringLiteral("reports.view"))) {
        const StockMovementsL &t = stockMovementsL();
        actions.append({QStringLiteral("history"), t.title, t.actionHint, qRgb(0x5E, 0x5C, 0xE6)});
    }
    return actions;
}

} // namespace velk::office
