/*
 * Declares the page openers and actions the office home calls; installComposition registers one
 * static instance, which has no data members. An opener returns once the page is pushed, or with
 * nothing done when the context has no navigator, and it does not report which. The two tasks
 * finish later, when the awaited action or page is done.
 */
#pragma once

#include "office/ui/office_home_seams.h"

using namespace velk::core;
using namespace velk::office;

namespace velk {

// The office home's screens as the run has them.
class AppOfficeHomeSeams : public OfficeHomeSeams
{
public:
    // The references need to last only for the call, as the screen is built before the method
    // returns.
    void openTill(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openFloorEditor(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openTables(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openOrders(QWidget *context, const QString &locationId, const RosterUser &user, int tab) override;
    void openReservations(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openWaitlist(QWidget *context, const QString &locationId) override;
    void openStopList(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openLabels(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openReceiptSettings(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openLoginCover(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openReturns(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openKitchenStations(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openKitchenDisplay(QWidget *context, const QString &locationId) override;
    void openPickup(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openPickupBoardSettings(QWidget *context, const QString &locationId,
                                 const RosterUser &user) override;
    void openMenuStations(QWidget *context, const QString &locationId, const RosterUser &user,
                          const QString &title) override;
    void openKitchenPlan(QWidget *context, const QString &locationId, const RosterUser &user) override;
    void openPrinterSettings(QWidget *context) override;
    // Needs both a display service and a navigator; lacking either, it does nothing.
    void openCustomerDisplaySettings(QWidget *context) override;
    void openAppUpdate(QWidget *context) override;
    // Location and user come by value here, unlike in the openers above, because the coroutine's
    // frame must keep them while it is suspended.
    QCoro::Task<> chooseReceiptCashier(QWidget *context, QString locationId, RosterUser user) override;
    void showSupport(QWidget *context) override;
    // Gives nullopt when the context has no navigator to show the unlock screen on.
    QCoro::Task<std::optional<RosterUser>> signInAgain(QWidget *context, QString locationId) override;
    // Returns to its caller; the program ends once control is back in the event loop.
    void exitProgram() override;
};

} // namespace velk
