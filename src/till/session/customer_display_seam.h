#pragma once

#include "core/order_model.h"
#include "platform/namespaces.h"
#include "till/payment/payment_progress.h"

#include <QString>

#include <optional>

namespace velk::till {

// What the till asks of the guests' display. The display service implements
// it and the composition root sets it; none is a device without a display,
// which the till then leaves alone.
class CustomerDisplaySeam
{
public:
    virtual ~CustomerDisplaySeam() = default;

    // The order as it stands (an empty one shows idle), with the payment
    // dialog's last progress while one is open.
    virtual void showOrder(const TillOrder &order, const QString &currency,
                           const std::optional<PaymentProgress> &paymentProgress,
                           const QString &language) = 0;
    // The thank-you page with the change, then the order again.
    virtual void showThanks(qint64 change, const QString &currency, const QString &language) = 0;
    virtual void showIdle() = 0;
};

// The run's display, or none.
CustomerDisplaySeam *customerDisplay();
// Not owned; nullptr: no display.
void setCustomerDisplay(CustomerDisplaySeam *display);

} // namespace velk::till
