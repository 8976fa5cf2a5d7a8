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
#include <QScreen>
#include <QStringList>
#include <QTimer>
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
    , m_measuring(new QTimer(this))
    , m_fade(new QVariantAnimation(this))
{
    for (const ReportItem &item : m_items)
        m_hasMade = m_hasMade || item.kind == ReportItem::Kind::Rows;
    m_measuring->setSingleShot(true);
    m_measuring->setInterval(0);
    connect(m_measuring, &QTimer::timeout, this, &ReportRowsPanel::measureMore);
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
    m_pieceOf.clear();
    m_pieces.clear();
    m_runs.clear();
    m_measured.clear();
    m_made.clear();
    const QList<ReportItem> &items = m_items;
    const auto addRow = [this](int item, int index) {
        m_pieceOf.push_back(int(m_pieces.size()));
        m_pieces.push_back({-1, int(m_rows.size())});
        m_rows.push_back({item, index});
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].kind == ReportItem::Kind::Rows) {
            for (int made = 0; made < items[i].rowCount; ++made)
                addRow(int(i), made);
            continue;
        }
        if (items[i].kind != ReportItem::Kind::Row) {
            m_pieces.push_back({int(i), -1});
            continue;
        }
        addRow(int(i), -1);
        if (!m_open[size_t(i)])
            continue;
        for (int child = 0; child < int(items[i].children.size()); ++child)
            addRow(int(i), child);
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

const ReportItem &ReportRowsPanel::row(int index) const
{
    const Shown &shown = m_rows[size_t(index)];
    const ReportItem &item = m_items[shown.item];
    if (item.kind != ReportItem::Kind::Rows)
        return shown.index < 0 ? item : item.children[size_t(shown.index)];
    if (const auto kept = m_made.find(index); kept != m_made.end())
        return kept->second;
    if (m_made.size() >= kKeptRows)
        m_made.clear();
    return m_made.emplace(index, item.makeRow(shown.index)).first->second;
}

bool ReportRowsPanel::isOpen(int index) const
{
    if (index < 0 || index >= int(m_rows.size()) || m_rows[size_t(index)].index >= 0)
        return false;
    return m_open[size_t(m_rows[size_t(index)].item)];
}

void ReportRowsPanel::toggle(int row)
{
    const int item = m_rows[size_t(row)].item;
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

int ReportRowsPanel::measure(size_t piece, int width) const
{
    const bool measured = width >= kLeastMeasuredWidth;
    const int row = m_pieces[piece].row;
    if (row < 0) {
        const ReportItem &text = m_items[m_pieces[piece].item];
        return measured ? painter().textHeight(text, width) : painter().textLineHeight(text);
    }
    if (!measured)
        return painter().height(ReportItem{}, kLeastMeasuredWidth);
    const Shown &shown = m_rows[size_t(row)];
    const ReportItem &item = m_items[shown.item];
    if (item.kind != ReportItem::Kind::Rows)
        return painter().height(this->row(row), width);
    if (m_made.count(row))
        return painter().height(this->row(row), width, false);
    // Measured, not kept: the rows measured while idle are not in sight.
    return painter().height(item.makeRow(shown.index), width, false);
}

void ReportRowsPanel::place(Layout &layout) const
{
    layout.tops.resize(m_pieces.size());
    layout.ends.resize(m_pieces.size());
    int y = 0;
    for (size_t piece = 0; piece < m_pieces.size(); ++piece) {
        const int height = layout.heights[piece] < 0 ? layout.guess : layout.heights[piece];
        if (m_pieces[piece].row < 0) {
            layout.tops[piece] = y;
            y += height;
            layout.ends[piece] = y;
            continue;
        }
        // A run of rows stands apart from what is around it; its rows are
        // parted by a divider.
        y += m_runs[piece].first == int(piece) ? kPanelGap : 1;
        layout.tops[piece] = y;
        y += height;
        layout.ends[piece] = y;
        if (m_runs[piece].second == int(piece))
            y += kPanelGap;
    }
    layout.height = y;
    layout.placed = true;
}

const ReportRowsPanel::Layout &ReportRowsPanel::layoutAt(int width) const
{
    const auto known = m_measured.find(width);
    if (known != m_measured.end()) {
        if (!known->second.placed)
            place(known->second);
        return known->second;
    }
    // Layouts ask at a few widths in turn (with and without the scroll
    // bar, ...): each is measured once and kept while the items stay.
    if (m_measured.size() >= 4)
        m_measured.clear();
    Layout &layout = m_measured[width];
    layout.heights.assign(m_pieces.size(), -1);
    const bool measured = width >= kLeastMeasuredWidth;
    const auto made = [this](size_t piece) {
        const int row = m_pieces[piece].row;
        return row >= 0 && m_items[m_rows[size_t(row)].item].kind == ReportItem::Kind::Rows;
    };
    size_t madeRows = 0;
    for (size_t piece = 0; piece < m_pieces.size(); ++piece)
        madeRows += made(piece) ? 1 : 0;
    // Many rows made as needed: those of the first screenful now, the rest
    // while idle; meanwhile they stand as tall as those on average.
    const bool later = measured && madeRows > size_t(kMeasuredAtOnce);
    const QScreen *shownOn = screen();
    const int screenful = std::max(window()->height(), shownOn ? shownOn->geometry().height() : 0);
    long long y = 0;
    long long madeSum = 0;
    size_t madeMeasured = 0;
    for (size_t piece = 0; piece < m_pieces.size(); ++piece) {
        if (later && made(piece) && y >= screenful) {
            ++layout.unmeasured;
            continue;
        }
        const int height = measure(piece, width);
        layout.heights[piece] = height;
        y += height + 1;
        if (made(piece)) {
            madeSum += height;
            ++madeMeasured;
        }
    }
    layout.guess = madeMeasured > 0 ? int(madeSum / (long long)madeMeasured)
                                    : painter().height(ReportItem{}, kLeastMeasuredWidth);
    if (layout.unmeasured > 0)
        m_measuring->start();
    place(layout);
    return layout;
}

bool ReportRowsPanel::measureShown(const QRect &area)
{
    if (width() < kLeastMeasuredWidth || m_pieces.empty())
        return false;
    Layout &layout = const_cast<Layout &>(layoutAt(width()));
    if (layout.unmeasured == 0)
        return false;
    bool changed = false;
    for (int piece = pieceAt(area.top(), layout);
         piece < int(m_pieces.size()) && layout.tops[size_t(piece)] - 1 <= area.bottom(); ++piece) {
        if (layout.heights[size_t(piece)] >= 0)
            continue;
        layout.heights[size_t(piece)] = measure(size_t(piece), width());
        --layout.unmeasured;
        changed = changed || layout.heights[size_t(piece)] != layout.guess;
    }
    if (changed)
        place(layout);
    return changed;
}

void ReportRowsPanel::measureMore()
{
    if (!isVisible() || width() < kLeastMeasuredWidth)
        return;
    const auto found = m_measured.find(width());
    if (found == m_measured.end() || found->second.unmeasured == 0)
        return;
    Layout &layout = found->second;
    QElapsedTimer turn;
    turn.start();
    // The first piece whose height differed from its guess.
    const size_t count = layout.heights.size();
    size_t firstMoved = count;
    for (; layout.next < count && turn.elapsed() < kMeasuringTurnMs; ++layout.next) {
        if (layout.heights[layout.next] >= 0 || m_pieces[layout.next].row < 0)
            continue;
        layout.heights[layout.next] = measure(layout.next, width());
        --layout.unmeasured;
        if (layout.heights[layout.next] != layout.guess)
            firstMoved = std::min(firstMoved, layout.next);
    }
    const bool done = layout.unmeasured == 0 || layout.next >= count;
    if (!done)
        m_measuring->start();
    if (firstMoved < count) {
        // Rows in sight move only when a row above them changed: they are
        // painted again then, and not for rows measured below them.
        if (layout.tops[firstMoved] <= visibleRegion().boundingRect().bottom())
            update();
        place(layout);
    }
    // The column's height follows the rows measured, a few times a second:
    // each change lays out and paints the page again.
    if (done || !m_resized.isValid() || m_resized.elapsed() >= 100) {
        m_resized.start();
        if (height() != layout.height)
            updateGeometry();
    }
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
    const QRect dirty = event->rect();
    // Rows not measured yet are measured before they are painted; those
    // above them may have moved them, so it is asked again until all that
    // are painted were measured.
    const int before = layoutAt(width()).height;
    bool moved = false;
    for (int round = 0; round < 4 && measureShown(dirty); ++round)
        moved = true;
    if (moved && before != layoutAt(width()).height)
        updateGeometry();
    QPainter p(this);
    const Layout &layout = layoutAt(width());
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
        const bool lasting = m_items[m_rows[size_t(at.row)].item].kind != ReportItem::Kind::Rows;
        rows.paint(p, box, row(at.row), layoutDirection(), at.row == m_inked ? m_ink : 0, isOpen(at.row),
                   lasting);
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
        if (row < 0 || !this->row(row).onTap)
            continue;
        const QPoint centre = pieceRect(piece).center();
        if (!seen.contains(centre))
            continue;
        const QPoint at = mapTo(window(), centre);
        placed.append(QStringLiteral("%1@%2,%3")
                          .arg(std::get<ReportLine>(this->row(row).blocks.front()).label)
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
    if (row < 0 || !(this->row(row).onTap || this->row(row).expandable)) {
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
    setCursor(row >= 0 && (this->row(row).onTap || this->row(row).expandable) ? Qt::PointingHandCursor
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
    if (this->row(row).expandable) {
        toggle(row);
        return;
    }
    const auto onTap = this->row(row).onTap; // the action may replace the rows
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
    // A column hidden before its rows were measured goes on once shown again.
    case QEvent::Show:
        if (m_hasMade)
            m_measuring->start();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace velk::office
