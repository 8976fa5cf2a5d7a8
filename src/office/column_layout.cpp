/*
 * Turns a width and a column limit into column positions and deals the group indexes out over
 * them. The column count is settled first and picks the branch: a lone group limited to one
 * column, or a count of one, returns early; otherwise equal slots are laid out and filled in turn.
 * Positions are computed from the left edge and flipped for right-to-left by one helper.
 */
#include "office/column_layout.h"

#include <QtGlobal>

#include <cmath>

namespace velk::office {

ColumnLayout ColumnLayout::of(const QList<TileGroup> &groups, double width, std::optional<int> limit,
                              Qt::LayoutDirection direction)
{
    ColumnLayout layout;
    const int n = int(groups.size());
    const int most = limit.value_or(n);
    const bool mirrored = direction == Qt::RightToLeft;
    const auto place = [&](double x, double w) { return mirrored ? width - x - w : x; };

    if (n == 1 && most <= 1) {
        layout.columnSlots.append({place(kMargin, width - 2 * kMargin), width - 2 * kMargin, {0}});
        return layout;
    }
    // A limit below one still leaves a column to draw in.
    const int c = std::clamp(int(std::floor(width / kColumnWidth)), 1, std::max(1, most));
    layout.columns = c;
    if (c == 1) {
        layout.kind = Kind::Compact;
        return layout;
    }
    const double slot = (width - 2 * kMargin - kGap * (c - 1)) / c;
    for (int k = 0; k < c; ++k) {
        const double x = kMargin + k * (slot + kGap);
        layout.columnSlots.append({place(x, slot), slot, {}});
    }

    int wide = -1;
    if (c >= 3) {
        for (int i = 0; i < n && wide < 0; ++i) {
            if (groups[i].wide)
                wide = i;
        }
    }
    if (wide >= 0) {
        layout.kind = Kind::Wide;
        layout.wideGroup = wide;
        layout.wideWidth = 2 * slot + kGap;
        // At width 802 there are 3 columns of 250: the block is 510 wide and starts at 276, or at
        // 16 when mirrored (802 - 276 - 510).
        layout.wideX = place(kMargin + (c - 2) * (slot + kGap), layout.wideWidth);
        int j = 0;
        for (int i = 0; i < n; ++i) {
            if (i != wide)
                layout.columnSlots[j++ % c].groups.append(i);
        }
        return layout;
    }
    layout.kind = Kind::Plain;
    const int used = std::clamp(c, 1, std::max(1, n));
    for (int i = 0; i < n; ++i)
        layout.columnSlots[i % used].groups.append(i);
    return layout;
}

} // namespace velk::office
