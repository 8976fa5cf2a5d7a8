#pragma once

#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::till {

// What the till's opener hands it besides the client and the user: the
// tables screen a table, its guests and a seated reservation; the orders
// board a table; the office home nothing.
struct TillOpening
{
    std::optional<MenuTable> table;
    std::optional<int> guests;
    std::optional<QString> reservationId;
    std::optional<QString> guestName;
    qint64 prepaid = 0; // minor units
};

} // namespace velk::till
