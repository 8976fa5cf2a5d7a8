#pragma once

#include "floor/badge_face.h"
#include "floor/plan_layout.h"
#include "floor/table_face.h"
#include "floor/ui/plan/floor_plan_data.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <optional>

namespace velk::floor {

// The read-only plan of one hall: floor and grid, decor by layer, tables on
// top, fitted to the widget and centred. Zoom 1 to 6 by pinch, wheel or a
// double tap (2.5 and back), drag to pan within the drawing; a tap on a
// table reports it. Zoom and pan survive new data.
//
// Each table is kept as a drawing of its own, redrawn only when what it
// shows changes; during a gesture the drawings are stretched and redone
// once the plan comes to rest.
class FloorPlanView : public QWidget
{
    Q_OBJECT
public:
    explicit FloorPlanView(QWidget *parent = nullptr);

    void setData(const FloorPlanData &data);
    const FloorPlanData &data() const { return m_data; }
    void setOnTap(std::function<void(const MenuTable &)> onTap) { m_onTap = std::move(onTap); }

    // The plan as laid out in the widget's current size.
    PlanLayout layout() const;
    double zoom() const { return zoomOf(m_matrix); }
    const QTransform &matrix() const { return m_matrix; }
    // Zooms about a widget point (the centre without one).
    void zoomTo(double target, std::optional<QPointF> focal = std::nullopt);
    // Moves the plan, no further than keeps the widget covered.
    void panBy(QPointF delta);
    // The id of the table drawn pressed, empty when none.
    QString pressedTable() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct TableDrawing
    {
        TableFace face;
        std::optional<BadgeFace> badge;
        double scale = 0;  // the plan's fitted scale
        double pixels = 0; // device pixels per pixel of the plan it was drawn at
        QPixmap pixmap;
    };

    void setMatrix(const QTransform &matrix);
    void moved();
    std::optional<MenuTable> tableAt(QPointF point) const;
    QRectF tableBox(const PlanLayout &layout, const MenuTable &table) const;
    void paintScene(QPainter &painter, const PlanLayout &layout);
    void paintTable(QPainter &painter, const PlanLayout &layout, const MenuTable &table);
    // The scene and the tables over it.
    void paintPlan(QPainter &painter, const PlanLayout &layout);

    FloorPlanData m_data;
    std::function<void(const MenuTable &)> m_onTap;
    QTransform m_matrix;
    QString m_pressed;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_dragging = false;
    bool m_pressing = false;
    // The floor and decor as last drawn, with the matrix they were drawn at.
    QPixmap m_scene;
    QTransform m_sceneMatrix;
    bool m_sceneDirty = true;
    QHash<QString, TableDrawing> m_tables;
    // The whole plan as last drawn at rest (scene and tables), stretched as
    // one picture while the plan moves; made again on any new data or press.
    QPixmap m_frame;
    QTransform m_frameMatrix;
    QString m_framePressed;
    bool m_frameDirty = true;
    // Set while the plan moves; the drawings are redone once it rests.
    bool m_moving = false;
    QTimer m_rest;
};

} // namespace velk::floor
