#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::printing {

// One payment as a receipt lists it: a payment method key and its amount in
// minor units.
struct ReceiptPayment
{
    QString method;
    qint64 amount = 0;
};

} // namespace velk::printing
