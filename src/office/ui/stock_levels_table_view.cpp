/*
 * Shows stock levels as a table in a wide or a narrow form, under a line that totals the rows
 * matching the search. New levels and a window crossing the width limit both go through fill(),
 * which picks the form, rebuilds the rows from m_levels and ends in applyQuery(). A new search
 * runs applyQuery() alone, which filters the rows in place and sums them again. Row numbers are
 * indexes into m_levels throughout, filtered or not.
 */
#include "office/ui/stock_levels_table_view.h"

#include "core/numbers/format.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The header cells have to agree with those fill() makes for the same form: 5, 3, 3, 3 when wide
// and 5, 3, 3 when narrow.
OfficeListPanel *tablePanel(bool wide, QWidget *parent)
{
    const StockLevelsL &t = stockLevelsL();
    QList<OfficeCell> header{{t.nameColumn, 5, Qt::AlignLeading}, {t.balanceColumn, 3, Qt::AlignTrailing}};
    if (wide)
        header.append({t.costPerUnit, 3, Qt::AlignTrailing});
    header.append({t.valueColumn, 3, Qt::AlignTrailing});
    auto *panel = new OfficeListPanel(new OfficeTableRows, officeTableHeader(header), parent);
    panel->setObjectName(wide ? QStringLiteral("stockLevelsWideTable")
                              : QStringLiteral("stockLevelsNarrowTable"));
    return panel;
}

// The marks are independent: a low level with an expiry gets two, the low one first. Any expiry
// that is set yields a mark, either expired or soon.
QList<OfficeCellMark> marksOf(const StockLevel &level)
{
    QList<OfficeCellMark> marks;
    if (level.low())
        marks.append({icon::warningAmber, QString(), palette::warning});
    if (level.expiry) {
        const StockExpiryL &t = stockExpiryL();
        marks.append(level.expired() ? OfficeCellMark{icon::eventBusy, t.badgeExpired, palette::error}
                                     : OfficeCellMark{icon::schedule, t.badgeSoon, palette::warning});
    }
    return marks;
}

} // namespace

StockLevelsTableView::StockLevelsTableView(std::function<void(int row)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("stockLevelsTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_total = plainLabel(QString(), 16, 700, palette::officeText, this);
    m_total->setObjectName(QStringLiteral("stockLevelsTotal"));
    m_total->setContentsMargins(4, 0, 4, 0);
    column->addWidget(m_total);
    m_widePanel = tablePanel(true, this);
    m_narrowPanel = tablePanel(false, this);
    column->addWidget(m_widePanel);
    column->addWidget(m_narrowPanel);
    m_narrowPanel->hide();
}

OfficeListPanel *StockLevelsTableView::panel() const
{
    return m_wide ? m_widePanel : m_narrowPanel;
}

OfficeTableRows *StockLevelsTableView::rows() const
{
    return panel()->rows();
}

void StockLevelsTableView::setLevels(QList<StockLevel> levels)
{
    m_levels = std::move(levels);
    fill();
}

bool StockLevelsTableView::setQuery(const QString &query)
{
    m_query = query;
    applyQuery();
    return rows()->rowCount() > 0;
}

void StockLevelsTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit refills: a window going from 700 to 650 keeps its rows, one going
    // from 650 to 590 changes tables.
    if ((window()->width() >= kWideWindow) != m_wide)
        fill();
}

void StockLevelsTableView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Before the view is placed in its window, window() can be another widget with another width,
    // so the form is checked again on show.
    if ((window()->width() >= kWideWindow) != m_wide)
        fill();
}

void StockLevelsTableView::fill()
{
    // Set first, because rows() below picks the table by it. The hidden table keeps its old rows
    // until a crossing makes it the visible one and refills it.
    m_wide = window()->width() >= kWideWindow;
    m_widePanel->setVisible(m_wide);
    m_narrowPanel->setVisible(!m_wide);
    QPointer<StockLevelsTableView> self(this);
    QList<OfficeTableRow> shown;
    shown.reserve(m_levels.size());
    for (int i = 0; i < m_levels.size(); ++i) {
        const StockLevel &level = m_levels[i];
        OfficeTableRowOptions options{.onTap = [self, i] {
            if (self && self->m_onOpen)
                self->m_onOpen(i);
        }};
        options.marks = marksOf(level);
        // Negative wins over low for the colour of the balance; marksOf() decides on the low mark
        // separately.
        if (level.negative())
            options.colors[1] = palette::error;
        else if (level.low())
            options.colors[1] = palette::warning;
        QList<OfficeCell> cells{{level.name, 5, Qt::AlignLeading},
                                {level.balanceText(), 3, Qt::AlignTrailing}};
        // The option keys are cell positions. The value is cell 3 when wide but cell 2 when
        // narrow, where the cost moves under the balance, so its weight moves too.
        if (m_wide) {
            cells.append({level.costText(), 3, Qt::AlignTrailing});
            options.colors[2] = palette::officeSecondary;
            options.weights[3] = 600;
        } else {
            options.cellSubs[1] = level.costText();
            options.weights[2] = 600;
        }
        cells.append({level.valueText(), 3, Qt::AlignTrailing});
        shown.append(officeTableRow(cells, options));
    }
    rows()->setRows(shown);
    applyQuery();
}

void StockLevelsTableView::applyQuery()
{
    QList<int> kept;
    for (int i = 0; i < m_levels.size(); ++i) {
        if (m_levels[i].matches(m_query))
            kept.append(i);
    }
    m_sum = StockLevel::total(m_levels, kept);
    // The filter keeps its own copy of the indexes. The loop above adds them in ascending order,
    // which the binary search depends on.
    if (kept.size() == m_levels.size())
        rows()->setFilter({});
    else
        rows()->setFilter([kept](int row) { return std::binary_search(kept.begin(), kept.end(), row); });
    // The amount keeps its order in a right-to-left sentence.
    m_total->setText(
        fmt(stockLevelsL().totalLine, {{QStringLiteral("sum"), figuresInSentence(formatMoney(m_sum))}}));
    m_total->setVisible(!kept.isEmpty());
}

} // namespace velk::office
