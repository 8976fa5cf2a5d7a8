#pragma once

#include "core/menu/kitchen_station_config.h"
#include "kitchen/kitchen_line.h"
#include "kitchen/kitchen_ticket_header.h"
#include "kitchen/station_bucket.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::kitchen {

// The heading of the default bucket's ticket and the station its failures
// are reported for.
QString defaultStationName();

// The lines in buckets by their station's name, trimmed and in any case:
// the stations' buckets in the stations' order, empty ones left out, then
// the default bucket for cooked lines of no known station. A station named
// like an earlier one takes its lines; a line neither cooked nor of a
// known station is in no bucket.
QList<StationBucket> groupLinesByStation(const QList<KitchenLine> &lines,
                                         const QList<KitchenStationConfig> &stations);

// One ticket as slip lines: the station's name big, where the order goes,
// who and when, then each line in double height with its options and note;
// with `rest`, the rest of the order small beneath. Captions in the
// header's language. Nothing is wrapped or cut to `width`, which sets the
// rules alone.
QStringList buildKitchenTicket(const KitchenTicketHeader &header, const QList<KitchenLine> &rest,
                               const QList<KitchenLine> &lines, const QString &stationName, int width);

} // namespace velk::kitchen
