#pragma once

#include "core/order_model.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::till {

// One row of the parked-orders sheet as it reads: the order's name with its
// table, its item count and its total with the currency.
struct ParkedEntry
{
    QString clientUuid;
    QString title;
    QString items;
    QString total;

    static QList<ParkedEntry> of(const QList<TillOrder> &parked, const QString &currency);
    bool operator==(const ParkedEntry &) const = default;
};

} // namespace velk::till
