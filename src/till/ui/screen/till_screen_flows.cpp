/*
 * Passes the till's questions to the service or the user on to free functions, through virtual
 * methods that a replacement can override. The methods are not coroutines themselves: each moves
 * its arguments into the function it calls and hands back that function's task for the caller to
 * await. tillScreenFlows() reads the replacement pointer at every call, so a change takes effect
 * from the next call on.
 */
#include "till/ui/screen/till_screen_flows.h"

#include "core/service/shift_requests.h"
#include "till/ui/forms/till_forms.h"
#include "till/ui/shift/personal_shift_action.h"

namespace velk::till {

namespace {

TillScreenFlows *g_flows = nullptr;

} // namespace

QCoro::Task<std::optional<QDateTime>> TillScreenFlows::personalOpenSince(ServiceClient api, RosterUser user)
{
    return fetchPersonalOpenSince(ShiftRequests(std::move(api)), std::move(user));
}

QCoro::Task<> TillScreenFlows::personalShiftAction(QWidget *context, ServiceClient api, RosterUser user)
{
    // The till:: prefix is needed: unqualified, the name would find this method instead of the
    // free function.
    return till::personalShiftAction(context, ShiftRequests(std::move(api)), nullptr, std::move(user));
}

QCoro::Task<std::optional<LoyaltyCustomer>> TillScreenFlows::pickCustomer(QWidget *context, ServiceClient api,
                                                                          QString organizationId)
{
    return till::pickCustomer(context, std::move(api), std::move(organizationId));
}

QCoro::Task<std::optional<DeliveryInfo>> TillScreenFlows::editDelivery(QWidget *context,
                                                                       std::optional<DeliveryInfo> current)
{
    return till::editDelivery(context, std::move(current));
}

QCoro::Task<std::optional<BanquetRecord>> TillScreenFlows::editBanquet(QWidget *context, QString currency,
                                                                       int guests, QList<MenuTable> tables,
                                                                       qint64 total)
{
    return till::editBanquet(context, std::move(currency), guests, std::move(tables), total);
}

TillScreenFlows &tillScreenFlows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static TillScreenFlows own;
    return g_flows ? *g_flows : own;
}

void setTillScreenFlows(TillScreenFlows *flows)
{
    g_flows = flows;
}

} // namespace velk::till
