/*
 * Runs a page of records on top of an EditorList. The list's changed signal leads to refresh(),
 * which hands the page its state, and fillRows() turns the records into table rows. When editing
 * is supplied, a tap or the add command starts edit(), which waits for the form and then passes
 * one request to the list's write(). Without it, edit() returns at once.
 */
#include "office/ui/editor_list_screen.h"

#include "core/office_widget_rules.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/toast_handle.h"
#include "office/stock_captions.h"

#include <QPointer>

namespace velk::office {

namespace {

OfficeRecordsPageOptions withLoad(OfficeRecordsPageOptions page, std::function<void()> load)
{
    page.load = std::move(load);
    return page;
}

} // namespace

// The base is built before m_list exists. The lambda reads the member only when it is called, so
// the page must not start a load from within its constructor.
EditorListScreen::EditorListScreen(OfficeRecordsPageOptions page, EditorList::Setup list, QWidget *parent,
                                   std::optional<Editing> editing)
    : OfficeRecordsPage(withLoad(std::move(page), [this] { m_list->load(); }), parent)
    , m_list(new EditorList(std::move(list), this))
    , m_editing(std::move(editing))
{
    connect(m_list, &EditorList::changed, this, &EditorListScreen::refresh);
}

// fillRows() and edit() both number rows by this filtered list, so a skipped entry cannot shift a
// tap: in [a, 5, b] the row b has index 1 in both. With no answer yet, or one that is not an
// array, the list is empty.
QList<Json> EditorListScreen::records() const
{
    QList<Json> out;
    if (const auto &answer = m_list->answer(); answer && answer->is_array()) {
        for (const Json &row : *answer) {
            if (row.is_object())
                out.append(row);
        }
    }
    return out;
}

QCoro::Task<> EditorListScreen::edit(std::optional<qsizetype> index)
{
    if (!m_editing)
        co_return;
    // The record is copied before the form opens, so a reload while it is open does not change
    // which record the result belongs to.
    const QList<Json> rows = records();
    std::optional<Json> row;
    if (index && *index >= 0 && *index < rows.size())
        row = rows[*index];
    // The screen can be destroyed during either wait below, so `self` is checked after each one
    // before members are used.
    QPointer<EditorListScreen> self(this);
    OfficeEditorForm *form = m_editing->form(row);
    const auto result = co_await OfficeEditorForm::open(this, form);
    if (!self || !result)
        co_return;
    const QString id = row ? memberText(*row, "id") : QString();
    // A stored row's save leads with its id, then the form's fields.
    Json fields = Json::object();
    // A new row is sent without an id. A delete passes the id by itself and leaves these fields
    // unused.
    if (row && !result->remove)
        fields["id"] = id;
    fields.update(result->fields);
    // The request captures copies and not the screen, so it does not depend on the screen's
    // members while it runs.
    const Editing editing = *m_editing;
    const QString userId = m_list->user().id;
    const bool remove = result->remove;
    // Built before the wait: a lambda made inside a co_await expression is
    // not safe with this compiler.
    const EditorList::Request request = [editing, fields, id, userId, remove]() -> QCoro::Task<Json> {
        if (remove)
            co_return co_await editing.remove(id, userId);
        co_return co_await editing.save(fields, userId);
    };
    const EditorList::Step nothing;
    const auto failure = co_await m_list->write(request, nothing);
    if (self && failure)
        showVelkToast(self, *failure, ToastKind::Error);
}

void EditorListScreen::refresh()
{
    QPointer<EditorListScreen> self(this);
    const auto &answer = m_list->answer();
    std::function<void()> onAdd;
    if (m_editing) {
        onAdd = [self] {
            if (self)
                self->edit(std::nullopt);
        };
    }
    // `empty` has three states: nullopt while there is no answer, true for an answer without rows,
    // false once there are some.
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(records().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy(),
                 .onAdd = onAdd});
    if (!m_editing)
        addButton()->setVisible(false);
}

// The table gets every row and the search only filters them, so indexes stay those of records().
// With rows A, B, C and a search that matches C, `kept` is {2} and a tap on C still calls edit(2).
void EditorListScreen::fillRows()
{
    QList<OfficeTableRow> shown;
    QList<int> kept;
    const QList<Json> rows = records();
    QPointer<EditorListScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        OfficeTableRow row = paintRow(rows[i]);
        if (m_editing) {
            // Rows stay tappable while a write runs: each write reloads the
            // list.
            row.options.onTap = [self, i] {
                if (self)
                    self->edit(i);
            };
        }
        shown.append(row);
        if (officeSearchMatch(query(), {memberText(rows[i], "name")}))
            kept.append(int(i));
    }
    this->rows()->setRows(shown);
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
