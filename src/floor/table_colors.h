#pragma once

#include <QColor>

namespace velk::inline floor {

// How a table is painted for its viewer: outline, body and the name on it.
struct TableColors
{
    QColor border;
    QColor fill;
    QColor text;

    bool operator==(const TableColors &) const = default;
};

} // namespace velk::inline floor
