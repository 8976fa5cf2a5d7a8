#pragma once

#include "core/loyalty_customer.h"
#include "core/menu/menu_floor.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "till/forms/banquet_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::till {

// The till screen's own flows that ask the service or the user: each method
// runs the till's real one. A test puts a subclass in place
// (setTillScreenFlows) to answer for the service or the user.
class TillScreenFlows
{
public:
    virtual ~TillScreenFlows() = default;

    // Since when the user's own shift is open today (none: closed); a
    // failure raises.
    virtual QCoro::Task<std::optional<QDateTime>> personalOpenSince(ServiceClient api, RosterUser user);
    // The clock-in (or clock-out) flow with its own questions and toasts.
    virtual QCoro::Task<> personalShiftAction(QWidget *context, ServiceClient api, RosterUser user);
    // The loyalty search by phone (or a new customer) in the organisation's
    // base; none when closed.
    virtual QCoro::Task<std::optional<LoyaltyCustomer>> pickCustomer(QWidget *context, ServiceClient api,
                                                                     QString organizationId);
    // The own-delivery form from the order's current delivery, if any.
    virtual QCoro::Task<std::optional<DeliveryInfo>> editDelivery(QWidget *context,
                                                                  std::optional<DeliveryInfo> current);
    // The banquet form for the order's total with the proposed guests.
    virtual QCoro::Task<std::optional<BanquetRecord>>
    editBanquet(QWidget *context, QString currency, int guests, QList<MenuTable> tables, qint64 total);
};

// The flows in place: a test's, else the till's own.
TillScreenFlows &tillScreenFlows();
// Not owned; nullptr puts the till's own back.
void setTillScreenFlows(TillScreenFlows *flows);

} // namespace velk::till
