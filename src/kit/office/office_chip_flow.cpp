/*
 * Lays out, filters and paints a wrapping flow of chips inside one scroll area, with no child
 * widget per chip. setOptions() stores the values and the lower-cased labels, refilter() picks the
 * indexes to show, and relayout() gives each a rectangle. m_shown and m_rects run in parallel, so
 * a position in one is valid in the other once relayout() has run. Rectangles are kept left to
 * right and unscrolled; visualRect() mirrors them, while painting and hit testing apply the scroll
 * offset.
 */
#include "kit/office/office_chip_flow.h"

#include "kit/fonts.h"
#include "kit/rough_text_width.h"
#include "kit/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velk::kit {

namespace {

constexpr int kPadding = 16;

} // namespace

OfficeChipFlow::OfficeChipFlow(std::function<void(const QString &)> onToggled, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_onToggled(std::move(onToggled))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 14, 500);
    // relayout() measures and paintEvent() draws with the viewport's font, so it is set there as
    // well as on the widget.
    kit::setFont(viewport(), 14, 500);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalScrollBar()->setSingleStep(kChipHeight + kGap);
}

void OfficeChipFlow::setOptions(const QList<OfficeOption> &options)
{
    m_options = options;
    m_values.clear();
    m_values.reserve(options.size());
    // Every label folded in one text, each ending where `m_foldedEnds` says:
    // one allocation for the whole menu instead of one a product.
    QString labels;
    qsizetype length = 0;
    for (const OfficeOption &option : options)
        length += option.label.size();
    labels.reserve(length);
    m_foldedEnds.clear();
    m_foldedEnds.reserve(size_t(options.size()));
    for (const OfficeOption &option : options) {
        m_values.append(option.value.toString());
        labels.append(option.label);
        m_foldedEnds.push_back(labels.size());
    }
    m_folded = std::move(labels).toLower();
    // relayout() measures again when the number of widths differs from the number of options, so a
    // new list of the same length needs this clear.
    m_widths.clear();
    refilter();
}

void OfficeChipFlow::setQuery(const QString &query)
{
    const QString folded = query.trimmed().toLower();
    if (folded == m_query)
        return;
    m_query = folded;
    refilter();
}

void OfficeChipFlow::setSelected(const QStringList &values)
{
    // Compared as sets, so a new order or a repeated value causes no repaint.
    const QSet<QString> selected(values.begin(), values.end());
    if (selected == m_selected)
        return;
    m_selected = selected;
    // A chip switched off while it does not match leaves the flow.
    if (!m_query.isEmpty())
        refilter();
    else
        viewport()->update();
}

QStringList OfficeChipFlow::shownValues() const
{
    QStringList out;
    out.reserve(qsizetype(m_shown.size()));
    for (int index : m_shown)
        out.append(m_values[index]);
    return out;
}

// The result is in content coordinates, without the scroll offset; it is empty for a value the
// filter hides.
QRect OfficeChipFlow::chipRect(const QString &value) const
{
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (m_values[m_shown[i]] == value)
            return i < m_rects.size() ? visualRect(int(i)) : QRect();
    }
    return {};
}

// Changes no selection here: the chip turns blue when the owner answers with setSelected().
void OfficeChipFlow::toggle(const QString &value)
{
    if (m_onToggled)
        m_onToggled(value);
}

QSize OfficeChipFlow::sizeHint() const
{
    // An empty flow has content height 0 but still takes the height of one chip.
    const int height = std::clamp(m_contentHeight, kChipHeight, kMaxHeight);
    return {QAbstractScrollArea::sizeHint().width(), height};
}

QSize OfficeChipFlow::minimumSizeHint() const
{
    return {kChipHeight * 2, sizeHint().height()};
}

void OfficeChipFlow::refilter()
{
    m_shown.clear();
    m_shown.reserve(size_t(m_values.size()));
    const QStringView folded(m_folded);
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        // Label i runs from the previous end to its own. "Tea" and "Milk" fold to "teamilk" with
        // ends 3 and 7, so the query "am", which spans both, matches neither.
        const qsizetype end = m_foldedEnds[size_t(i)];
        if (m_query.isEmpty() || folded.sliced(start, end - start).contains(m_query) ||
            m_selected.contains(m_values[i]))
            m_shown.push_back(int(i));
        start = end;
    }
    m_laidOutWidth = -1;
    relayout();
}

void OfficeChipFlow::relayout()
{
    const int width = std::max(viewport()->width(), kChipHeight * 2);
    if (m_widths.size() != size_t(m_options.size())) {
        // Measured once per font: thousands of labels by their characters'
        // advances, the rare one the quick way cannot read shaped.
        m_widths.assign(size_t(m_options.size()), 0);
        RoughTextWidth rough(viewport()->font());
        const QFontMetricsF exact(viewport()->font());
        for (qsizetype i = 0; i < m_options.size(); ++i) {
            // Read through a const list: writing access would copy every
            // option the form shares with its pickers.
            const QString &label = std::as_const(m_options)[i].label;
            const std::optional<qreal> quick = rough.of(label);
            // The quick width is an estimate, so 4% is added against cutting the label short. An
            // estimate of 60 becomes 62.4, rounds up to 63, and with both paddings makes a chip of
            // 95.
            const qreal text = quick ? *quick * 1.04 : exact.horizontalAdvance(label);
            m_widths[size_t(i)] = int(std::ceil(text)) + 2 * kPadding;
        }
    }
    m_rects.clear();
    m_rects.reserve(m_shown.size());
    int x = 0;
    int y = 0;
    for (int index : m_shown) {
        // A chip wider than the flow is cut to its width; paintEvent() then elides the label.
        const int chip = std::min(m_widths[size_t(index)], width);
        // In a width of 300 with a gap of 8, say, chips of 120, 120 and 100 would start at 0 and
        // 128; the third would end at 356, so it opens a new row.
        if (x > 0 && x + chip > width) {
            x = 0;
            y += kChipHeight + kGap;
        }
        m_rects.emplace_back(x, y, chip, kChipHeight);
        x += chip + kGap;
    }
    const int height = m_shown.empty() ? 0 : y + kChipHeight;
    // Recorded before the scroll bar and the fixed height are touched, since both can resize the
    // viewport and call resizeEvent(), which compares against this width.
    m_laidOutWidth = viewport()->width();
    const bool grew = height != m_contentHeight;
    m_contentHeight = height;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    // Despite its name, `grew` is also true when the content became shorter, so the flow shrinks
    // again as the filter narrows.
    if (grew) {
        setFixedHeight(std::clamp(height, kChipHeight, kMaxHeight));
        updateGeometry();
    }
    viewport()->update();
}

QRect OfficeChipFlow::visualRect(int shownIndex) const
{
    QRect rect = m_rects[size_t(shownIndex)];
    if (layoutDirection() == Qt::RightToLeft)
        rect.moveLeft(viewport()->width() - rect.right() - 1);
    return rect;
}

int OfficeChipFlow::chipAt(const QPoint &viewportPoint) const
{
    const QPoint point = viewportPoint + QPoint(0, verticalScrollBar()->value());
    // relayout() puts row tops at multiples of this step, so the division finds the row. A point
    // in a gap still gets a row number, but no rectangle contains it and the answer is -1.
    const int row = point.y() / (kChipHeight + kGap);
    // The chips of one row stand together: look only there.
    const auto first = std::lower_bound(m_rects.begin(), m_rects.end(), row * (kChipHeight + kGap),
                                        [](const QRect &rect, int top) { return rect.top() < top; });
    for (auto it = first; it != m_rects.end() && it->top() == row * (kChipHeight + kGap); ++it) {
        const int index = int(it - m_rects.begin());
        if (visualRect(index).contains(point))
            return index;
    }
    return -1;
}

void OfficeChipFlow::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(viewport()->font());
    const int offset = verticalScrollBar()->value();
    const QRect exposed = event->rect().translated(0, offset);
    // The binary search relies on the tops never decreasing. Starting one chip height above the
    // exposed area includes a chip that is only partly in view.
    const auto first = std::lower_bound(m_rects.begin(), m_rects.end(), exposed.top() - kChipHeight,
                                        [](const QRect &rect, int top) { return rect.top() < top; });
    const QFontMetrics metrics(painter.font());
    for (auto it = first; it != m_rects.end() && it->top() <= exposed.bottom(); ++it) {
        const int index = int(it - m_rects.begin());
        const QRect rect = visualRect(index).translated(0, -offset);
        const QString &value = m_values[m_shown[size_t(index)]];
        const bool selected = m_selected.contains(value);
        const QRectF area = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = area.height() / 2;
        painter.setPen(QPen(rgba(palette::officeOutline), 1));
        painter.setBrush(rgba(selected ? palette::actionFill : palette::officeSurface));
        painter.drawRoundedRect(area, radius, radius);
        if (index == m_pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgba(palette::pressTint));
            painter.drawRoundedRect(area, radius, radius);
        }
        painter.setPen(selected ? QColor(Qt::white) : rgba(palette::officeText));
        const QRect text = rect.adjusted(kPadding, 0, -kPadding, 0);
        painter.drawText(text, Qt::AlignCenter,
                         metrics.elidedText(std::as_const(m_options)[m_shown[size_t(index)]].label,
                                            Qt::ElideRight, text.width()));
    }
}

void OfficeChipFlow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The wrapping depends on the width alone; a change of height needs just a new scroll range.
    if (viewport()->width() != m_laidOutWidth)
        relayout();
    else
        verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

void OfficeChipFlow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = chipAt(event->position().toPoint());
    viewport()->update();
}

void OfficeChipFlow::mouseReleaseEvent(QMouseEvent *event)
{
    // Kept aside because the pressed mark is cleared first. A release on another chip or in a gap
    // toggles nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    viewport()->update();
    if (pressed >= 0 && chipAt(event->position().toPoint()) == pressed)
        toggle(m_values[m_shown[size_t(pressed)]]);
}

void OfficeChipFlow::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        // The old widths belong to the old font; empty, they make relayout() measure every label
        // again.
        m_widths.clear();
        relayout();
    }
}

void OfficeChipFlow::scrollContentsBy(int, int)
{
    // There are no child widgets to move: paintEvent() reads the scroll value afresh, so a repaint
    // is enough.
    viewport()->update();
}

} // namespace velk::kit
