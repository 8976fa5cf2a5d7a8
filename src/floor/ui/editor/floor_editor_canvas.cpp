/*
 * Draws the hall's plan and turns mouse input into calls on the FloorEditor, which holds the items
 * and reports back through changed. Plan units become widget pixels through scale() and
 * canvasBox(), a mapping shared by painting, hit tests and drags. A press picks a target, moving
 * past the drag distance starts a drag, and the release ends it or counts as a tap; Target::None
 * means no gesture is running. Items other than pictures are painted from cached pixmaps that
 * drawingOf() renews when their look changes.
 */
#include "floor/ui/editor/floor_editor_canvas.h"

#include "floor/badge_face.h"
#include "floor/editor/canvas_math.h"
#include "floor/editor/floor_editor.h"
#include "floor/floor_plan.h"
#include "floor/ui/plan/floor_object_shape.h"
#include "floor/ui/plan/floor_table_shape.h"
#include "kit/board_pictures.h"
#include "kit/fonts.h"
#include "platform/clock.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QStyleHints>

namespace velk::floor {

namespace {

const QColor kEditorBlue(0x0A, 0x84, 0xFF);
constexpr QChar kEditorRotateIcon{0xe41a};

// What a picture shows: everything but the place.
bool sameLook(const MenuTable &a, const MenuTable &b)
{
    // drawingOf() keeps its pixmap while this holds, so a field that changes the drawing must be
    // compared here or the old picture stays. Position and turn are left out, since paintItem()
    // applies them.
    return a.name == b.name && a.seats == b.seats && a.width == b.width && a.height == b.height &&
           a.round == b.round && a.fontSize == b.fontSize;
}

bool sameLook(const FloorObject &a, const FloorObject &b)
{
    return a.kind == b.kind && a.label == b.label && a.width == b.width && a.height == b.height &&
           a.color == b.color && a.fontSize == b.fontSize && a.textRotation == b.textRotation;
}

} // namespace

FloorEditorCanvas::FloorEditorCanvas(FloorEditor &editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_longPress(new ClockTimer(this))
{
    // The plan reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, moves with no button down would not arrive and updateCursor() would not
    // run on hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    // An underlay picture is drawn once it has come from the service.
    connect(&BoardPictures::instance(), &BoardPictures::settled, this, [this] { update(); });
    // A long press takes the place of the tap: m_longPressed makes the release skip tap(). It
    // counts only if no drag has begun and the hall still has the item.
    connect(m_longPress, &ClockTimer::timeout, this, [this] {
        if (m_target != Target::Item || m_dragging || !m_item ||
            !m_editor.document().hallItems().contains(m_item))
            return;
        m_longPressed = true;
        m_editor.longPress(m_item);
    });
    // A change can move the handles, and the mask has to follow them. Without a reach there is no
    // mask to keep up.
    connect(&m_editor, &FloorEditor::changed, this, [this] {
        if (m_reach > 0)
            updateMask();
        update();
    });
}

FloorEditorCanvas::~FloorEditorCanvas() = default;

void FloorEditorCanvas::setReach(int top)
{
    m_reach = top;
    updateMask();
    update();
}

QRect FloorEditorCanvas::region() const
{
    return rect().adjusted(0, m_reach, 0, 0);
}

// A mask limits both what is drawn and where the mouse is felt, so the strip above region() is
// left to what lies beneath, except around the handles. Each square is twice the handle's size,
// leaving half a handle of room on every side. It must run again when the size, the reach or a
// handle changes.
void FloorEditorCanvas::updateMask()
{
    if (m_reach <= 0) {
        clearMask();
        return;
    }
    QRegion shown(region());
    if (const auto rotate = rotateHandleCentre())
        shown += QRect((*rotate - QPointF(kRotateHandle, kRotateHandle)).toPoint(),
                       QSize(2 * kRotateHandle, 2 * kRotateHandle));
    if (const auto resize = resizeHandleCentre())
        shown += QRect((*resize - QPointF(kResizeHandle, kResizeHandle)).toPoint(),
                       QSize(2 * kResizeHandle, 2 * kResizeHandle));
    setMask(shown);
}

void FloorEditorCanvas::resizeEvent(QResizeEvent *)
{
    updateMask();
}

// In pixels per plan unit; 0 when the margins leave no room, so test it before dividing.
double FloorEditorCanvas::scale() const
{
    const QSizeF inner = QSizeF(region().size()) - QSizeF(2 * kMargin, 2 * kMargin);
    if (inner.width() <= 0 || inner.height() <= 0)
        return 0;
    return canvas::scaleFor(inner);
}

QRectF FloorEditorCanvas::canvasBox() const
{
    const double s = scale();
    const QSizeF box(FloorDocument::kPlanWidth * s, FloorDocument::kPlanHeight * s);
    const QPointF centre = QRectF(region()).center();
    return QRectF(centre - QPointF(box.width() / 2, box.height() / 2), box);
}

QPointF FloorEditorCanvas::toWidget(QPointF plan) const
{
    return canvasBox().topLeft() + plan * scale();
}

QPointF FloorEditorCanvas::toPlan(QPointF widget) const
{
    const double s = scale();
    if (s <= 0)
        return {0, 0};
    return (widget - canvasBox().topLeft()) / s;
}

// From the centre to the lower right corner, turned with the item. At scale 2 an unturned 100 by
// 60 item has its handle 100 pixels right of and 60 below its centre.
std::optional<QPointF> FloorEditorCanvas::resizeHandleCentre() const
{
    const EItem *item = m_editor.handleItem();
    if (!item)
        return std::nullopt;
    const double s = scale();
    return toWidget(item->box()->center()) +
           canvas::rotate({item->width * s / 2, item->height * s / 2}, item->rotation);
}

// The 26 is in widget pixels and does not grow with the plan: at scale 2 an unturned item 60 high
// has the handle 60 + 26 = 86 pixels above its centre.
std::optional<QPointF> FloorEditorCanvas::rotateHandleCentre() const
{
    const EItem *item = m_editor.handleItem();
    if (!item)
        return std::nullopt;
    const double s = scale();
    return toWidget(item->box()->center()) + canvas::rotate({0, -item->height * s / 2 - 26}, item->rotation);
}

bool FloorEditorCanvas::additive(Qt::KeyboardModifiers modifiers) const
{
    return m_editor.multiSelect() ||
           (modifiers & (Qt::ShiftModifier | Qt::MetaModifier | Qt::ControlModifier)) != Qt::NoModifier;
}

EItem *FloorEditorCanvas::itemAt(QPointF point) const
{
    const QPointF plan = toPlan(point);
    const QList<EItem *> items = m_editor.document().hallItems();
    // Topmost first; underlay pictures only while they may be moved.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        EItem *item = items[i];
        if (item->isPicture() && !m_editor.moveUnderlay())
            continue;
        const QRectF box = *item->box();
        // The point is turned back about the item's centre instead of turning the box. On a 100 by
        // 20 item at 90 degrees, a point 40 above the centre comes back 40 to the side, within the
        // half width of 50.
        const QPointF local = box.center() + canvas::unrotate(plan - box.center(), item->rotation);
        if (box.contains(local))
            return item;
    }
    return nullptr;
}

// Handles are tried before items, because they are painted over them. For a handle, item is the
// one it belongs to; otherwise it is the item hit, or null on empty ground.
FloorEditorCanvas::Target FloorEditorCanvas::targetAt(QPointF point, EItem **item) const
{
    *item = m_editor.handleItem();
    if (const auto centre = resizeHandleCentre();
        centre &&
        QRectF(*centre - QPointF(kResizeHandle / 2, kResizeHandle / 2), QSizeF(kResizeHandle, kResizeHandle))
            .contains(point))
        return Target::Resize;
    if (const auto centre = rotateHandleCentre();
        centre && QLineF(*centre, point).length() <= kRotateHandle / 2)
        return Target::Rotate;
    *item = itemAt(point);
    return *item ? Target::Item : Target::Empty;
}

void FloorEditorCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_editor.held()) {
        event->ignore();
        return;
    }
    m_pressAt = m_lastAt = event->position();
    m_dragging = false;
    m_longPressed = false;
    m_target = targetAt(m_pressAt, &m_item);
    if (m_target == Target::Item) {
        emit focusWanted();
        m_editor.press(m_item, additive(event->modifiers()));
        m_longPress->start();
    }
    event->accept();
}

void FloorEditorCanvas::startDrag(QMouseEvent *event)
{
    m_dragging = true;
    m_longPress->stop();
    switch (m_target) {
    case Target::Item:
        m_editor.startMove(m_item);
        break;
    case Target::Resize:
    case Target::Rotate:
        m_editor.startHandle();
        break;
    case Target::Empty:
        m_marqueeStart = toPlan(m_pressAt);
        m_marquee = QRectF(*m_marqueeStart, QSizeF(0, 0));
        break;
    case Target::None:
        break;
    }
    Q_UNUSED(event);
}

void FloorEditorCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_target == Target::None) {
        updateCursor(at);
        return;
    }
    // An undo in mid-gesture replaces the items: the pressed one is gone then.
    if (m_item && !m_editor.document().hallItems().contains(m_item)) {
        m_target = Target::None;
        m_item = nullptr;
        m_dragging = false;
        m_longPress->stop();
        return;
    }
    if (!m_dragging) {
        // A smaller move still counts as a tap. m_lastAt stays at the press until then, so the
        // first step makes up the whole way: 12 pixels at scale 2 move the item by 6 units.
        if (QLineF(m_pressAt, at).length() < QGuiApplication::styleHints()->startDragDistance())
            return;
        startDrag(event);
    }
    const double s = scale();
    const QPointF delta = s > 0 ? (at - m_lastAt) / s : QPointF();
    m_lastAt = at;
    switch (m_target) {
    case Target::Item:
        m_editor.moveBy(delta);
        break;
    case Target::Resize:
        m_editor.resizeBy(m_item, delta);
        break;
    case Target::Rotate:
        m_editor.rotateToward(m_item, toPlan(at), event->modifiers().testFlag(Qt::ShiftModifier));
        break;
    case Target::Empty:
        m_marquee = QRectF(*m_marqueeStart, toPlan(at)).normalized();
        update();
        break;
    case Target::None:
        break;
    }
}

void FloorEditorCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_target == Target::None)
        return;
    m_longPress->stop();
    // The gesture is cleared before the editor is called, so code that runs meanwhile finds none
    // under way. The item is then looked up by address alone, as it may have been replaced.
    const Target target = std::exchange(m_target, Target::None);
    EItem *item = std::exchange(m_item, nullptr);
    if (item && !m_editor.document().hallItems().contains(item)) {
        m_dragging = false;
        return;
    }
    const bool adding = additive(event->modifiers());
    if (m_dragging) {
        m_dragging = false;
        switch (target) {
        case Target::Item:
            m_editor.endMove();
            break;
        case Target::Resize:
            m_editor.endResize(item);
            break;
        case Target::Empty: {
            const QRectF marquee = m_marquee.value_or(QRectF());
            m_marquee.reset();
            m_marqueeStart.reset();
            m_editor.marquee(marquee, adding);
            update();
            break;
        }
        case Target::Rotate:
        case Target::None:
            break;
        }
        return;
    }
    if (target == Target::Item && !m_longPressed) {
        m_editor.tap(item, adding);
    } else if (target == Target::Empty) {
        emit focusWanted();
        m_editor.tapEmpty();
    }
}

void FloorEditorCanvas::updateCursor(QPointF point)
{
    EItem *item = nullptr;
    switch (targetAt(point, &item)) {
    case Target::Resize:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case Target::Rotate:
        setCursor(Qt::OpenHandCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

// Returns the item's picture, unturned and at the given scale, painting it anew only when
// something in it changed. Entries are keyed by address; a different item at an old address is
// caught by comparing the looks.
const FloorEditorCanvas::Drawing &FloorEditorCanvas::drawingOf(EItem &item, double s)
{
    const bool selected = m_editor.isSelected(&item);
    const double ratio = devicePixelRatioF();
    Drawing &drawing = m_drawings[&item];
    std::optional<MenuTable> table;
    std::optional<FloorObject> object;
    if (item.isTable())
        table = static_cast<const ETable &>(item).view();
    else
        object = static_cast<const EObj &>(item).view();
    // The kinds are compared before the looks, because only the optional of the matching kind is
    // filled. A null pixmap marks an entry just made.
    const bool fresh = !drawing.pixmap.isNull() && drawing.selected == selected && drawing.scale == s &&
                       drawing.ratio == ratio && table.has_value() == drawing.table.has_value() &&
                       (table ? sameLook(*table, *drawing.table) : sameLook(*object, *drawing.object));
    if (fresh)
        return drawing;
    const QSizeF size =
        table ? QSizeF(table->width * s, table->height * s) : QSizeF(object->width * s, object->height * s);
    // Run twice: into a QPicture to learn how far the drawing reaches, then into a pixmap of that
    // size. It reads table and object by reference, so they may be moved into the cache only after
    // the second run.
    const auto paint = [&](QPainter &painter) {
        if (table) {
            const TableShapeArgs args{
                *table, s, std::nullopt, TableState::Free, QString(), false, selected, std::nullopt, false};
            FloorTableShape::paint(painter, QRectF(QPointF(), size), args, Clock::instance().now());
        } else {
            FloorObjectShape::paint(painter, QRectF(QPointF(), size), *object, s, selected);
        }
    };
    // Chairs, shadows and a door's swing reach past the box: the picture
    // holds all that was drawn.
    QPicture recorded;
    {
        QPainter painter(&recorded);
        paint(painter);
    }
    const QRectF bounds =
        QRectF(recorded.boundingRect()).united(QRectF(QPointF(), size)).adjusted(-3, -3, 3, 3);
    // Sized in device pixels but painted in logical ones: bounds of 110 by 70 at ratio 2 give 220
    // by 140 pixels.
    drawing.pixmap = QPixmap((bounds.size() * ratio).toSize());
    drawing.pixmap.setDevicePixelRatio(ratio);
    drawing.pixmap.fill(Qt::transparent);
    {
        QPainter into(&drawing.pixmap);
        // With bounds starting at (-15, -13), the item's corner lands at (15, 13) in the pixmap.
        // origin keeps (-15, -13), and paintItem() adds it so that the corner falls on the box
        // again.
        into.translate(-bounds.topLeft());
        paint(into);
    }
    drawing.origin = bounds.topLeft();
    drawing.table = std::move(table);
    drawing.object = std::move(object);
    drawing.selected = selected;
    drawing.scale = s;
    drawing.ratio = ratio;
    ++m_renders;
    return drawing;
}

void FloorEditorCanvas::paintItem(QPainter &painter, EItem &item, double s)
{
    const QRectF box(item.box()->topLeft() * s, item.box()->size() * s);
    painter.save();
    // Combined with the painter's transform, not set in its place, so paintEvent()'s shift to the
    // plan's corner is kept.
    painter.setTransform(rotatedOnPlan(item.rotation, box), true);
    if (item.isPicture()) {
        // A picture arrives later: drawn as it stands, never kept.
        FloorObjectShape::paint(painter, box, static_cast<const EObj &>(item).view(), s,
                                m_editor.isSelected(&item));
    } else {
        const Drawing &drawing = drawingOf(item, s);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, item.rotation % 90 != 0);
        painter.drawPixmap(box.topLeft() + drawing.origin, drawing.pixmap);
    }
    painter.restore();
}

void FloorEditorCanvas::paintHandles(QPainter &painter, double)
{
    const auto resize = resizeHandleCentre();
    const auto rotate = rotateHandleCentre();
    if (!resize || !rotate)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const EItem *item = m_editor.handleItem();
    painter.translate(*resize);
    painter.rotate(item->rotation);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(kEditorBlue);
    painter.drawRoundedRect(QRectF(-kResizeHandle / 2, -kResizeHandle / 2, kResizeHandle, kResizeHandle), 4,
                            4);
    // The rotate handle is drawn upright whatever the item's turn, so the resize handle's shift
    // and turn are dropped; its centre is already in widget pixels.
    painter.resetTransform();
    painter.setPen(QPen(kEditorBlue, 2));
    painter.setBrush(Qt::white);
    const QRectF circle(*rotate - QPointF(kRotateHandle / 2, kRotateHandle / 2),
                        QSizeF(kRotateHandle, kRotateHandle));
    painter.drawEllipse(circle);
    painter.setFont(kit::iconFont(16));
    painter.drawText(circle, Qt::AlignCenter, QString(kEditorRotateIcon));
    painter.restore();
}

void FloorEditorCanvas::paintEvent(QPaintEvent *)
{
    const double s = scale();
    if (s <= 0)
        return;
    QPainter painter(this);
    const QRectF box = canvasBox();
    painter.save();
    painter.translate(box.topLeft());
    m_grid.paint(painter, s, devicePixelRatioF());
    const QList<EItem *> items = m_editor.document().hallItems();
    // List order is stacking order: later items cover earlier ones, which is why itemAt() searches
    // from the end.
    for (EItem *item : items)
        paintItem(painter, *item, s);
    painter.restore();
    paintHandles(painter, s);
    if (m_marquee) {
        const QRectF marquee(toWidget(m_marquee->topLeft()), toWidget(m_marquee->bottomRight()));
        QColor fill = kEditorBlue;
        fill.setAlphaF(0.1);
        painter.fillRect(marquee, fill);
        painter.setPen(QPen(kEditorBlue, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(marquee);
    }
    // Pictures of items gone from the hall go with them.
    if (m_drawings.size() > 2 * items.size() + 16) {
        // Reached only when the map has well outgrown the hall: with 20 items, above 2 * 20 + 16 =
        // 56 entries. The keys are compared and not followed, since the items behind them may be
        // gone.
        QSet<const EItem *> shown(items.begin(), items.end());
        m_drawings.removeIf([&](const auto &entry) { return !shown.contains(entry.key()); });
    }
}

} // namespace velk::floor
