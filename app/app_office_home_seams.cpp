/*
 * Opens the office home's pages. Most methods hand pushMade a lambda that builds one screen, and
 * return without waiting for the page to close. A screen that takes a ServiceClient gets a fresh
 * one, made from the location id as it opens. Two methods are coroutines instead, because their
 * caller waits for an action to end or for a user to come back.
 */
#include "app/app_office_home_seams.h"

#include "app/composition.h"
#include "core/service/service_client.h"
#include "displays/ui/customer_display_settings_screen.h"
#include "displays/ui/pickup_board_settings_screen.h"
#include "displays/ui/pickup_screen.h"
#include "floor/ui/board/orders_screen.h"
#include "floor/ui/bookings/reservations_screen.h"
#include "floor/ui/bookings/stop_list_screen.h"
#include "floor/ui/bookings/waitlist_screen.h"
#include "floor/ui/editor/floor_editor_screen.h"
#include "floor/ui/tables/tables_screen.h"
#include "kit/navigator.h"
#include "kitchen/ui/kds_screen.h"
#include "kitchen/ui/kitchen_plan_screen.h"
#include "kitchen/ui/kitchen_stations_screen.h"
#include "kitchen/ui/menu_stations_screen.h"
#include "printing/ui/labels_screen.h"
#include "printing/ui/printer_settings_screen.h"
#include "printing/ui/receipt_settings_screen.h"
#include "shell/ui/app_update_screen.h"
#include "shell/ui/login_cover_screen.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/support_modal.h"
#include "sync/offline_store.h"
#include "till/session/till_context.h"
#include "till/ui/returns/returns_screen.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/shift/cash_shift_actions.h"

#include <QCoreApplication>

using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kitchen;
using namespace velk::displays;
using namespace velk::kit;

namespace velk {

namespace {

// The page is made only once there is a navigator to push it on.
template <typename Make> void pushMade(QWidget *context, Make make)
{
    // make() runs inside the branch, so without a navigator there is no orphan page to delete. It
    // is called at most once and before pushMade returns, which is what lets the callers capture
    // by reference; a version that kept the lambda for later would leave those references
    // dangling.
    if (Navigator *navigator = Navigator::of(context))
        navigator->push(make());
}

} // namespace

void AppOfficeHomeSeams::openTill(QWidget *context, const QString &locationId, const RosterUser &user)
{
    // No TillOpening is passed, so the screen starts with its constructor's default, unlike the
    // floor's openTill, which hands one over.
    pushMade(context, [&] {
        return new TillScreen(TillContext::of(OfflineStore::instance()), ServiceClient(locationId), user);
    });
}

void AppOfficeHomeSeams::openFloorEditor(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new FloorEditorScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openTables(QWidget *context, const QString &locationId, const RosterUser &user)
{
    // The last argument sets the office's tables apart from the till's: true here, false where
    // AppTillScreenSeams::openTables builds the same screen.
    pushMade(context, [&] { return new TablesScreen(ServiceClient(locationId), user, true); });
}

// The office home takes nothing back from the board.
void AppOfficeHomeSeams::openOrders(QWidget *context, const QString &locationId, const RosterUser &user,
                                    int tab)
{
    // The tab index goes through unchecked, so its valid range is whatever OrdersScreen accepts;
    // the till's own openOrders passes 0.
    pushMade(context, [&] { return new OrdersScreen(ServiceClient(locationId), user, tab); });
}

void AppOfficeHomeSeams::openReservations(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new ReservationsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openWaitlist(QWidget *context, const QString &locationId)
{
    // No user goes along: this page is built from the location alone.
    pushMade(context, [&] { return new WaitlistScreen(ServiceClient(locationId)); });
}

void AppOfficeHomeSeams::openStopList(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new StopListScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openLabels(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new LabelsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openReceiptSettings(QWidget *context, const QString &locationId,
                                             const RosterUser &user)
{
    pushMade(context, [&] { return new ReceiptSettingsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openLoginCover(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new LoginCoverScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openReturns(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new ReturnsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openKitchenStations(QWidget *context, const QString &locationId,
                                             const RosterUser &user)
{
    pushMade(context, [&] { return new KitchenStationsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openKitchenDisplay(QWidget *context, const QString &locationId)
{
    // Built the same way as in AppShellScreens::kitchenDisplay, but pushed on the navigator here
    // instead of being returned to the caller.
    pushMade(context, [&] { return new KdsScreen(ServiceClient(locationId)); });
}

void AppOfficeHomeSeams::openPickup(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new PickupScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openPickupBoardSettings(QWidget *context, const QString &locationId,
                                                 const RosterUser &user)
{
    pushMade(context, [&] { return new PickupBoardSettingsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openMenuStations(QWidget *context, const QString &locationId, const RosterUser &user,
                                          const QString &title)
{
    // The caller's title is captured by reference too, which holds because the constructor has run
    // before this method returns.
    pushMade(context, [&] { return new MenuStationsScreen(ServiceClient(locationId), user, title); });
}

void AppOfficeHomeSeams::openKitchenPlan(QWidget *context, const QString &locationId, const RosterUser &user)
{
    pushMade(context, [&] { return new KitchenPlanScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openPrinterSettings(QWidget *context)
{
    // Takes neither location nor user, which is why the till's tools and the sync pages can open
    // the same screen with only a context.
    pushMade(context, [&] { return new PrinterSettingsScreen; });
}

// Does nothing when customerDisplayService() is null, before a navigator is even looked for. The
// screen takes the display by reference, so the null test must stay ahead of the dereference
// inside the lambda.
void AppOfficeHomeSeams::openCustomerDisplaySettings(QWidget *context)
{
    // Only the shipped client runs the display service.
    if (displays::CustomerDisplay *display = customerDisplayService())
        pushMade(context, [&] { return new displays::CustomerDisplaySettingsScreen(*display); });
}

void AppOfficeHomeSeams::openAppUpdate(QWidget *context)
{
    pushMade(context, [&] { return new AppUpdateScreen; });
}

QCoro::Task<> AppOfficeHomeSeams::chooseReceiptCashier(QWidget *context, QString locationId, RosterUser user)
{
    // Awaits an action of the till rather than pushing a page from here. Both values are moved on,
    // so neither may be read after this line.
    co_await receiptCashierAction(context, ServiceClient(std::move(locationId)), std::move(user));
}

void AppOfficeHomeSeams::showSupport(QWidget *context)
{
    // The flag is given explicitly for the office; the till's showSupport leaves it at its
    // default.
    showSupportModal(context, true);
}

QCoro::Task<std::optional<RosterUser>> AppOfficeHomeSeams::signInAgain(QWidget *context, QString locationId)
{
    // A missing navigator gives nullopt, so a caller has to read an empty answer as nobody signed
    // in, not as a failure reported some other way.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // The unlock screen is made only after the navigator is known, so it has somewhere to go. The
    // template argument names the type the push yields, and the page's answer becomes this task's
    // result.
    co_return co_await navigator->push<RosterUser>(makeUnlockScreen(locationId));
}

// The end of the event loop runs the store's shutdown, which writes what it
// keeps in memory.
void AppOfficeHomeSeams::exitProgram()
{
    // quit() only asks the event loop to end and then returns, so statements after a call to this
    // method still run before app.exec() returns in main.
    QCoreApplication::quit();
}

} // namespace velk
