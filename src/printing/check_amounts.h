#pragma once

#include "platform/namespaces.h"
#include "printing/receipt_payment.h"

#include <QList>

namespace velk::printing {

// The amounts of a payment that a sale receipt prints besides the order, in
// minor units. The guest bill reads only `bonusUsed`.
struct CheckAmounts
{
    qint64 bonusUsed = 0;
    qint64 change = 0;
    QList<ReceiptPayment> payments; // in payment order
    qint64 rounding = 0;
    qint64 serviceCharge = 0;
    qint64 tip = 0;
};

} // namespace velk::printing
