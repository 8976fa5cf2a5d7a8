/*
 * Gathers in one read what the office home is decided from, and answers permission and menu
 * questions from that snapshot.
 */
#include "office/cabinet_facts.h"

#include "core/menu/menu.h"
#include "office/office_rules.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

namespace velk::office {

CabinetFacts CabinetFacts::read(const sync::OfflineStore &store, RosterUser user,
                                std::optional<QDateTime> personalSince)
{
    const sync::CashShift &shift = store.shift();
    CabinetFacts facts{.user = std::move(user), .personalSince = std::move(personalSince)};
    facts.shiftId = shift.id();
    facts.shiftOpenedAt = shift.openedAt();
    facts.shiftManagerName = shift.managerName();
    // Asks with `facts.user`, because the parameter was moved from above and no longer holds the
    // user.
    facts.receiptCashierName = shift.receiptCashierName(facts.user);
    facts.unreadMessages = store.messages().unreadCount();
    // Shares ownership, so the switches and the table count come from one menu for as long as
    // these facts live.
    facts.menu = store.menu();
    return facts;
}

bool CabinetFacts::can(const QString &permission) const
{
    return officeCan(user, permission);
}

bool CabinetFacts::opens(const QString &accessType) const
{
    return officeOpens(user, accessType);
}

Capabilities CabinetFacts::caps() const
{
    return menu ? menu->capabilities : Capabilities::none();
}

qsizetype CabinetFacts::tableCount() const
{
    return menu ? menu->tables.size() : 0;
}

} // namespace velk::office
