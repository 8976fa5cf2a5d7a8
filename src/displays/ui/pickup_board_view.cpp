/*
 * Turns the board's stored state into geometry and then into pixels. setBoard replaces that state,
 * sorting the numbers into the two columns and starting the call's animation when the flash
 * changes; layout derives the rectangles from it, and paintEvent asks layout afresh on each paint,
 * so nothing about positions is cached. The helpers at the top are shared by both: measuring and
 * drawing must use the same fonts, widths and title wrapping, or text and boxes drift apart.
 * Repaints are requested by setBoard, by the animation's steps, by a new clock text and by the
 * logo's picture settling.
 */
#include "displays/ui/pickup_board_view.h"

#include "kit/board_pictures.h"
#include "platform/clock.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace velk::displays {

namespace {

// The canvas's measures.
constexpr qreal kMarginLeft = 64;
// With the strip's 128, the margins leave the columns an area of 1792 × 864 canvas units.
constexpr qreal kMarginTop = 56;
constexpr qreal kMarginRight = 64;
constexpr qreal kMarginBottom = 32;
constexpr qreal kColumnGap = 40;
// Shares, not widths: of the 1752 units left after the gap, cooking gets 100/225, about 778.7, and
// ready the other 973.3.
constexpr qreal kCookingFlex = 100;
constexpr qreal kReadyFlex = 125;
constexpr qreal kBoxRadius = 36;
constexpr qreal kBoxPadX = 40;
constexpr qreal kBoxPadY = 36;
constexpr qreal kBoxBorder = 4;
constexpr qreal kDot = 28;
constexpr qreal kDotGap = 18;
constexpr qreal kTitlePx = 52;
constexpr qreal kTitleLine = 1.1;
constexpr qreal kTilesBelow = 32;
constexpr qreal kLogoWidth = 360;
constexpr qreal kLogoHeight = 84;
constexpr qreal kLogoGap = 28;
constexpr qreal kStripPad = 64;
constexpr qreal kBrandPx = 56;
constexpr qreal kClockPx = 56;

// A column's pill: its sizes and colours.
struct PillLook
{
    qreal px;
    qreal padX;
    qreal padY;
    qreal spacing;
};
// In field order: text size, side padding, top and bottom padding, and the gap used both between
// pills and between rows.
constexpr PillLook kReadyPill{104, 44, 14, 26};
constexpr PillLook kCookingPill{72, 32, 8, 20};

// Sizes are canvas units, since the painter is already scaled when text is drawn. Kerning is off
// because widths are summed character by character; a kerned pair would not match that sum. The
// size is kept at 1 or more, as Qt rejects a pixel size of zero.
QFont boardFont(qreal px, int weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setWeight(QFont::Weight(weight));
    font.setKerning(false);
    return font;
}

// Figures of equal width, whatever the font: each digit takes the widest
// digit's advance and is centred in it.
qreal figureWidth(const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

// Must advance exactly as drawTabular does, because pills, the clock's box and the call are sized
// from this sum.
qreal tabularWidth(const QString &text, const QFontMetricsF &metrics)
{
    const qreal figure = figureWidth(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? figure : metrics.horizontalAdvance(c);
    return width;
}

// Draws the text from the left of `box`, centred vertically in it.
void drawTabular(QPainter &painter, const QRectF &box, const QString &text)
{
    const QFontMetricsF metrics(painter.font());
    const qreal figure = figureWidth(metrics);
    qreal x = box.left();
    // Centres the ascent and descent together, not the baseline: with an ascent of 80 and a
    // descent of 20 the baseline lies 30 below the middle, leaving 50 above and 50 below it.
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    for (const QChar c : text) {
        const qreal advance = c.isDigit() ? figure : metrics.horizontalAdvance(c);
        const qreal own = metrics.horizontalAdvance(c);
        // A digit narrower than its slot gets half the spare room on each side: one 30 wide in a
        // slot of 50 is moved 10 to the right.
        painter.drawText(QPointF(x + (advance - own) / 2, baseline), QString(c));
        x += advance;
    }
}

// The height depends on the look alone, never on the font's metrics: 104 × 1.05 + 28 = 137.2 for
// ready and 75.6 + 16 = 91.6 for cooking. The weight of 900 must match the one paintEvent sets
// before drawing tiles.
QSizeF pillSize(const QString &text, const PillLook &look)
{
    const QFontMetricsF metrics(boardFont(look.px, 900));
    return {tabularWidth(text, metrics) + 2 * look.padX, look.px * 1.05 + 2 * look.padY};
}

// The title's lines: at most two, the second cut with an ellipsis when the
// text goes on.
QStringList titleLines(const QString &title, qreal width)
{
    const QFont font = boardFont(kTitlePx, 800);
    QTextLayout layout(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line has no length until it is given a width, so this must come before textLength is
        // read.
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // Takes everything from the second line's start to the end of the title, not just what
            // fitted, so that the ellipsis appears exactly when text is left over.
            const QString rest = title.mid(line.textStart()).trimmed();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(title.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// One line gives 57.2 and two give 114.4. No lines count as one, so the tiles keep their place
// under an empty title.
qreal titleHeight(int lines)
{
    return std::max(kDot, std::max(1, lines) * kTitlePx * kTitleLine);
}

// The tiles of a column, flowing left to right in rows from the top of
// `area`; those that start below its bottom are left out.
QList<PickupBoardView::Tile> flowTiles(const QStringList &texts, const QRectF &area, const PillLook &look)
{
    QList<PickupBoardView::Tile> out;
    qreal x = area.left();
    qreal y = area.top();
    qreal rowHeight = 0;
    for (const QString &text : texts) {
        const QSizeF size = pillSize(text, look);
        // Only a pill that is not first in its row wraps. One wider than the whole column
        // therefore stays at the left edge instead of leaving an empty row before it.
        if (x > area.left() && x + size.width() > area.right()) {
            x = area.left();
            y += rowHeight + look.spacing;
            rowHeight = 0;
        }
        // Tested after wrapping, against the row's top: a row that begins above the bottom is kept
        // even if it runs past it, and paintEvent's clip cuts it. Later pills could only lie as
        // low or lower, so the loop can end here.
        if (y >= area.bottom())
            break;
        out.append({text, QRectF(QPointF(x, y), size)});
        x += size.width() + look.spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return out;
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A soft shadow: the shape drawn a few times, each wider and fainter.
void softShadow(QPainter &painter, const QPainterPath &shape, QPointF offset, qreal blur, int alpha)
{
    constexpr int kSteps = 8;
    painter.save();
    painter.setPen(Qt::NoPen);
    // The layers overlap, so the darkness adds up towards the shape. With a blur of 80 they reach
    // from 40 units beyond the outline down to 5; an alpha of 0x59 (89) gives each layer 11.
    for (int i = kSteps; i >= 1; --i) {
        const qreal grow = blur * i / kSteps / 2;
        QPainterPathStroker stroker;
        stroker.setWidth(2 * grow);
        stroker.setJoinStyle(Qt::RoundJoin);
        // The stroke straddles the outline, so a width of twice the growth widens the shape by
        // that growth; uniting it with the shape fills the inside too.
        const QPainterPath wide = shape.united(stroker.createStroke(shape)).translated(offset);
        painter.setBrush(QColor(0, 0, 0, std::max(1, alpha / kSteps)));
        painter.drawPath(wide);
    }
    painter.restore();
}

} // namespace

QColor boardColor(const QString &text)
{
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return QColor(0, 0, 0);
    // Digits above the low six are ignored: "#FF1A2B3C" gives 26, 43, 60, the same as "#1A2B3C".
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QString boardHex(const QColor &colour)
{
    // Each channel is padded to two digits, so 10, 0, 255 becomes "#0A00FF" and boardColor reads
    // the same colour back.
    return u'#' + QStringLiteral("%1%2%3")
                      .arg(colour.red(), 2, 16, QLatin1Char('0'))
                      .arg(colour.green(), 2, 16, QLatin1Char('0'))
                      .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                      .toUpper();
}

PickupBoardView::PickupBoardView(QWidget *parent)
    : QWidget(parent)
    , m_call(new QVariantAnimation(this))
    , m_clockTimer(new ClockTimer(this))
{
    setObjectName(QStringLiteral("pickupBoardView"));
    setLayoutDirection(Qt::LeftToRight);
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QEasingCurve easeOutBack(QEasingCurve::BezierSpline);
    // The second control point lies above 1, so the value overshoots its end and then settles
    // back, which makes the pill spring.
    easeOutBack.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
    m_call->setStartValue(0.0);
    m_call->setEndValue(1.0);
    m_call->setDuration(kCallMs);
    m_call->setEasingCurve(easeOutBack);
    connect(m_call, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_clockTimer, &ClockTimer::timeout, this, [this] {
        if (isVisible())
            readClock();
    });
    // The logo's place depends on the picture's proportions, so its arrival can move the brand
    // text as well; the repaint recomputes both.
    connect(&BoardPictures::instance(), &BoardPictures::settled, this, [this](const QString &url) {
        if (m_logo && url == *m_logo)
            update();
    });
    readClock();
}

PickupBoardView::~PickupBoardView() = default;

void PickupBoardView::setBoard(const BoardSettings &settings, const std::optional<QString> &logoUrl,
                               const QString &brand, const QList<BoardNumber> &numbers,
                               const std::optional<QString> &flash)
{
    m_settings = settings;
    // Without a value here, layout reserves no room for a logo and the brand text starts at the
    // strip's padding.
    m_logo = settings.showLogo && logoUrl && !logoUrl->isEmpty() ? boardAbsUrl(*logoUrl) : std::nullopt;
    m_brand = brand;
    m_cooking.clear();
    m_ready.clear();
    for (const BoardNumber &number : numbers)
        (number.isReady ? m_ready : m_cooking).append(settings.numberOf(number.number));
    // Compared before m_flash is overwritten. The same flash given again leaves the animation
    // alone, so refreshing the numbers does not replay a call; going from "12" to none and back to
    // "12" does replay it.
    const bool restart = flash && flash != m_flash;
    m_flash = flash;
    if (!m_flash) {
        m_call->stop();
    } else if (restart) {
        // Starting a running animation does nothing in Qt, so it is stopped first to begin again
        // from zero.
        m_call->stop();
        m_call->start();
        ++m_callStarts;
    }
    update();
}

qreal PickupBoardView::callProgress() const
{
    if (!m_flash)
        return 0;
    // A finished animation counts as complete, so the call stays fully shown until setBoard is
    // given no flash.
    if (m_call->state() != QAbstractAnimation::Running)
        return 1;
    return m_call->currentValue().toReal();
}

void PickupBoardView::readClock()
{
    const QString text = Clock::instance().now().toLocalTime().toString(QStringLiteral("HH:mm"));
    // The timer ticks more often than the minute changes; comparing the text limits repaints to
    // real changes.
    if (text != m_clock) {
        m_clock = text;
        update();
    }
}

void PickupBoardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The timer stands still while the view is hidden, so the text may be old by now.
    readClock();
    if (!m_clockTimer->isActive())
        m_clockTimer->start(kClockTickMs);
}

void PickupBoardView::hideEvent(QHideEvent *event)
{
    m_clockTimer->stop();
    QWidget::hideEvent(event);
}

PickupBoardView::Layout PickupBoardView::layout() const
{
    Layout out;
    // The smaller ratio lets the whole canvas fit: a widget of 960 × 600 gives 0.5, and the 960 ×
    // 540 canvas starts 30 down.
    const qreal scale = std::min(width() / kWidth, height() / kHeight);
    out.scale = scale;
    out.canvas = QRectF((width() - kWidth * scale) / 2, (height() - kHeight * scale) / 2, kWidth * scale,
                        kHeight * scale);

    const QRectF main(kMarginLeft, kMarginTop, kWidth - kMarginLeft - kMarginRight,
                      kHeight - kStripHeight - kMarginTop - kMarginBottom);
    const auto tilesArea = [](const QRectF &box, const QString &title) {
        const QRectF inner = box.adjusted(kBoxPadX, kBoxPadY, -kBoxPadX, -kBoxPadY);
        const int lines = int(titleLines(title, inner.width() - kDot - kDotGap).size());
        return inner.adjusted(0, titleHeight(lines) + kTilesBelow, 0, 0);
    };
    if (m_settings.showCooking) {
        const qreal shared = main.width() - kColumnGap;
        const qreal cookingWidth = shared * kCookingFlex / (kCookingFlex + kReadyFlex);
        out.cooking = QRectF(main.left(), main.top(), cookingWidth, main.height());
        out.ready =
            QRectF(main.left() + cookingWidth + kColumnGap, main.top(), shared - cookingWidth, main.height());
        out.cookingTiles = tilesArea(*out.cooking, m_settings.cookingTitle);
        out.cookingShown = flowTiles(m_cooking, out.cookingTiles, kCookingPill);
    } else {
        out.ready = main;
    }
    out.readyTiles = tilesArea(out.ready, m_settings.readyTitle);
    out.readyShown = flowTiles(m_ready, out.readyTiles, kReadyPill);

    const qreal stripTop = kHeight - kStripHeight;
    const qreal middle = stripTop + kStripHeight / 2;
    qreal x = kStripPad;
    if (m_logo) {
        QSizeF size(kLogoWidth, kLogoHeight);
        const QImage image = BoardPictures::instance().image(*m_logo);
        // Until the picture is loaded the full 360 × 84 is reserved. Afterwards it is fitted
        // inside that, so a square picture takes 84 × 84 and the brand moves left.
        if (!image.isNull())
            size = QSizeF(image.size()).scaled(size, Qt::KeepAspectRatio);
        out.logo = QRectF(x, middle - size.height() / 2, size.width(), size.height());
        x += size.width() + kLogoGap;
    }
    const QFontMetricsF clockMetrics(boardFont(kClockPx, 700));
    const qreal clockWidth = tabularWidth(m_clock, clockMetrics);
    const qreal clockHeight = clockMetrics.height();
    out.clock = QRectF(kWidth - kStripPad - clockWidth, middle - clockHeight / 2, clockWidth, clockHeight);
    const qreal brandHeight = QFontMetricsF(boardFont(kBrandPx, 800)).height();
    // The brand gets what remains up to the clock, and never a negative width.
    out.brand = QRectF(x, middle - brandHeight / 2, std::max<qreal>(0, out.clock.left() - x), brandHeight);
    return out;
}

void PickupBoardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.fillRect(rect(), boardColor(m_settings.background));

    const Layout at = layout();
    // The clip is in widget coordinates, so it is set before the painter moves to canvas units;
    // from the scale on, all drawing uses those units.
    painter.setClipRect(at.canvas);
    painter.translate(at.canvas.topLeft());
    painter.scale(at.scale, at.scale);

    const auto column = [&](const QRectF &box, const QString &title, const QColor &colour, bool ready,
                            const QRectF &tilesArea, const QList<Tile> &tiles) {
        // A pen is centred on its path; moving the edge in by half the border keeps the whole
        // stroke inside the box.
        const QRectF edge = box.adjusted(kBoxBorder / 2, kBoxBorder / 2, -kBoxBorder / 2, -kBoxBorder / 2);
        painter.setPen(QPen(withAlpha(colour, ready ? 85 : 51), kBoxBorder));
        painter.setBrush(ready ? QBrush(withAlpha(colour, 20)) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(edge, kBoxRadius, kBoxRadius);

        const QRectF inner = box.adjusted(kBoxPadX, kBoxPadY, -kBoxPadX, -kBoxPadY);
        const QStringList lines = titleLines(title, inner.width() - kDot - kDotGap);
        const qreal header = titleHeight(int(lines.size()));
        const qreal lineHeight = kTitlePx * kTitleLine;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The dot is centred on the title's first line, 28.6 down, even when the title has two.
        const qreal firstLineMiddle = inner.top() + std::min(header, lineHeight) / 2;
        painter.drawEllipse(QPointF(inner.left() + kDot / 2, firstLineMiddle), kDot / 2, kDot / 2);
        painter.setFont(boardFont(kTitlePx, 800));
        painter.setPen(colour);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QRectF(inner.left() + kDot + kDotGap, inner.top() + i * lineHeight,
                                    inner.width() - kDot - kDotGap, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);

        const PillLook &look = ready ? kReadyPill : kCookingPill;
        painter.save();
        // Widened sideways to the box's edges so that an overlong pill is cut there, while the
        // bottom cuts the last row. Intersecting keeps the canvas clip in force.
        painter.setClipRect(tilesArea.adjusted(-kBoxPadX, 0, kBoxPadX, 0), Qt::IntersectClip);
        painter.setFont(boardFont(look.px, 900));
        for (const Tile &tile : tiles) {
            const qreal radius = tile.rect.height() / 2;
            if (ready) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawRoundedRect(tile.rect, radius, radius);
                painter.setPen(Qt::white);
            } else {
                const qreal border = 5;
                painter.setPen(QPen(colour, border));
                painter.setBrush(Qt::white);
                // The outline is kept inside the tile's rectangle, and the radius shrinks by the
                // same 2.5 so the ends stay round.
                painter.drawRoundedRect(tile.rect.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                        radius - border / 2, radius - border / 2);
                painter.setPen(colour);
            }
            // Removes the padding pillSize added, which leaves exactly the text's width; starting
            // at the left therefore centres it.
            drawTabular(painter, tile.rect.adjusted(look.padX, look.padY, -look.padX, -look.padY), tile.text);
        }
        painter.restore();
    };
    if (at.cooking)
        column(*at.cooking, m_settings.cookingTitle, boardColor(m_settings.cookingColor), false,
               at.cookingTiles, at.cookingShown);
    column(at.ready, m_settings.readyTitle, boardColor(m_settings.readyColor), true, at.readyTiles,
           at.readyShown);

    // The strip.
    const QRectF strip(0, kHeight - kStripHeight, kWidth, kStripHeight);
    painter.fillRect(strip, boardColor(m_settings.brandColor));
    if (at.logo && m_logo) {
        const QImage image = BoardPictures::instance().image(*m_logo);
        if (!image.isNull())
            painter.drawImage(*at.logo, image);
        else
            BoardPictures::instance().state(*m_logo); // asks for it once
    }
    painter.save();
    // Long brand text is cut off at the clock's left edge, with no ellipsis.
    painter.setClipRect(at.brand, Qt::IntersectClip);
    painter.setFont(boardFont(kBrandPx, 800));
    painter.setPen(Qt::white);
    painter.drawText(at.brand, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_brand);
    painter.restore();
    painter.save();
    painter.setOpacity(0.85);
    painter.setFont(boardFont(kClockPx, 700));
    painter.setPen(Qt::white);
    drawTabular(painter, at.clock, m_clock);
    painter.restore();

    if (!m_flash)
        return;
    // The call.
    const qreal t = callProgress();
    painter.save();
    // The curve overshoots, and an opacity must stay within 0 and 1; the pill's scale below uses
    // the raw value.
    painter.setOpacity(std::clamp(t, 0.0, 1.0));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(0, 0, 0, 0x73));
    const QFont titleFont = boardFont(64, 700);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal titleHeight = titleMetrics.height();
    const QFont numberFont = boardFont(300, 900);
    const QFontMetricsF numberMetrics(numberFont);
    // The 240 and 80 are twice the 120 and 40 taken off again when the number is drawn.
    const QSizeF pill(tabularWidth(*m_flash, numberMetrics) + 240, 300 + 80);
    const qreal top = (kHeight - titleHeight - 24 - pill.height()) / 2;
    const QRectF titleBox(0, top, kWidth, titleHeight);
    QPainterPath titleShape;
    const qreal titleWidth = titleMetrics.horizontalAdvance(m_settings.readyTitle);
    // addText wants a baseline, hence the ascent; this puts the shadow's letters where the centred
    // text below falls.
    titleShape.addText(QPointF((kWidth - titleWidth) / 2, top + titleMetrics.ascent()), titleFont,
                       m_settings.readyTitle);
    softShadow(painter, titleShape, QPointF(0, 2), 12, 0x66);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_settings.readyTitle);

    const QRectF pillBox(QPointF((kWidth - pill.width()) / 2, titleBox.bottom() + 24), pill);
    // The pill grows from 0.4 to full size and briefly beyond: a progress of 1.05 gives 1.03.
    const qreal factor = 0.4 + 0.6 * t;
    // Moving the origin to the pill's centre and back makes it grow in place. The title is already
    // drawn, so it only fades in.
    painter.translate(pillBox.center());
    painter.scale(factor, factor);
    painter.translate(-pillBox.center());
    QPainterPath pillShape;
    pillShape.addRoundedRect(pillBox, pill.height() / 2, pill.height() / 2);
    softShadow(painter, pillShape, QPointF(0, 30), 80, 0x59);
    painter.setPen(Qt::NoPen);
    painter.setBrush(boardColor(m_settings.readyColor));
    painter.drawPath(pillShape);
    painter.setFont(numberFont);
    painter.setPen(Qt::white);
    drawTabular(painter, pillBox.adjusted(120, 40, -120, -40), *m_flash);
    painter.restore();
}

} // namespace velk::displays
