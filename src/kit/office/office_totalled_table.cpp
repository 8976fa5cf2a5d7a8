#include "kit/office/office_totalled_table.h"

#include "kit/office/office_list_panel.h"
#include "kit/office/office_row_places.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::kit {

OfficeTotalledTable::OfficeTotalledTable(OfficeTotalledTableOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(m_options.name + QStringLiteral("Table"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_total = plainLabel(QString(), 16, 700, palette::officeText, this);
    m_total->setObjectName(m_options.name + QStringLiteral("Total"));
    m_total->setContentsMargins(4, 0, 4, 0);
    // The column's width comes from the page, never from the total's text:
    // a layout sizing itself to the text would measure every row at that
    // narrow width before the first frame.
    m_total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_total->hide();
    column->addWidget(m_total);
    m_widePanel = tablePanel(true);
    m_narrowPanel = tablePanel(false);
    column->addWidget(m_widePanel);
    column->addWidget(m_narrowPanel);
    m_narrowPanel->hide();
}

OfficeListPanel *OfficeTotalledTable::tablePanel(bool wide)
{
    auto *panel = new OfficeListPanel(new OfficeTableRows, officeTableHeader(m_options.header(wide)), this);
    panel->setObjectName(m_options.name +
                         (wide ? QStringLiteral("WideTable") : QStringLiteral("NarrowTable")));
    // Both layouts say their rows under one caption: only the shown one speaks.
    new OfficeRowPlaces(panel, m_options.name + QStringLiteral("Rows"));
    return panel;
}

OfficeListPanel *OfficeTotalledTable::panel() const
{
    return m_wide ? m_widePanel : m_narrowPanel;
}

OfficeTableRows *OfficeTotalledTable::rows() const
{
    return panel()->rows();
}

bool OfficeTotalledTable::wideWindow() const
{
    return window()->width() >= m_options.wideWindow;
}

void OfficeTotalledTable::refill()
{
    m_wide = wideWindow();
    m_widePanel->setVisible(m_wide);
    m_narrowPanel->setVisible(!m_wide);
    // The layout not shown keeps no rows: fresh data would leave them stale.
    (m_wide ? m_narrowPanel : m_widePanel)->rows()->setRows({});
    rows()->setRows(m_options.count(),
                    [row = m_options.row, wide = m_wide](int index) { return row(index, wide); });
    applyQuery();
}

bool OfficeTotalledTable::setQuery(const QString &query)
{
    m_query = query;
    applyQuery();
    return rows()->rowCount() > 0;
}

void OfficeTotalledTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (wideWindow() != m_wide)
        refill();
}

void OfficeTotalledTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (wideWindow() != m_wide)
        refill();
}

void OfficeTotalledTable::applyQuery()
{
    const int count = rows()->count();
    QList<int> kept;
    kept.reserve(count);
    // An empty search (or spaces) keeps every row: nothing to ask of them.
    const bool every = m_query.trimmed().isEmpty();
    for (int i = 0; i < count; ++i) {
        if (every || m_options.matches(i, m_query))
            kept.append(i);
    }
    if (kept.size() == count)
        rows()->setFilter({});
    else
        rows()->setFilter([kept](int row) { return std::binary_search(kept.begin(), kept.end(), row); });
    m_total->setText(m_options.total(kept));
    m_total->setVisible(!kept.isEmpty());
}

} // namespace velk::kit
