/*
 * Fits a hall's plan into a viewport and does the matrix arithmetic for zooming and panning.
 * PlanLayout::of picks the items, measures their turned bounds and derives the scale and centred
 * box; itemBox maps plan units with that same rectangle and scale. The matrix functions keep no
 * state: zoomedTo limits only the zoom, and coveringPan limits only the shift.
 */
#include "floor/plan_layout.h"

#include "floor/floor_plan.h"

#include <algorithm>
#include <cmath>

namespace velk::floor {

PlanLayout PlanLayout::of(const QList<MenuTable> &tables, const QList<FloorObject> &objects, QSizeF viewport)
{
    PlanLayout layout;
    QList<QRectF> rects;
    for (int layer = 1; layer <= 5; ++layer) {
        for (const FloorObject &object : objects) {
            if (object.kind != QLatin1String("image") && decorLayer(object) == layer) {
                layout.objects.append(object);
                rects.append(
                    rotatedBounds(QRectF(object.x, object.y, object.width, object.height), object.rotation));
            }
        }
    }
    for (const MenuTable &table : tables) {
        // A table missing either coordinate is not drawn and does not stretch the plan.
        if (table.x && table.y) {
            layout.tables.append(table);
            rects.append(
                rotatedBounds(QRectF(*table.x, *table.y, table.width, table.height), table.rotation));
        }
    }
    layout.plan = planBounds(rects);
    // The smaller ratio fits both sides: a 1000 x 700 plan in a 500 x 700 viewport gets scale 0.5
    // and is drawn 500 x 350 from (0, 175).
    if (layout.plan.width() > 0 && layout.plan.height() > 0)
        layout.scale = std::max(
            0.0, std::min(viewport.width() / layout.plan.width(), viewport.height() / layout.plan.height()));
    const QSizeF drawn = layout.plan.size() * layout.scale;
    layout.box = QRectF(
        QPointF((viewport.width() - drawn.width()) / 2, (viewport.height() - drawn.height()) / 2), drawn);
    return layout;
}

QRectF PlanLayout::itemBox(int x, int y, int width, int height) const
{
    return {(x - plan.left()) * scale, (y - plan.top()) * scale, width * scale, height * scale};
}

double zoomOf(const QTransform &matrix)
{
    return std::max(std::hypot(matrix.m11(), matrix.m12()), std::hypot(matrix.m21(), matrix.m22()));
}

QTransform zoomedTo(const QTransform &matrix, double target, QPointF focal)
{
    const double t = std::clamp(target, kPlanMinZoom, kPlanMaxZoom);
    if (t <= 1.001)
        return {};
    const double s = zoomOf(matrix);
    // The content point now under the focal point; scaling about it by t / s, 1.5 when going from
    // 2 to 3, leaves it there.
    const QPointF p = matrix.inverted().map(focal);
    // Qt composes row-vector style: the step written last applies first.
    QTransform step;
    step.translate(p.x(), p.y());
    step.scale(t / s, t / s);
    step.translate(-p.x(), -p.y());
    return step * matrix;
}

QTransform coveringPan(const QTransform &matrix, QSizeF viewport)
{
    const double s = zoomOf(matrix);
    // At zoom 2 a viewport 800 wide allows shifts from -800 to 0. The zoom must be at least 1, or
    // the lower bound would pass the upper.
    const double dx = std::clamp(matrix.dx(), viewport.width() - s * viewport.width(), 0.0);
    const double dy = std::clamp(matrix.dy(), viewport.height() - s * viewport.height(), 0.0);
    return {matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), dx, dy};
}

} // namespace velk::floor
