#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>

namespace velk::kitchen {

// Where the board's cards go: columns of equal width, each card into the
// column estimated lowest so far (the leftmost of equal ones). One pass over
// the cards by an estimate of their height, never by measuring them: the
// board is laid out anew every second.
struct KdsBoardLayout
{
    static constexpr int kColumnWidth = 300;
    static constexpr int kMaxColumns = 8;
    static constexpr int kRowHeight = 44;
    static constexpr int kCardExtra = 80;

    // (width − 8) / 300, at least 1 and at most 8.
    static int columns(int width);
    // rows × 44 + 80; a dish is a row, and so is each distinct modifier name
    // and a note. Guest lines are not counted.
    static int estimate(const QList<const Json *> &items);
    // For each column the indexes of its cards, top to bottom.
    static QList<QList<int>> pack(const QList<int> &estimates, int columns);
};

} // namespace velk::kitchen
