#include "office/ui/reports/report_rows_panel.h"

#include "kit/fonts.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/ui/reports/report_row_painter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QVariantAnimation>

#include <algorithm>

namespace velk::office {

namespace {

constexpr int kPanelRadius = 10;
// Narrower than this the rows are not measured: layouts looking for their
// least size ask at widths no panel is shown at.
constexpr int kLeastMeasuredWidth = 160;

} // namespace

ReportRowsPanel::ReportRowsPanel(QList<ReportItem> rows, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(rows))
    , m_open(size_t(m_items.size()), false)
    , m_fade(new QVariantAnimation(this))
{
    unfold();
    setMouseTracking(true);
    m_fade->setDuration(kInkMs);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setInk(m_inked, value.toReal()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { setInk(-1, 0); });
    connect(&TextScale::instance(), &TextScale::changed, this, [this] {
        m_painter.reset();
        m_measured.clear();
        updateGeometry();
        update();
    });
}

ReportRowsPanel::~ReportRowsPanel() = default;

void ReportRowsPanel::unfold()
{
    m_itemOf.clear();
    m_measured.clear();
    if (std::find(m_open.begin(), m_open.end(), true) == m_open.end()) {
        // Nothing open: the rows are the items, shared rather than copied.
        m_rows = m_items;
        m_itemOf.resize(size_t(m_items.size()));
        for (size_t i = 0; i < m_itemOf.size(); ++i)
            m_itemOf[i] = int(i);
        return;
    }
    m_rows.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        m_rows.append(m_items[i]);
        m_itemOf.push_back(int(i));
        if (!m_open[size_t(i)])
            continue;
        for (const ReportItem &child : m_items[i].children) {
            m_rows.append(child);
            m_itemOf.push_back(-1);
        }
    }
}

bool ReportRowsPanel::isOpen(int index) const
{
    if (index < 0 || index >= int(m_itemOf.size()) || m_itemOf[size_t(index)] < 0)
        return false;
    return m_open[size_t(m_itemOf[size_t(index)])];
}

void ReportRowsPanel::toggle(int row)
{
    const int item = m_itemOf[size_t(row)];
    m_open[size_t(item)] = !m_open[size_t(item)];
    m_inked = -1;
    unfold();
    updateGeometry();
    update();
}

ReportRowPainter &ReportRowsPanel::painter() const
{
    if (!m_painter)
        m_painter = std::make_unique<ReportRowPainter>(font());
    return *m_painter;
}

const std::vector<int> &ReportRowsPanel::topsAt(int width) const
{
    const auto known = m_measured.find(width);
    if (known != m_measured.end())
        return known->second;
    // Layouts ask at a few widths in turn (with and without the scroll
    // bar, ...): each is measured once and kept while the rows stay.
    if (m_measured.size() >= 4)
        m_measured.clear();
    std::vector<int> &tops = m_measured[width];
    tops.resize(size_t(m_rows.size()) + 1);
    int y = 0;
    const bool measured = width >= kLeastMeasuredWidth;
    const int oneLine = measured ? 0 : painter().height(ReportItem{}, kLeastMeasuredWidth);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        tops[size_t(i)] = y;
        y += (measured ? painter().height(m_rows[i], width) : oneLine) + 1;
    }
    tops.back() = y;
    return tops;
}

int ReportRowsPanel::heightForWidth(int width) const
{
    if (m_rows.isEmpty())
        return 0;
    // Layouts also ask at widths the panel is never shown at (their own
    // hint's width, a default size before the first layout), where a year's
    // rows would each be laid out. Such a width is answered as if it were
    // the panel's own (or one line a row before it has one), and the panel
    // asks again once it has its width (resizeEvent).
    const bool placed = testAttribute(Qt::WA_Resized);
    if (m_measured.count(width))
        return topsAt(width).back() - 1;
    if (placed)
        return topsAt(this->width()).back() - 1;
    return int(m_rows.size()) * (painter().height(ReportItem{}, kLeastMeasuredWidth) + 1) - 1;
}

QSize ReportRowsPanel::sizeHint() const
{
    if (width() > 0 && m_measured.count(width()))
        return {2 * ReportRowPainter::kInsetX, heightForWidth(width())};
    return {2 * ReportRowPainter::kInsetX, int(m_rows.size()) * (2 * ReportRowPainter::kInsetY + 20)};
}

QSize ReportRowsPanel::minimumSizeHint() const
{
    return {2 * ReportRowPainter::kInsetX, 0};
}

QRect ReportRowsPanel::rowRect(int index) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    const std::vector<int> &y = topsAt(width());
    return {0, y[size_t(index)], width(), y[size_t(index) + 1] - y[size_t(index)] - 1};
}

int ReportRowsPanel::rowAt(int y) const
{
    const std::vector<int> &starts = topsAt(width());
    const int count = int(m_rows.size());
    if (count == 0 || y < 0 || y >= starts.back() - 1)
        return -1;
    const int row = int(std::upper_bound(starts.begin(), starts.begin() + count, y) - starts.begin()) - 1;
    return y < starts[size_t(row) + 1] - 1 ? row : -1;
}

void ReportRowsPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintRoundedFill(p, this, palette::officeSurface, kPanelRadius);
    if (m_rows.isEmpty())
        return;
    const std::vector<int> &starts = topsAt(width());
    const int count = int(m_rows.size());
    const QRect dirty = event->rect();
    const QColor divider = rgba(palette::officeOutline);
    ReportRowPainter &rows = painter();
    int row = int(std::upper_bound(starts.begin(), starts.begin() + count, dirty.top()) - starts.begin()) - 1;
    for (row = std::max(0, row); row < count && starts[size_t(row)] - 1 <= dirty.bottom(); ++row) {
        const int top = starts[size_t(row)];
        if (row > 0)
            p.fillRect(0, top - 1, width(), 1, divider);
        const QRect box(0, top, width(), starts[size_t(row) + 1] - top - 1);
        rows.paint(p, box, m_rows[row], layoutDirection(), row == m_inked ? m_ink : 0, isOpen(row));
    }
    // Painting is the hot path: the places are worked out only for a log that is on.
    if (kit::lcScreen().isInfoEnabled())
        logPlaces();
}

void ReportRowsPanel::logPlaces()
{
    // Where the rows that act on a tap stand in the window, for support logs
    // and the roads: "places reportRows: Мука пшеничная@640,412 | …".
    const QRect seen = visibleRegion().boundingRect();
    const std::vector<int> &starts = topsAt(width());
    const int count = int(m_rows.size());
    QStringList placed;
    int row = int(std::upper_bound(starts.begin(), starts.begin() + count, seen.top()) - starts.begin()) - 1;
    for (row = std::max(0, row); row < count && starts[size_t(row)] <= seen.bottom(); ++row) {
        const QPoint centre = rowRect(row).center();
        if (!m_rows[row].onTap || !seen.contains(centre))
            continue;
        const QPoint at = mapTo(window(), centre);
        placed.append(QStringLiteral("%1@%2,%3")
                          .arg(std::get<ReportLine>(m_rows[row].blocks.front()).label)
                          .arg(at.x())
                          .arg(at.y()));
    }
    const QString text = placed.join(QStringLiteral(" | "));
    if (text == m_logged)
        return;
    m_logged = text;
    if (!text.isEmpty())
        qCInfo(kit::lcScreen).noquote() << QStringLiteral("places reportRows:") << text;
}

void ReportRowsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The press ink stays inside the rounded corners.
    clipToRoundedBox(this, kPanelRadius);
    // The height given may have been guessed at another width.
    if (!m_rows.isEmpty() && topsAt(width()).back() - 1 != height())
        updateGeometry();
}

void ReportRowsPanel::setInk(int row, qreal strength)
{
    const int before = m_inked;
    m_inked = row;
    m_ink = strength;
    update(rowRect(before));
    update(rowRect(row));
}

void ReportRowsPanel::fadeInk()
{
    m_pressed = false;
    if (m_inked >= 0)
        m_fade->start();
}

void ReportRowsPanel::mousePressEvent(QMouseEvent *event)
{
    const int row = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
    if (row < 0 || !(m_rows[row].onTap || m_rows[row].expandable)) {
        event->ignore();
        return;
    }
    m_fade->stop();
    m_pressed = true;
    setInk(row, 1);
    event->accept();
}

void ReportRowsPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_pressed) {
        if (!rowRect(m_inked).contains(at))
            fadeInk();
        event->accept();
        return;
    }
    const int row = rowAt(at.y());
    setCursor(row >= 0 && (m_rows[row].onTap || m_rows[row].expandable) ? Qt::PointingHandCursor
                                                                        : Qt::ArrowCursor);
    event->ignore();
}

void ReportRowsPanel::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = m_inked;
    const bool tap =
        m_pressed && event->button() == Qt::LeftButton && rowRect(row).contains(event->position().toPoint());
    fadeInk();
    event->accept();
    if (!tap)
        return;
    if (m_rows[row].expandable) {
        toggle(row);
        return;
    }
    const auto onTap = m_rows[row].onTap; // the action may replace the rows
    onTap();
}

bool ReportRowsPanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::UngrabMouse:
    case QEvent::TouchCancel:
        if (m_pressed)
            fadeInk();
        break;
    case QEvent::FontChange:
        m_painter.reset();
        m_measured.clear();
        updateGeometry();
        break;
    case QEvent::LayoutDirectionChange:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace velk::office
