#pragma once

#include "core/menu/menu_floor.h"
#include "floor/ui/editor/floor_grid_painter.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace velk::platform {
class ClockTimer;
}

namespace velk::floor {
class FloorEditor;
struct EItem;
} // namespace velk::floor

namespace velk::floor {

// The floor editor's drawing: the current hall's 1000 x 700 plan scaled to
// fit inside a 12 px margin, its items, the handles of a single selected
// item and the marquee, and the pointer on all of them (press, tap, long
// press, drags). The plan reads left to right in every language. Each item
// but an underlay picture is drawn once into a picture of its own and drawn
// again only when what it shows changes, so a drag moves pictures.
class FloorEditorCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr int kLongPressMs = 500;
    static constexpr double kResizeHandle = 22;
    static constexpr double kRotateHandle = 26;

    explicit FloorEditorCanvas(FloorEditor &editor, QWidget *parent = nullptr);
    ~FloorEditorCanvas() override;

    // The widget may reach `top` pixels above its region, over what lies
    // there, so that the handles of an item at the plan's top edge stay in
    // reach; only the handles take the pointer up there.
    void setReach(int top);
    int reach() const { return m_reach; }
    // The canvas region: the widget without its reach.
    QRect region() const;

    double scale() const;
    // The plan's box in the widget; empty before the widget has a size.
    QRectF canvasBox() const;
    QPointF toWidget(QPointF plan) const;
    QPointF toPlan(QPointF widget) const;
    // Where the handles of the single selected item are, in the widget.
    std::optional<QPointF> resizeHandleCentre() const;
    std::optional<QPointF> rotateHandleCentre() const;
    // The marquee while one is dragged, in plan units.
    const std::optional<QRectF> &marquee() const { return m_marquee; }
    // Items drawn into their pictures since the widget was made.
    int itemRenders() const { return m_renders; }

Q_SIGNALS:
    // A press on an item or a tap on the empty canvas: the editor's keys
    // should have the focus.
    void focusWanted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Target { None, Empty, Item, Resize, Rotate };
    // An item's picture and what it was drawn from: its look, its place aside.
    struct Drawing
    {
        std::optional<MenuTable> table;
        std::optional<FloorObject> object;
        bool selected = false;
        double scale = 0;
        double ratio = 0;
        QPointF origin; // the picture's top-left corner from the box's
        QPixmap pixmap;
    };

    bool additive(Qt::KeyboardModifiers modifiers) const;
    Target targetAt(QPointF point, floor::EItem **item) const;
    floor::EItem *itemAt(QPointF point) const;
    void paintItem(QPainter &painter, floor::EItem &item, double s);
    const Drawing &drawingOf(floor::EItem &item, double s);
    void paintHandles(QPainter &painter, double s);
    void startDrag(QMouseEvent *event);
    void updateCursor(QPointF point);
    void updateMask();

    FloorEditor &m_editor;
    FloorGridPainter m_grid;
    QHash<const floor::EItem *, Drawing> m_drawings;
    platform::ClockTimer *m_longPress = nullptr;
    Target m_target = Target::None;
    floor::EItem *m_item = nullptr;
    QPointF m_pressAt;
    QPointF m_lastAt;
    bool m_dragging = false;
    bool m_longPressed = false;
    std::optional<QPointF> m_marqueeStart;
    std::optional<QRectF> m_marquee;
    int m_renders = 0;
    int m_reach = 0;
};

} // namespace velk::floor
