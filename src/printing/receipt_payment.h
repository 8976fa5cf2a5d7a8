#pragma once

#include <QString>

namespace velk::inline printing {

// One payment as a receipt lists it: a payment method key and its amount in
// minor units.
struct ReceiptPayment
{
    QString method;
    qint64 amount = 0;
};

} // namespace velk::inline printing
