/*
 * Turns a decor object into a DecorFace and paints it back to front: picture, body or symbol,
 * label, selection outline. The static paint() holds the drawing and needs no widget, so the floor
 * plan view calls it for each object of its scene; the widget itself stores one object in
 * setData() and hands it over in paintEvent(). A settled picture repaints a widget only if its
 * current object uses that picture.
 */
#include "floor/ui/plan/floor_object_shape.h"

#include "core/http/picture_url.h"
#include "floor/decor_face.h"
#include "floor/ui/plan/decor_painter.h"
#include "floor/ui/plan/half_painter.h"
#include "floor/ui/plan/plan_text.h"
#include "kit/board_pictures.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace velk::floor {

namespace {

constexpr double kLabelInset = 2;
const QColor kSelected(0x0A, 0x84, 0xFF);

// Missing and empty images both give nullopt. The absolute form matters: it is the key for
// BoardPictures and is compared with the address its settled signal carries.
std::optional<QString> pictureOf(const FloorObject &object)
{
    if (!object.image || object.image->isEmpty())
        return std::nullopt;
    return absolutePictureUrl(*object.image);
}

// Imitates a blur with three see-through strokes that overlap on the outline, so the shade is
// densest there and thins outwards. With shadowBlur 6 at scale 1 they are 6, 4 and 2 wide and
// reach 3, 2 and 1 beyond the edge. An opacity of 0.4 gives each stroke 0.1 and the core 0.2.
void paintShadow(QPainter &painter, const QPainterPath &path, const DecorFace &face, double s)
{
    if (face.shadowOpacity <= 0)
        return;
    painter.save();
    painter.translate(0, face.shadowOffset * s);
    constexpr int kSteps = 3;
    for (int i = kSteps; i >= 1; --i) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(float(face.shadowOpacity / (kSteps + 1)));
        painter.setPen(
            QPen(shade, face.shadowBlur * s * i / kSteps, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    QColor core(0, 0, 0);
    core.setAlphaF(float(face.shadowOpacity / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(core);
    painter.drawPath(path);
    painter.restore();
}

QBrush fillOf(const DecorFace &face, const QRectF &box)
{
    switch (face.fill) {
    case DecorFace::Fill::Wall: {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, QColor(0x8A, 0x8A, 0x94));
        gradient.setColorAt(1, QColor(0x6A, 0x6A, 0x74));
        return gradient;
    }
    case DecorFace::Fill::Bar: {
        QLinearGradient gradient(box.topLeft(), box.bottomLeft());
        gradient.setColorAt(0, QColor(0x9C, 0x6B, 0x45));
        gradient.setColorAt(1, QColor(0x6E, 0x45, 0x27));
        return gradient;
    }
    case DecorFace::Fill::Column: {
        // Moves the light spot 35 % of the way from the centre to the top-left corner: in a 40 by
        // 40 box it lies at 13, 13 instead of 20, 20.
        const QPointF centre = box.center() + 0.35 * (box.topLeft() - box.center());
        QRadialGradient gradient(centre, std::min(box.width(), box.height()) / 2);
        gradient.setColorAt(0, QColor(0x9A, 0x9A, 0xA4));
        gradient.setColorAt(1, QColor(0x6A, 0x6A, 0x74));
        return gradient;
    }
    case DecorFace::Fill::Plain:
        return face.fillColor;
    case DecorFace::Fill::None:
        break;
    }
    return Qt::NoBrush;
}

void paintLabel(QPainter &painter, const QRectF &box, const DecorFace &face, double s)
{
    QFont font = planFont(face.fontSize * s, face.labelWeight);
    if (face.letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, face.letterSpacing);
    // Measured after the letter spacing is set, so that the width used for fitting includes it.
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(face.label);
    const double textHeight = metrics.height();
    const bool sideways = face.quarterTurns % 2 == 1;
    const QRectF room = box.adjusted(kLabelInset * s, kLabelInset * s, -kLabelInset * s, -kLabelInset * s);
    // For an odd number of quarter turns the text runs along the box's height, so the two limits
    // swap.
    const double across = sideways ? room.height() : room.width();
    const double up = sideways ? room.width() : room.height();
    if (textWidth <= 0 || across <= 0 || up <= 0)
        return;
    // Text is shrunk to fit but never enlarged: 80 by 10 in a room of 40 by 20 gives ratios of 0.5
    // and 2, so it is drawn at half size.
    const double shrink = std::min({1.0, across / textWidth, up / textHeight});
    painter.save();
    // labelDrop counts in half heights: 0 keeps the label centred, 1 puts its centre on the bottom
    // edge.
    painter.translate(box.center() + QPointF(0, face.labelDrop * box.height() / 2));
    painter.rotate(90.0 * face.quarterTurns);
    painter.scale(shrink, shrink);
    painter.setFont(font);
    painter.setPen(face.labelColor);
    painter.drawText(QRectF(-textWidth / 2, -textHeight / 2, textWidth, textHeight), Qt::AlignCenter,
                     face.label);
    painter.restore();
}

} // namespace

FloorObjectShape::FloorObjectShape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // With `this` as context the connection ends with the widget. The object is read when the
    // signal arrives, so setData() needs no new connection.
    connect(&BoardPictures::instance(), &BoardPictures::settled, this, [this](const QString &url) {
        if (pictureOf(m_object) == url)
            update();
    });
}

void FloorObjectShape::setData(const FloorObject &object, double scale, bool selected)
{
    m_object = object;
    m_scale = scale;
    m_selected = selected;
    update();
}

void FloorObjectShape::paint(QPainter &painter, const QRectF &box, const FloorObject &object, double scale,
                             bool selected)
{
    const DecorFace face = DecorFace::of(object);
    const double s = scale;
    painter.save();
    painter.translate(box.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF local(QPointF(0, 0), box.size());

    if (face.style == DecorStyle::Image) {
        if (const std::optional<QString> url = pictureOf(object)) {
            BoardPictures &pictures = BoardPictures::instance();
            if (pictures.state(*url) == BoardPictures::State::Ready) {
                painter.save();
                // Multiplied, not replaced, so an opacity set by the caller still counts.
                painter.setOpacity(painter.opacity() * 0.45);
                painter.drawImage(local, pictures.image(*url));
                painter.restore();
            }
        }
    }

    switch (face.shape) {
    case DecorFace::Shape::Symbol:
        // False because paint() draws the outline itself at the end; passing `selected` on would
        // draw it twice.
        DecorPainter{face.style, s, false}.paint(painter, local.size());
        break;
    case DecorFace::Shape::Half:
        HalfPainter{face.fillColor, selected ? kSelected : face.borderColor, selected ? 2 : face.borderWidth}
            .paint(painter, local.size());
        break;
    case DecorFace::Shape::Rect:
    case DecorFace::Shape::Circle: {
        QPainterPath path;
        if (face.shape == DecorFace::Shape::Circle)
            path.addEllipse(local);
        else
            path.addRoundedRect(local, face.radius * s, face.radius * s);
        // The shadow goes first: its core fills the whole path, and the body has to cover it.
        paintShadow(painter, path, face, s);
        painter.setBrush(fillOf(face, local));
        if (selected)
            painter.setPen(QPen(kSelected, 2));
        else if (face.borderWidth > 0)
            painter.setPen(QPen(face.borderColor, face.borderWidth));
        else
            painter.setPen(Qt::NoPen);
        painter.drawPath(path);
        break;
    }
    case DecorFace::Shape::None:
        if (selected || face.borderWidth > 0) {
            painter.setPen(selected ? QPen(kSelected, 2) : QPen(face.borderColor, face.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(local);
        }
        break;
    }
    if (face.showLabel)
        paintLabel(painter, local, face, s);
    if (selected)
        paintSelection(painter, local.size());
    painter.restore();
}

void FloorObjectShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_object, m_scale, m_selected);
}

} // namespace velk::floor
