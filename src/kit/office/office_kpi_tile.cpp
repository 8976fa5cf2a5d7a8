/*
 * Paints a tile with a label, a large figure and, when a caption is set, a line with the
 * percentage change followed by that caption. The height comes from font metrics alone, and
 * heightForWidth, valueRect and deltaRect repeat the same fonts and gaps, so a change to one must
 * be made in the others. Painting takes its areas from those rectangles and mirrors them for
 * right-to-left layouts. The change text and its colour are both worked out from the current and
 * previous values.
 */
#include "kit/office/office_kpi_tile.h"

#include "core/office_widget_rules.h"
#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

namespace {

// The interface font's digits are tabular by default, so figures line up.
QFont tabular(QFont font)
{
    return font;
}

constexpr int kTileSide = 14;
constexpr int kTileTop = 12;

} // namespace

OfficeKpiTile::OfficeKpiTile(OfficeKpi kpi, QWidget *parent)
    : QWidget(parent)
    , m_kpi(std::move(kpi))
{
    // The width hint is ignored, so the layout decides the width, while the height stays fixed to
    // what the fonts need.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The heights depend on the scaled fonts, so a new text scale needs a new layout as well as a
    // repaint.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

// Every result ends in a space that separates it from the caption. The plus sign is written out,
// while a minus comes with the number: 12 gives "▲ +12% " and -5 gives "▼ -5% ". Without a
// percentage the text is a dash.
QString OfficeKpiTile::deltaText(const OfficeKpi &kpi)
{
    const std::optional<qint64> delta = officePercentChange(kpi.current, kpi.previous);
    if (!delta)
        return QStringLiteral("- ");
    if (*delta > 0)
        return QStringLiteral("▲ +%1% ").arg(*delta);
    if (*delta < 0)
        return QStringLiteral("▼ %1% ").arg(*delta);
    return QStringLiteral("0% ");
}

QColor OfficeKpiTile::deltaColour(const OfficeKpi &kpi)
{
    const std::optional<qint64> delta = officePercentChange(kpi.current, kpi.previous);
    if (!delta || *delta == 0)
        return rgba(palette::officeSecondary);
    // The arrow follows the sign, but the colour follows the meaning: with lowerIsBetter a change
    // of -5 gets the success colour, and +5 the error colour.
    const bool better = kpi.lowerIsBetter ? *delta < 0 : *delta > 0;
    return rgba(better ? palette::success : palette::error);
}

int OfficeKpiTile::heightForWidth(int) const
{
    int height =
        kTileTop * 2 + QFontMetrics(kit::font(13)).height() + 4 + QFontMetrics(kit::font(22, 700)).height();
    if (m_kpi.caption)
        height += 4 + QFontMetrics(kit::font(12)).height();
    return height;
}

QSize OfficeKpiTile::sizeHint() const
{
    return {160, heightForWidth(160)};
}

QSize OfficeKpiTile::minimumSizeHint() const
{
    return {0, heightForWidth(0)};
}

QRect OfficeKpiTile::valueRect() const
{
    const int top = kTileTop + QFontMetrics(kit::font(13)).height() + 4;
    return {kTileSide, top, std::max(0, width() - 2 * kTileSide), QFontMetrics(kit::font(22, 700)).height()};
}

QRect OfficeKpiTile::deltaRect() const
{
    if (!m_kpi.caption)
        return {};
    const QFontMetrics metrics(kit::font(12, 600));
    const QRect value = valueRect();
    // Capped at the inner width, so a long change text cannot run past the tile's margin.
    const int width = std::min(value.width(), metrics.horizontalAdvance(deltaText(m_kpi)));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 4.
    QRect r(kTileSide, value.bottom() + 1 + 4, width, QFontMetrics(kit::font(12)).height());
    if (layoutDirection() == Qt::RightToLeft)
        r.moveRight(this->width() - kTileSide - 1);
    return r;
}

void OfficeKpiTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring left and right again in a right-to-left layout, as the
    // side is already chosen here.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    // Figures and the delta read left to right in every language.
    auto drawFigures = [&painter](const QRect &area, Qt::Alignment align, const QString &text) {
        QTextOption option(align);
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        painter.drawText(QRectF(area), text, option);
    };
    const int inner = std::max(0, width() - 2 * kTileSide);

    const QFont labelFont = kit::font(13);
    painter.setFont(labelFont);
    painter.setPen(rgba(palette::officeSecondary));
    const QFontMetrics labelMetrics(labelFont);
    painter.drawText(QRect(kTileSide, kTileTop, inner, labelMetrics.height()), start,
                     labelMetrics.elidedText(m_kpi.label, Qt::ElideRight, inner));

    // The value shrinks to fit the tile, never grows.
    QFont valueFont = tabular(kit::font(22, 700));
    const int natural = QFontMetrics(valueFont).horizontalAdvance(m_kpi.value);
    // A tile 160 wide has 132 inside; a value 200 wide at 22 px is set to int(22 * 132 / 200) = 14
    // px. The lower bound of 1 matters when no width is left, since a pixel size must be above
    // zero. The value's rectangle keeps its full height, so the smaller text sits centred in it.
    if (natural > inner && natural > 0)
        valueFont.setPixelSize(std::max(1, int(valueFont.pixelSize() * double(inner) / natural)));
    painter.setFont(valueFont);
    painter.setPen(rgba(m_kpi.alert ? palette::error : palette::officeText));
    drawFigures(valueRect(), start, m_kpi.value);

    if (!m_kpi.caption)
        return;
    const QRect delta = deltaRect();
    const QFont deltaFont = kit::font(12, 600);
    const QFont captionFont = kit::font(12);
    const QString deltaString = deltaText(m_kpi);
    painter.setFont(deltaFont);
    painter.setPen(deltaString == QLatin1String("- ") ? rgba(palette::officeSecondary) : deltaColour(m_kpi));
    // The delta's trailing space parts it from the caption; in a right-to-left
    // tile the caption is on its left, so the space goes there.
    const bool spaced = deltaString.endsWith(u' ');
    // "▲ +12% " becomes " ▲ +12%": the same characters, so the width measured in deltaRect still
    // fits.
    drawFigures(delta, start, rtl && spaced ? u' ' + deltaString.chopped(1) : deltaString);
    // The caption gets what the change text leaves: 132 inside minus a 50 px change gives 82. With
    // nothing left it is not drawn.
    const int rest = inner - delta.width();
    if (rest <= 0)
        return;
    painter.setFont(captionFont);
    painter.setPen(rgba(palette::officeSecondary));
    // Left to right, the caption starts right after the change text; right to left, it fills the
    // space from the left margin up to it.
    QRect captionRect(rtl ? kTileSide : delta.right() + 1, delta.top(), rest, delta.height());
    painter.drawText(captionRect, start,
                     QFontMetrics(captionFont).elidedText(*m_kpi.caption, Qt::ElideRight, rest));
}

} // namespace velk::kit
