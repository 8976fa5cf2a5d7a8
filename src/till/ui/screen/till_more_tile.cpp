/*
 * Draws one tile by hand: background, icon, badge, then the label. The constructor fixes icon,
 * badge, selection and tap, so a changed button needs a new tile. labelLines breaks the label by
 * the current width, and paintEvent calls it on each paint, so the text follows a resize without
 * stored line breaks.
 */
#include "till/ui/screen/till_more_tile.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace velk::till {

namespace {

constexpr int kIconPx = 30;
constexpr int kSide = 6;

} // namespace

TillMoreTile::TillMoreTile(QChar icon, const QString &label, int badge, bool active,
                           std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_badge(badge)
    , m_active(active)
{
    setText(label);
    // An empty callback disables the tile, which stops clicks and makes paintEvent dim it.
    setEnabled(bool(onTap));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(84);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

// Shared by labelLines and paintEvent, so lines are measured in the font they are drawn in.
QFont TillMoreTile::labelFont() const
{
    return kit::font(13, 600);
}

QStringList TillMoreTile::labelLines() const
{
    // Trimmed first, so a blank at either end does not make a single word count as several.
    const QString label = text().trimmed();
    // Kept at 1 or more for a tile narrower than its two side margins.
    const qreal room = std::max(1, width() - 2 * kSide);
    const QFontMetricsF metrics(labelFont());
    if (!label.contains(u' '))
        return {label};
    // Two lines at most: as many words on the first as fit, the rest on the
    // second, each cut with an ellipsis.
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    // The first word is taken even when it is too wide, and elided later. With room for 100 and
    // words 50, 40 and 60 wide with blanks of 4, the first two take 94 and stay; the third would
    // make 158 and goes to the second line.
    for (; used < words.size(); ++used) {
        const QString tried = first.isEmpty() ? words[used] : first + u' ' + words[used];
        if (!first.isEmpty() && metrics.horizontalAdvance(tried) > room)
            break;
        first = tried;
    }
    QStringList lines{metrics.elidedText(first, Qt::ElideRight, room)};
    if (used < words.size())
        lines.append(metrics.elidedText(words.mid(used).join(u' '), Qt::ElideRight, room));
    return lines;
}

void TillMoreTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = m_active ? kit::rgba(kit::palette::actionFill) : kit::rgba(kit::palette::officeSurface);
    if (isDown())
        fill = fill.lighter(120);
    painter.setBrush(fill);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Set after the background, so a disabled tile dims only its icon, badge and label.
    painter.setOpacity(isEnabled() ? 1.0 : 0.38);

    const QColor ink = kit::rgba(kit::palette::tillText);
    const QRectF iconBox((width() - kIconPx) / 2.0, 12, kIconPx, kIconPx);
    painter.setPen(ink);
    painter.setFont(kit::iconFont(kIconPx));
    painter.drawText(iconBox, Qt::AlignCenter, QString(m_icon));
    if (m_badge > 0) {
        const QString count = m_badge > 99 ? QStringLiteral("99+") : QString::number(m_badge);
        painter.setFont(kit::font(11, 700));
        // At least as wide as its height of 18, so a single digit sits in a circle and longer
        // counts in a pill.
        const qreal w = std::max<qreal>(18, QFontMetricsF(painter.font()).horizontalAdvance(count) + 8);
        // Centred on the icon's right edge: on a tile 96 wide the icon ends at 63 and a badge of
        // 18 spans 54 to 72.
        const QRectF badge(iconBox.right() - w / 2, iconBox.top() - 6, w, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::rgba(kit::palette::error));
        painter.drawRoundedRect(badge, 9, 9);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, count);
    }

    QFont font = labelFont();
    const QStringList lines = labelLines();
    // Several words that fit on one line come here too, but are already within the room and keep
    // their size.
    if (lines.size() == 1) {
        // One word: shrunk until it fits.
        const qreal wide = QFontMetricsF(font).horizontalAdvance(lines.first());
        const qreal room = width() - 2 * kSide;
        // A label 120 wide with room for 84 goes from 13 to int(9.1) = 9 pixels, and never below
        // 8. The test for wide above 0 avoids dividing by zero for an empty label when the room is
        // negative.
        if (wide > room && wide > 0)
            font.setPixelSize(std::max(8, int(font.pixelSize() * room / wide)));
    }
    painter.setFont(font);
    painter.setPen(ink);
    const qreal lineHeight = QFontMetricsF(font).height();
    qreal y = iconBox.bottom() + 6;
    for (const QString &line : lines) {
        painter.drawText(QRectF(kSide, y, width() - 2 * kSide, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         line);
        y += lineHeight;
    }
}

} // namespace velk::till
