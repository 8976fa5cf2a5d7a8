#pragma once

#include "platform/namespaces.h"

#include <QRgb>
#include <QString>

namespace velk::floor {

// How an active order's time column reads: a countdown to its overdue limit,
// or its clock time once that is long past or cannot be told.
struct RowTiming
{
    QRgb colour = 0;
    bool countdown = false;
    bool overdue = false;
    QString text;

    bool operator==(const RowTiming &) const = default;
};

} // namespace velk::floor
