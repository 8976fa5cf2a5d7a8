/*
 * Draws a frame from its flat list of items and answers questions about that list. Painting goes
 * through paintRange(), which sets what the items share and then draws them in list order, so
 * later items cover earlier ones. Each item is painted between a save and a restore, so its clip,
 * opacity and pen do not reach the next. The lookups search the same list by key or kind and draw
 * nothing.
 */
#include "displays/ui/display_scene.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velk::displays {

namespace {

void paintSceneItem(QPainter &painter, const DisplaySceneItem &item)
{
    using Kind = DisplaySceneItem::Kind;
    painter.save();
    // This replaces a clip the caller has set, and the opacity below likewise replaces the
    // painter's own instead of multiplying with it; restore() brings both back.
    if (item.clip)
        painter.setClipRect(*item.clip);
    painter.setOpacity(item.opacity);
    switch (item.kind) {
    case Kind::Text:
        painter.setFont(item.font);
        painter.setPen(item.colour);
        // Single line means that a line break in the text is drawn as a space and never starts a
        // second row.
        painter.drawText(item.rect, item.align | Qt::TextSingleLine, item.text);
        break;
    case Kind::Box:
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.colour);
        if (item.radius > 0)
            painter.drawRoundedRect(item.rect, item.radius, item.radius);
        else
            painter.drawRect(item.rect);
        break;
    case Kind::Line:
        painter.fillRect(item.rect, item.colour);
        break;
    case Kind::Picture: {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
        // The rounded corners are intersected with the item's clip, so a picture partly outside
        // its clip is still cut there.
        if (item.radius > 0) {
            QPainterPath round;
            round.addRoundedRect(item.rect, item.radius, item.radius);
            painter.setClipPath(round, Qt::IntersectClip);
        }
        // An empty source stands for the whole image; otherwise only that part is stretched over
        // the rectangle.
        const QRectF source = item.source.isEmpty() ? QRectF(item.image.rect()) : item.source;
        painter.drawImage(item.rect, item.image, source);
        break;
    }
    case Kind::Circle:
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.colour);
        painter.drawEllipse(item.rect);
        break;
    case Kind::Check: {
        // A tick inside the rectangle, its stroke 0.12 of the height.
        const QRectF r = item.rect;
        // In a 100x100 rectangle at the origin the tick runs from 12,55 down to 40,82 and up to
        // 88,22, with a stroke of 12.
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.55);
        tick.lineTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.82);
        tick.lineTo(r.left() + r.width() * 0.88, r.top() + r.height() * 0.22);
        painter.setPen(QPen(item.colour, r.height() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        break;
    }
    case Kind::Scales: {
        // A weighing scale: a pan on a post over a base.
        const QRectF r = item.rect;
        const qreal stroke = std::max<qreal>(1, r.height() * 0.09);
        painter.setPen(QPen(item.colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        QPainterPath pan;
        // The curve's control point is at 0.55 of the height, but its middle only sinks to 0.40 (a
        // quarter of each 0.25 end plus half of 0.55). The post below starts at exactly that
        // height, so changing one means changing the other.
        pan.moveTo(r.left() + r.width() * 0.1, r.top() + r.height() * 0.25);
        pan.quadTo(r.center().x(), r.top() + r.height() * 0.55, r.right() - r.width() * 0.1,
                   r.top() + r.height() * 0.25);
        painter.drawPath(pan);
        painter.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.4),
                         QPointF(r.center().x(), r.top() + r.height() * 0.75));
        painter.drawRoundedRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.75,
                                       r.width() * 0.6, r.height() * 0.18),
                                stroke, stroke);
        break;
    }
    }
    painter.restore();
}

} // namespace

void DisplayScene::paint(QPainter &painter) const
{
    paintRange(painter, 0, items.size());
}

void DisplayScene::paintRange(QPainter &painter, qsizetype from, qsizetype to) const
{
    // Left to right in every language: an Arabic caption keeps its place,
    // and amounts read in their own order.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The range is cut to the list, so bounds outside it or an empty range draw nothing extra and
    // do not fail.
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(to, items.size()); ++i)
        paintSceneItem(painter, items[i]);
}

QStringList DisplayScene::texts() const
{
    QStringList out;
    for (const DisplaySceneItem &item : items) {
        if (item.kind == DisplaySceneItem::Kind::Text)
            out.append(item.text);
    }
    return out;
}

// The pointer leads into `items`, so it holds only while the scene lives and its list is not
// changed.
const DisplaySceneItem *DisplayScene::find(const QString &key) const
{
    for (const DisplaySceneItem &item : items) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

// An empty prefix matches every key and so gives the same list as texts().
QStringList DisplayScene::textsUnder(const QString &prefix) const
{
    QStringList out;
    for (const DisplaySceneItem &item : items) {
        if (item.kind == DisplaySceneItem::Kind::Text && item.key.startsWith(prefix))
            out.append(item.text);
    }
    return out;
}

} // namespace velk::displays
