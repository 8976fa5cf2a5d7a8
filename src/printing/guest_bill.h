#pragma once

#include <QString>
#include <QStringList>

#include "platform/namespaces.h"

namespace velk::core {
struct Menu;
struct TillOrder;
} // namespace velk::core

namespace velk::printing {

// The bill handed to the guests before payment: items by guest, the
// deductions, the bill's own service charge and rounding, and the amount due,
// marked as not being a fiscal receipt.
class GuestBill
{
public:
    static QStringList lines(const TillOrder &order, const QString &cashier, int width, qint64 bonusUsed,
                             const Menu *menu);
    // The service charge on an amount at a rate, in whole currency units;
    // never below 0.
    static qint64 serviceCharge(qint64 base, double percent);
};

} // namespace velk::printing
