#pragma once

#include "floor/badge_face.h"
#include "floor/table_face.h"
#include "floor/ui/plan/table_shape_args.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QMarginsF>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace velk::floor {

// One table of the floor plan at a scale: its box in the colours of its
// state, chairs around it, its name and seats or its open amount, guests,
// minutes and waiter, a corner mark and a reservation badge. It fills the
// box it is given; chairs, shadow and badge may reach outside it.
class FloorTableShape : public QWidget
{
    Q_OBJECT
public:
    explicit FloorTableShape(QWidget *parent = nullptr);

    void setData(const TableShapeArgs &args);
    const TableShapeArgs &args() const { return m_args; }

    // Room around the box that chairs, shadow and badge may take.
    static QMarginsF overhang(double scale);
    // The table into `box` at the moment `now`.
    static void paint(QPainter &painter, const QRectF &box, const TableShapeArgs &args, const QDateTime &now);
    static void paint(QPainter &painter, const QRectF &box, const TableShapeArgs &args, const TableFace &face,
                      const std::optional<BadgeFace> &badge);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TableShapeArgs m_args;
};

} // namespace velk::floor
