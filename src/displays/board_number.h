#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::displays {

// One order on the pickup board: its id, its `number` as the service sent it
// (a whole number, a text or none) and whether it waits for collection.
struct BoardNumber
{
    QString id;
    Json number;
    bool isReady = false;

    bool operator==(const BoardNumber &) const = default;
};

} // namespace velk::displays
