/*
 * Shows the location's discount presets as table rows and sends each addition, change or deletion
 * to the service. The EditorList holds the last answer and runs loads and writes; its changed
 * signal leads to refresh, which hands the state to the base page, while fillRows turns the same
 * answer into rows. A tapped row passes its index to edit, which looks it up in presets() again,
 * so table rows and presets must keep the same order.
 */
#include "office/ui/menu_discounts_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/discounts_l.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/discount_preset_draft.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"
#include "office/ui/discount_form.h"
#include "sync/offline_store.h"

#include <QPointer>

namespace velk::office {

// The load closure reads m_list when it is called, not when it is created. The base page is built
// before m_list is assigned in the body, so the closure must not run until then.
MenuDiscountsScreen::MenuDiscountsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("discounts"),
                         .emptyText = discountsL().empty,
                         .addText = discountsL().add,
                         .userId = user.id,
                         .load = [this] { m_list->load(); }},
                        parent)
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("discountsScreen"));
    // Copied out first, because the next statement moves user into the list's options.
    const QString userId = user.id;
    m_list = new EditorList({.user = std::move(user),
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = discountsL().noAccess,
                             .noConnection = discountsL().noConnection,
                             .load = [api = m_api, userId]() -> QCoro::Task<Json> {
                                 co_return co_await MenuSetupRequests(api).discountPresets().list(userId);
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &MenuDiscountsScreen::refresh);
    // Puts the list's starting state on the page without waiting for a first changed signal.
    refresh();
}

// A missing answer, or one that is not an array, gives an empty list. Elements are copied without
// a type check, so readers must test that a row is an object before using its keys.
QList<Json> MenuDiscountsScreen::presets() const
{
    QList<Json> out;
    if (const auto &answer = m_list->answer(); answer && answer->is_array()) {
        for (const Json &row : *answer)
            out.append(row);
    }
    return out;
}

QCoro::Task<> MenuDiscountsScreen::edit(std::optional<qsizetype> index)
{
    const QList<Json> rows = presets();
    std::optional<Json> row;
    // An index out of range counts as none: with three presets, index 3 opens the form for a new
    // one. The row is a copy, so a reload while the form is open does not change what is being
    // edited.
    if (index && *index >= 0 && *index < rows.size())
        row = rows[*index];
    const DiscountsL &t = discountsL();
    QPointer<MenuDiscountsScreen> self(this);
    auto *form = new DiscountForm(row ? t.editTitle : t.newTitle, row);
    const auto result = co_await DiscountForm::open(this, form);
    // The screen may be destroyed while the form is open, so self is tested before any member is
    // used. An empty result ends here without a write.
    if (!self || !result)
        co_return;
    Json fields = result->fields;
    std::optional<QString> id;
    if (row && row->is_object() && row->contains("id"))
        id = jsonText((*row)["id"]);
    // New and changed presets both go through create, and a change differs by carrying its id in
    // the fields. A delete passes the id as a separate argument instead.
    if (id && !result->remove)
        fields["id"] = *id;
    const MenuSetupRequests api(m_api);
    const QString userId = m_list->user().id;
    const bool remove = result->remove;
    // Built before the wait: a lambda made inside a co_await expression is
    // not safe with this compiler.
    const EditorList::Request request = [api, fields, id, userId, remove]() -> QCoro::Task<Json> {
        if (remove)
            co_return co_await api.discountPresets().remove(id.value_or(QString()), userId);
        co_return co_await api.discountPresets().create(fields, userId);
    };
    // The till's discount chooser reads the snapshot; the page does not wait
    // for it. A sync already under way may have read the menu before the
    // write, so a fresh one follows it.
    const EditorList::Step sync = []() -> QCoro::Task<> {
        OfflineStore::instance().syncNow();
        co_return;
    };
    const auto failure = co_await m_list->write(request, sync);
    if (self && failure)
        showVelkToast(self, *failure, ToastKind::Error);
}

void MenuDiscountsScreen::refresh()
{
    QPointer<MenuDiscountsScreen> self(this);
    const auto &answer = m_list->answer();
    // The empty state has three values: unset while there is no answer, then true or false. This
    // keeps "not loaded yet" apart from "no presets".
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(presets().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->edit(std::nullopt);
                 }});
}

void MenuDiscountsScreen::fillRows()
{
    const QList<Json> rows = presets();
    QList<OfficeTableRow> shown;
    // Indexes of the rows that match the query. If the first and third of three presets match,
    // kept is {0, 2}; all three rows still go into the table, so each index captured for a tap
    // stays valid for presets().
    QList<int> kept;
    QStringList said;
    QPointer<MenuDiscountsScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        const QString name = row.is_object() && row.contains("name") && row["name"].is_string()
                                 ? row["name"].get<QString>()
                                 : QString();
        OfficeTableRowOptions options{.onTap = [self, i] {
            // Rows stay tappable while a write runs: each write reloads the list.
            if (self)
                self->edit(i);
        }};
        // An inactive preset gets the secondary colour in both columns but keeps its tap handler,
        // so it can still be edited.
        if (!DiscountPresetDraft::isActive(row))
            options.colors = {{0, palette::officeSecondary}, {1, palette::officeSecondary}};
        shown.append(
            officeTableRow({{name, 3, Qt::AlignLeading},
                            {DiscountPresetDraft::valueLabel(row), 1, Qt::AlignTrailing | Qt::AlignVCenter}},
                           options));
        if (officeSearchMatch(query(), {name}))
            kept.append(int(i));
        said.append(name + u' ' + DiscountPresetDraft::valueLabel(row));
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        // The text covers all rows whatever the query, so a new search alone logs nothing.
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "discounts:" << text;
    }
    this->rows()->setRows(shown);
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
