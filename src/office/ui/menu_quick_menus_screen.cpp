#include "office/ui/menu_quick_menus_screen.h"

#include "i18n/menu_quick_menus_l.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/quick_menu_runner.h"
#include "office/ui/quick_menu_name_dialog.h"
#include "sync/offline_store.h"

#include <QPointer>

namespace velk::office {

MenuQuickMenusScreen::MenuQuickMenusScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeRecordsPage({.title = menuQuickMenusL().title,
                         .name = QStringLiteral("quickMenus"),
                         .emptyText = menuQuickMenusL().emptyList,
                         .addText = menuQuickMenusL().add,
                         .userId = user.id,
                         .load = [this] { m_runner->load(); },
                         .search = false},
                        parent)
{
    setObjectName(QStringLiteral("quickMenusScreen"));
    m_runner = new QuickMenuRunner({.api = std::move(api),
                                    .user = std::move(user),
                                    // The till's tabs follow; the page does not wait for them.
                                    .sync = [] { OfflineStore::instance().syncNow(); },
                                    .offline = menuQuickMenusL().offline},
                                   this);
    QPointer<MenuQuickMenusScreen> self(this);
    connect(m_runner, &QuickMenuRunner::changed, this, &MenuQuickMenusScreen::refresh);
    connect(m_runner, &QuickMenuRunner::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, ToastKind::Error);
    });
    refresh();
}

QCoro::Task<> MenuQuickMenusScreen::addOrRename(std::optional<qsizetype> index)
{
    const QList<Json> rows = m_runner->rows().value_or(QList<Json>());
    std::optional<QString> id;
    std::optional<QString> name;
    if (index && *index >= 0 && *index < rows.size()) {
        id = QuickMenuRunner::id(rows[*index]);
        name = QuickMenuRunner::name(rows[*index]);
    }
    QPointer<MenuQuickMenusScreen> self(this);
    const std::optional<QString> typed = co_await QuickMenuNameDialog::open(this, name);
    if (!self || !typed)
        co_return;
    co_await m_runner->saveName(id, *typed);
}

void MenuQuickMenusScreen::refresh()
{
    const MenuQuickMenusL &t = menuQuickMenusL();
    std::optional<QString> error = m_runner->errorText();
    bool retry = true;
    if (m_runner->errorKind() == QuickMenuRunner::ErrorKind::NoAccess) {
        error = t.noAccess;
        retry = false;
    } else if (m_runner->errorKind() == QuickMenuRunner::ErrorKind::Offline) {
        error = t.offline;
    }
    const auto &rows = m_runner->rows();
    QPointer<MenuQuickMenusScreen> self(this);
    showRecords({.error = error,
                 .retry = retry,
                 .empty = rows ? std::optional<bool>(rows->isEmpty()) : std::nullopt,
                 .busy = m_runner->isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->addOrRename(std::nullopt);
                 }});
}

void MenuQuickMenusScreen::fillRows()
{
    const MenuQuickMenusL &t = menuQuickMenusL();
    const QList<Json> rows = m_runner->rows().value_or(QList<Json>());
    QList<OfficeTableRow> shown;
    QStringList said;
    QPointer<MenuQuickMenusScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = QuickMenuRunner::name(rows[i]);
        const auto products = rows[i].find("productIds");
        const qsizetype count =
            products != rows[i].end() && products->is_array() ? qsizetype(products->size()) : 0;
        OfficeTableRowOptions options{.onTap = [self, i] {
            if (self && !self->m_runner->isBusy())
                self->addOrRename(i);
        }};
        if (count == 0)
            options.colors = {{1, palette::officeSecondary}};
        shown.append(officeTableRow(
            {{name, 4, Qt::AlignLeading},
             {count ? QString::number(count) : t.empty, 1, Qt::AlignTrailing | Qt::AlignVCenter}},
            options));
        said.append(name);
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "quick menus:" << text;
    }
    this->rows()->setRows(shown);
}

} // namespace velk::office
