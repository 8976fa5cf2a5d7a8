#pragma once

#include "core/table_floor_summary.h"
#include "floor/badge_face.h"
#include "kit/screen_namespaces.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace velk::floor {

// A reservation's badge ("Р 09:05", "Б" for a banquet): yellow until its
// time, red after; the colour is taken from the clock each time it is drawn.
class ReservationBadge : public QWidget
{
    Q_OBJECT
public:
    explicit ReservationBadge(QWidget *parent = nullptr);

    void setData(const TableReservation &reservation, double scale);

    QSize sizeHint() const override;

    static QSizeF sizeOf(const BadgeFace &face, double scale);
    // With its top-left corner at `at`.
    static void paint(QPainter &painter, QPointF at, const BadgeFace &face, double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TableReservation m_reservation;
    double m_scale = 1;
};

} // namespace velk::floor
