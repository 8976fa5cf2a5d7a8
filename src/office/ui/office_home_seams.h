#pragma once

#include "core/roster_user.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::office {

// What the office home opens or runs in the other areas, each over the home
// (`context`) for its location and acting user. The composition root
// implements it once; while none is set, those tiles and buttons do nothing.
class OfficeHomeSeams
{
public:
    virtual ~OfficeHomeSeams() = default;

    // Pages pushed over the home.
    virtual void openTill(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openFloorEditor(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The location's tables, opened for the user as its waiter.
    virtual void openTables(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The orders board on the tab given (0 orders, 1 deliveries, 2 banquets).
    virtual void openOrders(QWidget *context, const QString &locationId, const RosterUser &user, int tab) = 0;
    virtual void openReservations(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The walk-in queue, which names no user in its requests.
    virtual void openWaitlist(QWidget *context, const QString &locationId) = 0;
    virtual void openStopList(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openLabels(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openReceiptSettings(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openLoginCover(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openReturns(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openKitchenStations(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The kitchen display, which acts for no person.
    virtual void openKitchenDisplay(QWidget *context, const QString &locationId) = 0;
    // The counter's hand-out screen and its guest board.
    virtual void openPickup(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The guest board's settings, of this location or, for a manager of
    // locations, another.
    virtual void openPickupBoardSettings(QWidget *context, const QString &locationId,
                                         const RosterUser &user) = 0;
    // The menu's products by kitchen station, under the tile's `title`.
    virtual void openMenuStations(QWidget *context, const QString &locationId, const RosterUser &user,
                                  const QString &title) = 0;
    virtual void openKitchenPlan(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openPrinterSettings(QWidget *context) = 0;
    // This device's guests' display.
    virtual void openCustomerDisplaySettings(QWidget *context) = 0;
    virtual void openAppUpdate(QWidget *context) = 0;
    // Who prints as the cashier on the open shift's receipts.
    virtual QCoro::Task<> chooseReceiptCashier(QWidget *context, QString locationId, RosterUser user) = 0;
    // Modals over the home.
    virtual void showSupport(QWidget *context) = 0;
    // The PIN sign-in over the home: the user who signed in, or none when it
    // was left.
    virtual QCoro::Task<std::optional<RosterUser>> signInAgain(QWidget *context, QString locationId) = 0;
    // Ends the program through its normal way out.
    virtual void exitProgram() = 0;
};

// The run's seams, or none before the composition root sets them.
OfficeHomeSeams *officeHomeSeams();
void setOfficeHomeSeams(OfficeHomeSeams *seams);

} // namespace velk::office
