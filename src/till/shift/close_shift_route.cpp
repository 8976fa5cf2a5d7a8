/*
 * Decides whether a shift closing goes to the service, to the outbox or nowhere, and words the
 * refusals and the confirmation. The functions keep no state: the caller passes in the pending
 * count, the menu, the failure or the orders at each step. Offline work counts as allowed only
 * when a menu is present and its capabilities say so.
 */
#include "till/shift/close_shift_route.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "core/table_floor_summary.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "sync/lenient_json.h"
#include "till/refusal_or.h"

namespace velk::till {

namespace {

bool worksOffline(const Menu *menu)
{
    return menu && menu->capabilities.offlineOps;
}

} // namespace

std::optional<QString> CloseShiftRoute::unsentRefusal(int pending, const Menu *menu)
{
    // With 3 pending entries an online-only location gets the refusal; an offline one passes, and
    // closesOfflineAtOnce(3) then picks the outbox.
    if (pending < 1 || worksOffline(menu))
        return std::nullopt;
    return fmt(toolsL().unsentOperations, {{QStringLiteral("n"), QString::number(pending)}});
}

bool CloseShiftRoute::fallsBackOffline(const std::exception_ptr &failure, const Menu *menu)
{
    return !isRefusal(failure) && worksOffline(menu);
}

QString CloseShiftRoute::failureText(const std::exception_ptr &failure)
{
    return refusalOr(failure, toolsL().closeShiftNeedsConnection);
}

std::optional<QString> CloseShiftRoute::offlineBlocker(const TableFloorSummary &tables,
                                                       const QList<Json> &activeOrders)
{
    if (!tables.tables.isEmpty())
        return offlineOpsL().unpaidTabsBlockClose;
    qsizetype unpaid = 0;
    for (const Json &order : activeOrders) {
        if (!order.is_object())
            continue;
        const Json *paidAt = lenient::member(order, "paidAt");
        // A missing paidAt and a null one both mean unpaid, while entries that are not objects
        // never block.
        if (!paidAt || paidAt->is_null())
            ++unpaid;
    }
    if (unpaid == 0)
        return std::nullopt;
    return fmt(offlineOpsL().unpaidOrdersBlockClose, {{QStringLiteral("n"), QString::number(unpaid)}});
}

QString CloseShiftRoute::confirmMessage(qint64 countedUnits, const QString &currency)
{
    const QString amount = formatMoneyWithCurrency(countedUnits * 100, currency);
    return fmt(toolsL().closeShiftMessage, {{QStringLiteral("amount"), amount}});
}

} // namespace velk::till
