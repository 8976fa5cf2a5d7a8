/*
 * Draws one table in layers from back to front: chairs, shadow, box, texts, corner mark,
 * reservation badge. The widget itself holds just the arguments from setData; paintEvent adds the
 * current time and calls the first static paint, which turns them into a TableFace and perhaps a
 * BadgeFace. The second paint draws from those two and decides no colours of its own beyond the
 * shadow and the gradient. Both are static and take a painter and a box, so a table can be drawn
 * without a widget.
 */
#include "floor/ui/plan/floor_table_shape.h"

#include "floor/badge_face.h"
#include "floor/chair_place.h"
#include "floor/ui/plan/chairs_painter.h"
#include "floor/ui/plan/plan_text.h"
#include "floor/ui/plan/reservation_badge.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "platform/clock.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velk::floor {

namespace {

constexpr double kCorner = 8;
const QColor kGradientTop(0xFA, 0xFA, 0xFB);
const QColor kGradientBottom(0xE6, 0xE6, 0xEA);

QPainterPath boxPath(const QRectF &box, bool round, double scale)
{
    QPainterPath path;
    if (round)
        path.addEllipse(box);
    else
        path.addRoundedRect(box, kCorner * scale, kCorner * scale);
    return path;
}

// A soft shadow: black at `opacity`, `offset` lower, spread over `blur` by
// a few widening strokes.
void paintShadow(QPainter &painter, const QPainterPath &path, double opacity, double offset, double blur)
{
    // The shift down and the pens stay inside this save and restore, so the box drawn next is not
    // moved.
    painter.save();
    painter.translate(0, offset);
    painter.setBrush(Qt::NoBrush);
    constexpr int kSteps = 4;
    // With blur 8 the pens are 8, 6, 4 and 2 wide and centred on the outline, so the shadow
    // reaches 4 beyond it. At opacity 0.45 each stroke has alpha 0.09; all four overlap just along
    // the edge, which makes the shadow fade outwards.
    for (int i = kSteps; i >= 1; --i) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(float(opacity / (kSteps + 1)));
        painter.setPen(QPen(shade, blur * i / kSteps, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    QColor core(0, 0, 0);
    core.setAlphaF(float(opacity / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(core);
    painter.drawPath(path);
    painter.restore();
}

void paintTexts(QPainter &painter, const QRectF &inner, const TableFace &face)
{
    struct Laid
    {
        QFont font;
        double width;
        double height;
    };
    // The first pass measures the lines unscaled and the second draws them, because the shrink
    // factor and the starting height both need the totals.
    QList<Laid> laid;
    double width = 0, height = 0;
    for (const TableFace::Line &line : face.lines) {
        const QFont font = planFont(line.size, line.weight);
        const QFontMetricsF metrics(font);
        laid.append({font, metrics.horizontalAdvance(line.text), metrics.height()});
        width = std::max(width, laid.last().width);
        height += laid.last().height;
    }
    // No lines, or nothing but empty ones, leave a zero here, which the division below could not
    // take.
    if (width <= 0 || height <= 0)
        return;
    // The block is shrunk as a whole and not enlarged: 120 by 60 in an inner box of 90 by 50 gives
    // min(1, 0.75, 0.83) = 0.75.
    const double shrink = std::min({1.0, inner.width() / width, inner.height() / height});
    painter.save();
    // With the origin at the centre, scaling keeps the block centred and the lines start at half
    // the height above it.
    painter.translate(inner.center());
    painter.scale(shrink, shrink);
    double y = -height / 2;
    for (qsizetype i = 0; i < laid.size(); ++i) {
        QColor ink = face.text;
        // Replaces the alpha of face.text instead of multiplying it.
        ink.setAlphaF(float(face.lines[i].opacity));
        painter.setPen(ink);
        painter.setFont(laid[i].font);
        painter.drawText(QRectF(-width / 2, y, width, laid[i].height), Qt::AlignCenter, face.lines[i].text);
        y += laid[i].height;
    }
    painter.restore();
}

QChar markGlyph(TableFace::Mark mark)
{
    switch (mark) {
    case TableFace::Mark::Receipt:
        return kit::icon::receipt;
    case TableFace::Mark::Alert:
        return kit::icon::alert;
    case TableFace::Mark::Check:
        return kit::icon::checkCircle;
    case TableFace::Mark::None:
        break;
    }
    return {};
}

} // namespace

FloorTableShape::FloorTableShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void FloorTableShape::setData(const TableShapeArgs &args)
{
    // The arguments are copied because update() just queues the repaint, which may come after the
    // caller's are gone.
    m_args = args;
    update();
}

QMarginsF FloorTableShape::overhang(double scale)
{
    // Chairs stand off the edge; the shadow falls lower; the badge may be
    // wider than a small table.
    const double side = (kChairGap + kChairDepth + 2) * scale + 10;
    // Left, top, right, bottom. The badge starts near the left edge and grows rightwards, hence
    // the extra 60 on the right; the added pixels do not follow the scale.
    return {side, side, side + 60, side + 10};
}

void FloorTableShape::paint(QPainter &painter, const QRectF &box, const TableShapeArgs &args,
                            const QDateTime &now)
{
    const Json *row = args.row ? &*args.row : nullptr;
    const TableFace face = tableFace(args.table, args.scale, row, args.state, args.currency, args.dimmed,
                                     args.selected, args.pressed, now);
    std::optional<BadgeFace> badge;
    if (args.reservation)
        badge = BadgeFace::of(*args.reservation, now);
    paint(painter, box, args, face, badge);
}

void FloorTableShape::paint(QPainter &painter, const QRectF &box, const TableShapeArgs &args,
                            const TableFace &face, const std::optional<BadgeFace> &badge)
{
    const double s = args.scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Multiplied, so a caller's own opacity is kept: 0.5 outside and 0.6 here give 0.3.
    painter.setOpacity(painter.opacity() * face.opacity);

    painter.save();
    // ChairsPainter gets a size without a position, so the origin moves to the box's corner for it
    // and back again for the rest.
    painter.translate(box.topLeft());
    ChairsPainter{args.table.seats, args.table.round, s, face.chairFill, face.chairOutline}.paint(painter,
                                                                                                  box.size());
    painter.restore();

    const QPainterPath path = boxPath(box, args.table.round, s);
    paintShadow(painter, path, 0.45, 3 * s, 8 * s);
    if (face.gradient) {
        QLinearGradient light(box.topLeft(), box.bottomLeft());
        light.setColorAt(0, kGradientTop);
        light.setColorAt(1, kGradientBottom);
        painter.setBrush(light);
    } else {
        painter.setBrush(face.fill);
    }
    painter.setPen(QPen(face.border, face.borderWidth));
    painter.drawPath(path);

    // The margin is scaled here, while borderWidth and markSize are used as they come and so have
    // to arrive at their final size.
    const double margin = face.margin * s;
    const QRectF inner = box.adjusted(margin, margin, -margin, -margin);
    paintTexts(painter, inner, face);

    if (face.mark != TableFace::Mark::None) {
        const QRectF markBox(inner.right() - face.markSize, inner.top(), face.markSize, face.markSize);
        painter.setPen(face.markColor);
        painter.setFont(kit::iconFont(face.markSize));
        painter.drawText(markBox, Qt::AlignCenter, QString(markGlyph(face.mark)));
    }
    if (badge)
        ReservationBadge::paint(painter, inner.topLeft(), *badge, s);
    painter.restore();
}

void FloorTableShape::paintEvent(QPaintEvent *)
{
    // The time is read at each repaint and no timer is started here, so what depends on it moves
    // on when something else causes a repaint.
    QPainter painter(this);
    paint(painter, rect(), m_args, Clock::instance().now());
}

} // namespace velk::floor
