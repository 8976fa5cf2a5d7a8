/*
 * Gives the floor's screens the till, the payment dialogs, the slip preview and the sign-in page.
 * Opening the till is a coroutine that finishes when the navigator's push does; the payment and
 * slip calls hand the inner task straight back. The offline store supplies the till's context and
 * the payment dialog's menu, so callers pass neither.
 */
#include "app/app_floor_screen_seams.h"

#include "kit/navigator.h"
#include "shell/ui/shell_screens.h"
#include "sync/offline_store.h"
#include "till/session/till_context.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/payment/payment_dialog.h"
#include "till/ui/receipts/slip_preview.h"
#include "till/ui/screen/till_screen.h"

using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;

namespace velk {

QCoro::Task<> AppFloorScreenSeams::openTill(QWidget *context, ServiceClient api, RosterUser user,
                                            TillOpening opening)
{
    // Looked up before the screen is built: without a navigator the task ends at once, and no
    // TillScreen is made that nothing would own.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    co_await navigator->push(new TillScreen(TillContext::of(OfflineStore::instance()), std::move(api),
                                            std::move(user), std::move(opening)));
}

QCoro::Task<std::optional<PaymentResult>> AppFloorScreenSeams::takePayment(QWidget *context, QString currency,
                                                                           qint64 due, bool extras)
{
    // Not a coroutine itself: the inner task is returned as it is, so awaiting this call is
    // awaiting the dialog's. The nullopt is fixed here, so floor callers cannot set that argument.
    return till::takePayment(context, OfflineStore::instance().menu(), std::move(currency), due, std::nullopt,
                             extras);
}

QCoro::Task<std::optional<Json>> AppFloorScreenSeams::takePrepayment(QWidget *context, QString currency,
                                                                     qint64 total, bool roundTotals)
{
    return till::takePrepayment(context, std::move(currency), total, roundTotals);
}

QCoro::Task<> AppFloorScreenSeams::showSlip(QWidget *context, QString title, QStringList lines,
                                            PrinterSettings printer, QString printLabel)
{
    return showSlipPreview(context, std::move(title), std::move(lines), std::move(printer),
                           std::move(printLabel));
}

QWidget *AppFloorScreenSeams::loginScreen(const QString &locationId)
{
    return makeLoginScreen(locationId);
}

} // namespace velk
