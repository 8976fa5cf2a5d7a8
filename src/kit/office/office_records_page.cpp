#include "kit/office/office_records_page.h"

#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QStackedWidget>

namespace velk::kit {

OfficeRecordsPage::OfficeRecordsPage(OfficeRecordsPageOptions options, QWidget *parent)
    : OfficeRecordsPage(options, new BarButton(icon::addCircleOutline, options.addText, {.light = true}),
                        parent)
{}

OfficeRecordsPage::OfficeRecordsPage(OfficeRecordsPageOptions options, BarButton *add, QWidget *parent)
    : OfficeLoadPage({.title = options.title,
                      .load = [this] { m_load(); },
                      .refreshName = options.name + QStringLiteral("Refresh"),
                      .userId = options.userId,
                      .footerActions = {add}},
                     parent)
    , m_load(std::move(options.load))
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
    addState(QStringLiteral("empty"), m_empty);
    m_rows = new OfficeTableRows({}, this);
    auto *panel = new OfficeListPanel(m_rows);
    panel->setObjectName(name + QStringLiteral("Panel"));
    OfficeListOptions list;
    if (options.search) {
        list.onSearch = [this](const QString &query) {
            m_query = query;
            fillRows();
        };
    }
    m_list = new OfficeListBody({panel}, std::move(list), body());
    m_list->setObjectName(name + QStringLiteral("List"));
    addState(QStringLiteral("list"), m_list);
}

void OfficeRecordsPage::showRecords(const Shown &shown)
{
    const bool listed = shown.empty && !shown.error;
    m_add->setVisible(listed);
    m_add->setOnTap(listed && !shown.busy ? shown.onAdd : std::function<void()>());
    if (shown.error) {
        showPanel(m_error, *shown.error, shown.retry ? std::function<void()>([this] { m_load(); }) : nullptr);
        return;
    }
    if (!shown.empty) {
        showLoading();
        return;
    }
    if (*shown.empty) {
        showState(m_empty);
        return;
    }
    fillRows();
    showState(m_list);
}

} // namespace velk::kit
