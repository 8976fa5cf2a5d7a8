/*
 * Connects the till's form and personal-shift steps to the functions that carry them out, wrapping
 * the service client in ShiftRequests where one is needed. Callers get the object through
 * tillScreenFlows, which answers the one given to setTillScreenFlows or, without it, a built-in
 * one.
 */
#include "till/ui/till_screen_flows.h"

#include "core/shift_requests.h"
#include "till/ui/personal_shift_action.h"
#include "till/ui/till_forms.h"

namespace velk::inline ui {

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever sets it must keep it alive until it is
// replaced or cleared.
TillScreenFlows *g_flows = nullptr;

} // namespace

QCoro::Task<std::optional<QDateTime>> TillScreenFlows::personalOpenSince(ServiceClient api, RosterUser user)
{
    return fetchPersonalOpenSince(ShiftRequests(std::move(api)), std::move(user));
}

QCoro::Task<> TillScreenFlows::personalShiftAction(QWidget *context, ServiceClient api, RosterUser user)
{
    return ui::personalShiftAction(context, ShiftRequests(std::move(api)), nullptr, std::move(user));
}

QCoro::Task<std::optional<LoyaltyCustomer>> TillScreenFlows::pickCustomer(QWidget *context, ServiceClient api,
                                                                          QString organizationId)
{
    // The ui:: prefix is needed, because the bare name would find this method itself.
    return ui::pickCustomer(context, std::move(api), std::move(organizationId));
}

QCoro::Task<std::optional<DeliveryInfo>> TillScreenFlows::editDelivery(QWidget *context,
                                                                       std::optional<DeliveryInfo> current)
{
    return ui::editDelivery(context, std::move(current));
}

QCoro::Task<std::optional<BanquetRecord>> TillScreenFlows::editBanquet(QWidget *context, QString currency,
                                                                       int guests, QList<MenuTable> tables,
                                                                       qint64 total)
{
    return ui::editBanquet(context, std::move(currency), guests, std::move(tables), total);
}

TillScreenFlows &tillScreenFlows()
{
    static TillScreenFlows own;
    return g_flows ? *g_flows : own;
}

// Passing null brings the built-in object back.
void setTillScreenFlows(TillScreenFlows *flows)
{
    g_flows = flows;
}

} // namespace velk::inline ui
