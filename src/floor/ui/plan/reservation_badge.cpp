/*
 * Draws a text on a rounded, coloured box, either as a widget or straight onto another painter.
 * sizeOf decides the box for both sizeHint and paint, so the two agree as long as they use the
 * same scale. The widget keeps the reservation, not a finished face, and builds the face from the
 * clock when it is measured or drawn.
 */
#include "floor/ui/plan/reservation_badge.h"

#include "floor/ui/plan/plan_text.h"
#include "platform/clock.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::floor {

namespace {

const QColor kInk(0x1C, 0x1C, 0x1E);

QFont badgeFont(double scale)
{
    // The floor of 11 pixels takes over below a scale of about 0.83.
    return planFont(std::max(13.2 * scale, 11.0), 800);
}

// The inner margin: c above and below, 4c at the sides.
double cell(double scale)
{
    return std::clamp(scale, 0.6, 1.4);
}

} // namespace

ReservationBadge::ReservationBadge(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ReservationBadge::setData(const TableReservation &reservation, double scale)
{
    m_reservation = reservation;
    m_scale = scale;
    // Text and scale both change sizeHint, so the layout has to be told as well as the painting.
    updateGeometry();
    update();
}

QSize ReservationBadge::sizeHint() const
{
    const QSizeF size = sizeOf(BadgeFace::of(m_reservation, Clock::instance().now()), m_scale);
    // Rounded up, so a fraction of a pixel does not cut the box.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QSizeF ReservationBadge::sizeOf(const BadgeFace &face, double scale)
{
    const QFont font = badgeFont(scale);
    const QFontMetricsF metrics(font);
    // At scale 1 the font is 13 pixels and c is 1, so the badge is 15 high and 8 wider than its
    // text.
    const double c = cell(scale);
    // Line height 1: the text is as tall as its size.
    return {metrics.horizontalAdvance(face.text) + 8 * c, font.pixelSize() + 2 * c};
}

void ReservationBadge::paint(QPainter &painter, QPointF at, const BadgeFace &face, double scale)
{
    const QRectF box(at, sizeOf(face, scale));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face.background);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(kInk);
    painter.setFont(badgeFont(scale));
    painter.drawText(box, Qt::AlignCenter, face.text);
    painter.restore();
}

void ReservationBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, {0, 0}, BadgeFace::of(m_reservation, Clock::instance().now()), m_scale);
}

} // namespace velk::floor
