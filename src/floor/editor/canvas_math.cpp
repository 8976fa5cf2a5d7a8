/*
 * Does the geometry of dragging, resizing, turning and marquee selection on plan coordinates,
 * where y grows downward. A rigid move takes its limit from clampedOffset() and is applied by
 * moveBy(), which does no limiting itself; snap() then settles an item on the grid. Functions that
 * take an EItem reference change it in place, and items without a position are skipped.
 */
#include "floor/editor/canvas_math.h"

#include "floor/editor/e_item.h"
#include "floor/editor/floor_document.h"
#include "floor/floor_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk::floor::canvas {

namespace {

constexpr double kWidth = FloorDocument::kPlanWidth;
constexpr double kHeight = FloorDocument::kPlanHeight;

double radians(int degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double roundTo(double value, double step)
{
    return std::round(value / step) * step;
}

} // namespace

double scaleFor(const QSizeF &inner)
{
    // The smaller ratio lets the whole plan fit: 500 x 700 pixels give 0.5.
    return std::min(inner.width() / kWidth, inner.height() / kHeight);
}

QPointF clampedOffset(const QList<EItem *> &items, QPointF offset)
{
    double dx = offset.x();
    double dy = offset.y();
    for (const EItem *item : items) {
        const auto box = item->box();
        if (!box)
            continue;
        // How far this box can go each way: one spanning 900 to 980 allows -900 to 20 across.
        const double left = -box->left(), right = kWidth - box->right();
        const double top = -box->top(), bottom = kHeight - box->bottom();
        // std::clamp needs its lower limit not to exceed the upper, so an oversized box has to
        // leave here.
        if (left > right || top > bottom)
            return {0, 0};
        // For boxes on the plan each range contains 0, so a later clamp only shrinks the offset
        // and earlier limits still hold.
        dx = std::clamp(dx, left, right);
        dy = std::clamp(dy, top, bottom);
    }
    return {dx, dy};
}

void moveBy(const QList<EItem *> &items, QPointF offset)
{
    for (EItem *item : items) {
        if (!item->placed())
            continue;
        *item->x += offset.x();
        *item->y += offset.y();
    }
}

double snapTo(double value)
{
    return roundTo(value, 10);
}

void snap(EItem &item)
{
    if (!item.placed())
        return;
    const double least = item.isTable() ? 40 : 10;
    // std::max keeps the upper limit from dropping below 0 when the item is wider than the plan.
    item.x = std::clamp(snapTo(*item.x), 0.0, std::max(0.0, kWidth - item.width));
    item.y = std::clamp(snapTo(*item.y), 0.0, std::max(0.0, kHeight - item.height));
    // The minimum matters for thin objects: a width of 4 snaps to 0 and is raised to 10.
    item.width = std::max(least, snapTo(item.width));
    // Reads the width just snapped, so the width has to be set first.
    item.height = item.keepsSquare() ? item.width : std::max(least, snapTo(item.height));
}

QPointF rotate(QPointF v, int degrees)
{
    const double r = radians(degrees);
    const double c = std::cos(r), s = std::sin(r);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

QPointF unrotate(QPointF v, int degrees)
{
    const double r = radians(degrees);
    const double c = std::cos(r), s = std::sin(r);
    return {v.x() * c + v.y() * s, -v.x() * s + v.y() * c};
}

void resize(EItem &item, QPointF offset, int degrees)
{
    const auto box = item.box();
    if (!box)
        return;
    const double least = item.isTable() ? 40 : 6;
    const double w = box->width(), h = box->height();
    const double newWidth = std::max(least, w + offset.x());
    const double newHeight = item.keepsSquare() ? newWidth : std::max(least, h + offset.y());
    // The top-left corner as drawn. A 100 x 50 box at 0, 0 turned 90 degrees has it at 75, -25;
    // widening by 20 puts the centre at 50, 35 and the stored corner at -10, 10, with the drawn
    // corner unmoved.
    const QPointF anchor = box->center() + rotate({-w / 2, -h / 2}, degrees);
    const QPointF centre = anchor + rotate({newWidth / 2, newHeight / 2}, degrees);
    item.x = centre.x() - newWidth / 2;
    item.y = centre.y() - newHeight / 2;
    item.width = newWidth;
    item.height = newHeight;
}

int rotationAngle(double raw, bool shift)
{
    // Tried before the finer steps: 87 gives 90 here, where steps of 5 would give 85.
    const double quarter = roundTo(raw, 90);
    if (std::abs(raw - quarter) <= 3)
        return static_cast<int>(quarter);
    return static_cast<int>(roundTo(raw, shift ? 45 : 5));
}

int rotationAngle(QPointF fromCentre, bool shift)
{
    // Swapped arguments and the negated y put 0 straight up and 90 to the right.
    const double raw = std::atan2(fromCentre.x(), -fromCentre.y()) * 180.0 / std::numbers::pi;
    return rotationAngle(raw, shift);
}

int normalized(int degrees)
{
    // The added 360 handles negative angles: -90 becomes 270.
    return ((degrees % 360) + 360) % 360;
}

bool marqueeTakes(const QRectF &marquee, const EItem &item)
{
    const auto box = item.box();
    if (!box || item.isPicture())
        return false;
    // The edges are compared as given, so the marquee needs a non-negative width and height.
    const QRectF bounds = rotatedBounds(*box, item.rotation);
    return bounds.right() > marquee.left() && bounds.left() < marquee.right() &&
           bounds.bottom() > marquee.top() && bounds.top() < marquee.bottom();
}

} // namespace velk::floor::canvas
