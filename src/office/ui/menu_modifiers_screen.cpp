/*
 * Lists modifier groups with their option counts and selection limits, and writes the changes made
 * in the group form. One load gathers groups, size scales and components into a single object,
 * which the EditorList keeps as its answer; groups(), sizeScales() and components() each read one
 * key of it. Every change of the list runs refresh, and fillRows draws one row per group. Since
 * the form's choices come from the same answer, edit needs no further read before opening it.
 */
#include "office/ui/menu_modifiers_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/modifiers_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "kit/toast_handle.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"
#include "office/stock_components.h"
#include "office/ui/modifier_group_form.h"

#include <QPointer>

namespace velk::office {

namespace {

// The conditions run left to right, so the key is read only from an existing answer that is an
// object and has that key. Otherwise the result is an empty list, which callers cannot tell from a
// key holding no entries.
QList<Json> memberList(const std::optional<Json> &answer, const char *key)
{
    return answer && answer->is_object() && answer->contains(key) ? objectsOf((*answer)[key]) : QList<Json>();
}

// The three reads of one load, one after the other, as one answer: only the
// groups can fail it; the scales fall back to none, the components to the
// ingredients and then to none.
QCoro::Task<Json> readAll(ServiceClient api, QString userId)
{
    // The client and user id are taken by value, so they live in the coroutine's own frame through
    // all three waits.
    const MenuSetupRequests menu(api);
    // Left outside the try block on purpose: an exception here leaves the coroutine and fails the
    // whole load, as a page without its groups has nothing to show.
    const Json groups = co_await menu.modifierGroups().list(userId);
    Json scales = Json::array();
    try {
        // The assignment happens only when the read succeeds. If it throws, scales is still the
        // empty array from above and the load goes on.
        scales = co_await menu.sizeScales().list(userId);
    } catch (const std::exception &) {
    }
    const QList<Json> items = withoutDishes(co_await stockOrIngredients(api, userId));
    Json components = Json::array();
    for (const Json &item : items)
        components.push_back(item);
    // These keys must match the ones the three accessors pass to memberList; a differing name
    // would show up as an empty list, not as an error.
    co_return Json{{"groups", groups}, {"scales", scales}, {"components", components}};
}

// Builds the second line of a row. A group with four modifiers, minSelect 0 and maxSelect 2 gives
// the count text filled with 4, then " · 0–2". If modifiers is missing or not an array, the count
// is 0.
QString optionsLine(const Json &group)
{
    const ModifiersL &t = modifiersL();
    const Json options = group.value("modifiers", Json());
    const QString count = QString::number(options.is_array() ? options.size() : 0);
    return fmt(t.optionCount, {{QStringLiteral("count"), count}}) + QStringLiteral(" · ") +
           memberText(group, "minSelect") + u'–' + memberText(group, "maxSelect");
}

// A group is found by its own name or by the name of one of its options. For a group "Sauces" with
// the option "Garlic", both names are compared with the query, and a match on either keeps the
// whole group's row.
bool groupMatches(const QString &query, const Json &group)
{
    QList<QVariant> names{memberText(group, "name")};
    for (const Json &option : objectsOf(group.value("modifiers", Json())))
        names.append(memberText(option, "name"));
    return officeSearchMatch(query, names);
}

} // namespace

// The title, texts and user id go to the base page before user is moved into the list. The load
// closure handed over with them uses m_list, so it must not be called before the body has created
// the list.
MenuModifiersScreen::MenuModifiersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("modifiers"),
                         .emptyText = modifiersL().empty,
                         .addText = modifiersL().add,
                         .userId = user.id,
                         .load = [this] { m_list->load(); }},
                        parent)
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("modifiersScreen"));
    const QString userId = user.id;
    m_list = new EditorList(
        {.user = std::move(user),
         .permission = QString::fromLatin1(kPermission),
         .noAccess = modifiersL().noAccess,
         .noConnection = modifiersL().noConnection,
         .load = [api = m_api, userId]() -> QCoro::Task<Json> { co_return co_await readAll(api, userId); }},
        this);
    connect(m_list, &EditorList::changed, this, &MenuModifiersScreen::refresh);
    // Shows the list's starting state at once; later states arrive through the changed signal
    // connected above.
    refresh();
}

QList<Json> MenuModifiersScreen::groups() const
{
    return memberList(m_list->answer(), "groups");
}

QList<Json> MenuModifiersScreen::sizeScales() const
{
    // An empty result can also mean that the scales could not be read, because readAll hides that
    // failure.
    return memberList(m_list->answer(), "scales");
}

QList<Json> MenuModifiersScreen::components() const
{
    return memberList(m_list->answer(), "components");
}

QCoro::Task<> MenuModifiersScreen::edit(std::optional<qsizetype> index)
{
    const QList<Json> rows = groups();
    std::optional<Json> row;
    // The index counts in groups(), the same order fillRows uses. With two groups, index 2 is out
    // of range and opens the form for a new group. The row is copied, so it stays the same while
    // the form is open.
    if (index && *index >= 0 && *index < rows.size())
        row = rows[*index];
    const ModifiersL &t = modifiersL();
    QPointer<MenuModifiersScreen> self(this);
    auto *form = new ModifierGroupForm(row ? t.editTitle : t.newTitle, row, sizeScales(), components());
    const auto result = co_await ModifierGroupForm::open(this, form);
    // Either the screen went away during the wait or the form gave no result; in both cases
    // nothing is written.
    if (!self || !result)
        co_return;
    const QString id = row ? memberText(*row, "id") : QString();
    // An update leads with the group's id, then the form's fields.
    Json fields = Json::object();
    if (row && !result->remove)
        fields["id"] = id;
    fields.update(result->fields);
    const MenuSetupRequests api(m_api);
    const QString userId = m_list->user().id;
    const bool remove = result->remove;
    const bool stored = row.has_value();
    // Built before the wait: a lambda made inside a co_await expression is
    // not safe with this compiler. A delete says, before the list loads
    // again, how many dishes lost the group.
    const EditorList::Request request = [api, fields, id, userId, remove, stored,
                                         self]() -> QCoro::Task<Json> {
        // An existing group that is not being deleted is updated, and one without a stored row is
        // created. What remains is the delete, which needs the id but none of the fields.
        if (stored && !remove)
            co_return co_await api.modifierGroups().update(fields, userId);
        if (!remove)
            co_return co_await api.modifierGroups().create(fields, userId);
        const Json reply = co_await api.modifierGroups().remove(id, userId);
        const Json detached = reply.is_object() ? reply.value("detached", Json()) : Json();
        // A reply without a numeric detached value counts as 0 and shows no message, while
        // {"detached": 3} shows the message with 3. The reply itself is returned unchanged either
        // way.
        const qint64 count = detached.is_number() ? qint64(detached.get<double>()) : 0;
        // This runs after the service has answered, when the screen may already be closed, so the
        // message depends on self and the delete does not.
        if (self && count > 0)
            showVelkToast(self,
                          fmt(modifiersL().detached, {{QStringLiteral("count"), QString::number(count)}}),
                          ToastKind::Success);
        co_return reply;
    };
    // Nothing follows the write: the till hears of it at its next sync.
    const EditorList::Step nothing;
    const auto failure = co_await m_list->write(request, nothing);
    if (self && failure)
        showVelkToast(self, *failure, ToastKind::Error);
}

void MenuModifiersScreen::refresh()
{
    QPointer<MenuModifiersScreen> self(this);
    const auto &answer = m_list->answer();
    // Only the groups decide whether the page is empty; missing scales or components do not matter
    // here. While no answer exists, the value is left unset instead of claiming an empty list.
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(groups().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy(),
                 .onAdd = [self] {
                     if (self)
                         self->edit(std::nullopt);
                 }});
}

void MenuModifiersScreen::fillRows()
{
    const QList<Json> rows = groups();
    QList<OfficeTableRow> shown;
    QList<int> kept;
    QStringList said;
    // Tap handlers hold this guarded pointer, so a tap handled after the screen is destroyed does
    // nothing.
    QPointer<MenuModifiersScreen> self(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString name = memberText(rows[i], "name");
        const QString line = optionsLine(rows[i]);
        shown.append(officeTableRow({{name, 1, Qt::AlignLeading}}, {.onTap =
                                                                        [self, i] {
                                                                            if (self)
                                                                                self->edit(i);
                                                                        },
                                                                    .sub = line}));
        // Collects matching row numbers for the filter below. If groups 1 and 3 of four match,
        // kept is {1, 3} and the table still holds all four rows, so i remains the right index for
        // edit.
        if (groupMatches(query(), rows[i]))
            kept.append(int(i));
        said.append(name + QStringLiteral(" (") + line + u')');
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        // Remembered so that refilling with the same groups does not write the same log line
        // again.
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "modifiers:" << text;
    }
    this->rows()->setRows(shown);
    // When every group matches, no filter is set for these rows.
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
