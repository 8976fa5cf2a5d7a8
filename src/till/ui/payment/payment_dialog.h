#pragma once

#include "core/menu/menu_sales.h"
#include "kit/screen_namespaces.h"
#include "till/payment/payment_panel.h"
#include "till/payment/payment_result.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace velk::till {

// Takes the money for an order: service charge and tip (with extras and
// without an aggregator, as the menu offers them), the location's totals
// rounding, one or more payments and the change. Nothing to pay gives one
// payment of nothing at once, without a dialog. Gives nothing when the
// cashier leaves without completing; leaving after money was taken asks
// first, and the payments taken are dropped with the dialog. The menu gives
// the methods, the service charge, tips and rounding (none: the defaults).
QCoro::Task<std::optional<PaymentResult>>
takePayment(QWidget *context, std::shared_ptr<const Menu> menu, QString currency, qint64 due,
            std::optional<SalesAggregator> aggregator = std::nullopt, bool extras = true,
            PaymentPanel::ProgressAction onProgress = {});

} // namespace velk::till
