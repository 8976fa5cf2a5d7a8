#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "floor/floor_plan.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velk::floor {

// What one table of the plan shows, worked out from its fields so that the
// drawing only lays it out. Sizes are pixels at the given scale.
struct TableFace
{
    enum class Mark { None, Receipt, Alert, Check };

    // One line of the text block, top to bottom.
    struct Line
    {
        QString text;
        double size = 0;
        int weight = 400;
        double opacity = 1;

        bool operator==(const Line &) const = default;
    };

    QColor border;
    QColor fill;
    QColor text;
    // A free table at rest is lit from above instead of its plain fill.
    bool gradient = false;
    double borderWidth = 0;
    double fontSize = 0;
    // Inside the box's edge, in plan units: the texts and marks keep within.
    double margin = 0;
    QList<Line> lines;
    Mark mark = Mark::None;
    QColor markColor;
    double markSize = 0;
    QColor chairFill;
    QColor chairOutline;
    // The whole drawing's opacity: dimmed tables fade back.
    double opacity = 1;

    bool operator==(const TableFace &) const = default;
};

// Whole minutes from the row's `openedAt` to `now`, cut toward zero; none
// without a row or a readable moment. A moment ahead of `now` (the service's
// clock runs ahead of the till's) counts as just opened.
std::optional<qint64> minutesOpen(const Json *row, const QDateTime &now);

TableFace tableFace(const MenuTable &table, double scale, const Json *row, TableState state,
                    const QString &currency, bool dimmed, bool selected, bool pressed, const QDateTime &now);

} // namespace velk::floor
