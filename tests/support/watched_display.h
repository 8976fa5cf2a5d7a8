#pragma once

#include "till/customer_display_seam.h"

#include <functional>

// The guests' display as a test watches it, put in place for the object's
// life: each call goes to the function the test set, if any.
class WatchedDisplay : public velk::CustomerDisplaySeam
{
public:
    WatchedDisplay() { velk::setCustomerDisplay(this); }
    ~WatchedDisplay() override { velk::setCustomerDisplay(nullptr); }

    std::function<void(const velk::TillOrder &order, const std::optional<velk::PaymentProgress> &progress)>
        onOrder;
    std::function<void()> onIdle;

    void showOrder(const velk::TillOrder &order, const QString &,
                   const std::optional<velk::PaymentProgress> &paymentProgress, const QString &) override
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
