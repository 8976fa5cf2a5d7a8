/*
 * Loads the staff roster for a user who holds the permission and turns it into searchable rows,
 * each opening a card for that employee. load keeps the service's whole answer in m_roster; staff
 * and rosterList pick arrays out of it, refresh passes the page's state to showRecords, and
 * fillRows builds the rows. A saved card leads back to load, so the roster is replaced by a fresh
 * answer, not patched in place. Row callbacks and code after a wait reach the screen through a
 * QPointer, since it may be gone by then.
 */
#include "office/ui/staff_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/staff_l.h"
#include "kit/icons.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/staff_rows.h"
#include "office/stock_captions.h"
#include "office/ui/staff_dialog.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace velk::office {

// The base is initialised before the members, so user.id is read here before user is moved into
// m_user.
StaffScreen::StaffScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("staff"),
                         .emptyText = staffL().emptyList,
                         .addText = staffL().add,
                         .userId = user.id,
                         .load = [this] { load(); }},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("staffScreen"));
    refresh();
}

Json StaffScreen::staff() const
{
    return rosterList("staff");
}

// Gives a null Json when nothing is loaded, the roster is not an object, or the key is missing or
// holds no array. Callers test is_array to tell that from a list that is merely empty.
Json StaffScreen::rosterList(const char *key) const
{
    if (!m_roster || !m_roster->is_object() || !m_roster->contains(key) || !(*m_roster)[key].is_array())
        return nullptr;
    return (*m_roster)[key];
}

QCoro::Task<> StaffScreen::load()
{
    // No owner bypass: the permission must be in the user's list.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = staffL().noAccess;
        refresh();
        co_return;
    }
    // Each load takes the next number. If load 2 starts while load 1 waits, the answer to 1 finds
    // m_generation at 2 and is dropped, and m_loading stays set until 2 is done.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<StaffScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_api.staff().list(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = staffL().noConnection;
    }
    if (!self || generation != m_generation)
        co_return;
    // A failure leaves m_roster as it was, so the last good roster is still there beside the
    // error.
    if (failure)
        m_errorText = failure;
    else
        m_roster = answer;
    m_loading = false;
    refresh();
}

QCoro::Task<> StaffScreen::openCard(std::optional<qsizetype> index)
{
    const Json list = staff();
    std::optional<Json> member;
    // The card works on a copy of the employee, so a reload behind the dialog does not change what
    // is being edited.
    if (index && list.is_array() && *index >= 0 && *index < qsizetype(list.size()))
        member = list[size_t(*index)];
    const StaffL &t = staffL();
    QPointer<StaffScreen> self(this);
    // Named before the wait: GCC mishandles temporaries in a co_await's arguments.
    Json positions = rosterList("positions");
    if (!positions.is_array())
        positions = Json::array();
    Json locations = rosterList("locations");
    if (!locations.is_array())
        locations = Json::array();
    const QString title = member ? t.editTitle : t.newTitle;
    const bool saved =
        co_await StaffDialog::open(this, title, member, positions, locations, m_api, m_user.id);
    if (!self || !saved)
        co_return;
    co_await self->load();
}

void StaffScreen::toggleRevealed(const QString &id)
{
    // QSet::remove tells whether the id was there: if so the PIN is now hidden, if not it is added
    // and shown.
    if (!m_revealed.remove(id))
        m_revealed.insert(id);
    fillRows();
}

void StaffScreen::refresh()
{
    QPointer<StaffScreen> self(this);
    const Json list = staff();
    // With the permission missing no retry is offered, as load would stop at the same check. empty
    // stays unset without a staff array, which keeps an unloaded roster apart from an empty one.
    showRecords({.error = m_errorText,
                 .retry = m_errorText != staffL().noAccess,
                 .empty = list.is_array() ? std::optional<bool>(list.empty()) : std::nullopt,
                 .busy = m_loading,
                 .onAdd = [self] {
                     if (self)
                         self->openCard(std::nullopt);
                 }});
}

void StaffScreen::fillRows()
{
    const Json list = staff();
    if (!list.is_array())
        return;
    const StaffL &t = staffL();
    // Safe to dereference: staff gives an array only when m_roster is set.
    const Json &roster = *m_roster;
    QList<OfficeTableRow> rows;
    // One flag per employee, in roster order. Rows that do not match the query are still built and
    // only filtered out, so row number, flag and the index given to openCard all mean the same
    // employee.
    std::vector<bool> kept;
    kept.reserve(list.size());
    QPointer<StaffScreen> self(this);
    for (qsizetype i = 0; i < qsizetype(list.size()); ++i) {
        const Json &member = list[size_t(i)];
        const QString id = memberText(member, "id");
        const bool shown = m_revealed.contains(id);
        OfficeRowAction pin{.text = shown ? memberText(member, "pinCode") : QStringLiteral("••••"),
                            .icon = shown ? icon::visibilityOff : icon::visibility,
                            .onTap = [self, id] {
                                if (self)
                                    self->toggleRevealed(id);
                            }};
        rows.append(officeTableRow({{memberText(member, "name"), 1, Qt::AlignLeading}},
                                   {.onTap =
                                        [self, i] {
                                            if (self)
                                                self->openCard(i);
                                        },
                                    .strong = true,
                                    .sub = staffRowLine(roster, member, t),
                                    .action = std::move(pin)}));
        kept.push_back(staffMatches(query(), roster, member));
    }
    // The local list hides the inherited rows method, hence this->.
    this->rows()->setRows(rows);
    const auto shownCount = std::count(kept.begin(), kept.end(), true);
    // With 5 employees and 2 matches the filter is set; with 5 of 5 it is not needed. The count is
    // taken first because kept is moved into the filter.
    if (shownCount != qsizetype(kept.size()))
        this->rows()->setFilter([kept = std::move(kept)](int row) { return kept[size_t(row)]; });
    listBody()->setNoMatches(shownCount == 0);
}

} // namespace velk::office
