#include "office/ui/reports/report_rows_panel.h"

#include "kit/fonts.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/ui/reports/report_row_painter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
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

ReportRowsPanel::ReportRowsPanel(QList<ReportItem> items, QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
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
    m_rows.clear();
    m_itemOf.clear();
    m_pieceOf.clear();
    m_pieces.clear();
    m_runs.clear();
    m_measured.clear();
    const QList<ReportItem> &items = m_items;
    const auto addRow = [this](const ReportItem &row, int item) {
        m_pieceOf.push_back(int(m_pieces.size()));
        m_pieces.push_back({-1, int(m_rows.size())});
        m_rows.push_back(&row);
        m_itemOf.push_back(item);
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].kind != ReportItem::Kind::Row) {
            m_pieces.push_back({int(i), -1});
            continue;
        }
        addRow(items[i], int(i));
        if (!m_open[size_t(i)])
            continue;
        for (const ReportItem &child : items[i].children)
            addRow(child, -1);
    }
    m_runs.resize(m_pieces.size(), {-1, -1});
    for (size_t piece = 0; piece < m_pieces.size();) {
        size_t last = piece;
        while (m_pieces[piece].row >= 0 && last + 1 < m_pieces.size() && m_pieces[last + 1].row >= 0)
            ++last;
        for (size_t in = piece; m_pieces[piece].row >= 0 && in <= last; ++in)
            m_runs[in] = {int(piece), int(last)};
        piece = last + 1;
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

const ReportRowsPanel::Layout &ReportRowsPanel::layoutAt(int width) const
{
    const auto known = m_measured.find(width);
    if (known != m_measured.end())
        return known->second;
    // Layouts ask at a few widths in turn (with and without the scroll
    // bar, ...): each is measured once and kept while the items stay.
    if (m_measured.size() >= 4)
        m_measured.clear();
    Layout &layout = m_measured[width];
    layout.tops.resize(m_pieces.size());
    layout.ends.resize(m_pieces.size());
    const bool measured = width >= kLeastMeasuredWidth;
    const int oneLine = measured ? 0 : painter().height(ReportItem{}, kLeastMeasuredWidth);
    int y = 0;
    for (size_t piece = 0; piece < m_pieces.size(); ++piece) {
        const int row = m_pieces[piece].row;
        if (row < 0) {
            const ReportItem &text = m_items[m_pieces[piece].item];
            layout.tops[piece] = y;
            y += measured ? painter().textHeight(text, width) : painter().textLineHeight(text);
            layout.ends[piece] = y;
            continue;
        }
        // A run of rows stands apart from what is around it; its rows are
        // parted by a divider.
        y += m_runs[piece].first == int(piece) ? kPanelGap : 1;
        layout.tops[piece] = y;
        y += measured ? painter().height(*m_rows[size_t(row)], width) : oneLine;
        layout.ends[piece] = y;
        if (m_runs[piece].second == int(piece))
            y += kPanelGap;
    }
    layout.height = y;
    return layout;
}

int ReportRowsPanel::guessedHeight() const
{
    const int oneLine = painter().height(ReportItem{}, kLeastMeasuredWidth);
    int y = 0;
    for (size_t piece = 0; piece < m_pieces.size(); ++piece) {
        if (m_pieces[piece].row < 0) {
            y += painter().textLineHeight(m_items[m_pieces[piece].item]);
            continue;
        }
        y += (m_runs[piece].first == int(piece) ? kPanelGap : 1) + oneLine;
        if (m_runs[piece].second == int(piece))
            y += kPanelGap;
    }
    return y;
}

int ReportRowsPanel::heightForWidth(int width) const
{
    if (m_pieces.empty())
        return 0;
    // Layouts also ask at widths the column is never shown at (their own
    // hint's width, a default size before the first layout), where a year's
    // rows would each be laid out. Such a width is answered as if it were
    // the column's own (or a line a piece before it has one), and the column
    // asks again once it has its width (resizeEvent).
    const bool placed = testAttribute(Qt::WA_Resized);
    if (m_measured.count(width))
        return layoutAt(width).height;
    if (placed)
        return layoutAt(this->width()).height;
    return guessedHeight();
}

QSize ReportRowsPanel::sizeHint() const
{
    if (width() > 0 && m_measured.count(width()))
        return {2 * ReportRowPainter::kInsetX, heightForWidth(width())};
    return {2 * ReportRowPainter::kInsetX, guessedHeight()};
}

QSize ReportRowsPanel::minimumSizeHint() const
{
    return {2 * ReportRowPainter::kInsetX, 0};
}

QRect ReportRowsPanel::pieceRect(int piece) const
{
    if (piece < 0 || piece >= int(m_pieces.size()))
        return {};
    const Layout &layout = layoutAt(width());
    return {0, layout.tops[size_t(piece)], width(), layout.ends[size_t(piece)] - layout.tops[size_t(piece)]};
}

QRect ReportRowsPanel::rowRect(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        return {};
    return pieceRect(m_pieceOf[size_t(index)]);
}

int ReportRowsPanel::pieceAt(int y, const Layout &layout) const
{
    const auto after = std::upper_bound(layout.tops.begin(), layout.tops.end(), y);
    return std::max(0, int(after - layout.tops.begin()) - 1);
}

int ReportRowsPanel::rowAt(int y) const
{
    if (m_pieces.empty())
        return -1;
    const Layout &layout = layoutAt(width());
    const int piece = pieceAt(y, layout);
    if (y < layout.tops[size_t(piece)] || y >= layout.ends[size_t(piece)])
        return -1;
    return m_pieces[size_t(piece)].row;
}

void ReportRowsPanel::paintEvent(QPaintEvent *event)
{
    if (m_pieces.empty())
        return;
    QPainter p(this);
    const Layout &layout = layoutAt(width());
    const QRect dirty = event->rect();
    const QColor divider = rgba(palette::officeOutline);
    ReportRowPainter &rows = painter();
    int run = -1; // the run of rows whose panel is drawn
    for (int piece = pieceAt(dirty.top(), layout);
         piece < int(m_pieces.size()) && layout.tops[size_t(piece)] - 1 <= dirty.bottom(); ++piece) {
        const Piece &at = m_pieces[size_t(piece)];
        const QRect box = pieceRect(piece);
        if (at.row < 0) {
            rows.paintText(p, box, m_items[at.item], layoutDirection());
            continue;
        }
        const auto [first, last] = m_runs[size_t(piece)];
        if (run != first) {
            // The panel of the run, and its rows and ink inside its
            // rounded corners.
            run = first;
            const QRect panel(0, layout.tops[size_t(first)], width(),
                              layout.ends[size_t(last)] - layout.tops[size_t(first)]);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(panel), kPanelRadius, kPanelRadius);
            p.setClipRegion(QRegion(shape.toFillPolygon().toPolygon()));
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(rgba(palette::officeSurface));
            p.drawRoundedRect(panel, kPanelRadius, kPanelRadius);
            p.restore();
        }
        if (piece > first)
            p.fillRect(0, box.top() - 1, width(), 1, divider);
        rows.paint(p, box, *m_rows[size_t(at.row)], layoutDirection(), at.row == m_inked ? m_ink : 0,
                   isOpen(at.row));
        if (piece == last)
            p.setClipping(false);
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
    const Layout &layout = layoutAt(width());
    QStringList placed;
    for (int piece = pieceAt(seen.top(), layout);
         piece < int(m_pieces.size()) && layout.tops[size_t(piece)] <= seen.bottom(); ++piece) {
        const int row = m_pieces[size_t(piece)].row;
        if (row < 0 || !m_rows[size_t(row)]->onTap)
            continue;
        const QPoint centre = pieceRect(piece).center();
        if (!seen.contains(centre))
            continue;
        const QPoint at = mapTo(window(), centre);
        placed.append(QStringLiteral("%1@%2,%3")
                          .arg(std::get<ReportLine>(m_rows[size_t(row)]->blocks.front()).label)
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
    // The height given may have been guessed at another width.
    if (!m_pieces.empty() && layoutAt(width()).height != height())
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
    if (row < 0 || !(m_rows[size_t(row)]->onTap || m_rows[size_t(row)]->expandable)) {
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
    setCursor(row >= 0 && (m_rows[size_t(row)]->onTap || m_rows[size_t(row)]->expandable)
                  ? Qt::PointingHandCursor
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
    if (m_rows[size_t(row)]->expandable) {
        toggle(row);
        return;
    }
    const auto onTap = m_rows[size_t(row)]->onTap; // the action may replace the rows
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
