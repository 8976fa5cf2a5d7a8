#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::floor {

struct TablesFloor;

// One waiter's part of the tables lists: the busy tables they serve and
// what those tables owe together.
struct WaiterSection
{
    QString id; // "" collects the rows without a waiter
    QString name;
    QList<const Json *> rows; // into the floor the sections were made of
    qint64 total = 0;         // minor units

    // The signed-in user's section first (even with no tables), then each
    // other waiter in the order of their first row; rows by `openedAt`, those
    // without one last. The rows point into `floor`, which must outlive them.
    static QList<WaiterSection> of(const TablesFloor &floor, const QString &userId, const QString &userName);

    // Lines of twelve cells in "Все столы": always room for one more table.
    static int lines(qsizetype rows) { return int(rows / kCellsPerLine) + 1; }
    // The height of a section's line block, which the waiter tile takes too.
    static int blockHeight(qsizetype rows)
    {
        return lines(rows) * kCellHeight + (lines(rows) - 1) * kCellGap;
    }
    // The waiter column of both lists.
    static int columnWidth(int width) { return width >= 700 ? 230 : 150; }

    static constexpr int kCellsPerLine = 12;
    static constexpr int kCellHeight = 64;
    static constexpr int kCellGap = 6;
};

} // namespace velk::floor
