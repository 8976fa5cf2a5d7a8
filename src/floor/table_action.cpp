/*
 * Works out which actions a busy table's sheet offers and what each is called. The list is built
 * by appending, so the order of the statements is the order on screen. The user's rights and the
 * location's capabilities decide which entries go in, and the row only moves the closing of the
 * bill.
 */
#include "floor/table_action.h"

#include "core/roster_user.h"
#include "floor/tables_rules.h"
#include "i18n/floor_l.h"

namespace velk::floor {

QString tableActionText(TableAction action)
{
    const FloorL &texts = floorL();
    switch (action) {
    case TableAction::addToOrder:
        return texts.addToOrder;
    case TableAction::nextCourse:
        return texts.nextCourse;
    case TableAction::precheck:
        return texts.precheck;
    case TableAction::moveItem:
        return texts.moveItem;
    case TableAction::mergeTable:
        return texts.mergeTable;
    case TableAction::splitByGuest:
        return texts.splitByGuest;
    case TableAction::closeBill:
        return texts.closeBill;
    case TableAction::waiterCash:
        return texts.waiterCash;
    }
    // Reached only by a value outside the enumeration, which then shows an empty text.
    return {};
}

QList<TableAction> tableActions(const RosterUser &user, const Json &row, const Capabilities &capabilities)
{
    const bool pays = user.has(QStringLiteral("order.pay"));
    const bool billAsked = rowHas(row, "billRequestedAt");
    QList<TableAction> actions;
    if (pays && billAsked)
        actions.append(TableAction::closeBill);
    actions.append({TableAction::addToOrder, TableAction::nextCourse, TableAction::precheck,
                    TableAction::moveItem, TableAction::mergeTable});
    if (pays)
        actions.append(TableAction::splitByGuest);
    // Opposite of the first condition, so closeBill is listed at most once.
    if (pays && !billAsked)
        actions.append(TableAction::closeBill);
    if (capabilities.waiterCashEnabled && user.has(QStringLiteral("order.pay_to_waiter")))
        actions.append(TableAction::waiterCash);
    return actions;
}

} // namespace velk::floor
