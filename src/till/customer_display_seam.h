#pragma once

#include "core/order_model.h"
#include "till/payment_progress.h"

#include <QString>

#include <functional>
#include <optional>

namespace velk::inline till {

// What the till asks of the guests' display. The display service fills these
// at start-up; an empty one is a device without a display and does nothing.
struct CustomerDisplaySeam
{
    // The order as it stands (an empty one shows idle), with the payment
    // dialog's last progress while one is open.
    std::function<void(const TillOrder &order, const QString &currency,
                       const std::optional<PaymentProgress> &paymentProgress, const QString &language)>
        showOrder;
    // The thank-you page with the change, then the order again.
    std::function<void(qint64 change, const QString &currency, const QString &language)> showThanks;
    std::function<void()> showIdle;
};

// The run's display, for the till to call.
CustomerDisplaySeam &customerDisplay();

} // namespace velk::inline till
