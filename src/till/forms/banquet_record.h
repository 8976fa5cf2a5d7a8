#pragma once

#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::till {

// A banquet booked on the till; its pre-order is the order on the till.
struct BanquetRecord
{
    int guests = 0;
    QString name;
    QString note;
    QString phone;
    qint64 prepaid = 0;    // minor units, 0 for none
    QString prepaidMethod; // kept even when nothing is prepaid
    QDateTime startsAt;
    std::optional<MenuTable> table;
};

} // namespace velk::till
