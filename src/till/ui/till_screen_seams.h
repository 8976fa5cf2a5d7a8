#pragma once

#include "core/json.h"
#include "core/loyalty_customer.h"
#include "core/menu_floor.h"
#include "core/order_model.h"
#include "core/roster_user.h"
#include "core/service_client.h"
#include "till/banquet_record.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::inline ui {

// What the till screen opens that other parts of the program build: each is
// filled where that part is wired (app/ or its own screen file); an empty
// one leaves its button or step inert until then.
struct TillScreenSeams
{
    // Since when the user's own shift is open today (none: closed); a
    // failure raises. Empty: fetchPersonalOpenSince.
    std::function<QCoro::Task<std::optional<QDateTime>>(ServiceClient api, RosterUser user)>
        personalOpenSince;
    // The clock-in (or clock-out) flow with its own questions and toasts.
    // Empty: personalShiftAction.
    std::function<QCoro::Task<>(QWidget *context, ServiceClient api, RosterUser user)> personalShiftAction;
    // The till's screen settings (tile size, prices, text scale).
    std::function<void(QWidget *context)> showScreenSettings;
    // The loyalty search by phone (or a new customer) in the organisation's
    // base; none when closed. Empty: pickCustomer.
    std::function<QCoro::Task<std::optional<LoyaltyCustomer>>(QWidget *context, ServiceClient api,
                                                              QString organizationId)>
        pickCustomer;
    // The own-delivery form from the order's current delivery, if any.
    // Empty: editDelivery.
    std::function<QCoro::Task<std::optional<DeliveryInfo>>(QWidget *context,
                                                           std::optional<DeliveryInfo> current)>
        editDelivery;
    // The banquet form for the order's total with the proposed guests.
    // Empty: editBanquet.
    std::function<QCoro::Task<std::optional<BanquetRecord>>(QWidget *context, QString currency, int guests,
                                                            QList<MenuTable> tables, qint64 total)>
        editBanquet;
    // The bottom bar's screens that other parts build: the tables screen,
    // the orders board and the tools hub for the till's service and user.
    // Empty: the button does nothing yet.
    std::function<QCoro::Task<>(QWidget *context, ServiceClient api, RosterUser user)> openTables;
    // The orders board answers the banquet reservation to open in the till,
    // or none.
    std::function<QCoro::Task<std::optional<Json>>(QWidget *context, ServiceClient api, RosterUser user)>
        openOrders;
    std::function<QCoro::Task<>(QWidget *context, ServiceClient api, RosterUser user)> openTools;
    // The app bar's messages envelope for the acting user.
    std::function<QWidget *(ServiceClient api, RosterUser user)> messagesEnvelope;
};

TillScreenSeams &tillScreenSeams();

} // namespace velk::inline ui
