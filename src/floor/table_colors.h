#pragma once

#include <QColor>

#include "platform/namespaces.h"

namespace velk::floor {

// How a table is painted for its viewer: outline, body and the name on it.
struct TableColors
{
    QColor border;
    QColor fill;
    QColor text;

    bool operator==(const TableColors &) const = default;
};

} // namespace velk::floor
