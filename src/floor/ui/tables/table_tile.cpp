/*
 * Paints one table as a clickable tile from the TileFace it was last given. setData() keeps the
 * face, decides whether the booking's badge shows and asks for a repaint only if something
 * changed. paintEvent() then sets the name and details from the top down and the status and amount
 * from the bottom up. The badge is a child widget placed by hand, and contentTop() turns its lower
 * edge into the start of the text.
 */
#include "floor/ui/tables/table_tile.h"

#include "floor/ui/plan/reservation_badge.h"
#include "floor/ui/tables/figures_text.h"
#include "floor/ui/tables/floor_glyphs.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

namespace {

constexpr int kTtMargin = 8;

QChar ttGlyphOf(TileFace::Icon icon)
{
    switch (icon) {
    case TileFace::Icon::Receipt:
        return floorGlyph::receipt;
    case TileFace::Icon::Alarm:
        return floorGlyph::alarm;
    case TileFace::Icon::Hourglass:
        return floorGlyph::hourglass;
    case TileFace::Icon::CheckCircle:
        return floorGlyph::checkCircle;
    case TileFace::Icon::Seat:
        return floorGlyph::seat;
    case TileFace::Icon::CloudOff:
        return floorGlyph::cloudOff;
    case TileFace::Icon::Dining:
        return floorGlyph::dining;
    }
    // Reached only for a value that no case names.
    return floorGlyph::seat;
}

// One line, cut with an ellipsis; gives the line's height.
int ttLine(QPainter &painter, const QFont &font, const QColor &colour, int top, int width,
           const QString &text, bool figures = false)
{
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    const QRect box(kTtMargin, top, width, metrics.height());
    // Cut with the metrics of the font that draws it, so the shortened text fits the box.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (figures)
        drawFigures(painter, box, Qt::AlignLeading | Qt::AlignVCenter, shown);
    else
        painter.drawText(box, Qt::AlignLeading | Qt::AlignVCenter, shown);
    return metrics.height();
}

} // namespace

TableTile::TableTile(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_badge = new ReservationBadge(this);
    m_badge->hide();
}

// isVisibleTo() gives the right answer even while the tile itself is not shown yet.
// QRect::bottom() is the last row inside the badge, hence the + 1 before the gap of 2: a badge at
// y 6 and 20 high ends at 25, and the name starts at 28.
int TableTile::contentTop() const
{
    // The badge sits in the name's corner, so the name starts below it.
    return m_badge->isVisibleTo(this) ? m_badge->geometry().bottom() + 1 + 2 : kTtMargin;
}

int TableTile::tileHeight()
{
    // The fraction is cut: a scale of 1.25 gives 152, not 152.5.
    return int(122 * kit::TextScale::instance().value());
}

void TableTile::setData(const TileFace &face, const std::optional<TableReservation> &reservation)
{
    // A busy table hides its booking. This flag also implies that the reservation has a value,
    // which the dereference below relies on.
    const bool showBadge = reservation && !face.busy;
    // Joins id, start and kind into one key, so a single comparison tells whether the badge must
    // be filled again.
    const std::optional<QString> badgeOf =
        showBadge ? std::optional(reservation->id + u'|' + reservation->startsAt.toString(Qt::ISODate) +
                                  u'|' + reservation->kind)
                  : std::nullopt;
    if (face == m_face && badgeOf == m_badgeOf)
        return;
    m_face = face;
    if (badgeOf != m_badgeOf) {
        m_badgeOf = badgeOf;
        if (showBadge) {
            m_badge->setData(*reservation, 1);
            // No layout manages the badge, so it takes its size here, after its data is set.
            // contentTop() reads that geometry at the next paint.
            m_badge->resize(m_badge->sizeHint());
            m_badge->move(6, 6);
        }
        m_badge->setVisible(showBadge);
    }
    setAccessibleName(face.name);
    update();
}

void TableTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the frame is drawn in by half the border; otherwise the
    // outer half would be clipped at the widget's edge.
    const qreal half = m_face.borderWidth / 2.0;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 10, 10);
    painter.fillPath(frame, m_face.fill);
    // While pressed, a white veil of about 15 percent lies over the fill but under the border.
    if (isDown())
        painter.fillPath(frame, QColor(255, 255, 255, 38));
    painter.strokePath(frame, QPen(m_face.border, m_face.borderWidth));

    const int width = this->width() - 2 * kTtMargin;
    const QColor secondary = QColor::fromRgba(palette::tillSecondary);
    // y runs down the tile: each line starts where the height returned by the one before ends.
    int y = contentTop();
    y += ttLine(painter, kit::font(17, 700), Qt::white, y, width, m_face.name) + 2;
    y += ttLine(painter, kit::font(13), secondary, y, width, m_face.detail);
    if (m_face.waiter)
        ttLine(painter, kit::font(13), secondary, y, width, *m_face.waiter);

    // From the bottom up: the status row, then the amount above it.
    const QFont statusFont = kit::font(13, 600);
    // At least 16, so the icon fits the row. With a tile 122 high and a row of 18, the row starts
    // at 96.
    const int statusHeight = std::max(QFontMetrics(statusFont).height(), 16);
    const int statusTop = height() - kTtMargin - statusHeight;
    if (m_face.amount) {
        const QFont amountFont = kit::font(16, 800);
        // Starts one line height above the status row, so the two touch without overlapping.
        ttLine(painter, amountFont, Qt::white, statusTop - QFontMetrics(amountFont).height(), width,
               *m_face.amount, true);
    }
    painter.setFont(kit::iconFont(16));
    painter.setPen(m_face.statusColour);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect iconBox(rtl ? this->width() - kTtMargin - 16 : kTtMargin, statusTop, 16, statusHeight);
    painter.drawText(iconBox, Qt::AlignCenter, QString(ttGlyphOf(m_face.icon)));
    const QFontMetrics statusMetrics(statusFont);
    painter.setFont(statusFont);
    // What the icon and its gap of 5 leave. In a tile 200 wide that is 163: the text starts at 29
    // beside an icon at 8, or right to left at 8 with the icon at 176.
    const int textWidth = width - 16 - 5;
    painter.drawText(QRect(rtl ? kTtMargin : kTtMargin + 16 + 5, statusTop, textWidth, statusHeight),
                     Qt::AlignLeading | Qt::AlignVCenter,
                     statusMetrics.elidedText(m_face.statusText, Qt::ElideRight, textWidth));
}

} // namespace velk::floor
