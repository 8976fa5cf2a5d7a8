/*
 * Shows a hall through one matrix, m_matrix, which maps the fitted layout to widget pixels;
 * gestures change it through setMatrix(), which also marks the plan as moving and restarts the
 * rest timer. Painting has three levels of cache: a pixmap per table, the scene of floor and
 * decor, and the whole frame at rest. While the plan moves, cached pictures are stretched by the
 * difference between their matrix and the current one; when the timer fires, a repaint makes them
 * sharp again. Each cache has its own test for being stale, so a change to what is drawn must
 * reach the right one.
 */
#include "floor/ui/plan/floor_plan_view.h"

#include "floor/floor_plan.h"
#include "floor/ui/plan/floor_object_shape.h"
#include "floor/ui/plan/floor_table_shape.h"
#include "floor/ui/plan/plan_floor_painter.h"
#include "platform/clock.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

namespace velk::floor {

namespace {

// The plan comes to rest this long after its last move.
constexpr int kRestMs = 150;
// A press that travels further is a drag, not a tap.
constexpr double kTapSlop = 8;
// One wheel notch zooms by this factor.
constexpr double kWheelStep = 1.2;

// The pointer leads into the data's own hash and holds only until that data changes; null means
// the table has no row.
const Json *rowOf(const FloorPlanData &data, const QString &id)
{
    const auto it = data.rows.constFind(id);
    return it == data.rows.constEnd() ? nullptr : &*it;
}

} // namespace

FloorPlanView::FloorPlanView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    // Single shot, and started again by each move, so it fires once, after the last one.
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, [this] {
        m_moving = false;
        update();
    });
    // The plan reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
}

void FloorPlanView::setData(const FloorPlanData &data)
{
    // The floor and the decor lie in a scene drawn once: new rows or
    // reservations only touch the tables drawn over it, and the plan's
    // bounds follow the tables and objects alone.
    if (data.tables != m_data.tables || data.objects != m_data.objects)
        m_sceneDirty = true;
    // Set on every call, unlike m_sceneDirty: rows, reservations, the user, the currency and
    // dimming all show in the tables, which are part of the frame.
    m_frameDirty = true;
    m_data = data;
    update();
}

PlanLayout FloorPlanView::layout() const
{
    return PlanLayout::of(m_data.tables, m_data.objects, size());
}

void FloorPlanView::zoomTo(double target, std::optional<QPointF> focal)
{
    const QPointF at = focal.value_or(QRectF(rect()).center());
    setMatrix(zoomedTo(m_matrix, target, at));
}

void FloorPlanView::panBy(QPointF delta)
{
    // The shift is applied after the plan's matrix, so it counts in widget pixels: a delta of 10
    // moves the picture by 10 at any zoom.
    setMatrix(m_matrix * QTransform::fromTranslate(delta.x(), delta.y()));
}

void FloorPlanView::setMatrix(const QTransform &matrix)
{
    const QTransform next = coveringPan(matrix, size());
    // A pan against the edge can leave the matrix as it was; then nothing is repainted and the
    // plan does not count as moving.
    if (next == m_matrix)
        return;
    m_matrix = next;
    moved();
}

void FloorPlanView::moved()
{
    m_moving = true;
    m_rest.start();
    update();
}

// Both coordinates must be set, since they are dereferenced here. The callers therefore take
// tables from the layout's list, not from m_data. The result includes the layout's offset, so it
// is in the coordinates m_matrix maps from.
QRectF FloorPlanView::tableBox(const PlanLayout &layout, const MenuTable &table) const
{
    return layout.itemBox(*table.x, *table.y, table.width, table.height).translated(layout.box.topLeft());
}

// Undoes the drawing steps in reverse: first the view's matrix, then the table's own rotation,
// after which an upright box test is enough. Returns a copy because the layout it searches is
// local.
std::optional<MenuTable> FloorPlanView::tableAt(QPointF point) const
{
    const PlanLayout plan = layout();
    const QPointF content = m_matrix.inverted().map(point);
    // Topmost first: later tables are drawn over earlier ones.
    for (qsizetype i = plan.tables.size() - 1; i >= 0; --i) {
        const MenuTable &table = plan.tables[i];
        const QRectF box = tableBox(plan, table);
        const QPointF local = rotatedOnPlan(table.rotation, box).inverted().map(content);
        if (box.contains(local))
            return table;
    }
    return std::nullopt;
}

void FloorPlanView::resizeEvent(QResizeEvent *)
{
    // Assigned directly instead of through setMatrix(), so a resize does not count as a move and
    // the next paint can rebuild both caches at the new size.
    m_matrix = coveringPan(m_matrix, size());
    m_sceneDirty = true;
    m_frameDirty = true;
}

void FloorPlanView::paintScene(QPainter &painter, const PlanLayout &layout)
{
    painter.save();
    painter.translate(layout.box.topLeft());
    PlanFloorPainter{layout.scale}.paint(painter, layout.box.size());
    for (const FloorObject &object : layout.objects) {
        const QRectF box = layout.itemBox(object.x, object.y, object.width, object.height);
        painter.save();
        // Combined with the current transform, so the rotation works in the layout's coordinates,
        // before the offset and the view's matrix.
        painter.setTransform(rotatedOnPlan(object.rotation, box), true);
        FloorObjectShape::paint(painter, box, object, layout.scale, false);
        painter.restore();
    }
    painter.restore();
}

void FloorPlanView::paintTable(QPainter &painter, const PlanLayout &layout, const MenuTable &table)
{
    const Json *row = rowOf(m_data, table.id);
    const TableState state = tableStateOf(row, m_data.userId);
    const bool dimmed = m_data.dimOthers && state == TableState::Others;
    const bool pressed = m_pressed == table.id;
    const QDateTime now = Clock::instance().now();
    // A busy table shows no reservation.
    std::optional<TableReservation> reservation;
    if (!row) {
        const auto it = m_data.reservations.constFind(table.id);
        if (it != m_data.reservations.constEnd())
            reservation = *it;
    }
    const TableFace face =
        tableFace(table, layout.scale, row, state, m_data.currency, dimmed, false, pressed, now);
    std::optional<BadgeFace> badge;
    if (reservation)
        badge = BadgeFace::of(*reservation, now);

    const QRectF box = tableBox(layout, table);
    const QMarginsF room = FloorTableShape::overhang(layout.scale);
    const QRectF area = box.marginsAdded(room);
    // Zoom 2 on a screen with ratio 1.5 gives 3, so an area of 100 by 60 becomes a pixmap of 300
    // by 180.
    const double pixels = zoom() * devicePixelRatioF();
    TableDrawing &drawing = m_tables[table.id];
    // Whatever changes a table's look must show in the face, the badge or the scale, or the old
    // pixmap stays in use. A new table gets an empty entry from the hash and fails the null test.
    const bool fresh = drawing.face == face && drawing.badge == badge && drawing.scale == layout.scale &&
                       !drawing.pixmap.isNull();
    // A changed look is redrawn even during a move; a drawing that merely has the wrong resolution
    // waits for rest, which saves redrawing the tables at each zoom step.
    if (!fresh || (!m_moving && drawing.pixels != pixels)) {
        const QSize size = (area.size() * pixels).toSize();
        drawing.pixmap = QPixmap(size);
        drawing.pixmap.setDevicePixelRatio(1);
        drawing.pixmap.fill(Qt::transparent);
        QPainter into(&drawing.pixmap);
        into.scale(pixels, pixels);
        // The row is copied only for a drawing that is made again.
        const TableShapeArgs args{table, layout.scale,    row ? std::optional<Json>(*row) : std::nullopt,
                                  state, m_data.currency, dimmed,
                                  false, reservation,     pressed};
        FloorTableShape::paint(into, QRectF(QPointF(room.left(), room.top()), box.size()), args, face, badge);
        drawing.face = face;
        drawing.badge = badge;
        drawing.pixels = pixels;
        drawing.scale = layout.scale;
    }
    painter.save();
    if (table.rotation == 0 && drawing.pixels == pixels) {
        // Made at this zoom: copied pixel for pixel at a whole-pixel spot,
        // the quick path, instead of resampled through the plan's matrix.
        const QPointF at = painter.transform().map(area.topLeft());
        // The mapped point already includes the matrix, so it must be dropped here or it would
        // apply twice. Dividing by the device ratio turns the pixmap's 300 pixels at ratio 1.5
        // into 200 widget pixels.
        painter.resetTransform();
        painter.drawPixmap(QRectF(QPointF(std::round(at.x()), std::round(at.y())),
                                  QSizeF(drawing.pixmap.size()) / devicePixelRatioF()),
                           drawing.pixmap, QRectF(drawing.pixmap.rect()));
    } else {
        // Rotated, or stretched while a zoom moves: resampled smoothly.
        painter.setTransform(rotatedOnPlan(table.rotation, box) * painter.transform());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(area, drawing.pixmap, QRectF(drawing.pixmap.rect()));
    }
    painter.restore();
}

void FloorPlanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    const bool frameFits = !m_frameDirty && m_framePressed == m_pressed && m_frame.size() == size() * ratio;
    if (m_moving && frameFits) {
        // While moving, the last plan at rest stretched to where it now lies.
        const QTransform stretch = m_frameMatrix.inverted() * m_matrix;
        // A frame made at zoom 2 and shown at zoom 3 is stretched by 1.5; the inverse removes the
        // old matrix before the new one applies.
        painter.setTransform(stretch);
        // A pan only shifts it: resampling is for a zoom's stretch.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, stretch.type() > QTransform::TxTranslate);
        painter.drawPixmap(0, 0, m_frame);
        return;
    }
    const PlanLayout plan = layout();
    // The frame is stale but the plan still moves: it is drawn straight to the widget and the
    // frame stays stale until rest. A drag that began on a table can come this way too, as
    // clearing m_pressed makes it differ from m_framePressed.
    if (m_moving) {
        paintPlan(painter, plan);
        return;
    }
    if (m_frame.size() != size() * ratio) {
        m_frame = QPixmap(size() * ratio);
        m_frame.setDevicePixelRatio(ratio);
    }
    // A paint at rest remakes the frame even if nothing is marked dirty, so faces that depend on
    // the current time are brought up to date. Unchanged tables come from their pixmaps.
    m_frame.fill(Qt::transparent);
    {
        QPainter into(&m_frame);
        paintPlan(into, plan);
    }
    m_frameMatrix = m_matrix;
    m_framePressed = m_pressed;
    m_frameDirty = false;
    painter.drawPixmap(0, 0, m_frame);
}

void FloorPlanView::paintPlan(QPainter &painter, const PlanLayout &plan)
{
    const double ratio = devicePixelRatioF();
    if (!m_moving && (m_sceneDirty || m_sceneMatrix != m_matrix || m_scene.size() != size() * ratio)) {
        m_scene = QPixmap(size() * ratio);
        m_scene.setDevicePixelRatio(ratio);
        m_scene.fill(Qt::transparent);
        QPainter into(&m_scene);
        into.setTransform(m_matrix);
        paintScene(into, plan);
        m_sceneMatrix = m_matrix;
        m_sceneDirty = false;
    }
    // Without any scene to stretch, as when a move comes before the first paint at rest, floor and
    // decor are drawn directly. A scene that is dirty but present is still shown until the move
    // ends.
    if (m_sceneDirty && m_scene.isNull()) {
        painter.setTransform(m_matrix);
        paintScene(painter, plan);
    } else {
        // While moving, the last scene stretched to where it now lies.
        const QTransform stretch = m_sceneMatrix.inverted() * m_matrix;
        painter.setTransform(stretch);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, stretch.type() > QTransform::TxTranslate);
        painter.drawPixmap(0, 0, m_scene);
    }
    painter.setTransform(m_matrix);
    for (const MenuTable &table : plan.tables)
        paintTable(painter, plan, table);
    // Drawings of tables no longer on the plan are let go.
    if (m_tables.size() > plan.tables.size()) {
        QSet<QString> shown;
        for (const MenuTable &table : plan.tables)
            shown.insert(table.id);
        for (auto it = m_tables.begin(); it != m_tables.end();)
            it = shown.contains(it.key()) ? std::next(it) : m_tables.erase(it);
    }
}

void FloorPlanView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressing = true;
    m_dragging = false;
    // The drag threshold is measured from m_pressPoint, which stays put; m_lastPoint follows the
    // pointer.
    m_pressPoint = m_lastPoint = event->position();
    const std::optional<MenuTable> table = tableAt(event->position());
    const QString id = table ? table->id : QString();
    if (id != m_pressed) {
        m_pressed = id;
        update();
    }
}

void FloorPlanView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressing)
        return;
    if (!m_dragging && QLineF(m_pressPoint, event->position()).length() > kTapSlop) {
        m_dragging = true;
        if (!m_pressed.isEmpty()) {
            m_pressed.clear();
            update();
        }
    }
    if (m_dragging) {
        panBy(event->position() - m_lastPoint);
    }
    // Kept up to date before the drag starts as well, so the plan does not jump: after moves to 6
    // and then 10, the first pan is 4, not 10.
    m_lastPoint = event->position();
}

void FloorPlanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressing)
        return;
    m_pressing = false;
    // Copied before the pressed look is cleared. A tap counts only if no drag took place and the
    // release lies on the same table; the callback comes last, when the view's own state is
    // settled.
    const QString pressed = m_pressed;
    if (!m_pressed.isEmpty()) {
        m_pressed.clear();
        update();
    }
    if (m_dragging || pressed.isEmpty())
        return;
    const std::optional<MenuTable> table = tableAt(event->position());
    if (table && table->id == pressed && m_onTap)
        m_onTap(*table);
}

void FloorPlanView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second touch-down of a double tap: the press is no tap.
    m_pressing = false;
    m_pressed.clear();
    zoomTo(zoom() > 1.5 ? 1 : 2.5, event->position());
}

void FloorPlanView::wheelEvent(QWheelEvent *event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // A power makes partial notches add up: two halves give the same 1.2 as one whole, and a notch
    // back undoes it, as long as no zoom limit steps in.
    zoomTo(zoom() * std::pow(kWheelStep, notches), event->position());
    event->accept();
}

bool FloorPlanView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::NativeGesture: {
        // Touchpad pinch.
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is a change relative to the current zoom: 0.05 zooms by 1.05.
            zoomTo(zoom() * (1 + gesture->value()), gesture->position());
            return true;
        }
        break;
    }
    case QEvent::Gesture: {
        // Touch-screen pinch.
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            const QPointF centre = mapFromGlobal(pinch->centerPoint());
            // scaleFactor() is the change since the last pinch event, so it multiplies the current
            // zoom. The shift of the fingers' centre is added afterwards, as a plain pan.
            zoomTo(zoom() * pinch->scaleFactor(), centre);
            const QPointF shift = pinch->centerPoint() - pinch->lastCenterPoint();
            if (pinch->state() == Qt::GestureUpdated)
                setMatrix(m_matrix * QTransform::fromTranslate(shift.x(), shift.y()));
            if (!m_pressed.isEmpty()) {
                m_pressed.clear();
                // With m_pressing off, the move and release handlers ignore the rest of this
                // press, so a pinch begun on a table does not end as a tap.
                m_pressing = false;
                update();
            }
            gestures->accept(pinch);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace velk::floor
