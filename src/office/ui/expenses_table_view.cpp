/*
 * Shows expense lines in one of two prebuilt panels, a four-column and a two-column one, with the
 * total of the matching lines above. setLines() stores the data and calls fill(), which picks the
 * panel by the window's width, builds its rows and ends in applyQuery(). setQuery() goes straight
 * to applyQuery(), so typing in a search filters existing rows without building them again. Only
 * the panel in use is filled; the other keeps whatever rows it had until the width crosses
 * kWideWindow and fill() runs for it.
 */
#include "office/ui/expenses_table_view.h"

#include "core/numbers/format.h"
#include "i18n/expenses_l.h"
#include "i18n/string_table.h"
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

// The header's numbers and alignments must stay equal to those of the cells built in fill(), or
// captions and columns drift apart.
OfficeListPanel *tablePanel(bool wide, QWidget *parent)
{
    const ExpensesL &t = expensesL();
    QList<OfficeCell> header;
    if (wide)
        header = {{t.dateLabel, 2, Qt::AlignLeading},
                  {t.categoryLabel, 4, Qt::AlignLeading},
                  {t.noteLabel, 4, Qt::AlignLeading},
                  {t.amountLabel, 3, Qt::AlignTrailing}};
    else
        header = {{t.categoryLabel, 4, Qt::AlignLeading}, {t.amountLabel, 3, Qt::AlignTrailing}};
    auto *panel = new OfficeListPanel(new OfficeTableRows, officeTableHeader(header), parent);
    panel->setObjectName(wide ? QStringLiteral("expensesWideTable") : QStringLiteral("expensesNarrowTable"));
    return panel;
}

} // namespace

ExpensesTableView::ExpensesTableView(std::function<void(int row)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("expensesTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_total = plainLabel(QString(), 16, 700, palette::officeText, this);
    m_total->setObjectName(QStringLiteral("expensesTotal"));
    m_total->setContentsMargins(4, 0, 4, 0);
    // The column's width comes from the page, never from the total's text:
    // a layout sizing itself to the text would measure ten thousand rows at
    // that narrow width before the first frame.
    m_total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_total);
    m_widePanel = tablePanel(true, this);
    m_narrowPanel = tablePanel(false, this);
    column->addWidget(m_widePanel);
    column->addWidget(m_narrowPanel);
    // Just a starting state: fill() sets the visibility of both panels from the real window width.
    m_narrowPanel->hide();
}

OfficeListPanel *ExpensesTableView::panel() const
{
    return m_wide ? m_widePanel : m_narrowPanel;
}

// Follows m_wide, so m_wide has to be up to date before rows are set, filtered or counted through
// this.
OfficeTableRows *ExpensesTableView::rows() const
{
    return panel()->rows();
}

QString ExpensesTableView::money(qint64 amount) const
{
    // The space stays without a currency: the amount reads the same either way.
    return formatMoney(amount) + u' ' + m_currency;
}

// m_query is left as it was, so a search in progress also applies to the new lines.
void ExpensesTableView::setLines(QList<ExpenseLine> lines, const QString &currency)
{
    m_lines = std::move(lines);
    m_currency = currency;
    fill();
}

// The filter is applied before the count is read, so the answer belongs to the new query.
bool ExpensesTableView::setQuery(const QString &query)
{
    m_query = query;
    applyQuery();
    return rows()->rowCount() > 0;
}

void ExpensesTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The window's width decides, not this widget's own. A resize that stays on the same side of
    // kWideWindow skips the rebuild of the rows.
    if ((window()->width() >= kWideWindow) != m_wide)
        fill();
}

// Before it is shown, the widget may have been filled outside its final window, where window()
// gave another width; the choice is checked again here.
void ExpensesTableView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if ((window()->width() >= kWideWindow) != m_wide)
        fill();
}

void ExpensesTableView::fill()
{
    const ExpensesL &t = expensesL();
    // Set first, because the cells below and rows() both depend on it.
    m_wide = window()->width() >= kWideWindow;
    m_widePanel->setVisible(m_wide);
    m_narrowPanel->setVisible(!m_wide);
    QPointer<ExpensesTableView> self(this);
    QList<OfficeTableRow> shown;
    shown.reserve(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        const ExpenseLine &line = m_lines[i];
        // The index is the position in m_lines, not among the filtered rows, so the callback names
        // the same line whatever the search hides. The second test allows for an empty callback.
        OfficeTableRowOptions options{.onTap = [self, i] {
            if (self && self->m_onOpen)
                self->m_onOpen(i);
        }};
        QList<OfficeCell> cells;
        if (m_wide) {
            cells = {{line.date, 2, Qt::AlignLeading},
                     {line.category, 4, Qt::AlignLeading},
                     {line.note, 4, Qt::AlignLeading, 0, std::nullopt, 2},
                     {money(line.amount), 3, Qt::AlignTrailing}};
            options.colors = {{0, palette::officeSecondary}, {2, palette::officeSecondary}};
            options.weights = {{1, 700}, {3, 700}};
            options.subCell = 1;
            if (line.wholeOrganisation)
                options.sub = t.wholeOrganisation;
        } else {
            cells = {{line.category, 4, Qt::AlignLeading}, {money(line.amount), 3, Qt::AlignTrailing}};
            options.weights = {{0, 700}, {1, 700}};
            const QString under = line.dateAndNote();
            options.sub = line.wholeOrganisation ? t.wholeOrganisation + u'\n' + under : under;
        }
        shown.append(officeTableRow(cells, options));
    }
    // The rows go in before the filter, whose indexes refer to them. A newly chosen panel also
    // gets the current query this way.
    rows()->setRows(shown);
    applyQuery();
}

// Collects the matching indexes and their sum in one pass, so filter and total cannot disagree.
// With amounts 500, 200 and 300 and matches at 0 and 2, kept is [0, 2], m_sum is 800 and the
// filter turns row 1 away.
void ExpensesTableView::applyQuery()
{
    QList<int> kept;
    m_sum = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].matches(m_query)) {
            kept.append(i);
            m_sum += m_lines[i].amount;
        }
    }
    // When every line matches, an empty filter spares a search for each row; an empty list takes
    // this branch too, as 0 equals 0. Otherwise the lambda keeps its own copy of kept, which
    // outlives this call. The loop adds indexes in rising order, and binary_search needs that
    // order.
    if (kept.size() == m_lines.size())
        rows()->setFilter({});
    else
        rows()->setFilter([kept](int row) { return std::binary_search(kept.begin(), kept.end(), row); });
    // The amount keeps its order in a right-to-left sentence.
    m_total->setText(
        fmt(expensesL().totalTemplate, {{QStringLiteral("amount"), figuresInSentence(money(m_sum))}}));
    // With no match the total is hidden rather than shown as zero.
    m_total->setVisible(!kept.isEmpty());
}

} // namespace velk::office
