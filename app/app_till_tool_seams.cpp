/*
 * Lets the office pages run the till's cash and shift actions and open its service screens. The
 * actions are thin coroutines that await a function of the till's area and move their arguments
 * into it. The page openers go through one local helper and return without waiting for the page to
 * close.
 */
#include "app/app_till_tool_seams.h"

#include "app/composition.h"
#include "core/service/shift_requests.h"
#include "displays/ui/customer_display_settings_screen.h"
#include "floor/ui/bookings/stop_list_screen.h"
#include "kit/navigator.h"
#include "printing/ui/printer_settings_screen.h"
#include "till/ui/debts/waiter_debts_screen.h"
#include "till/ui/receipts/receipts_screen.h"
#include "till/ui/shift/cash_shift_actions.h"
#include "till/ui/shift/personal_shift_action.h"

using namespace velk::core;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;

namespace velk {

namespace {

// Takes charge of page either way: the navigator receives it, or it is deleted here. The argument
// is built before the call, so a screen's constructor runs even when there is no navigator, unlike
// with the office home's pushMade, which checks first.
void push(QWidget *context, QWidget *page)
{
    if (Navigator *navigator = Navigator::of(context))
        navigator->push(page);
    else
        delete page;
}

} // namespace

QCoro::Task<std::optional<QDateTime>> AppTillToolSeams::personalOpenSince(ServiceClient api, RosterUser user)
{
    co_return co_await fetchPersonalOpenSince(ShiftRequests(api), std::move(user));
}

QCoro::Task<> AppTillToolSeams::personalShift(QWidget *context, ServiceClient api,
                                              std::function<void()> onDone, RosterUser user)
{
    // The caller's own callback is passed on here, whereas openShift and closeShift hand over an
    // empty one.
    co_await personalShiftAction(context, ShiftRequests(api), std::move(onDone), std::move(user));
}

QCoro::Task<> AppTillToolSeams::cashOp(QWidget *context, bool deposit, RosterUser user)
{
    co_await cashOpAction(context, deposit, std::move(user));
}

QCoro::Task<> AppTillToolSeams::xReport(QWidget *context, ServiceClient api, RosterUser user)
{
    co_await xReportAction(context, std::move(api), std::move(user));
}

QCoro::Task<> AppTillToolSeams::openShift(QWidget *context, RosterUser user)
{
    std::function<void()> onDone; // the store's notification repaints the caller
    co_await openShiftAction(context, std::move(onDone), std::move(user));
}

QCoro::Task<> AppTillToolSeams::closeShift(QWidget *context, ServiceClient api, RosterUser user)
{
    // Empty, as in openShift. Calling an empty std::function throws std::bad_function_call, so
    // code that receives this one has to test it first.
    std::function<void()> onDone;
    co_await closeShiftAction(context, std::move(api), std::move(onDone), std::move(user));
}

QCoro::Task<> AppTillToolSeams::openDrawer(QWidget *context, RosterUser user)
{
    co_await openDrawerAction(context, std::move(user));
}

void AppTillToolSeams::openWaiterDebts(QWidget *context, ServiceClient api, RosterUser user)
{
    push(context, new WaiterDebtsScreen(std::move(api), std::move(user)));
}

void AppTillToolSeams::openReceipts(QWidget *context, ServiceClient api, RosterUser user)
{
    push(context, new ReceiptsScreen(std::move(api), std::move(user)));
}

void AppTillToolSeams::openStopList(QWidget *context, ServiceClient api, RosterUser user)
{
    push(context, new floor::StopListScreen(std::move(api), std::move(user)));
}

void AppTillToolSeams::openPrinterSettings(QWidget *context)
{
    push(context, new PrinterSettingsScreen);
}

// Without a display service no page is built and the helper is not called. The screen holds on to
// a display it does not own, which is why main resets the window before it resets the display.
void AppTillToolSeams::openCustomerDisplaySettings(QWidget *context)
{
    // Only the shipped client runs the display service.
    if (displays::CustomerDisplay *display = customerDisplayService())
        push(context, new displays::CustomerDisplaySettingsScreen(*display));
}

} // namespace velk
