/*
 * Lays out and paints a group of label and value tiles as one widget, with no child widget per
 * tile. StatTileGrid turns a width and the item count into columns and rows; heightForWidth uses
 * it to tell the layout how tall the group is, and tileRect uses it to place each tile when
 * painting. Both rely on tileHeight, so the space asked for and the space painted agree. Items and
 * changes are matched by index.
 */
#include "office/ui/reports/stat_tiles_view.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "office/reports/stat_tile_grid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

constexpr int kTilePad = 12;
constexpr int kTileLabelGap = 4;
constexpr int kTileRadius = 10;
constexpr qreal kTileValuePx = 20;

// Rounded up to whole pixels, so a fractional font height never leaves a line too short for its
// text.
int tileLineOf(qreal px, int weight)
{
    return int(std::ceil(QFontMetricsF(kit::font(px, weight)).height()));
}

} // namespace

StatTilesView::StatTilesView(QList<QPair<QString, QString>> items, QList<std::optional<ReportDelta>> deltas,
                             QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_deltas(std::move(deltas))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A new text scale can alter the line heights, so the layout has to ask for the size again
    // before the repaint.
    connect(&TextScale::instance(), &TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

// The list of changes may be shorter than the items; the static empty value gives the returned
// reference something lasting to point to.
const std::optional<ReportDelta> &StatTilesView::deltaOf(qsizetype index) const
{
    static const std::optional<ReportDelta> none;
    return index < m_deltas.size() ? m_deltas[index] : none;
}

int StatTilesView::tileHeight() const
{
    // One tile with a change makes every tile a line taller, which keeps all rows equal in height.
    const bool anyDelta =
        std::any_of(m_deltas.begin(), m_deltas.end(), [](const auto &d) { return bool(d); });
    return 2 * kTilePad + tileLineOf(12, 400) + kTileLabelGap + tileLineOf(kTileValuePx, 800) +
           (anyDelta ? tileLineOf(12, 700) : 0);
}

int StatTilesView::heightForWidth(int width) const
{
    const StatTileGrid grid = StatTileGrid::at(width, int(m_items.size()));
    // Gaps lie only between rows: three rows take three heights and two gaps. Without the zero
    // case, no rows would give minus one gap.
    return grid.rows == 0 ? 0 : grid.rows * tileHeight() + (grid.rows - 1) * StatTileGrid::kGap;
}

QSize StatTilesView::sizeHint() const
{
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

QSize StatTilesView::minimumSizeHint() const
{
    return {0, 0};
}

QRect StatTilesView::tileRect(int index) const
{
    const StatTileGrid grid = StatTileGrid::at(width(), int(m_items.size()));
    const int h = tileHeight();
    const int x = grid.x(index);
    // Mirrored about the widget's width: at 600 wide, a 190 wide tile at x 0 moves to 410.
    const int left = layoutDirection() == Qt::RightToLeft ? width() - x - grid.tileWidth : x;
    return {left, grid.row(index) * (h + StatTileGrid::kGap), grid.tileWidth, h};
}

void StatTilesView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Absolute: the painter's direction would flip it back.
    const int start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const QFont labelFont = kit::font(12, 400);
    const QFont deltaFont = kit::font(12, 700);
    const int labelLine = tileLineOf(12, 400);
    const int valueLine = tileLineOf(kTileValuePx, 800);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QRect tile = tileRect(int(i));
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(palette::officeSurface));
        p.drawRoundedRect(tile, kTileRadius, kTileRadius);
        const QRect inner = tile.adjusted(kTilePad, kTilePad, -kTilePad, -kTilePad);
        // Set again for each tile, since drawing the value below leaves the painter left to right.
        p.setLayoutDirection(layoutDirection());
        p.setFont(labelFont);
        p.setPen(rgba(palette::officeSecondary));
        const QString label =
            QFontMetrics(labelFont).elidedText(m_items[i].first, Qt::ElideRight, inner.width());
        p.drawText(QRect(inner.left(), inner.top(), inner.width(), labelLine), start | Qt::AlignVCenter,
                   label);
        // The value on one line: a long one is drawn smaller until it fits.
        QFont valueFont = kit::font(kTileValuePx, 800);
        const qreal wide = QFontMetricsF(valueFont).horizontalAdvance(m_items[i].second);
        // Scaled by the ratio of room to text: a 20 px value 200 wide in 150 of room becomes 15
        // px. The floor of 1 keeps the pixel size valid in a very narrow tile.
        if (wide > inner.width() && wide > 0)
            valueFont.setPixelSize(std::max(1, int(valueFont.pixelSize() * inner.width() / wide)));
        const int valueTop = inner.top() + labelLine + kTileLabelGap;
        // Figures read left to right in every language: "1 200" never "200 1".
        p.setLayoutDirection(Qt::LeftToRight);
        p.setFont(valueFont);
        p.setPen(rgba(palette::officeText));
        p.drawText(QRect(inner.left(), valueTop, inner.width(), valueLine), start | Qt::AlignVCenter,
                   m_items[i].second);
        if (const std::optional<ReportDelta> &delta = deltaOf(i)) {
            p.setFont(deltaFont);
            p.setPen(rgba(delta->colour));
            // Placed below the full-size value line, so changes stay level across a row even where
            // a value was shrunk.
            p.drawText(QRect(inner.left(), valueTop + valueLine, inner.width(), tileLineOf(12, 700)),
                       start | Qt::AlignVCenter, delta->text);
        }
    }
}

void StatTilesView::changeEvent(QEvent *event)
{
    // A flipped direction moves the tiles but not their height, so a repaint is enough.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace velk::office
