#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "till/table_pick.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::till {

// What the till screen opens in other areas. The composition root implements
// it once (setTillScreenSeams); while none is set, the buttons that need it
// are drawn disabled, and so is one whose screen is not built yet.
class TillScreenSeams
{
public:
    virtual ~TillScreenSeams() = default;

    // The location's tables (the bar's "Столы") for the till's service and
    // user; returns once they have closed.
    virtual QCoro::Task<> openTables(QWidget *context, ServiceClient api, RosterUser user) = 0;
    // Whether the orders board is there yet: without it the bar's "Заказы"
    // is drawn disabled.
    virtual bool hasOrdersBoard() const = 0;
    // The orders board; answers the banquet reservation to open in the
    // till, or none.
    virtual QCoro::Task<std::optional<Json>> openOrders(QWidget *context, ServiceClient api,
                                                        RosterUser user) = 0;
    // The order's table chosen on the floor: a TablePick (an empty one for
    // "no table"), or none when the user went back.
    virtual QCoro::Task<std::optional<TablePick>> pickTable(QWidget *context, QString userId,
                                                            std::optional<MenuTable> current) = 0;
    // The till's tools over the context for its service and user; answers
    // "switch-cashier" when the user asked to change the cashier, none on
    // any other way out.
    virtual QCoro::Task<std::optional<QString>> openTools(QWidget *context, ServiceClient api,
                                                          RosterUser user) = 0;
    // The support modal over the context.
    virtual void showSupport(QWidget *context) = 0;
    // The PIN screen of the lock, which closes with the signed-in RosterUser.
    virtual QWidget *unlockScreen(const QString &locationId) = 0;
    // The start screen of a user who signed in at the till's lock (the one
    // their PIN leads to): leaving the till goes there in place of the pages
    // under it, which were opened for someone else. nullptr: back to those
    // pages.
    virtual QWidget *landingScreen(const QString &locationId, const RosterUser &user) = 0;
    // The app bar's messages envelope for the acting user; `hideWhenNone`
    // (a narrow window) lets it take no room while nothing is unread.
    // nullptr: no envelope.
    virtual QWidget *messagesEnvelope(ServiceClient api, RosterUser user, bool hideWhenNone) = 0;
};

// The run's seams, or none before the composition root sets them.
TillScreenSeams *tillScreenSeams();
void setTillScreenSeams(TillScreenSeams *seams);

} // namespace velk::till
