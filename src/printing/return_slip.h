#pragma once

#include "platform/namespaces.h"
#include "printing/return_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::printing {

// The slip of goods taken back without a receipt: the items and their
// amounts, the refunded total, how the money went back, the reason and
// whether the goods went back to stock.
class ReturnSlip
{
public:
    static QStringList lines(const QString &cashier, const QList<ReturnItem> &items, const QString &method,
                             const std::optional<QString> &reason, bool restocked, int width,
                             const Menu *menu);
    // The quantity in thousandths, half away from zero; 0 for a quantity
    // that is not a number, the count's bounds beyond them.
    static qint64 thousandths(double qty);
    // price × thousandths ÷ 1000, half away from zero, saturated.
    static qint64 amount(qint64 price, qint64 thousandths);
};

} // namespace velk::printing
