/*
 * Shows tile groups as cards in columns, or as one compact grid when ColumnLayout says so, inside
 * a scroll area whose body it sizes by hand. Cards and compact grid are both kept up to date by
 * setGroups(), and relayout() shows one and hides the other. New groups, a new limit, a resized
 * viewport and a changed writing direction all end in relayout().
 */
#include "office/ui/column_grid.h"

#include "office/ui/group_column_card.h"
#include "office/ui/group_grid.h"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace velk::office {

TileColumnGrid::TileColumnGrid(QList<TileGroup> groups, bool light, std::optional<int> columnLimit,
                               QWidget *parent)
    : QWidget(parent)
    , m_light(light)
    , m_limit(columnLimit)
{
    setObjectName(QStringLiteral("tileColumnGrid"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_body = new QWidget;
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll);
    m_compact = new GroupGrid({}, m_light, m_body);
    m_compact->hide();
    setGroups(std::move(groups));
}

void TileColumnGrid::setGroups(QList<TileGroup> groups)
{
    m_groups = std::move(groups);
    // Cards are matched by position: surplus ones go from the end, the rest take the new group at
    // their index. m_cards and m_groups thus end up equally long, which relayout() needs when it
    // looks cards up by group index.
    while (m_cards.size() > m_groups.size())
        delete m_cards.takeLast();
    for (qsizetype i = 0; i < m_groups.size(); ++i) {
        if (i < m_cards.size())
            m_cards[i]->setGroup(m_groups[i]);
        else
            m_cards.append(new GroupColumnCard(m_groups[i], m_light, m_body));
    }
    m_compact->setGroups(m_groups);
    relayout();
}

void TileColumnGrid::setColumnLimit(std::optional<int> limit)
{
    m_limit = limit;
    relayout();
}

bool TileColumnGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void TileColumnGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
    QWidget::changeEvent(event);
}

void TileColumnGrid::relayout()
{
    // Placing the body may bring the scroll bar and resize the viewport.
    if (m_placing)
        return;
    m_placing = true;
    const int width = m_scroll->viewport()->width();
    m_layout = ColumnLayout::of(m_groups, width, m_limit, layoutDirection());
    const int margin = int(ColumnLayout::kMargin);
    const int gap = int(ColumnLayout::kGap);
    int bottom = margin;
    if (m_layout.kind == ColumnLayout::Kind::Compact) {
        for (GroupColumnCard *card : std::as_const(m_cards))
            card->hide();
        bottom = m_compact->heightForWidth(width);
        m_compact->setGeometry(0, 0, width, bottom);
        m_compact->show();
    } else {
        m_compact->hide();
        // Edges are rounded, not widths, so equal slots keep equal gaps.
        const auto place = [](GroupColumnCard *card, double x, double w, int y) {
            // For example, x 10.4 and width 100.4 give the edges 10 and 111, so the card is 101
            // wide.
            const int left = int(std::lround(x));
            const int cardWidth = int(std::lround(x + w)) - left;
            const int height = card->heightForWidth(cardWidth);
            card->setGeometry(left, y, cardWidth, height);
            card->show();
            return y + height + int(ColumnLayout::kGap);
        };
        int underWide = margin;
        if (m_layout.wideGroup >= 0)
            underWide = place(m_cards[m_layout.wideGroup], m_layout.wideX, m_layout.wideWidth, margin);
        for (qsizetype k = 0; k < m_layout.columnSlots.size(); ++k) {
            const ColumnSlot &slot = m_layout.columnSlots[k];
            // The wide card stands over the last two columns: of four, columns 2 and 3 start under
            // it, 0 and 1 at the top margin.
            const bool belowWide = m_layout.wideGroup >= 0 && k >= m_layout.columnSlots.size() - 2;
            int y = belowWide ? underWide : margin;
            for (int group : slot.groups)
                y = place(m_cards[group], slot.x, slot.width, y);
            // place() returns the y for a next card, one gap past this one; at the foot of a
            // column the margin takes that gap's place.
            bottom = std::max(bottom, y - gap + margin);
        }
        bottom = std::max(bottom, underWide - gap + margin);
    }
    m_body->resize(width, bottom);
    m_placing = false;
    // Once more for the width the scroll bar left; a second change would
    // only take it away again.
    if (m_scroll->viewport()->width() != width && !m_retried) {
        // Set only around the nested call, so that call cannot start a third pass, while a later
        // resize may retry again.
        m_retried = true;
        relayout();
        m_retried = false;
    }
}

} // namespace velk::office
