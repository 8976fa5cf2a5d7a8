#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "core/table_floor_summary.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velk::floor {

// What a floor plan view shows: one hall's tables and objects, the busy
// rows and reservations by table id, whose tables are the viewer's.
struct FloorPlanData
{
    QList<MenuTable> tables;
    QList<FloorObject> objects;
    QHash<QString, Json> rows;
    QHash<QString, TableReservation> reservations;
    QString userId;
    QString currency;
    // Other waiters' tables fade back.
    bool dimOthers = false;
};

} // namespace velk::floor
