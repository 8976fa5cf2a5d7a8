/*
 * Turns the board's width into a column count, a card's dishes into an estimated height, and those
 * estimates into columns of card indexes.
 */
#include "kitchen/display/kds_board_layout.h"
#include "floor/floor_name.h"

#include "kitchen/display/kds_rules.h"
#include "sync/lenient_json.h"

#include <QSet>

#include <algorithm>

namespace velk::kitchen {

int KdsBoardLayout::columns(int width)
{
    // A width of 1000 gives 992 / 300, so 3 columns; below 308 the division gives 0 or less and
    // the clamp makes it 1.
    return std::clamp((width - 8) / kColumnWidth, 1, kMaxColumns);
}

int KdsBoardLayout::estimate(const QList<const Json *> &items)
{
    int rows = 0;
    for (const Json *item : items) {
        QSet<QString> names;
        for (const Json &modifier : sync::lenient::list(*item, "modifiers"))
            names.insert(floorName(sync::lenient::orNull(modifier, "name")));
        rows += 1 + int(names.size()) + (KdsRules::text(*item, "note").isEmpty() ? 0 : 1);
    }
    // One dish with two distinct modifiers and a note is 4 rows, so 4 × 44 + 80 = 256.
    return rows * kRowHeight + kCardExtra;
}

QList<QList<int>> KdsBoardLayout::pack(const QList<int> &estimates, int columns)
{
    columns = std::max(columns, 1);
    QList<QList<int>> out(columns);
    QList<qint64> heights(columns, 0);
    for (int i = 0; i < estimates.size(); ++i) {
        // Estimates 200, 100, 100, 50 over two columns give {0, 3} and {1, 2}: the last card meets
        // equal heights of 200 and goes left.
        const auto lowest = std::min_element(heights.begin(), heights.end()); // the first of equal ones
        const auto column = std::distance(heights.begin(), lowest);
        out[column].append(i);
        *lowest += estimates[i];
    }
    return out;
}

} // namespace velk::kitchen
