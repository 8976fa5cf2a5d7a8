/*
 * Draws a single-choice control whose segments share one row, or stack in a column when the row is
 * too narrow for the widest label. stackedAt() makes that choice for the height, the painting and
 * the hit testing alike, so the three agree at a given width. A press remembers a segment, and a
 * release on the same one reports its value. The highlight moves only when the owner calls
 * setSelected, since the callback does not alter m_selected.
 */
#include "kit/office/office_segments.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

namespace {

constexpr int kSegmentHeight = 52;
// Spare pixels a segment must have beyond the widest label to stay in a row. Painting insets the
// text by 8 px on each side, which uses 16 of them.
constexpr int kLabelRoom = 32;

} // namespace

OfficeSegments::OfficeSegments(QList<OfficeOption> options, QVariant selected,
                               std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_onChanged(std::move(onChanged))
{
    kit::setFont(this, 14, 600);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth(), and a stacked control would not
    // get its extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QWidget *officeSegments(QList<OfficeOption> options, QVariant selected,
                        std::function<void(const QVariant &)> onChanged, QWidget *parent)
{
    return new OfficeSegments(std::move(options), std::move(selected), std::move(onChanged), parent);
}

void OfficeSegments::setSelected(const QVariant &selected)
{
    m_selected = selected;
    update();
}

int OfficeSegments::widestLabel() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const OfficeOption &option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    return widest;
}

bool OfficeSegments::stackedAt(int width) const
{
    if (m_options.isEmpty())
        return false;
    const double share = double(width) / double(m_options.size());
    // With three options and a widest label of 60 px, each share must reach 92: a width of 276
    // keeps the row, while 275 gives about 91.7 and stacks to a height of 156.
    return share < widestLabel() + kLabelRoom;
}

int OfficeSegments::heightForWidth(int width) const
{
    if (m_options.isEmpty())
        return 0;
    return stackedAt(width) ? kSegmentHeight * int(m_options.size()) : kSegmentHeight;
}

QSize OfficeSegments::sizeHint() const
{
    // This is the narrowest width that still keeps one row, so the height hint is a single
    // segment.
    const int width = (widestLabel() + kLabelRoom) * int(m_options.size());
    return {width, heightForWidth(width)};
}

QSize OfficeSegments::minimumSizeHint() const
{
    // The zero width lets a layout squeeze the control past the row's limit, which is what makes
    // stacking possible.
    return {0, kSegmentHeight};
}

QRect OfficeSegments::segmentRect(int index) const
{
    const int n = int(m_options.size());
    if (index < 0 || index >= n)
        return {};
    if (stackedAt(width()))
        return {0, index * kSegmentHeight, width(), kSegmentHeight};
    // Both edges are computed from the full width, so rounding leaves no gaps: 100 px over three
    // segments gives edges 0, 33, 66 and 100, and the last segment takes the extra pixel.
    const int x0 = width() * index / n;
    const int x1 = width() * (index + 1) / n;
    const QRect r(x0, 0, x1 - x0, kSegmentHeight);
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(width() - r.right() - 1, 0, r.width(), r.height());
    return r;
}

int OfficeSegments::indexAt(const QPoint &point) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (segmentRect(i).contains(point))
            return i;
    }
    return -1;
}

void OfficeSegments::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(whole, 12, 12);
    // The clip cuts the square segment fills to the rounded corners. It is lifted before the
    // outline, which would otherwise lose the outer half of its stroke.
    painter.setClipPath(shape);
    const bool stacked = stackedAt(width());
    for (int i = 0; i < m_options.size(); ++i) {
        const QRect r = segmentRect(i);
        const bool selected = m_options[i].value == m_selected;
        if (selected)
            painter.fillRect(r, rgba(palette::actionFill));
        else if (i == m_pressed)
            painter.fillRect(r, rgba(palette::pressTint));
        painter.setPen(selected ? QColor(Qt::white) : rgba(palette::officeText));
        painter.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, m_options[i].label);
        if (i > 0) {
            painter.setPen(QPen(rgba(palette::officeOutline), 1));
            if (stacked)
                painter.drawLine(QPointF(r.left(), r.top() + 0.5), QPointF(r.right() + 1, r.top() + 0.5));
            else
                painter.drawLine(QPointF(segmentRect(i - 1).right() + 0.5, 0),
                                 QPointF(segmentRect(i - 1).right() + 0.5, height()));
        }
    }
    painter.setClipping(false);
    painter.setPen(QPen(rgba(palette::officeOutline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void OfficeSegments::mousePressEvent(QMouseEvent *event)
{
    m_pressed = indexAt(event->position().toPoint());
    update();
}

void OfficeSegments::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    const bool tap = index >= 0 && index == m_pressed;
    // The press is forgotten before the callback runs, whether or not it was a tap. Sliding to
    // another segment or outside before releasing therefore cancels it.
    m_pressed = -1;
    update();
    if (!tap || m_options[index].value == m_selected)
        return; // the selection cannot be emptied, and re-choosing changes nothing
    if (m_onChanged)
        m_onChanged(m_options[index].value);
}

void OfficeSegments::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Label widths decide between row and column, so a new font can change the height the layout
    // must give.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace velk::kit
