/*
 * Lays out and paints the parts of a report page from figures handed over at construction, and
 * asks the user for a date range. Small pure functions turn a value into a text, colour or
 * fraction, and the size hints, painting and hit testing all go through the same rectangle
 * helpers, so what is drawn and what is tapped agree. The tiles report a height for a given width,
 * which the grid needs to place them without a layout. Taps leave through callbacks held by the
 * widgets, while the range dialog hands its result to the navigator, and a coroutine waits for it.
 * Positions are mirrored by hand wherever a widget paints or places things itself, because only
 * layouts do that on their own.
 */
#include "kit/office/office_report.h"

#include "i18n/l.h"
#include "i18n/language.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/office_list.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "platform/clock.h"
#include "office/office_rules.h"
#include "kit/office/office_bars.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QToolTip>

#include <cmath>

namespace {

// A widget with wrapped text needs more height when it is narrow, and its size hint knows nothing
// of the width it will really get. The hint serves only widgets whose height does not depend on
// their width.
int heightFor(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// The interface font's digits are tabular by default, so figures line up.
QFont tabular(QFont font)
{
    return font;
}

} // namespace

// ---- card --------------------------------------------------------------------

OfficeCard::OfficeCard(const QString &title, QWidget *child, QWidget *trailing, bool flush, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(14, 12, 14, 12);
    header->setSpacing(8);
    auto *titleLabel = plainLabel(title, 14, 700, palette::officeText, this);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titleLabel->setWordWrap(true);
    titleLabel->setMaximumHeight(titleLabel->fontMetrics().lineSpacing() * 2 + 2); // two lines at most
    header->addWidget(titleLabel, 1);
    if (trailing)
        header->addWidget(trailing);
    column->addLayout(header);
    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette p = divider->palette();
    p.setColor(QPalette::Window, rgba(palette::officeOutline));
    divider->setPalette(p);
    column->addWidget(divider);
    if (child) {
        auto *holder = new QVBoxLayout;
        // A flush child reaches the card's edges, so its corners lie under the rounded ones; the
        // clip in resizeEvent() cuts them.
        const int inset = flush ? 0 : 14;
        holder->setContentsMargins(inset, inset, inset, inset);
        holder->addWidget(child);
        column->addLayout(holder);
    }
}

void OfficeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
}

void OfficeCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The clip is shaped to the current size, so it has to be renewed on each resize, with the
    // same radius of 10 that paintEvent() fills with.
    clipToRoundedBox(this, 10);
}

QWidget *officeEmpty(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, 13, 400, palette::officeSecondary, parent);
    label->setObjectName(QStringLiteral("officeEmpty"));
    label->setWordWrap(true);
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}

// ---- KPI tile ----------------------------------------------------------------

namespace {
constexpr int kTileSide = 14;
constexpr int kTileTop = 12;
} // namespace

OfficeKpiTile::OfficeKpiTile(OfficeKpi kpi, QWidget *parent)
    : QWidget(parent)
    , m_kpi(std::move(kpi))
{
    // The tile asks for no width of its own and takes what its container gives; a long label or
    // value is fitted while painting instead.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The height comes from font metrics, so a new text scale needs both calls: updateGeometry()
    // makes the container ask for the height again, update() repaints the text.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        update();
    });
}

// A rise of 20 gives "▲ +20% ", a fall of 5 gives "▼ -5% ", where the minus comes from the number
// itself. With no percentage to give, the text is "- ". Each result ends in a space, which
// paintEvent() relies on to part the delta from the caption.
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

// The colour says better or worse, not up or down: with lowerIsBetter a change of -5 gets the
// success colour and +5 the error colour. No change and no percentage stay neutral.
QColor OfficeKpiTile::deltaColour(const OfficeKpi &kpi)
{
    const std::optional<qint64> delta = officePercentChange(kpi.current, kpi.previous);
    if (!delta || *delta == 0)
        return rgba(palette::officeSecondary);
    const bool better = kpi.lowerIsBetter ? *delta < 0 : *delta > 0;
    return rgba(better ? palette::success : palette::error);
}

// The width is ignored because nothing wraps: the label and caption are elided and the value
// shrinks. The sum must match the stacking in valueRect() and deltaRect(), or the last line is cut
// off.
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

// Null without a caption, since the delta is painted only together with one. Otherwise the width
// is that of the delta's text including its trailing space, limited to the tile's inner width.
QRect OfficeKpiTile::deltaRect() const
{
    if (!m_kpi.caption)
        return {};
    const QFontMetrics metrics(kit::font(12, 600));
    const QRect value = valueRect();
    const int width = std::min(value.width(), metrics.horizontalAdvance(deltaText(m_kpi)));
    // QRect::bottom() is the last row inside the rectangle, so the 1 steps to the first row below
    // it and the 4 is the gap counted in heightForWidth().
    QRect r(kTileSide, value.bottom() + 1 + 4, width, QFontMetrics(kit::font(12)).height());
    // The right edge is inclusive too: in a tile 160 wide it lands on 145, which leaves columns
    // 146 to 159 as the 14 pixel margin.
    if (layoutDirection() == Qt::RightToLeft)
        r.moveRight(this->width() - kTileSide - 1);
    return r;
}

void OfficeKpiTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The side is already chosen here for the tile's direction. AlignAbsolute stops Qt from
    // mirroring it a second time in a right-to-left layout.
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
    // In a tile 160 wide the inner width is 132. A value that measures 200 in a font of 22 pixels
    // gets int(22 * 132 / 200) = 14 pixels. Its rectangle keeps the full line height, so the
    // smaller text is centred in it and the lines below do not move.
    const int natural = QFontMetrics(valueFont).horizontalAdvance(m_kpi.value);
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
    drawFigures(delta, start, rtl && spaced ? u' ' + deltaString.chopped(1) : deltaString);
    // The caption gets what the delta leaves of the inner width. When the delta fills the line
    // there is no caption at all, not even an ellipsis.
    const int rest = inner - delta.width();
    if (rest <= 0)
        return;
    painter.setFont(captionFont);
    painter.setPen(rgba(palette::officeSecondary));
    // The two rectangles touch without overlapping: left to right the caption begins just after
    // the delta, right to left it begins at the margin and ends just before the delta.
    QRect captionRect(rtl ? kTileSide : delta.right() + 1, delta.top(), rest, delta.height());
    painter.drawText(captionRect, start,
                     QFontMetrics(captionFont).elidedText(*m_kpi.caption, Qt::ElideRight, rest));
}

// ---- tile grid ---------------------------------------------------------------

namespace {
constexpr int kGridGap = 10;
}

// At least one column is kept, because cellWidth() and the row counts divide by it.
OfficeTileGrid::OfficeTileGrid(int columns, const QList<QWidget *> &tiles, QWidget *parent)
    : QWidget(parent)
    , m_columns(std::max(1, columns))
    , m_tiles(tiles)
{
    // The grid becomes the tiles' parent, so it deletes them. It has no QLayout; resizeEvent()
    // sets their geometry. The pointers must not be null, and a tile deleted elsewhere would leave
    // a dangling entry in the list.
    for (QWidget *tile : m_tiles)
        tile->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OfficeTileGrid::cellWidth(int width) const
{
    // Whole pixels, rounded down: three columns in 370 give (370 - 20) / 3 = 116, and the 2 pixels
    // left over stay empty at the end of the row. A width smaller than the gaps gives 0.
    return std::max(0, (width - kGridGap * (m_columns - 1)) / m_columns);
}

int OfficeTileGrid::rowHeight(int row, int cell) const
{
    int height = 0;
    // The last row may hold fewer tiles than there are columns, so the loop also ends with the
    // list. The tallest tile sets the row's height.
    for (int i = row * m_columns; i < std::min<int>(int(m_tiles.size()), (row + 1) * m_columns); ++i)
        height = std::max(height, heightFor(m_tiles[i], cell));
    return height;
}

int OfficeTileGrid::heightForWidth(int width) const
{
    // Division rounded up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, and no tiles give none.
    // resizeEvent() must count the same way, or the height reported would not fit the tiles
    // placed.
    const int rows = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    const int cell = cellWidth(width);
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += rowHeight(r, cell) + (r > 0 ? kGridGap : 0);
    return height;
}

QSize OfficeTileGrid::sizeHint() const
{
    const int width = 180 * m_columns;
    return {width, heightForWidth(width)};
}

QSize OfficeTileGrid::minimumSizeHint() const
{
    return {0, heightForWidth(0)};
}

void OfficeTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cell = cellWidth(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    const int rows = (int(m_tiles.size()) + m_columns - 1) / m_columns;
    for (int r = 0; r < rows; ++r) {
        const int height = rowHeight(r, cell);
        for (int c = 0; c < m_columns; ++c) {
            const int i = r * m_columns + c;
            if (i >= m_tiles.size())
                break;
            const int x = c * (cell + kGridGap);
            // Right to left, column 0 stands at the right edge. Each tile keeps its own height and
            // not the row's, so a shorter one sits at the top of its row.
            m_tiles[i]->setGeometry(rtl ? width() - x - cell : x, y, cell, heightFor(m_tiles[i], cell));
        }
        y += height + kGridGap;
    }
}

// ---- split -------------------------------------------------------------------

QWidget *officeSplit(bool sideBySide, QWidget *first, QWidget *second, int firstWeight, int secondWeight,
                     QWidget *parent)
{
    auto *split = new QWidget(parent);
    split->setObjectName(QStringLiteral("officeSplit"));
    auto *layout = new QBoxLayout(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, split);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (sideBySide) {
        for (QWidget *pane : {first, second}) {
            QSizePolicy policy = pane->sizePolicy();
            // With their own width hints ignored, the panes share the width by weight alone: at
            // 912 wide, less the 12 of spacing, weights 2 and 1 give 600 and 300. Both panes must
            // be non-null, since their policies are read here.
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            pane->setSizePolicy(policy);
        }
        // A weight below 1 counts as 1, so neither pane loses its share. The top alignment keeps a
        // shorter pane at its own height instead of stretching it to the taller one's.
        layout->addWidget(first, std::max(1, firstWeight), Qt::AlignTop);
        layout->addWidget(second, std::max(1, secondWeight), Qt::AlignTop);
    } else {
        layout->addWidget(first);
        layout->addWidget(second);
    }
    return split;
}

// ---- bar chart ---------------------------------------------------------------

OfficeBarChart::OfficeBarChart(OfficeBars bars, QWidget *parent)
    : QWidget(parent)
    , m_bars(std::move(bars))
{
    // axisLabel() takes an index modulo this step, so zero would be a division by zero.
    m_bars.labelStep = std::max(1, m_bars.labelStep);
    m_hold = new ClockTimer(this);
    // One press can bring up one tooltip; without single shot the timer would fire again for as
    // long as the button is down.
    m_hold->setSingleShot(true);
    connect(m_hold, &ClockTimer::timeout, this, &OfficeBarChart::held);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kBarArea + kLabelGap + labelRowHeight());
}

// Many bars get narrow gaps so that they keep some width: 14 bars stand 6 pixels apart, 15 stand 2
// apart.
int OfficeBarChart::gapFor(int count)
{
    return count < 15 ? 6 : 2;
}

// Heights are relative to the largest value, with a floor that keeps small bars visible. For 0, 1
// and 200 the result is 0.01, 0.02 (1 / 200 = 0.005, raised) and 1.0, so a small amount still
// stands taller than nothing. A negative value also ends at 0.02, and an index outside the list
// gives 0.
double OfficeBarChart::barFraction(const QList<double> &values, int index)
{
    if (index < 0 || index >= values.size())
        return 0;
    double maximum = 0;
    for (double v : values)
        maximum = std::max(maximum, v);
    const double value = values[index];
    if (value == 0)
        return 0.01;
    return std::clamp(value / (maximum == 0 ? 1 : maximum), 0.02, 1.0);
}

// Zero is tested first, so an empty bar stays faint even when it is the highlighted one. With no
// highlight, all other bars get the full 0.9.
double OfficeBarChart::barOpacity(const OfficeBars &bars, int index)
{
    if (index >= 0 && index < bars.values.size() && bars.values[index] == 0)
        return 0.15;
    if (!bars.highlighted || *bars.highlighted == index)
        return 0.9;
    return 0.45;
}

// The maximum starts at 0, so a list with no values, or with none above zero, counts as empty.
bool OfficeBarChart::isEmptyChart() const
{
    double maximum = 0;
    for (double v : m_bars.values)
        maximum = std::max(maximum, v);
    return maximum == 0;
}

// Measured in bold, the weight of the highlighted label, so the row's height is the same with and
// without a highlight.
int OfficeBarChart::labelRowHeight() const
{
    return QFontMetrics(kit::font(10, 700)).height();
}

qreal OfficeBarChart::slotWidth(int count) const
{
    if (count <= 0)
        return 0;
    // Kept as a fraction so that no pixels are left over at the end: 7 bars in 320 give (320 - 36)
    // / 7, about 40.57 each. A chart narrower than its gaps gives 0.
    return std::max<qreal>(0, (width() - gapFor(count) * (count - 1)) / qreal(count));
}

// The slot is the whole column above the axis, not just the painted bar, so a tap over a short bar
// still hits it. Gaps and the label row belong to no slot. An index outside the values gives a
// null rectangle.
QRectF OfficeBarChart::slotRect(int index) const
{
    const int count = int(m_bars.values.size());
    if (index < 0 || index >= count)
        return {};
    const qreal slot = slotWidth(count);
    qreal x = index * (slot + gapFor(count));
    if (layoutDirection() == Qt::RightToLeft)
        x = width() - x - slot;
    return {x, 0, slot, qreal(kBarArea)};
}

QRectF OfficeBarChart::barRect(int index) const
{
    const QRectF slot = slotRect(index);
    const qreal height = barFraction(m_bars.values, index) * kBarArea;
    // QRectF::bottom() is exactly top plus height, unlike QRect's, so no pixel needs to be added
    // for the bar to stand on the axis.
    return {slot.left(), slot.bottom() - height, slot.width(), height};
}

// Empty for labels left out: a step of 5 keeps the labels at 0, 5, 10 and so on, and paintEvent()
// skips the rest.
QString OfficeBarChart::axisLabel(int index) const
{
    if (index < 0 || index >= m_bars.labels.size() || index % m_bars.labelStep != 0)
        return {};
    return m_bars.labels[index];
}

QSize OfficeBarChart::sizeHint() const
{
    return {320, kBarArea + kLabelGap + labelRowHeight()};
}

QSize OfficeBarChart::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void OfficeBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_bars.values.size(); ++i) {
        const QRectF bar = barRect(i);
        QPainterPath path;
        // Half of the shorter side is the limit, so that on a very low or narrow bar the two
        // corner curves do not cross.
        const qreal r = std::min<qreal>(3, std::min(bar.width(), bar.height()) / 2);
        // Rounded at the top corners only.
        path.moveTo(bar.left(), bar.bottom());
        path.lineTo(bar.left(), bar.top() + r);
        path.quadTo(bar.left(), bar.top(), bar.left() + r, bar.top());
        path.lineTo(bar.right() - r, bar.top());
        path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + r);
        path.lineTo(bar.right(), bar.bottom());
        path.closeSubpath();
        QColor colour = rgba(palette::accent);
        colour.setAlphaF(barOpacity(m_bars, i));
        painter.setBrush(colour);
        painter.drawPath(path);
    }
    // The text is laid over the bars, which were painted above even when all values are zero and
    // then show as faint slivers.
    if (isEmptyChart() && m_bars.emptyText) {
        painter.setFont(kit::font(13));
        painter.setPen(rgba(palette::officeSecondary));
        painter.drawText(QRect(0, 0, width(), kBarArea), Qt::AlignCenter, *m_bars.emptyText);
    }
    // Axis labels: cells as wide as the bars' slots, one per label.
    const int labels = int(m_bars.labels.size());
    if (labels == 0)
        return;
    // The width is worked out from the number of labels, so a label is centred under its bar only
    // when there are as many labels as values.
    const qreal cell = std::max<qreal>(0, (width() - gapFor(labels) * (labels - 1)) / qreal(labels));
    const int top = kBarArea + kLabelGap;
    for (int j = 0; j < labels; ++j) {
        const QString text = axisLabel(j);
        if (text.isEmpty())
            continue;
        const bool highlighted = m_bars.highlighted && *m_bars.highlighted == j;
        painter.setFont(kit::font(10, highlighted ? 700 : 400));
        painter.setPen(rgba(highlighted ? palette::officeText : palette::officeSecondary));
        qreal x = j * (cell + gapFor(labels));
        if (layoutDirection() == Qt::RightToLeft)
            x = width() - x - cell;
        // Not cut: a long label may run past its cell.
        const QRectF area(x - 100, top, cell + 200, labelRowHeight());
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

// Gives -1 for a point in a gap or in the label row; the mouse handlers and showTooltip() all read
// that as no bar.
int OfficeBarChart::slotAt(const QPointF &point) const
{
    for (int i = 0; i < m_bars.values.size(); ++i) {
        if (slotRect(i).contains(point))
            return i;
    }
    return -1;
}

void OfficeBarChart::mousePressEvent(QMouseEvent *event)
{
    m_pressedSlot = slotAt(event->position());
    m_heldLong = false;
    if (m_pressedSlot >= 0)
        m_hold->start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

// Mouse tracking delivers moves without a button too, hence the test for a pressed slot. Once
// stopped, the timer is not started again when the pointer slides back, but a release on the first
// slot then still counts as a tap.
void OfficeBarChart::mouseMoveEvent(QMouseEvent *event)
{
    // Sliding off the slot is no long press.
    if (m_pressedSlot >= 0 && slotAt(event->position()) != m_pressedSlot)
        m_hold->stop();
}

// A tap needs press and release in the same slot with no long press between. The release that ends
// a long press only clears the state, so reading a tooltip does not also open the bar.
void OfficeBarChart::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold->stop();
    const int index = slotAt(event->position());
    const bool tap = index >= 0 && index == m_pressedSlot && !m_heldLong;
    m_pressedSlot = -1;
    m_heldLong = false;
    // The callback runs last, when the timer is stopped and the press state is cleared, so
    // whatever it opens leaves no half-finished press behind.
    if (tap && m_bars.onTap)
        m_bars.onTap(index);
}

// Runs when a press has stayed on its slot for the platform's press-and-hold interval. Setting
// m_heldLong is what makes mouseReleaseEvent() refuse the tap.
void OfficeBarChart::held()
{
    if (m_pressedSlot < 0)
        return;
    m_heldLong = true;
    const QRectF slot = slotRect(m_pressedSlot);
    showTooltip(m_pressedSlot, mapToGlobal(QPointF(slot.center().x(), slot.top())).toPoint());
}

// The tooltip list may be shorter than the values or hold empty texts. These cases, and the -1
// from slotAt(), hide a tooltip that is still showing for another bar.
void OfficeBarChart::showTooltip(int index, const QPoint &globalPos)
{
    if (index >= 0 && index < m_bars.tooltips.size() && !m_bars.tooltips[index].isEmpty())
        QToolTip::showText(globalPos, m_bars.tooltips[index], this);
    else
        QToolTip::hideText();
}

bool OfficeBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        showTooltip(slotAt(help->pos()), help->globalPos());
        // Reported as handled, so that QWidget does not go on to process the same request with the
        // widget's own tooltip.
        return true;
    }
    return QWidget::event(event);
}

// ---- share list --------------------------------------------------------------

namespace {

// A thin track with its filled part drawn over it. The fraction is expected between 0 and 1, as
// OfficeShareList::barFraction() delivers it; 0.25 in a width of 200 fills 50 pixels, from the
// right in a right-to-left layout.
class ShareBar : public QWidget
{
public:
    explicit ShareBar(double fraction)
        : m_fraction(fraction)
    {
        setFixedHeight(6);
        setObjectName(QStringLiteral("shareBar"));
        setProperty("fraction", fraction);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(palette::officePage));
        painter.drawRoundedRect(rect(), 3, 3);
        if (m_fraction <= 0)
            return;
        QRectF filled(0, 0, width() * m_fraction, height());
        if (layoutDirection() == Qt::RightToLeft)
            filled.moveRight(width());
        painter.setBrush(rgba(palette::accent));
        painter.drawRoundedRect(filled, 3, 3);
    }

private:
    double m_fraction;
};

} // namespace

// A total of zero gives an empty bar instead of a division by zero. 30 of 120 gives 0.25; a value
// above the total fills the bar and a negative one leaves it empty.
double OfficeShareList::barFraction(double value, double total)
{
    if (total == 0)
        return 0;
    return std::clamp(value / total, 0.0, 1.0);
}

OfficeShareList::OfficeShareList(const QList<OfficeShareRow> &rows, double total,
                                 std::function<QString(double)> format, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const OfficeShareRow &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *label = plainLabel(row.label, 13, 400, palette::officeText, this);
        // The label gives way first: with its width hint ignored, a long name cannot push the
        // value and the percentage out of the row or widen the list.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(label, 1);
        // Without a formatter the number has Qt's default of six significant digits, so 1234567
        // would read 1.23457e+06; large amounts need a formatter.
        auto *value = plainLabel(format ? format(row.value) : QString::number(row.value), 13, 600,
                                 palette::officeText, this);
        value->setObjectName(QStringLiteral("shareValue"));
        line->addWidget(value);
        auto *percent = plainLabel(QString::number(officeSharePercent(row.value, total)) + u'%', 13, 400,
                                   palette::officeSecondary, this);
        percent->setObjectName(QStringLiteral("sharePercent"));
        // One width for all rows, so the percentages and the values before them end at the same
        // place from row to row, whether a share has one digit or three.
        percent->setFixedWidth(44);
        percent->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(percent);
        column->addLayout(line);
        column->addSpacing(4);
        column->addWidget(new ShareBar(barFraction(row.value, total)));
        column->addSpacing(12);
    }
}

// ---- period chips ------------------------------------------------------------

namespace {

// A pill-shaped button that paints itself. Its selected look is fixed at construction and a click
// does not change it, so showing another choice takes new chips.
class Chip : public QAbstractButton
{
public:
    Chip(const QString &label, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_selected(selected)
    {
        setText(label);
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        kit::setFont(this, 14, 500);
        setObjectName(QStringLiteral("periodChip"));
        setProperty("selected", selected);
    }
    QSize sizeHint() const override
    {
        // The 22 is the 18 pixel check mark and a gap of 4, the same amount by which paintEvent()
        // moves the text. A text 60 wide gives 92, or 114 when selected.
        const int check = m_selected ? 22 : 0;
        return {fontMetrics().horizontalAdvance(text()) + 32 + check, 36};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards on each side, so the 1 pixel outline falls on whole pixels and is
        // not cut at the widget's edge.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = area.height() / 2;
        painter.setPen(QPen(rgba(palette::officeOutline), 1));
        painter.setBrush(rgba(m_selected ? palette::actionFill : palette::officeSurface));
        painter.drawRoundedRect(area, radius, radius);
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgba(palette::pressTint));
            painter.drawRoundedRect(area, radius, radius);
        }
        QRect content = rect().adjusted(16, 0, -16, 0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (m_selected) {
            painter.setPen(Qt::white);
            painter.setFont(kit::iconFont(18));
            const QRect mark =
                rtl ? QRect(content.right() - 18, 0, 18, height()) : QRect(content.left(), 0, 18, height());
            painter.drawText(mark, Qt::AlignCenter, QString(kit::icon::check));
            content.adjust(rtl ? 0 : 22, 0, rtl ? -22 : 0, 0);
        }
        painter.setFont(font());
        painter.setPen(m_selected ? QColor(Qt::white) : rgba(palette::officeText));
        painter.drawText(content, Qt::AlignCenter, text());
    }

private:
    bool m_selected;
};

} // namespace

OfficePeriodChips::OfficePeriodChips(QList<OfficeOption> options, QVariant selected,
                                     std::function<void(const QVariant &)> onChanged,
                                     std::optional<QString> periodLabel, QWidget *parent)
    : QWidget(parent)
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const OfficeOption &option : options) {
        // Selection is by equality of the values, so options with equal values would all be
        // marked, and a value found in no option marks none.
        auto *chip = new Chip(option.label, option.value == selected, strip);
        // The callback and the value are copied into the handler, since the constructor's
        // arguments are gone by the time of a click. Clicking the selected chip calls back as
        // well.
        connect(chip, &QAbstractButton::clicked, chip, [onChanged, value = option.value] {
            if (onChanged)
                onChanged(value);
        });
        row->addWidget(chip, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        m_chips.append(chip);
    }
    if (periodLabel) {
        auto *label = plainLabel(*periodLabel, 13, 400, palette::officeSecondary, strip);
        label->setObjectName(QStringLiteral("periodLabel"));
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the chips stay together at the start of the strip instead of
    // spreading out.
    row->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);
    // This has to come after setWidget(), which turns the strip's background fill on; set earlier,
    // it would be undone and the strip would cover the page's colour.
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(52);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 4);
    outer->addWidget(scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// ---- report page -------------------------------------------------------------

OfficeReportScaffold::OfficeReportScaffold(OfficeReportSettings settings, QWidget *body, QWidget *parent)
    : QWidget(parent)
{
    applyTheme(this, officeLightTheme(themeOf(parent)));
    QList<QWidget *> actions;
    // Without a handler there is no button and no spinner, and setRefreshing() then does nothing.
    if (settings.onRefresh) {
        auto *holder = new QWidget;
        auto *stack = new QHBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        auto *button =
            new OfficeIconButton(kit::icon::refresh, 24, rgba(palette::officeSecondary), 20, holder);
        button->setObjectName(QStringLiteral("reportRefresh"));
        button->setToolTip(settings.refreshTooltip);
        connect(button, &QAbstractButton::clicked, button, settings.onRefresh);
        m_refresh = button;
        m_spinner = new OfficeSpinner(palette::officeSecondary, 16, 2, holder);
        m_spinner->setFixedSize(40, 40);
        stack->addWidget(m_refresh);
        stack->addWidget(m_spinner);
        actions.append(holder);
    }
    actions.append(officeLockAction({.light = true, .userId = settings.userId}));
    auto *lockSpace = new QWidget;
    lockSpace->setFixedWidth(12);
    actions.append(lockSpace);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(settings.title, {.actions = actions, .light = true}));
    if (body) {
        body->setParent(this);
        column->addWidget(body, 1);
    } else {
        // With no body the stretch takes its place, which keeps the footer at the bottom of the
        // page.
        column->addStretch(1);
    }
    column->addWidget(officeFooterBar(
        [this] {
            // Looked up at the moment of the tap rather than here, where the page is still being
            // built and need not be in a navigator yet. With none found, the tap does nothing.
            if (Navigator *nav = Navigator::of(this))
                nav->popFrom(this);
        },
        {.trailing = settings.trailing, .light = true}));
    // Must follow the creation of both widgets; until then the button and the spinner would stand
    // next to each other.
    setRefreshing(settings.refreshing);
}

void OfficeReportScaffold::setRefreshing(bool refreshing)
{
    if (!m_refresh)
        return;
    m_refresh->setVisible(!refreshing);
    m_refresh->setEnabled(!refreshing);
    m_spinner->setVisible(refreshing);
}

void OfficeReportScaffold::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), rgba(palette::officePage));
}

// ---- date range --------------------------------------------------------------

std::pair<QDate, QDate> officeRangeBounds()
{
    // Taken in local time, so that the last day offered is the user's today even when UTC is
    // already, or still, on another date.
    const QDate today = Clock::instance().now().toLocalTime().date();
    // The first day is the start of a calendar year, so the span runs from three years in early
    // January to almost four at the end of December.
    return {QDate(today.year() - 3, 1, 1), today};
}

namespace {

// A calendar on which the first tap picks the start and the second the end
// (either order); the days between are marked.
class RangeBody : public QWidget
{
public:
    RangeBody(std::optional<OfficeDateRange> initial, QWidget *modal)
        : QWidget(modal)
    {
        // The colours are fixed, so the dialog stays light whatever palette the application has.
        // The calendar inherits them from this widget.
        QPalette light;
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::AlternateBase, QColor(0xF2, 0xF2, 0xF7));
        light.setColor(QPalette::WindowText, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::Text, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::ButtonText, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::Button, QColor(0xF2, 0xF2, 0xF7));
        light.setColor(QPalette::Highlight, rgba(palette::actionFill));
        light.setColor(QPalette::HighlightedText, Qt::white);
        light.setColor(QPalette::Disabled, QPalette::Text, QColor(0xAE, 0xAE, 0xB2));
        setPalette(light);
        setAutoFillBackground(true);

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(12);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("rangeCalendar"));
        m_calendar->setLocale(QLocale(currentLanguage()));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        const auto [first, last] = officeRangeBounds();
        m_calendar->setDateRange(first, last);
        if (initial) {
            m_start = initial->start;
            m_end = initial->end;
            // Selecting a date in code emits no clicked(), so tap() does not run and the range
            // just taken over stays as it is.
            m_calendar->setSelectedDate(initial->end);
        }
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) { tap(date); });
        column->addWidget(m_calendar);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto *cancel = new KitButton(l().cancel,
                                     {.kind = KitButton::Kind::Outlined,
                                      .label = rgba(palette::actionFill),
                                      .outline = QColor(0xC7, 0xC7, 0xCC),
                                      .minHeight = 48},
                                     this);
        cancel->setObjectName(QStringLiteral("rangeCancel"));
        m_done = new KitButton(
            l().done, {.kind = KitButton::Kind::Filled, .fill = rgba(palette::actionFill), .minHeight = 48},
            this);
        m_done->setObjectName(QStringLiteral("rangeDone"));
        // Closes the dialog without handing over a range, unlike the done button, which passes one
        // along.
        connect(cancel, &QAbstractButton::clicked, cancel,
                [cancel] { Navigator::of(cancel)->popFrom(cancel); });
        connect(m_done, &QAbstractButton::clicked, m_done, [this] {
            // Both optionals are dereferenced below, so the test stands here as well as in the
            // button's enabled state.
            if (m_start && m_end)
                Navigator::of(this)->popFromWith(this, OfficeDateRange{*m_start, *m_end});
        });
        buttons->addWidget(cancel, 1);
        buttons->addWidget(m_done, 1);
        column->addLayout(buttons);
        // Marks the initial range and sets the done button's state. It uses both the calendar and
        // the button, so it has to come after they are created.
        paintRange();
    }

    // With no start, or with a complete range, a tap begins a new range; otherwise it completes
    // the open one. Tapping the 10th and then the 4th gives the 4th to the 10th, through the swap.
    // A third tap on the 20th drops that and starts again there. Tapping one day twice gives a
    // range of that single day.
    void tap(QDate date)
    {
        if (!m_start || m_end) {
            m_start = date;
            m_end.reset();
        } else {
            m_end = date;
            if (*m_end < *m_start)
                std::swap(*m_start, *m_end);
        }
        paintRange();
    }

private:
    void paintRange()
    {
        // A null date clears the formats of all days. Without it, the days of the previous range
        // would stay marked after a new start.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        if (m_start) {
            QTextCharFormat marked;
            marked.setBackground(QColor(0xD6, 0xE8, 0xFF));
            // While the end is still open, the start alone is marked.
            const QDate last = m_end.value_or(*m_start);
            // Both ends are included. The validity test ends the loop at once for an invalid
            // start, and an end before the start marks nothing.
            for (QDate d = *m_start; d <= last && d.isValid(); d = d.addDays(1))
                m_calendar->setDateTextFormat(d, marked);
        }
        m_done->setEnabled(m_start && m_end);
    }

    QCalendarWidget *m_calendar = nullptr;
    KitButton *m_done = nullptr;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

} // namespace

// The caller's coroutine resumes when the dialog closes, with the range or with none. The initial
// range is copied into the builder, so the dialog does not depend on the caller's own object.
QCoro::Task<std::optional<OfficeDateRange>> pickOfficeRange(QWidget *view,
                                                            std::optional<OfficeDateRange> initial)
{
    ModalOptions options{.backgroundColor = Qt::white, .foregroundColor = QColor(0x1C, 0x1C, 0x1E)};
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [initial](QWidget *modal) { return new RangeBody(initial, modal); };
    // The type named here must be the one that RangeBody passes to popFromWith(). The builder and
    // the options live in this coroutine's frame, so they last until the dialog has closed.
    co_return co_await showCenteredModal<OfficeDateRange>(view, builder, 400, options);
}
