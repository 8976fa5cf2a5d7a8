#include "floor/chair_place.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velk::floor {

namespace {

// A near-square table of four seats gets one chair on each side.
constexpr double kSquareRatio = 1.3;
// Room one chair takes along a long side.
constexpr double kChairPitch = 30;
// A chair never fills its share of an edge.
constexpr double kChairShare = 0.7;

int endChairs(int n, double longer, double shorter)
{
    if (n == 1)
        return 0;
    if (n == 4 && longer / shorter < kSquareRatio)
        return 2;
    const int perSide = std::max(1, int(std::floor(longer / kChairPitch)));
    const int rest = n - 2 * perSide;
    if (rest > 0)
        return std::min(rest, 2);
    return (n >= 5 && n % 2 == 1) ? 1 : 0;
}

} // namespace

QList<ChairPlace> chairPlaces(int seats, bool round, QSizeF box)
{
    const int n = std::clamp(seats, 0, kMostChairs);
    QList<ChairPlace> out;
    if (n == 0)
        return out;
    const double w = box.width();
    const double h = box.height();
    const QPointF centre(w / 2, h / 2);
    const double off = kChairGap + kChairDepth / 2;

    if (round) {
        const double radius = std::min(w, h) / 2 + off;
        const double width = std::min(kChairMaxWidth, 2 * M_PI * radius / n * kChairShare);
        for (int i = 0; i < n; ++i) {
            const double theta = 2 * M_PI * i / n - M_PI / 2;
            out.append(
                {centre + radius * QPointF(std::cos(theta), std::sin(theta)), width, theta + M_PI / 2});
        }
        return out;
    }

    const bool horizontal = w >= h;
    const double longer = horizontal ? w : h;
    const double shorter = horizontal ? h : w;
    // A point `along` the long axis from its start and `across` from the
    // centre line, positive toward the first long side (top or right).
    const auto at = [&](double along, double across) {
        return horizontal ? QPointF(along, h / 2 - across) : QPointF(w / 2 + across, along);
    };
    const int ends = endChairs(n, longer, shorter);
    const int first = (n - ends + 1) / 2;
    const int second = n - ends - first;
    const double firstAngle = horizontal ? 0 : M_PI / 2;
    const double secondAngle = horizontal ? M_PI : -M_PI / 2;
    const auto side = [&](int k, double across, double angle) {
        const double width = std::min(kChairMaxWidth, longer / k * kChairShare);
        for (int j = 0; j < k; ++j)
            out.append({at((j + 0.5) * longer / k, across), width, angle});
    };
    if (first > 0)
        side(first, shorter / 2 + off, firstAngle);
    if (second > 0)
        side(second, -(shorter / 2 + off), secondAngle);

    const double endWidth = std::min(kChairMaxWidth, shorter * kChairShare);
    // The far end (right or bottom) first, then the near one.
    const QPointF farEnd = horizontal ? QPointF(w + off, h / 2) : QPointF(w / 2, h + off);
    const QPointF nearEnd = horizontal ? QPointF(-off, h / 2) : QPointF(w / 2, -off);
    if (ends >= 1)
        out.append({farEnd, endWidth, horizontal ? M_PI / 2 : M_PI});
    if (ends >= 2)
        out.append({nearEnd, endWidth, horizontal ? -M_PI / 2 : 0});
    return out;
}

} // namespace velk::floor
