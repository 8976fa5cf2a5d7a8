#pragma once

#include "till/session/customer_display_seam.h"

#include <functional>

// The guests' display as a test watches it, put in place for the object's
// life: each call goes to the function the test set, if any.
class WatchedDisplay : public velk::till::CustomerDisplaySeam
{
public:
    WatchedDisplay() { velk::till::setCustomerDisplay(this); }
    ~WatchedDisplay() override { velk::till::setCustomerDisplay(nullptr); }

    std::function<void(const velk::core::TillOrder &order,
                       const std::optional<velk::till::PaymentProgress> &progress)>
        onOrder;
    std::function<void()> onIdle;

    void showOrder(const velk::core::TillOrder &order, const QString &,
                   const std::optional<velk::till::PaymentProgress> &paymentProgress,
                   const QString &) override
    {
        if (onOrder)
            onOrder(order, paymentProgress);
    }
    void showThanks(qint64, const QString &, const QString &) override {}
    void showIdle() override
    {
        if (onIdle)
            onIdle();
    }
};
