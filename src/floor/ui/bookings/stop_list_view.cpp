/*
 * Paints the stop list by hand in one scrolling viewport, with no widget per row. setRows() takes
 * the rows, and relayout() turns them into m_tops, the content positions that painting, hit tests
 * and scrolling share. Content positions become viewport ones by subtracting the scroll value.
 * Product geometry is worked out for a left-to-right screen and mirrored by visual(). A tap on a
 * switch only emits toggled(); the row changes when its owner calls setRows() again.
 */
#include "floor/ui/bookings/stop_list_view.h"

#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/screen_log.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace velk::floor {

namespace {

constexpr int kSide = 16;   // the list's margin at each side
constexpr int kCardGap = 8; // between product cards
constexpr int kSwitchW = 52;
constexpr int kSwitchH = 32;
constexpr int kSwitchSlot = 84; // the tappable end of a product row
// Alpha comes first in these values and QColor::fromRgba() keeps it, so the leading FF is what
// makes them opaque.
constexpr QRgb kRed = 0xFFFF453A;
constexpr QRgb kGreen = 0xFF30D158;

} // namespace

StopListView::StopListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("stopListView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // paintEvent() fills the whole viewport itself, so the automatic background would be painted
    // for nothing.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    relayout();
}

// The index is borrowed, not owned: it must stay alive until another call replaces it. Rows hold
// positions in that index's menu, so the two have to be set together. The scroll position is kept,
// cut back only if the new list is shorter, so a refresh does not throw the user to the top.
void StopListView::setRows(const StopListIndex *index, QList<StopListRow> rows,
                           std::function<bool(const QString &)> inFlight)
{
    m_index = index;
    m_rows = std::move(rows);
    m_inFlight = std::move(inFlight);
    relayout();
}

// Row heights do not depend on what is in flight, so no relayout() is needed.
void StopListView::repaintRows()
{
    viewport()->update();
}

// m_tops gets one entry more than there are rows, the end of the last, so that row i always spans
// m_tops[i] to m_tops[i + 1]. A 40-pixel header and two 70-pixel products give 8, 48, 118 and 188;
// the total is 204, and a viewport 150 high scrolls from 0 to 54.
void StopListView::relayout()
{
    const int title = QFontMetrics(kit::font(16, 600)).height();
    const int line = QFontMetrics(kit::font(13)).height();
    // The gap below a card belongs to its row, which leaves no holes between rows; the card's
    // rectangle is trimmed by it later. With a 19-pixel title and a 15-pixel line the text needs
    // 64, more than the switch's 56, so the row is 72.
    m_productHeight = std::max(kSwitchH + 24, title + line + 30) + kCardGap;
    m_headerHeight = QFontMetrics(kit::font(14, 700)).height() + 24;
    m_tops.resize(m_rows.size() + 1);
    int top = 8;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = top;
        top += rowHeight(m_rows[i]);
    }
    m_tops[m_rows.size()] = top;
    const int total = top + 16;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    viewport()->update();
}

int StopListView::rowHeight(const StopListRow &row) const
{
    return row.kind == StopListRow::Kind::Product ? m_productHeight : m_headerHeight;
}

// Takes a content position, with the scroll value already added. The search finds the first top
// beyond y and steps one back. With tops 8, 48, 118 and the end at 188, y = 50 gives row 1; 5 lies
// above the first row and 188 past the last, so both give -1.
int StopListView::rowAt(int y) const
{
    if (m_rows.isEmpty())
        return -1;
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, y);
    const int row = int(it - m_tops.cbegin()) - 1;
    return row >= 0 && row < m_rows.size() && y < m_tops[row + 1] ? row : -1;
}

// In viewport coordinates, the card gap included. The row must exist; callers check that first.
QRect StopListView::rowRect(int row) const
{
    const int y = m_tops[row] - verticalScrollBar()->value();
    return {0, y, viewport()->width(), rowHeight(m_rows[row])};
}

// Mirrors a rectangle for right-to-left screens. QRect::right() is the last pixel inside, hence
// the -1: in a viewport 400 wide, a switch at 315 to 366 moves to 33 to 84.
QRect StopListView::visual(const QRect &rect) const
{
    if (layoutDirection() == Qt::LeftToRight)
        return rect;
    const int width = viewport()->width();
    return {width - rect.right() - 1, rect.y(), rect.width(), rect.height()};
}

QString StopListView::rowText(int row) const
{
    if (!m_index || !m_index->menu() || row < 0 || row >= m_rows.size())
        return {};
    // The index means something else for each kind: the number of stopped products for their
    // header, otherwise a position in the categories or the products.
    const StopListRow &r = m_rows[row];
    const Menu &menu = *m_index->menu();
    switch (r.kind) {
    case StopListRow::Kind::StoppedHeader:
        return fmt(toolsL().stopListCount, {{QStringLiteral("n"), QString::number(r.index)}});
    case StopListRow::Kind::CategoryHeader:
        return menu.categories.value(r.index).label();
    case StopListRow::Kind::Product:
        return menu.products.value(r.index).label();
    }
    return {};
}

// Must stay in step with the switch drawn in paintProduct(), which works out the same rectangle.
// In a viewport 400 wide the card ends at 383, so the switch starts at 383 - 16 - 52 = 315.
// Headers and rows out of range give an empty rectangle.
QRect StopListView::switchRect(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != StopListRow::Kind::Product)
        return {};
    const QRect card = rowRect(row).adjusted(kSide, 0, -kSide, -kCardGap);
    const QRect knob(card.right() - 16 - kSwitchW, card.center().y() - kSwitchH / 2, kSwitchW, kSwitchH);
    return visual(knob);
}

// Scrolls no further than needed, and not at all for a row in full view. A row from 118 to 188 in
// a viewport 100 high, scrolled to 0, moves the bar to 88.
void StopListView::ensureVisible(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = m_tops[row];
    const int bottom = m_tops[row + 1];
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void StopListView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(viewport()->rect(), rgba(palette::officePage));
    if (!m_index || !m_index->menu())
        return;
    const int offset = verticalScrollBar()->value();
    // Starts at the first row in sight instead of walking the whole list. Scrolled to the top, the
    // offset 0 falls in the 8 pixels above the first row, where rowAt() gives -1, so row 0 is set
    // by hand.
    int row = rowAt(offset);
    if (row < 0 && !m_rows.isEmpty() && offset < m_tops[0])
        row = 0;
    for (; row >= 0 && row < m_rows.size() && m_tops[row] - offset < viewport()->height(); ++row) {
        const QRect rect = rowRect(row);
        if (m_rows[row].kind == StopListRow::Kind::Product)
            paintProduct(painter, rect, m_rows[row]);
        else
            paintHeader(painter, rect, row);
    }
    // Comes after the drawing, so the places logged match what was just painted.
    logPlaces();
}

void StopListView::logPlaces()
{
    // Where each row in sight stands in the window, a product's at its
    // switch: for support logs and the end-to-end roads, which tap by name.
    if (!lcScreen().isInfoEnabled() || !m_index || !m_index->menu())
        return;
    QStringList placed;
    const QRect seen = viewport()->rect();
    for (int row = 0; row < m_rows.size(); ++row) {
        const QRect rect = rowRect(row);
        if (!seen.intersects(rect))
            continue;
        const bool product = m_rows[row].kind == StopListRow::Kind::Product;
        const QPoint centre = product ? switchRect(row).center() : rect.center();
        // A row cut off at the edge may have its centre out of sight, where a tap could not reach
        // it.
        if (!seen.contains(centre))
            continue;
        const QPoint at = viewport()->mapTo(window(), centre);
        const QString state =
            product ? (m_rows[row].stopped ? QStringLiteral(" (stopped)") : QStringLiteral(" (on sale)"))
                    : QString();
        // Gives entries such as "Soup (stopped)@341,120", in window coordinates.
        placed.append(QStringLiteral("%1%2@%3,%4").arg(rowText(row), state).arg(at.x()).arg(at.y()));
    }
    const QString text = placed.join(QStringLiteral(" | "));
    // This runs on each paint, so an unchanged set of places is not logged again.
    if (text == m_logged)
        return;
    m_logged = text;
    qCInfo(lcScreen).noquote() << QStringLiteral("places ") + objectName() + u':' << text;
}

void StopListView::paintHeader(QPainter &painter, const QRect &rect, int at) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const StopListRow::Kind kind = m_rows[at].kind;
    painter.setFont(kit::font(14, 700));
    painter.setPen(
        QColor::fromRgba(kind == StopListRow::Kind::StoppedHeader ? kRed : palette::officeSecondary));
    // The side margins are equal, so this rectangle needs no mirroring, only the alignment does.
    // AlignAbsolute keeps Qt from flipping the side chosen here a second time.
    const QRect text = rect.adjusted(kSide + 4, 12, -kSide - 4, -4);
    const QString label = rowText(at);
    painter.drawText(text, Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
}

void StopListView::paintProduct(QPainter &painter, const QRect &rect, const StopListRow &row) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const MenuProduct &product = m_index->menu()->products[row.index];
    // setRows() may have been given an empty function, and calling one throws, so it is tested
    // first.
    const bool busy = m_inFlight && m_inFlight(product.id);

    const QRect card = rect.adjusted(kSide, 0, -kSide, -kCardGap);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, QColor::fromRgba(palette::officeSurface));
    if (row.stopped) {
        painter.setPen(QPen(QColor::fromRgba(kRed), 1.5));
        painter.drawPath(shape);
    }

    // Text, as on a left-to-right screen, then mirrored.
    const int textLeft = card.left() + 16;
    // Leaves 12 pixels between text and switch. In a viewport 400 wide the text runs from 32 to
    // 303, and longer names are elided.
    const int textRight = card.right() - 16 - kSwitchW - 12;
    const QFontMetrics titleMetrics(kit::font(16, 600));
    const QFontMetrics lineMetrics(kit::font(13));
    const int block = titleMetrics.height() + 4 + lineMetrics.height();
    const int top = card.center().y() - block / 2;
    const QRect title(textLeft, top, textRight - textLeft, titleMetrics.height());
    painter.setFont(kit::font(16, 600));
    QColor titleColour = QColor::fromRgba(palette::officeText);
    if (row.stopped)
        titleColour.setAlphaF(0.5);
    painter.setPen(titleColour);
    painter.drawText(visual(title), start | Qt::AlignVCenter,
                     titleMetrics.elidedText(product.label(), Qt::ElideRight, title.width()));

    const ToolsL &t = toolsL();
    const int lineTop = top + titleMetrics.height() + 4;
    const QRect icon(textLeft, lineTop, lineMetrics.height(), lineMetrics.height());
    painter.setFont(kit::iconFont(lineMetrics.height() - 1));
    painter.setPen(QColor::fromRgba(row.stopped ? kRed : kGreen));
    painter.drawText(visual(icon), Qt::AlignCenter, QString(row.stopped ? icon::block : icon::check));
    const QRect state(icon.right() + 6, lineTop, textRight - icon.right() - 6, lineMetrics.height());
    painter.setFont(kit::font(13));
    painter.setPen(QColor::fromRgba(row.stopped ? kRed : palette::officeSecondary));
    painter.drawText(
        visual(state), start | Qt::AlignVCenter,
        lineMetrics.elidedText(row.stopped ? t.soldOut : t.onSale, Qt::ElideRight, state.width()));

    // The switch: red and to the end while on.
    const QRect knobRect(card.right() - 16 - kSwitchW, card.center().y() - kSwitchH / 2, kSwitchW, kSwitchH);
    // As a QRectF its right() is the true edge, left plus width, unlike QRect's last pixel; the
    // knob's place below relies on that.
    const QRectF track = QRectF(visual(knobRect));
    // Without save and restore the white brush would fill the next stopped card when its outline
    // is drawn, and the faded opacity would carry over to later rows.
    painter.save();
    if (busy)
        painter.setOpacity(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(row.stopped ? kRed : palette::officeOutline));
    painter.drawRoundedRect(track, kSwitchH / 2.0, kSwitchH / 2.0);
    const qreal d = kSwitchH - 6;
    // Stopped puts the knob at the reading end, which is the left on a right-to-left screen. The
    // knob is 26 wide with 3 around it: on a track from 315 to 367 it starts at 338 when at the
    // right and at 318 when at the left.
    const bool knobAtEnd = row.stopped != rtl;
    const qreal x = knobAtEnd ? track.right() - 3 - d : track.left() + 3;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 3, d, d));
    painter.restore();
}

// The scroll range depends on the viewport's height, so it is worked out again.
void StopListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void StopListView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange)
        relayout();
}

void StopListView::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // The event is in viewport coordinates while rowAt() wants content ones: scrolled by 100, a
    // tap at 30 looks up 130. The rectangles below are viewport ones again and take the tap as it
    // is.
    const int row = rowAt(at.y() + verticalScrollBar()->value());
    if (row < 0 || m_rows[row].kind != StopListRow::Kind::Product || !m_index || !m_index->menu())
        return;
    // The switch's end of the row, a finger's width around it.
    const QRect rect = rowRect(row);
    // Ends at the card's edge and leaves 16 pixels on both sides of the switch: in a viewport 400
    // wide it covers 299 to 382 around a switch at 315 to 366. It is as high as the row.
    const QRect slot =
        visual(QRect(rect.right() - kSide - kSwitchSlot, rect.top(), kSwitchSlot, rect.height()));
    if (!slot.contains(at))
        return;
    const StopListRow &r = m_rows[row];
    // A product whose change is still under way takes no second tap.
    if (m_inFlight && m_inFlight(m_index->menu()->products[r.index].id))
        return;
    Q_EMIT toggled(r.index, !r.stopped);
}

} // namespace velk::floor
