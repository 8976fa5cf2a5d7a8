#pragma once

#include "core/loyalty_customer.h"
#include "core/menu/menu_floor.h"
#include "core/order_model.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "till/forms/banquet_record.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::till {

// The till's forms. Each opens as a centred modal with a close button inside
// the unsaved-changes guard: leaving after a change asks whether to stay,
// discard or save (save only while the form could be confirmed); without a
// change it closes at once with nothing.

// Looks a guest up by phone in the organisation's customer base, or adds a
// new one. Online only. 480 wide.
QCoro::Task<std::optional<LoyaltyCustomer>> pickCustomer(QWidget *context, ServiceClient api,
                                                         QString organizationId);

// A new delivery from the order's current one (which is never changed), or
// from scratch. 640 wide.
QCoro::Task<std::optional<DeliveryInfo>> editDelivery(QWidget *context, std::optional<DeliveryInfo> delivery);

// A banquet whose pre-order is the order now on the till; sends nothing
// itself. 680 wide.
QCoro::Task<std::optional<BanquetRecord>> editBanquet(QWidget *context, QString currency, int guests,
                                                      QList<MenuTable> tables, qint64 total);

} // namespace velk::till
