/*
 * Shows the payroll rows in one of two panels, wide or narrow, according to the widget's own
 * width. The rows, search and currency from setData() are kept, so fill() can rebuild the lines
 * without the caller when a resize switches the layout. m_wide says which panel is in use, and
 * panel() and rows() go by it. A tap on an employee's line goes to the callback given at
 * construction.
 */
#include "office/ui/payroll_table_view.h"

#include "i18n/payroll_l.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_row_places.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/payroll_table.h"

#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace velk::office {

namespace {

OfficeListPanel *tablePanel(bool wide, QWidget *parent)
{
    const PayrollL &t = payrollL();
    QList<OfficeCell> header;
    const QStringList captions = PayrollTable::captions(t, wide);
    // The numbers 4 and 3 and the alignments are the same as those fill() gives its cells; change
    // them in both places, or header and figures no longer match.
    for (qsizetype i = 0; i < captions.size(); ++i)
        header.append({captions[i], i == 0 ? 4 : 3, i == 0 ? Qt::AlignLeading : Qt::AlignTrailing});
    auto *panel = new OfficeListPanel(new OfficeTableRows, officeTableHeader(header), parent);
    panel->setObjectName(wide ? QStringLiteral("payrollWideTable") : QStringLiteral("payrollNarrowTable"));
    return panel;
}

} // namespace

PayrollTableView::PayrollTableView(std::function<void(int row)> onOpen, QWidget *parent)
    : QWidget(parent)
    , m_onOpen(std::move(onOpen))
    , m_rows(Json::array())
{
    setObjectName(QStringLiteral("payrollTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);
    m_widePanel = tablePanel(true, this);
    m_narrowPanel = tablePanel(false, this);
    column->addWidget(m_widePanel);
    column->addWidget(m_narrowPanel);
    // Matches m_wide, which starts as true; fill() later sets both panels from the real width.
    m_narrowPanel->hide();
    // Where each employee's line stands ("places payrollRows: name@x,y").
    new OfficeRowPlaces(m_widePanel, QStringLiteral("payrollRows"));
    new OfficeRowPlaces(m_narrowPanel, QStringLiteral("payrollRows"));
}

QSize PayrollTableView::minimumSizeHint() const
{
    // A box layout leaves hidden widgets out, so the height is that of the panel in use.
    return {0, layout()->minimumSize().height()};
}

OfficeListPanel *PayrollTableView::panel() const
{
    return m_wide ? m_widePanel : m_narrowPanel;
}

OfficeTableRows *PayrollTableView::rows() const
{
    return panel()->rows();
}

bool PayrollTableView::setData(const Json &rows, const QString &query, const QString &currency)
{
    m_rows = rows;
    m_query = query;
    m_currency = currency;
    fill();
    // Read from the panel just filled, so fill() has to run first. The parameter hides the method
    // of the same name, hence this->.
    return rows.is_array() && !this->rows()->all().isEmpty();
}

void PayrollTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds when the layout changes, not on each step of a resize.
    if (PayrollTable::isWide(event->size().width()) != m_wide)
        fill();
}

void PayrollTableView::fill()
{
    // Set before anything else, since rows() at the end picks its panel by m_wide. The other panel
    // keeps its old lines until a fill() switches to it.
    m_wide = PayrollTable::isWide(width());
    m_widePanel->setVisible(m_wide);
    m_narrowPanel->setVisible(!m_wide);
    const QList<PayrollTableLine> lines =
        PayrollTable::lines(m_rows, m_query, m_wide, m_wide ? m_currency : QString(), payrollL());
    QPointer<PayrollTableView> self(this);
    QList<OfficeTableRow> shown;
    for (const PayrollTableLine &line : lines) {
        QList<OfficeCell> cells{{line.name, 4, Qt::AlignLeading}};
        for (const QString &figure : line.figures)
            cells.append({figure, 3, Qt::AlignTrailing});
        // The name is cell 0, so with four figures there are five cells and last is 4. That cell
        // gets the heavier type, and the error colour when the line is negative.
        const int last = int(cells.size()) - 1;
        OfficeTableRowOptions options{.fitCells = true, .strong = true};
        options.weights.insert(last, line.total ? 700 : 600);
        if (line.negative)
            options.colors.insert(last, palette::error);
        if (line.total) {
            options.weights.insert(0, 700);
        } else {
            options.sub = line.hours;
            // Passes on line.row, not the line's place in the list. When the search keeps a single
            // employee, their line comes first but must still open their own row.
            options.onTap = [self, row = line.row] {
                if (self && self->m_onOpen)
                    self->m_onOpen(row);
            };
        }
        shown.append(officeTableRow(cells, options));
    }
    rows()->setRows(shown);
}

} // namespace velk::office
