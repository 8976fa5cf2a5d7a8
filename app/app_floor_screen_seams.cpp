#include "app/app_floor_screen_seams.h"

#include "kit/navigator.h"
#include "shell/ui/shell_screens.h"
#include "sync/offline_store.h"
#include "till/till_context.h"
#include "till/ui/payment_dialog.h"
#include "till/ui/slip_preview.h"
#include "till/ui/till_screen.h"

namespace velk {

QCoro::Task<> AppFloorScreenSeams::openTill(QWidget *context, ServiceClient api, RosterUser user,
                                            TillOpening opening)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    co_await navigator->push(new TillScreen(TillContext::of(OfflineStore::instance()), std::move(api),
                                            std::move(user), std::move(opening)));
}

QCoro::Task<std::optional<PaymentResult>> AppFloorScreenSeams::takePayment(QWidget *context, QString currency,
                                                                           qint64 due, bool extras)
{
    return ui::takePayment(context, OfflineStore::instance().menu(), std::move(currency), due, std::nullopt,
                           extras);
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
