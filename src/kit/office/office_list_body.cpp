/*
 * Builds a list page capped at the office width, with an optional search field and filter above
 * its scrolling rows. The constructor makes the whole tree once, and later calls change only parts
 * of it: the rows are swapped, the list gives way to the no-matches text, or the bar is arranged
 * anew on a resize. The search field and filter stay the same widgets through all of this, which
 * is what keeps their state.
 */
#include "kit/office/office_list_body.h"

#include "i18n/l.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QBoxLayout>

namespace velk::kit {

QScrollArea *verticalScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Has to follow setWidget, which switches the content's background filling on by itself.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

OfficeListBody::OfficeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent)
    : QWidget(parent)
    , m_filter(options.filter)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.onSearch)
        m_search = new OfficeSearchField(options.onSearch, options.searchHint, false);
    if (m_search || m_filter) {
        m_topBar = new QWidget(inner);
        m_topBar->setObjectName(QStringLiteral("listTopBar"));
        auto *bar = new QBoxLayout(QBoxLayout::LeftToRight, m_topBar);
        bar->setContentsMargins(16, 16, 16, 4);
        if (m_search)
            m_search->setParent(m_topBar);
        if (m_filter)
            m_filter->setParent(m_topBar);
        column->addWidget(m_topBar);
    }

    m_noMatches = plainLabel(l().nothingFound, 15, 400, palette::officeSecondary, inner);
    m_noMatches->setObjectName(QStringLiteral("listNoMatches"));
    m_noMatches->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noMatches->setContentsMargins(16, 40, 16, 0);
    bindTexts(m_noMatches, [this] { m_noMatches->setText(l().nothingFound); });
    // Shares its stretch with the scroll area below. setNoMatches keeps exactly one of the two
    // visible, and that one gets the remaining height.
    column->addWidget(m_noMatches, 1);

    m_rows = new QWidget;
    auto *rows = new QVBoxLayout(m_rows);
    if (m_topBar)
        rows->setContentsMargins(16, 12, 16, 16);
    else
        rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(0);
    m_scroll = verticalScroll(m_rows, inner);
    m_scroll->setObjectName(QStringLiteral("listScroll"));
    column->addWidget(m_scroll, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new OfficeWidthBox(inner, options.wide ? kOfficeWidePageWidth : kOfficePageWidth, this);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    outer->addWidget(box);
    // Comes after the label, rows and scroll area exist, because it uses all three.
    setChildren(children, options.noMatches);
    placeTopBar();
}

QWidget *officeListBody(const QList<QWidget *> &children, OfficeListOptions options, QWidget *parent)
{
    return new OfficeListBody(children, std::move(options), parent);
}

// The list owns its children and deletes the old ones later, from the event loop, so a row may
// cause its own replacement. Pass new widgets, not ones already in the list, and no null pointers.
void OfficeListBody::setChildren(const QList<QWidget *> &children, bool noMatches)
{
    auto *rows = static_cast<QVBoxLayout *>(m_rows->layout());
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (QWidget *child : children) {
        child->setParent(m_rows);
        rows->addWidget(child);
    }
    rows->addStretch(1);
    setNoMatches(noMatches);
}

// Only switches visibility. The rows stay alive behind the text, so a later call with false brings
// them back unchanged.
void OfficeListBody::setNoMatches(bool noMatches)
{
    m_noMatches->setVisible(noMatches);
    m_scroll->setVisible(!noMatches);
}

void OfficeListBody::placeTopBar()
{
    if (!m_topBar)
        return;
    auto *bar = static_cast<QBoxLayout *>(m_topBar->layout());
    const int windowWidth = window() ? window()->width() : width();
    const bool oneRow = !(m_search && m_filter) || windowWidth >= kOneRowWidth;
    // Skips the work unless the window crossed 600 px. An empty bar is always filled, whatever
    // m_oneRow says.
    if (bar->count() > 0 && oneRow == m_oneRow)
        return;
    m_oneRow = oneRow;
    while (QLayoutItem *item = bar->takeAt(0))
        delete item;
    if (m_search && m_filter) {
        bar->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        bar->setSpacing(oneRow ? 12 : 8);
        bar->addWidget(m_search, 1);
        if (oneRow) {
            m_filter->setFixedWidth(kFilterWidth);
        } else {
            // Undoes both limits set by setFixedWidth, so the stacked filter can take the full
            // width.
            m_filter->setMinimumWidth(0);
            m_filter->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        bar->addWidget(m_filter, oneRow ? 0 : 1);
    } else {
        bar->addWidget(m_search ? static_cast<QWidget *>(m_search) : m_filter, 1);
    }
}

void OfficeListBody::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTopBar();
}

} // namespace velk::kit
