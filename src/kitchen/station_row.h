#pragma once

#include "core/menu/kitchen_station_config.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::kitchen {

// The texts of a station's row in the station list, in the interface's
// language.
struct StationRow
{
    QString name;
    // Duplicate, backup and combined ticket, those that apply, in that order.
    QString badges;
    // The spooler queue, else "address:port", else the till's printer.
    QString printer;

    static StationRow of(const core::KitchenStationConfig &station);

    // Every station's id in order after the one at `index` moved by `delta`
    // places (-1 up, +1 down); the order unchanged for a move off the ends.
    static QStringList movedOrder(const QList<core::KitchenStationConfig> &stations, qsizetype index,
                                  int delta);
};

} // namespace velk::kitchen
