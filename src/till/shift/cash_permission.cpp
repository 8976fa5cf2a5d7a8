/*
 * Maps each cash or shift action to the permission it needs and the words for it, and checks a
 * user against that. The refusal takes both from the same pair, so the check and the message
 * cannot disagree on the action.
 */
#include "till/shift/cash_permission.h"

#include "core/roster_user.h"
#include "i18n/receipt_cashier_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"

namespace velk::till {

CashPermission CashPermission::of(CashAction action)
{
    const QString shift = QStringLiteral("shift.manage");
    const QString cash = QStringLiteral("cash.manage");
    const ToolsL &t = toolsL();
    switch (action) {
    case CashAction::OpenShift:
        return {shift, t.whatOpenShift};
    case CashAction::CloseShift:
        return {shift, t.whatCloseShift};
    case CashAction::ReceiptCashier:
        return {shift, receiptCashierL().whatReceiptCashier};
    case CashAction::CashIn:
    case CashAction::CashOut:
    case CashAction::OpenDrawer:
        return {cash, t.whatCashOps};
    case CashAction::XReport:
        return {cash, t.xReport};
    }
    // Reached only with a value outside the enumeration; having no default lets compilers warn
    // when a new action has no case.
    return {cash, t.whatCashOps};
}

std::optional<QString> CashPermission::refusal(const RosterUser &user, CashAction action)
{
    const CashPermission needed = of(action);
    if (user.has(needed.permission))
        return std::nullopt;
    return fmt(toolsL().notAllowed, {{QStringLiteral("what"), needed.what}});
}

} // namespace velk::till
