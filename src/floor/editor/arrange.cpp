/*
 * Lines up and spaces a selection by the rectangles its items cover once rotated. align() and
 * distribute() first take a snapshot of those bounds through boundedOf(), then move the items with
 * shift(), so moving one item never changes the measurements used for the next. underlayFit()
 * stands apart and only computes a size.
 */
#include "floor/editor/arrange.h"

#include "floor/editor/e_item.h"
#include "floor/editor/floor_document.h"
#include "floor/floor_plan.h"

#include <algorithm>

namespace velk::floor::arrange {

namespace {

struct Bounded
{
    // Not owned; the caller's list has to keep the item alive.
    EItem *item;
    QRectF bounds;
};

// Keeps the order of the selection and drops items without a box, so callers check the size of
// this result and not of their input.
QList<Bounded> boundedOf(const QList<EItem *> &items)
{
    QList<Bounded> out;
    for (EItem *item : items) {
        if (const auto box = item->box())
            out.append({item, rotatedBounds(*box, item->rotation)});
    }
    return out;
}

} // namespace

void shift(EItem &item, QPointF offset)
{
    if (!item.placed())
        return;
    // Items turn about their centre, so moving the corner moves the rotated bounds by the same
    // amount.
    item.x = *item.x + offset.x();
    item.y = *item.y + offset.y();
}

void align(const QList<EItem *> &items, Align kind)
{
    const QList<Bounded> bounded = boundedOf(items);
    if (bounded.size() < 2)
        return;
    QRectF all = bounded.first().bounds;
    for (const Bounded &one : bounded)
        all = all.united(one.bounds);
    for (const Bounded &one : bounded) {
        const QRectF &b = one.bounds;
        // Each kind sets one of the two, so the other axis stays as it was.
        double dx = 0;
        double dy = 0;
        switch (kind) {
        case Align::Left:
            dx = all.left() - b.left();
            break;
        case Align::CenterH:
            dx = all.center().x() - b.center().x();
            break;
        case Align::Right:
            dx = all.right() - b.right();
            break;
        case Align::Top:
            dy = all.top() - b.top();
            break;
        case Align::Middle:
            dy = all.center().y() - b.center().y();
            break;
        case Align::Bottom:
            dy = all.bottom() - b.bottom();
            break;
        }
        shift(*one.item, {dx, dy});
    }
}

void distribute(const QList<EItem *> &items, bool horizontal)
{
    QList<Bounded> bounded = boundedOf(items);
    const qsizetype n = bounded.size();
    if (n < 3)
        return;
    const auto start = [&](const QRectF &b) { return horizontal ? b.left() : b.top(); };
    const auto extent = [&](const QRectF &b) { return horizontal ? b.width() : b.height(); };
    // Equal edges keep the selection order.
    std::stable_sort(bounded.begin(), bounded.end(),
                     [&](const Bounded &a, const Bounded &b) { return start(a.bounds) < start(b.bounds); });
    // First and last by position, not by order of selection.
    const QRectF &first = bounded.first().bounds;
    const QRectF &last = bounded.last().bounds;
    const double span = horizontal ? last.right() - first.left() : last.bottom() - first.top();
    double total = 0;
    for (const Bounded &one : std::as_const(bounded))
        total += extent(one.bounds);
    // Bounds 100, 50 and 100 wide starting at 0, 120 and 300 span 400 and fill 250, so each gap is
    // 75 and the middle one moves to 175.
    const double gap = (span - total) / double(n - 1);
    double edge = start(first);
    for (const Bounded &one : std::as_const(bounded)) {
        // Comes to 0 for the first item and, rounding aside, for the last, because the gaps use up
        // exactly what the span leaves.
        const double by = edge - start(one.bounds);
        shift(*one.item, horizontal ? QPointF(by, 0) : QPointF(0, by));
        edge += extent(one.bounds) + gap;
    }
}

QSizeF underlayFit(int width, int height)
{
    constexpr double planRatio = FloorDocument::kPlanWidth / FloorDocument::kPlanHeight;
    // The test also keeps a zero height out of the division.
    const double ratio = width >= 1 && height >= 1 ? double(width) / double(height) : planRatio;
    // A picture wider than the plan is limited by width: 2000 x 1000 becomes 1000 x 500. A
    // narrower one is limited by height: 500 x 1000 becomes 350 x 700.
    if (ratio >= planRatio)
        return {FloorDocument::kPlanWidth, FloorDocument::kPlanWidth / ratio};
    return {FloorDocument::kPlanHeight * ratio, FloorDocument::kPlanHeight};
}

} // namespace velk::floor::arrange
