/*
 * Lists one kind of stock item, plain ingredients or semi-finished products, and writes changes
 * made in the form. The EditorList loads both kinds in one answer; shownItems narrows it to this
 * screen's kind, and its order is what table rows and edit indexes refer to. Each change of the
 * list runs refresh, which passes the state to the base page, and fillRows builds the rows. The
 * full answer stays in use as the source of components offered in the form.
 */
#include "office/ui/menu_ingredients_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/ingredients_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "kit/toast_handle.h"
#include "office/editor_list.h"
#include "office/ingredient_draft.h"
#include "office/stock_captions.h"
#include "office/stock_components.h"
#include "office/ui/ingredient_form.h"

#include <QPointer>

namespace velk::office {

// The base page is initialised before the members, so it can still read api's companions label and
// user.id before label is moved into m_label and user into the list. Its load closure uses m_list,
// which is null until the body assigns it, so it must not run earlier.
MenuIngredientsScreen::MenuIngredientsScreen(ServiceClient api, RosterUser user, bool prepared, QString label,
                                             QWidget *parent)
    : OfficeRecordsPage({.title = label,
                         .name = QStringLiteral("ingredients"),
                         .emptyText = fmt(ingredientsL().empty, {{QStringLiteral("label"), label}}),
                         .addText = ingredientsL().add,
                         .userId = user.id,
                         .load = [this] { m_list->load(); }},
                        parent)
    , m_api(std::move(api))
    , m_prepared(prepared)
    , m_label(std::move(label))
{
    setObjectName(prepared ? QStringLiteral("semiFinishedScreen") : QStringLiteral("ingredientsScreen"));
    const QString userId = user.id;
    m_list = new EditorList({.user = std::move(user),
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = ingredientsL().noAccess,
                             .noConnection = ingredientsL().noConnection,
                             .load = [api = m_api, userId]() -> QCoro::Task<Json> {
                                 // The lambda carries its own copies of the client and the user
                                 // id, so a running load does not read the screen's members.
                                 co_return co_await MenuSetupRequests(api).ingredients().list(userId);
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &MenuIngredientsScreen::refresh);
    refresh();
}

QList<Json> MenuIngredientsScreen::items() const
{
    return m_list->answer() ? objectsOf(*m_list->answer()) : QList<Json>();
}

QList<Json> MenuIngredientsScreen::shownItems() const
{
    QList<Json> out = items();
    // Filters a copy, leaving the list's answer untouched and the remaining items in their order.
    // An index into this list is therefore not an index into items(): if items() holds an
    // ingredient followed by a semi-finished product, the latter is index 0 on its own screen.
    out.removeIf([this](const Json &item) { return IngredientDraft::isPrepared(item) != m_prepared; });
    return out;
}

QCoro::Task<> MenuIngredientsScreen::edit(std::optional<qsizetype> index)
{
    const QList<Json> rows = shownItems();
    std::optional<Json> row;
    // An index outside the shown items leaves row empty, which opens the form for a new item.
    if (index && *index >= 0 && *index < rows.size())
        row = rows[*index];
    QPointer<MenuIngredientsScreen> self(this);
    const QString userId = m_list->user().id;
    // Both kinds are offered as components at first. For a semi-finished product this is also the
    // fallback when the stock list cannot be read.
    QList<Json> components = items();
    // A semi-finished product is built from what the location keeps in
    // stock, when the stock list can be read.
    if (m_prepared) {
        auto stock = co_await stockItems(m_api, userId);
        // The stock read suspends this coroutine, and the screen may be gone when it resumes. The
        // check must come before m_label, m_prepared or m_list are used below.
        if (!self)
            co_return;
        if (stock)
            components = std::move(*stock);
    }
    const QString id = row ? memberText(*row, "id") : QString();
    // An item must not be offered as a component of itself. A new item has no id yet, so there is
    // nothing to take out.
    if (!id.isEmpty())
        components.removeIf([&id](const Json &item) { return memberText(item, "id") == id; });
    const IngredientsL &t = ingredientsL();
    const QString title = row ? t.editTitle : fmt(t.newTitle, {{QStringLiteral("label"), m_label}});
    auto *form = new IngredientForm(title, row, m_prepared, components);
    const auto result = co_await IngredientForm::open(this, form);
    if (!self || !result)
        co_return;
    Json fields = Json::object();
    if (row && !result->remove)
        fields["id"] = id;
    // Merges the form's fields over the id, so a key present in both takes the form's value. For a
    // delete the id is left out here and passed to remove directly.
    fields.update(result->fields);
    const MenuSetupRequests api(m_api);
    const bool remove = result->remove;
    const bool stored = row.has_value();
    // Built before the wait: a lambda made inside a co_await expression is
    // not safe with this compiler.
    const EditorList::Request request = [api, fields, id, userId, remove, stored]() -> QCoro::Task<Json> {
        // Removal is tested first because a deleted item is also a stored one. After that, stored
        // decides between update and create.
        if (remove)
            co_return co_await api.ingredients().remove(id, userId);
        if (stored)
            co_return co_await api.ingredients().update(fields, userId);
        co_return co_await api.ingredients().create(fields, userId);
    };
    // Nothing follows the write: the till hears of it at its next sync.
    const EditorList::Step nothing;
    const auto failure = co_await m_list->write(request, nothing);
    // The write may outlast the screen, so a failure is shown only while there is still a screen
    // to show it on.
    if (self && failure)
        showVelkToast(self, *failure, ToastKind::Error);
}

void MenuIngredientsScreen::refresh()
{
    QPointer<MenuIngredientsScreen> self(this);
    const auto &answer = m_list->answer();
    // Emptiness is judged by this screen's kind: with five ingredients and no semi-finished
    // products loaded, the semi-finished screen counts as empty although items() has five entries.
    // Without an answer the value stays unset.
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(shownItems().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->edit(std::nullopt);
                 }});
}

void MenuIngredientsScreen::fillRows()
{
    const QList<Json> rows = shownItems();
    const QString minimum = ingredientsL().minimum;
    QList<OfficeTableRow> shown;
    // Row numbers that match the search, counted in shownItems(). Rows that do not match are
    // hidden by a filter and not left out, so the index each tap handler captured still fits.
    QList<int> kept;
    QStringList said;
    QPointer<MenuIngredientsScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = memberText(rows[i], "name");
        const QString detail = IngredientDraft::detailLine(rows[i], minimum);
        const QString cost = IngredientDraft::costLine(rows[i]);
        shown.append(
            officeTableRow({{name, 3, Qt::AlignLeading}, {cost, 1, Qt::AlignTrailing | Qt::AlignVCenter}},
                           {.onTap =
                                [self, i] {
                                    if (self)
                                        self->edit(i);
                                },
                            .sub = detail}));
        // The search looks at the name alone; the detail line and the cost are not compared.
        if (officeSearchMatch(query(), {name}))
            kept.append(int(i));
        said.append(name + QStringLiteral(" (") + detail + QStringLiteral(") ") + cost);
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        m_loggedRows = text;
        // The tag tells the two screens apart in the log, since both run this code.
        qCInfo(lcScreen).noquote() << (m_prepared ? "semi-finished:" : "ingredients:") << text;
    }
    this->rows()->setRows(shown);
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    // True also when there are no rows at all, because kept is then empty too.
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
