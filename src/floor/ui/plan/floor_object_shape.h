#pragma once

#include "core/menu/menu_floor.h"
#include "kit/screen_namespaces.h"

#include <QRectF>
#include <QWidget>

class QPainter;

namespace velk::floor {

// One decor object at a scale, drawn by its class: walls, windows, doors,
// plants, columns, a bar, coloured zones, plain shapes, labels and underlay
// pictures. It fills the box it is given; its owner turns the box by the
// object's rotation.
class FloorObjectShape : public QWidget
{
    Q_OBJECT
public:
    explicit FloorObjectShape(QWidget *parent = nullptr);

    void setData(const FloorObject &object, double scale, bool selected);

    // The object into `box`, with `box`'s top-left corner as its origin. A
    // picture is drawn once it has loaded; until then, or when it cannot
    // load, its frame stays empty.
    static void paint(QPainter &painter, const QRectF &box, const FloorObject &object, double scale,
                      bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FloorObject m_object;
    double m_scale = 1;
    bool m_selected = false;
};

} // namespace velk::floor
