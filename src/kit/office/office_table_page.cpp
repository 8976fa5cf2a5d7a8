/*
 * Assembles a page with error, empty and list states around one table, and picks the state from
 * the data a subclass reports. After a load the subclass can rebuild the rows with refillTable()
 * and choose the state with showTable(). The search text is kept in the page, so it outlasts a
 * refill.
 */
#include "kit/office/office_table_page.h"

#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

namespace velk::kit {

// The base gets copies of the option fields, not moved ones, because the body below still reads
// the name.
OfficeTablePage::OfficeTablePage(OfficeTablePageOptions options, QWidget *parent)
    : OfficeLoadPage({.title = options.title,
                      .load = options.load,
                      .refreshName = options.name + QStringLiteral("Refresh"),
                      .userId = options.userId,
                      .footerActions = options.footerActions},
                     parent)
    , m_logCaption(options.logCaption)
{
    // A reference into options. It stays valid after options.table is moved away, since the name
    // itself is not moved.
    const QString &name = options.name;
    setObjectName(name + QStringLiteral("Screen"));
    // It loads on opening, on retry and after its own changes.
    refreshButton()->hide();
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(name + QStringLiteral("Error"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(options.emptyText, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(name + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    options.table.name = name;
    m_table = new OfficeTotalledTable(std::move(options.table));
    // The guarded pointer turns null when the page is destroyed, so a late search callback returns
    // instead of touching a dead page.
    QPointer<OfficeTablePage> self(this);
    m_list = new OfficeListBody({m_table},
                                {.onSearch =
                                     [self](const QString &query) {
                                         if (!self)
                                             return;
                                         self->m_query = query;
                                         self->m_list->setNoMatches(!self->m_table->setQuery(query));
                                     },
                                 .wide = true},
                                body());
    m_list->setObjectName(name + QStringLiteral("List"));
    addState(QStringLiteral("list"), m_list);
    new ScreenPlaces(this);
}

void OfficeTablePage::refillTable()
{
    m_table->refill();
    // The new rows must be in place before the kept query is applied, or the no-matches state
    // would tell of the old rows.
    m_list->setNoMatches(!m_table->setQuery(m_query));
}

void OfficeTablePage::showTable(const Shown &shown)
{
    // The order decides: an error wins even when rows are known, and a missing count means
    // loading, unlike a count of 0.
    if (shown.error)
        showFailure(m_error, *shown.error, shown.retry);
    else if (!shown.rows)
        showLoading();
    else if (*shown.rows == 0)
        showState(m_empty);
    else
        showState(m_list);
    // A count of -1 in the log stands for nothing loaded yet.
    qCInfo(lcScreen).noquote() << m_logCaption + u':' << showing() << shown.rows.value_or(-1) << "rows,"
                               << (m_table->totalLabel()->isVisible() ? m_table->totalLabel()->text()
                                                                      : QString());
}

} // namespace velk::kit
