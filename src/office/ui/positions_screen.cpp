/*
 * Lists the positions and carries out what the form decides. load() puts the service's answer into
 * m_data or a text into m_errorText, and refresh() passes the state to the base page, whose
 * fillRows() hook builds the rows. A tapped row or the add button runs openForm(), which waits for
 * the dialog, sends one request and, if that succeeds, loads the list again. Code after a wait
 * must test its QPointer before it touches the page.
 */
#include "office/ui/positions_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/positions_l.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/position_captions.h"
#include "office/position_form.h"
#include "office/stock_captions.h"
#include "office/ui/position_dialog.h"

#include <QPointer>

namespace velk::office {

// The base is built before the members, so it can still read user.id; user is moved into m_user
// only after that.
PositionsScreen::PositionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("positions"),
                         .emptyText = positionsL().emptyList,
                         .addText = positionsL().add,
                         .userId = user.id,
                         .load = [this] { load(); },
                         .search = false},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("positionsScreen"));
    refresh();
}

Json PositionsScreen::positions() const
{
    // Null stands for no usable answer and differs from an empty array, which is an answer without
    // positions; callers test is_array().
    if (!m_data || !m_data->is_object() || !m_data->contains("positions") ||
        !(*m_data)["positions"].is_array())
        return nullptr;
    return (*m_data)["positions"];
}

QCoro::Task<> PositionsScreen::load()
{
    // No owner bypass: the permission must be in the user's list.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = positionsL().noAccess;
        refresh();
        co_return;
    }
    // With loads 1 and 2 under way, answer 1 finds m_generation at 2 and is dropped, and the busy
    // flag stays up for load 2.
    const quint64 generation = ++m_generation;
    m_busy = true;
    m_errorText.reset();
    refresh();
    QPointer<PositionsScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_api.positions().list(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = positionsL().noConnection;
    }
    if (!self || generation != m_generation)
        co_return;
    // On failure m_data keeps the earlier answer, so positions() still returns the old list.
    if (failure)
        m_errorText = failure;
    else
        m_data = answer;
    setBusy(false);
}

QCoro::Task<> PositionsScreen::openForm(std::optional<qsizetype> index)
{
    const Json list = positions();
    std::optional<Json> position;
    // A copy taken before the wait: a reload that replaces m_data while the form is open does not
    // change which position is edited.
    if (index && list.is_array() && *index >= 0 && *index < qsizetype(list.size()))
        position = list[size_t(*index)];
    QStringList allPermissions;
    if (m_data && m_data->is_object() && m_data->contains("allPermissions") &&
        (*m_data)["allPermissions"].is_array()) {
        for (const Json &key : (*m_data)["allPermissions"]) {
            if (key.is_string())
                allPermissions.append(jsonText(key));
        }
    }
    const PositionsL &t = positionsL();
    QPointer<PositionsScreen> self(this);
    // Named before the wait: GCC mishandles temporaries in a co_await's arguments.
    const QString title = position ? t.editTitle : t.newTitle;
    const auto result = co_await PositionDialog::open(this, title, position, allPermissions);
    if (!self || !result)
        co_return;
    setBusy(true);
    std::optional<QString> failure;
    try {
        const QString id = position ? memberText(*position, "id") : QString();
        // Tested first, as a confirmed delete comes with empty fields that must not be sent as an
        // update.
        if (result->remove) {
            co_await m_api.positions().remove(id, m_user.id);
        } else if (position) {
            const Json body = PositionForm::updateBody(id, result->fields);
            co_await m_api.positions().update(body, m_user.id);
        } else {
            co_await m_api.positions().create(result->fields, m_user.id);
        }
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    if (!self)
        co_return;
    if (failure) {
        // The form is closed already: what was typed in it is gone.
        showVelkToast(self, *failure, ToastKind::Error);
        setBusy(false);
        co_return;
    }
    // The busy flag set above stays up through the reload, and load() lowers it when its answer is
    // in.
    co_await self->load();
}

void PositionsScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void PositionsScreen::refresh()
{
    QPointer<PositionsScreen> self(this);
    const Json list = positions();
    // empty has three states: not known before a usable answer, true for an empty array, false
    // with rows. Loading again cannot grant the permission, so the no-access text alone turns
    // retry off.
    showRecords({.error = m_errorText,
                 .retry = m_errorText != positionsL().noAccess,
                 .empty = list.is_array() ? std::optional<bool>(list.empty()) : std::nullopt,
                 .busy = m_busy,
                 .onAdd = [self] {
                     if (self)
                         self->openForm(std::nullopt);
                 }});
}

void PositionsScreen::fillRows()
{
    const Json list = positions();
    if (!list.is_array())
        return;
    const PositionsL &t = positionsL();
    QList<OfficeTableRow> rows;
    QPointer<PositionsScreen> self(this);
    // A tap keeps the index, not the position; openForm() looks it up in the list held at that
    // time.
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i) {
        const Json &position = list[size_t(i)];
        // Rows stay tappable while a change or a load runs.
        rows.append(officeTableRow({{memberText(position, "name"), 1, Qt::AlignLeading}},
                                   {.onTap =
                                        [self, i] {
                                            if (self)
                                                self->openForm(i);
                                        },
                                    .strong = true,
                                    .sub = positionRowLine(position, t)}));
    }
    // this-> is needed, since the local rows hides the method of the same name.
    this->rows()->setRows(rows);
    listBody()->setNoMatches(false);
}

} // namespace velk::office
