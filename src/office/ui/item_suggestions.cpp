/*
 * Draws a scrolling list of names and units by hand and reports the chosen row by its index.
 * setEntries replaces the rows and highlights the first; the arrows of moveHighlight or a left
 * click move the highlight, and chooseHighlighted passes it to the callback. Painting, hit testing
 * and scrolling share one geometry: rows of rowHeight stacked from content y 1 and shifted by the
 * scroll bar's value, so a change to it has to be made in each of them.
 */
#include "office/ui/item_suggestions.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace velk::office {

namespace {

constexpr int kSuggestionPadding = 14;

} // namespace

ItemSuggestions::ItemSuggestions(std::function<void(int)> onChosen, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("itemSuggestions"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    kit::setFont(viewport(), 14);
    viewport()->setAutoFillBackground(false);
    hide();
}

void ItemSuggestions::setEntries(QList<Entry> entries)
{
    m_entries = std::move(entries);
    // -1 stands for no row, so chooseHighlighted does nothing on an empty list.
    m_highlighted = m_entries.isEmpty() ? -1 : 0;
    verticalScrollBar()->setValue(0);
    updateRange();
    viewport()->update();
}

int ItemSuggestions::rowHeight() const
{
    return std::max(40, QFontMetrics(kit::font(14)).height() + 20);
}

int ItemSuggestions::wantedHeight() const
{
    // The 2 is a pixel of frame above and below the rows: 3 rows of 40 want 122, while 8 would
    // need 322 and get 300.
    return std::min<int>(kMaxHeight, int(m_entries.size()) * rowHeight() + 2);
}

QRect ItemSuggestions::rowRect(int index) const
{
    return {0, 1 + index * rowHeight() - verticalScrollBar()->value(), viewport()->width(), rowHeight()};
}

void ItemSuggestions::moveHighlight(int step)
{
    if (m_entries.isEmpty())
        return;
    m_highlighted = std::clamp(m_highlighted + step, 0, int(m_entries.size()) - 1);
    // `top` is in content coordinates. With rows of 40 and a viewport of 122, going from row 2 to
    // row 3 gives top 121, and 121 + 40 + 1 - 122 scrolls to 40, just enough for the row and the
    // frame.
    const int top = 1 + m_highlighted * rowHeight();
    QScrollBar *bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top - 1);
    else if (top + rowHeight() > bar->value() + viewport()->height())
        bar->setValue(top + rowHeight() + 1 - viewport()->height());
    viewport()->update();
}

void ItemSuggestions::chooseHighlighted()
{
    if (m_highlighted >= 0 && m_highlighted < m_entries.size() && m_onChosen)
        m_onChosen(m_highlighted);
}

void ItemSuggestions::updateRange()
{
    const int content = int(m_entries.size()) * rowHeight() + 2;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(rowHeight());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

void ItemSuggestions::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

void ItemSuggestions::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), rgba(palette::officeSurface));
    const QColor divider = rgba(palette::officeOutline);
    const QFont nameFont = kit::font(14);
    const QFont unitFont = kit::font(12);
    const int unitWidth = QFontMetrics(unitFont).horizontalAdvance(QStringLiteral("pcs")) + 24;
    // The row that covers the top edge: scrolled by 85 with rows of 40, 84 / 40 gives row 2, which
    // spans 81 to 120.
    const int first = std::max(0, (verticalScrollBar()->value() - 1) / rowHeight());
    for (int i = first; i < m_entries.size(); ++i) {
        const QRect row = rowRect(i);
        if (row.top() > viewport()->height())
            break;
        if (i == m_highlighted)
            painter.fillRect(row, atPercent(palette::accent, 10));
        if (i > 0)
            painter.fillRect(QRect(row.left(), row.top() - 1, row.width(), 1), divider);
        const QRect inner = row.adjusted(kSuggestionPadding, 0, -kSuggestionPadding, 0);
        const Entry &entry = m_entries[i];
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const Qt::Alignment start = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
        const Qt::Alignment end = QStyle::visualAlignment(layoutDirection(), Qt::AlignTrailing);
        // The unit's room is taken from the name's trailing side, which is the left in a
        // right-to-left layout.
        QRect nameBox = inner.adjusted(rtl ? unitWidth : 0, 0, rtl ? 0 : -unitWidth, 0);
        painter.setFont(nameFont);
        painter.setPen(rgba(palette::officeText));
        painter.drawText(nameBox, int(start | Qt::AlignVCenter),
                         QFontMetrics(nameFont).elidedText(entry.name, Qt::ElideRight, nameBox.width()));
        painter.setFont(unitFont);
        painter.setPen(rgba(palette::officeSecondary));
        painter.drawText(inner, int(end | Qt::AlignVCenter), entry.unit);
    }
    painter.setPen(QPen(divider, 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, over the rows; the half pixel inset puts the one pixel pen on whole pixels
    // inside the viewport.
    painter.drawRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ItemSuggestions::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Reverses rowRect. A click on the top frame line gives -1, and -1 / 40 is 0 in C++, so y is
    // tested as well, or that click would choose row 0.
    const int y = event->position().toPoint().y() + verticalScrollBar()->value() - 1;
    const int index = y / rowHeight();
    if (y >= 0 && index < m_entries.size()) {
        m_highlighted = index;
        chooseHighlighted();
    }
}

} // namespace velk::office
