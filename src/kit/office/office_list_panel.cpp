#include "kit/office/office_list_panel.h"

#include "kit/fonts.h"
#include "kit/office/office_table_row_painter.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace velk::kit {

OfficeListPanel::OfficeListPanel(OfficeTableRows *rows, QWidget *header, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_header(header)
{
    if (!m_rows->parent())
        m_rows->setParent(this);
    if (m_header) {
        m_header->setParent(this);
        placeHeader();
    }
    setMouseTracking(true);
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_pressed = -1;
        forget(false);
    });
    connect(m_rows, &OfficeTableRows::rowChanged, this, &OfficeListPanel::remeasure);
    connect(&TextScale::instance(), &TextScale::changed, this, [this] { forget(true); });
}

void OfficeListPanel::remeasure(int row)
{
    // The other rows keep their heights: a change to one row costs one row.
    for (Measured &measured : m_measured) {
        if (measured.width < 0 || measured.revision != m_rows->revision() ||
            size_t(row) >= measured.heights.size())
            continue;
        measured.heights[size_t(row)] = measured.width < kLeastMeasuredWidth
                                            ? measured.heights[size_t(row)]
                                            : painter().height(m_rows->all()[row], measured.width);
    }
    const int before = m_topsWidth == width() ? m_tops.back() : -1;
    m_topsWidth = -1;
    if (before != tops().back())
        updateGeometry();
    update();
}

OfficeListPanel::~OfficeListPanel() = default;

QWidget *officeListPanel(QList<OfficeTableRow> rows, QWidget *header, QWidget *parent)
{
    return new OfficeListPanel(new OfficeTableRows(std::move(rows)), header, parent);
}

OfficeTableRowPainter &OfficeListPanel::painter() const
{
    if (!m_painter)
        m_painter = std::make_unique<OfficeTableRowPainter>(font());
    return *m_painter;
}

void OfficeListPanel::forget(bool measurements)
{
    if (measurements) {
        m_painter.reset();
        for (Measured &measured : m_measured)
            measured.width = -1;
    }
    m_topsWidth = -1;
    placeHeader();
    updateGeometry();
    update();
}

const std::vector<int> *OfficeListPanel::measuredAt(int width) const
{
    for (const Measured &measured : m_measured) {
        if (measured.width == width && measured.revision == m_rows->revision())
            return &measured.heights;
    }
    return nullptr;
}

int OfficeListPanel::oneLineHeight() const
{
    return painter().height(officeTableRow({{QStringLiteral("0"), 1}}), kLeastMeasuredWidth);
}

const std::vector<int> &OfficeListPanel::heightsAt(int width) const
{
    if (const std::vector<int> *known = measuredAt(width))
        return *known;
    Measured &slot = m_measured[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % m_measured.size();
    slot.width = width;
    slot.revision = m_rows->revision();
    const QList<OfficeTableRow> &all = m_rows->all();
    slot.heights.resize(size_t(all.size()));
    OfficeTableRowPainter &rows = painter();
    // Layouts looking for their least size ask at a width no table is
    // shown at, where every text would break at each letter: one line a row.
    if (width < kLeastMeasuredWidth) {
        std::fill(slot.heights.begin(), slot.heights.end(), oneLineHeight());
        return slot.heights;
    }
    for (qsizetype i = 0; i < all.size(); ++i)
        slot.heights[size_t(i)] = rows.height(all[i], width);
    return slot.heights;
}

int OfficeListPanel::headerHeight() const
{
    if (!m_header)
        return 0;
    return m_header->hasHeightForWidth() ? m_header->heightForWidth(width()) : m_header->sizeHint().height();
}

int OfficeListPanel::firstRowTop() const
{
    return m_header ? headerHeight() + 1 : 0;
}

const std::vector<int> &OfficeListPanel::tops() const
{
    if (m_topsWidth == width())
        return m_tops;
    m_topsWidth = width();
    const std::vector<int> &heights = heightsAt(width());
    const int count = m_rows->rowCount();
    m_tops.resize(size_t(count) + 1);
    int y = firstRowTop();
    for (int i = 0; i < count; ++i) {
        m_tops[size_t(i)] = y;
        y += heights[size_t(m_rows->sourceRow(i))] + 1;
    }
    m_tops[size_t(count)] = y;
    return m_tops;
}

int OfficeListPanel::heightForWidth(int width) const
{
    const int count = m_rows->rowCount();
    if (count == 0)
        return headerHeight();
    const bool placed = testAttribute(Qt::WA_Resized);
    if (width == this->width() && placed)
        return tops()[size_t(count)] - 1;
    // Layouts also ask at widths the panel is never shown at (their own
    // hint's width, a default size before the first layout). Measuring
    // thousands of rows there, every text breaking, would cost more than
    // the page's first frame. Such a width is answered as if it were the
    // panel's own (or one line a row before it has one), and the panel asks
    // again once it has its width (resizeEvent). Guessing each width afresh
    // would keep a scroll area switching its bar on and off.
    const std::vector<int> *heights = measuredAt(width);
    if (!heights && placed)
        heights = &heightsAt(this->width());
    if (!heights)
        return firstRowTop() + count * (oneLineHeight() + 1) - 1;
    int h = firstRowTop() + count - 1;
    for (int i = 0; i < count; ++i)
        h += (*heights)[size_t(m_rows->sourceRow(i))];
    return h;
}

QSize OfficeListPanel::sizeHint() const
{
    // The height follows the width (heightForWidth). Layouts ask for a hint
    // before the panel has its width: a guess of one line a row, rather than
    // measuring every row at a width it will not have.
    if (m_topsWidth == width() && m_topsWidth >= 0)
        return {2 * OfficeTableRowPainter::kInset, heightForWidth(width())};
    const int count = m_rows->rowCount();
    return {2 * OfficeTableRowPainter::kInset,
            firstRowTop() + count * (2 * OfficeTableRowPainter::kInset + 18)};
}

QSize OfficeListPanel::minimumSizeHint() const
{
    return {2 * OfficeTableRowPainter::kInset, 0};
}

int OfficeListPanel::dividerCount() const
{
    return std::max(0, m_rows->rowCount() + (m_header ? 1 : 0) - 1);
}

QRect OfficeListPanel::rowRect(int index) const
{
    if (index < 0 || index >= m_rows->rowCount())
        return {};
    const std::vector<int> &y = tops();
    return {0, y[size_t(index)], width(), y[size_t(index) + 1] - y[size_t(index)] - 1};
}

int OfficeListPanel::rowAt(int y) const
{
    const std::vector<int> &starts = tops();
    const int count = m_rows->rowCount();
    if (count == 0 || y < starts[0] || y >= starts[size_t(count)] - 1)
        return -1;
    const int row = int(std::upper_bound(starts.begin(), starts.begin() + count, y) - starts.begin()) - 1;
    return y < starts[size_t(row) + 1] - 1 ? row : -1;
}

void OfficeListPanel::placeHeader()
{
    if (m_header)
        m_header->setGeometry(0, 0, width(), headerHeight());
}

void OfficeListPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintRoundedFill(p, this, palette::officeSurface, 10);
    const std::vector<int> &starts = tops();
    const int count = m_rows->rowCount();
    const QRect dirty = event->rect();
    if (count == 0)
        return;
    const QColor divider = rgba(palette::officeOutline);
    OfficeTableRowPainter &rows = painter();
    int row = int(std::upper_bound(starts.begin(), starts.begin() + count, dirty.top()) - starts.begin()) - 1;
    for (row = std::max(0, row); row < count && starts[size_t(row)] - 1 <= dirty.bottom(); ++row) {
        const int top = starts[size_t(row)];
        if (row > 0 || m_header)
            p.fillRect(0, top - 1, width(), 1, divider);
        const QRect box(0, top, width(), starts[size_t(row) + 1] - top - 1);
        rows.paint(p, box, m_rows->shown(row), layoutDirection(), row == m_pressed,
                   row == m_pressed && m_pressedAction);
    }
}

void OfficeListPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header and the press tint stay inside the rounded corners.
    clipToRoundedBox(this, 10);
    placeHeader();
    // The height given may have been guessed at another width.
    const int count = m_rows->rowCount();
    if (count > 0 && tops()[size_t(count)] - 1 != height())
        updateGeometry();
}

QRect OfficeListPanel::actionRect(int index) const
{
    if (index < 0 || index >= m_rows->rowCount() || !m_rows->shown(index).options.action)
        return {};
    return painter().actionRect(m_rows->shown(index), rowRect(index), layoutDirection());
}

void OfficeListPanel::setPressed(int row, bool onAction)
{
    if (row == m_pressed && onAction == m_pressedAction)
        return;
    update(rowRect(m_pressed));
    m_pressed = row;
    m_pressedAction = row >= 0 && onAction;
    update(rowRect(m_pressed));
}

void OfficeListPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = event->button() == Qt::LeftButton ? rowAt(at.y()) : -1;
    const bool onAction =
        row >= 0 && actionRect(row).contains(at) && m_rows->shown(row).options.action->onTap;
    if (row < 0 || (!onAction && !m_rows->shown(row).options.onTap)) {
        event->ignore();
        return;
    }
    setPressed(row, onAction);
    event->accept();
}

void OfficeListPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_pressed >= 0) {
        if (!(m_pressedAction ? actionRect(m_pressed) : rowRect(m_pressed)).contains(at))
            setPressed(-1);
        event->accept();
        return;
    }
    const int row = rowAt(at.y());
    const bool tappable = row >= 0 && (m_rows->shown(row).options.onTap || actionRect(row).contains(at));
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->ignore();
}

void OfficeListPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = m_pressed;
    const bool onAction = m_pressedAction;
    const QRect target = onAction ? actionRect(row) : rowRect(row);
    const bool tap =
        row >= 0 && event->button() == Qt::LeftButton && target.contains(event->position().toPoint());
    setPressed(-1);
    event->accept();
    if (tap) {
        // A copy: the action may change the rows.
        const OfficeTableRowOptions &options = m_rows->shown(row).options;
        auto onTap = onAction ? options.action->onTap : options.onTap;
        if (onTap)
            onTap();
    }
}

bool OfficeListPanel::event(QEvent *event)
{
    switch (event->type()) {
    // The gesture ends without a tap when the pointer is taken away.
    case QEvent::Leave:
    case QEvent::UngrabMouse:
    case QEvent::Hide:
    case QEvent::TouchCancel:
        setPressed(-1);
        break;
    // The header's height changed (its texts or fonts).
    case QEvent::LayoutRequest:
        forget(false);
        break;
    case QEvent::FontChange:
        forget(true);
        break;
    case QEvent::LayoutDirectionChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace velk::kit
