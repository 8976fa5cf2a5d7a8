/*
 * Switches a records page between its error, loading, empty and list states. showRecords() takes a
 * snapshot of the state and decides in a fixed order: an error first, then loading while no answer
 * is held, then showList(). showList() fills the rows, shows them and logs them. A lead widget
 * changes the layout: the empty text then sits under the lead inside the list, instead of being a
 * state of its own.
 */
#include "kit/office/office_records_page.h"

#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_row_places.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QLabel>
#include <QStackedWidget>

namespace velk::kit {

// The options are copied, not moved, because the button beside them reads addText and the order of
// evaluating arguments is not fixed.
OfficeRecordsPage::OfficeRecordsPage(OfficeRecordsPageOptions options, QWidget *parent)
    : OfficeRecordsPage(options, new BarButton(icon::addCircleOutline, options.addText, {.light = true}),
                        parent)
{}

// The base is built before m_load is set, so its load action goes through this and reads m_load
// only when run; it must not run during construction.
OfficeRecordsPage::OfficeRecordsPage(OfficeRecordsPageOptions options, BarButton *add, QWidget *parent)
    : OfficeLoadPage({.title = options.title,
                      .load = [this] { m_load(); },
                      .refreshName = options.name + QStringLiteral("Refresh"),
                      .userId = options.userId,
                      .footerActions = {add}},
                     parent)
    , m_load(std::move(options.load))
    , m_name(options.name)
    , m_lead(options.lead)
    , m_add(add)
{
    const QString &name = options.name;
    m_add->setObjectName(name + QStringLiteral("Add"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(name + QStringLiteral("Error"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(options.emptyText, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(name + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    if (!m_lead)
        addState(QStringLiteral("empty"), m_empty);
    m_rows = new OfficeTableRows({}, this);
    auto *panel = new OfficeListPanel(m_rows);
    m_panel = panel;
    m_panel->setObjectName(name + QStringLiteral("Panel"));
    QList<QWidget *> children{m_panel};
    if (m_lead)
        children = {m_lead, m_panel, m_empty};
    OfficeListOptions listOptions{.filter = options.filter};
    if (options.search) {
        // A search stores the query and refills the rows; it neither loads nor changes the state.
        listOptions.onSearch = [this](const QString &query) {
            m_query = query;
            fillRows();
        };
        listOptions.searchHint = options.searchHint;
    }
    m_list = new OfficeListBody(children, listOptions, body());
    m_list->setObjectName(name + QStringLiteral("List"));
    addState(QStringLiteral("list"), m_list);
    new ScreenPlaces(this);
    new OfficeRowPlaces(panel, name + QStringLiteral("Rows"));
}

void OfficeRecordsPage::showRecords(const Shown &shown)
{
    // A set shown.empty means an answer is held, whatever its value, so a list with no records
    // still offers the add button.
    const bool listed = shown.empty && !shown.error;
    m_add->setVisible(listed);
    // While busy the button stays visible but a tap has no action.
    m_add->setOnTap(listed && !shown.busy ? shown.onAdd : std::function<void()>());
    if (shown.error) {
        showPanel(m_error, *shown.error, shown.retry ? std::function<void()>([this] { m_load(); }) : nullptr);
        return;
    }
    if (!shown.empty) {
        showLoading();
        return;
    }
    showList(*shown.empty);
}

void OfficeRecordsPage::showList(bool empty)
{
    // With a lead, an empty list goes on to the list state, so the lead stays in view.
    if (empty && !m_lead) {
        showState(m_empty);
        return;
    }
    if (m_lead) {
        // Panel and empty text take turns under the lead.
        m_panel->setVisible(!empty);
        m_empty->setVisible(empty);
    }
    // Filled before the list is shown and before logRows() reads the rows.
    fillRows();
    showState(m_list);
    logRows();
}

void OfficeRecordsPage::logRows()
{
    // What each row says, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled())
        return;
    // Cells "Ann" and "12" with a sub of two lines, "a" and "b", become "Ann · 12 · a · b"; a bar
    // separates one row from the next.
    QStringList rows;
    for (const OfficeTableRow &row : m_rows->all()) {
        QStringList texts;
        for (const OfficeCell &cell : row.cells)
            texts.append(cell.text);
        if (row.options.sub)
            texts.append(*row.options.sub);
        if (row.options.badge)
            texts.append(row.options.badge->text);
        // One line a list: a sub of two lines reads as two parts.
        rows.append(texts.join(QStringLiteral(" · ")).replace(u'\n', QStringLiteral(" · ")));
    }
    const QString text = rows.join(QStringLiteral(" | "));
    // Showing the same rows again, as after a reload without changes, adds no second log line.
    if (text == m_loggedRows)
        return;
    m_loggedRows = text;
    qCInfo(lcScreen).noquote() << "records" << m_name + u':' << text;
}

} // namespace velk::kit
