/*
 * Adds entries to the tools page and keeps two of them in step with the till's state. What the
 * user may do is tested once, when the page is built, and decides which entries exist; the shift
 * and the menu's capabilities decide later which of these are visible. makeToolsPage() joins the
 * page and its entries into one call.
 */
#include "till/ui/returns/return_tool_entries.h"

#include "core/menu/menu_source.h"
#include "i18n/returns_l.h"
#include "i18n/tools_l.h"
#include "i18n/waiter_debts_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "office/office_rules.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "till/ui/debts/waiter_debts_screen.h"
#include "till/ui/receipts/receipts_screen.h"
#include "till/ui/returns/returns_screen.h"
#include "till/ui/shift/interim_tools_page.h"

namespace velk::till {

void addReturnToolEntries(InterimToolsPage *page, const ServiceClient &api, const RosterUser &user)
{
    const bool mayReturn = office::officeCan(user, QStringLiteral("refund.unlinked"));
    const bool mayTakeCash = office::officeCan(user, QStringLiteral("order.pay"));
    if (mayReturn) {
        page->addServiceEntry(
            QStringLiteral("toolReturns"), [] { return returnsL().tileTitle; },
            [api, user](QWidget *from) {
                if (Navigator *nav = Navigator::of(from))
                    nav->push(new ReturnsScreen(api, user));
            });
    }
    if (mayTakeCash) {
        page->addServiceEntry(
            QStringLiteral("toolWaiterDebts"), [] { return waiterDebtsL().title; },
            [api, user](QWidget *from) {
                if (Navigator *nav = Navigator::of(from))
                    nav->push(new WaiterDebtsScreen(api, user));
            });
        // Last, so the others keep the places they had before it came.
        page->addServiceEntry(
            QStringLiteral("toolReceipts"), [] { return toolsL().receipts; },
            [api, user](QWidget *from) {
                if (Navigator *nav = Navigator::of(from))
                    nav->push(new ReceiptsScreen(api, user));
            });
    }
    // The shift and the menu come and go while the page is open.
    const auto place = [page] {
        // The lookup gives null for an entry this user was not given. The receipts entry is not
        // handled here, so it does not depend on an open shift.
        if (KitButton *returns = page->entry(QStringLiteral("toolReturns")))
            returns->setVisible(OfflineStore::instance().shift().id().has_value());
        if (KitButton *debts = page->entry(QStringLiteral("toolWaiterDebts")))
            debts->setVisible(MenuSource::capabilities().waiterCashEnabled);
    };
    // With the page as context, both connections end when it is destroyed and place cannot run on
    // a dead page.
    QObject::connect(&OfflineStore::instance().shift(), &CashShift::changed, page, place);
    QObject::connect(&OfflineStore::instance(), &OfflineStore::changed, page, place);
    // The signals report later changes; this call sets the visibility for the state at opening.
    place();
}

InterimToolsPage *makeToolsPage(const ServiceClient &api, const RosterUser &user)
{
    auto *page = new InterimToolsPage(api, user);
    addReturnToolEntries(page, api, user);
    return page;
}

} // namespace velk::till
