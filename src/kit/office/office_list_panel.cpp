#include "kit/office/office_list_panel.h"

#include "kit/fonts.h"
#include "kit/office/office_table_row_painter.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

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
    m_measuring = new QTimer(this);
    m_measuring->setSingleShot(true);
    m_measuring->setInterval(0);
    connect(m_measuring, &QTimer::timeout, this, &OfficeListPanel::measureMore);
}

void OfficeListPanel::remeasure(int row)
{
    // The other rows keep their heights: a change to one row costs one row.
    for (Measured &measured : m_measured) {
        if (measured.width < kLeastMeasuredWidth || measured.revision != m_rows->revision() ||
            size_t(row) >= measured.heights.size())
            continue;
        measure(measured, size_t(row));
    }
    const int before = m_topsWidth == width() ? m_tops.back() : -1;
    m_topsWidth = -1;
    if (before != tops().back())
        updateGeometry();
    update();
}

OfficeListPanel::~OfficeListPanel() = default;

void OfficeListPanel::setMeasuredAtOnce(int rows)
{
    m_measuredAtOnce = std::max(0, rows);
}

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

const OfficeListPanel::Measured *OfficeListPanel::measuredAt(int width) const
{
    for (const Measured &measured : m_measured) {
        if (measured.width == width && measured.revision == m_rows->revision())
            return &measured;
    }
    return nullptr;
}

OfficeListPanel::Measured *OfficeListPanel::measuredAt(int width)
{
    return const_cast<Measured *>(std::as_const(*this).measuredAt(width));
}

int OfficeListPanel::oneLineHeight() const
{
    return painter().height(officeTableRow({{QStringLiteral("0"), 1}}), kLeastMeasuredWidth);
}

void OfficeListPanel::measure(Measured &measured, size_t row) const
{
    const int height = m_rows->look(
        int(row), [&](const OfficeTableRow &made) { return painter().height(made, measured.width); });
    if (measured.heights[row] < 0)
        --measured.unmeasured;
    measured.heights[row] = height;
}

const OfficeListPanel::Measured &OfficeListPanel::heightsAt(int width) const
{
    if (const Measured *known = measuredAt(width))
        return *known;
    Measured &slot = m_measured[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % m_measured.size();
    slot.width = width;
    slot.revision = m_rows->revision();
    slot.next = 0;
    const size_t count = size_t(m_rows->count());
    // Layouts looking for their least size ask at a width no table is
    // shown at, where every text would break at each letter: one line a row.
    if (width < kLeastMeasuredWidth) {
        slot.heights.assign(count, oneLineHeight());
        slot.guess = oneLineHeight();
        slot.unmeasured = 0;
        return slot;
    }
    slot.heights.assign(count, -1);
    slot.unmeasured = count;
    if (count <= size_t(m_measuredAtOnce)) {
        for (size_t i = 0; i < count; ++i)
            measure(slot, i);
        return slot;
    }
    // A long list: the first screenful now, and the rest stands as tall as
    // those rows on average until it is measured.
    const QScreen *shownOn = screen();
    const int screenful = std::max(window()->height(), shownOn ? shownOn->geometry().height() : 0);
    long long sum = 0;
    size_t row = 0;
    for (; row < count && sum < screenful; ++row) {
        measure(slot, row);
        sum += slot.heights[row] + 1;
    }
    slot.next = row;
    slot.guess = row > 0 ? int((sum - (long long)row) / (long long)row) : oneLineHeight();
    m_measuring->start();
    return slot;
}

bool OfficeListPanel::measureShown(const QRect &area)
{
    if (width() < kLeastMeasuredWidth)
        return false;
    Measured &slot = const_cast<Measured &>(heightsAt(width()));
    if (slot.unmeasured == 0)
        return false;
    const std::vector<int> &starts = tops();
    const int count = m_rows->rowCount();
    bool changed = false;
    int row = int(std::upper_bound(starts.begin(), starts.begin() + count, area.top()) - starts.begin()) - 1;
    for (row = std::max(0, row); row < count && starts[size_t(row)] - 1 <= area.bottom(); ++row) {
        const size_t source = size_t(m_rows->sourceRow(row));
        if (slot.heights[source] >= 0)
            continue;
        measure(slot, source);
        changed = changed || slot.heights[source] != slot.guess;
    }
    if (changed)
        m_topsWidth = -1;
    return changed;
}

void OfficeListPanel::measureMore()
{
    if (!isVisible() || width() < kLeastMeasuredWidth)
        return;
    Measured *slot = measuredAt(width());
    if (!slot || slot->unmeasured == 0)
        return;
    QElapsedTimer turn;
    turn.start();
    // The first row among all whose height differed from its guess.
    size_t firstMoved = slot->heights.size();
    const size_t count = slot->heights.size();
    for (; slot->next < count && turn.elapsed() < kMeasuringTurnMs; ++slot->next) {
        if (slot->heights[slot->next] >= 0)
            continue;
        measure(*slot, slot->next);
        if (slot->heights[slot->next] != slot->guess)
            firstMoved = std::min(firstMoved, slot->next);
    }
    const bool done = slot->next >= count;
    if (!done)
        m_measuring->start();
    if (firstMoved == count && !done)
        return;
    // Rows in sight move only when a row above them changed: they are
    // painted again then, and not for rows measured below them.
    if (firstMoved < count) {
        const std::vector<int> &starts = tops();
        const int shown = m_rows->rowCount();
        int lo = 0;
        int hi = shown;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (size_t(m_rows->sourceRow(mid)) < firstMoved)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < shown && starts[size_t(lo)] <= visibleRegion().boundingRect().bottom())
            update();
        m_topsWidth = -1;
    }
    // The list's height follows the rows measured, a few times a second:
    // each change lays out and paints the page again.
    if (done || !m_resized.isValid() || m_resized.elapsed() >= 100) {
        m_resized.start();
        if (height() != tops().back() - 1)
            updateGeometry();
    }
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
    const Measured &heights = heightsAt(width());
    const int count = m_rows->rowCount();
    m_tops.resize(size_t(count) + 1);
    int y = firstRowTop();
    for (int i = 0; i < count; ++i) {
        m_tops[size_t(i)] = y;
        y += heights.height(size_t(m_rows->sourceRow(i))) + 1;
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
    const Measured *heights = measuredAt(width);
    if (!heights && placed)
        heights = &heightsAt(this->width());
    if (!heights)
        return firstRowTop() + count * (oneLineHeight() + 1) - 1;
    int h = firstRowTop() + count - 1;
    for (int i = 0; i < count; ++i)
        h += heights->height(size_t(m_rows->sourceRow(i)));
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
    const QRect dirty = event->rect();
    // Rows not measured yet are measured before they are painted; those
    // above them may have moved them, so it is asked again until all
    // that are painted were measured.
    const int before = m_topsWidth == width() ? m_tops.back() : -1;
    bool moved = false;
    for (int round = 0; round < 4 && measureShown(dirty); ++round)
        moved = true;
    if (moved && before != tops().back())
        updateGeometry();
    QPainter p(this);
    paintRoundedFill(p, this, palette::officeSurface, 10);
    const std::vector<int> &starts = tops();
    const int count = m_rows->rowCount();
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
    // A long list hidden before it was measured goes on once shown again.
    case QEvent::Show:
        m_measuring->start();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace velk::kit
