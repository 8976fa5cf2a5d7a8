#pragma once

#include "core/table_floor_summary.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QDateTime>
#include <QString>

namespace velk::floor {

// A reservation's badge on a table or a tile: "Р 09:05" ("Б" for a banquet),
// yellow until the booked time and red once it has passed. Decided when
// drawn, so a redraw after the time turns it red.
struct BadgeFace
{
    QString text;
    QColor background;

    bool operator==(const BadgeFace &) const = default;

    static BadgeFace of(const TableReservation &reservation, const QDateTime &now);
};

} // namespace velk::floor
