/*
 * Leads a tap on a table through its questions to the till or to one action of the sheet. tapTable
 * branches on whether the floor holds a row for the table; the ways to the till meet in
 * tillAndRefresh, which refreshes the tables afterwards, and the sheet's choice goes to runAction.
 * Dialogs and screens are reached through the seam, tabs through the reader. The coroutines take
 * their arguments by value and look at a QPointer to themselves after a wait before they touch a
 * member again.
 */
#include "floor/table_flows.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/table_requests.h"
#include "floor/tables_rules.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

Capabilities capabilitiesOf(const Menu *menu)
{
    return menu ? menu->capabilities : Capabilities::none();
}

QString currencyOf(const Menu *menu)
{
    return menu ? menu->currency : QString();
}

// Kept out of the coroutines: the compiler cannot hold an initializer list
// across a suspension point.
QString reservationTitle(const TableReservation &reservation)
{
    return fmt(floorL().reservationLine, {{u"guest"_s, reservation.guestName},
                                          {u"guests"_s, QString::number(reservation.guests)},
                                          {u"time"_s, reservation.startsAt.toString(u"HH:mm"_s)}});
}

QString guestsTitle(const MenuTable &table)
{
    return fmt(floorL().howManyGuests, {{u"table"_s, table.name}});
}

} // namespace

// Members are initialised in the order the class declares them, m_api before m_tabs, so `api` is
// copied before it is moved from. Swapping those declarations would leave m_api with a moved-from
// client.
TableFlows::TableFlows(OfflineStore &store, ServiceClient api, RosterUser user, TableSeam seam,
                       QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(api)
    , m_user(std::move(user))
    , m_seam(std::move(seam))
    , m_tabs(store.feed(), std::move(api))
{}

QList<TableAction> TableFlows::actionsFor(const Json &row) const
{
    // The pointer menu() returns lives until the end of this statement, which is long enough
    // because the capabilities are copied out of the menu.
    QList<TableAction> actions = tableActions(m_user, row, capabilitiesOf(m_store.menu().get()));
    // What the screen cannot open is not offered, rather than chosen and
    // then doing nothing.
    actions.removeIf([this](TableAction action) {
        switch (action) {
        case TableAction::addToOrder:
            return !m_seam.openTill;
        case TableAction::closeBill:
        case TableAction::splitByGuest:
            return !m_seam.takePayment;
        case TableAction::precheck:
            return !m_seam.showSlip;
        // The next course, moving, merging and the waiter's cash are offered whatever the seam can
        // open.
        default:
            return false;
        }
    });
    return actions;
}

QString TableFlows::sheetTitle(const MenuTable &table, const Json &row) const
{
    return table.name + u" · "_s + formatMoney(lenient::money(row, "total")) + u' ' +
           currencyOf(m_store.menu().get());
}

QCoro::Task<> TableFlows::tapTable(MenuTable table)
{
    // Becomes null when the flows are destroyed during a wait; `this` itself would give no sign of
    // it.
    QPointer<TableFlows> self(this);
    const Json *busy = m_floor.row(table.id);
    if (!busy) {
        // A free table only opens the till: no questions without one.
        if (!canOpenTill())
            co_return;
        if (const TableReservation *reservation = m_floor.reservation(table.id)) {
            // The reservation is copied into the called coroutine, so a new floor arriving during
            // its questions does not affect it.
            co_await seatOrWalkIn(table, *reservation);
            co_return;
        }
        const std::optional<int> guests = co_await pickGuests(table);
        if (!self || !guests)
            co_return;
        co_await openTill(table, guests);
        co_return;
    }
    // The request runs while the sheet is open; the action takes it over.
    prefetchTab(table.id);
    // Copied before the first wait: setFloor may replace the floor that `busy` came from while the
    // sheet is open.
    const Json row = *busy;
    const QList<TableAction> actions = actionsFor(row);
    QStringList labels;
    for (TableAction action : actions)
        labels.append(tableActionText(action));
    const std::optional<int> chosen = co_await m_seam.pickOption(sheetTitle(table, row), labels);
    // Labels and actions run in parallel, so the chosen index serves both. The range check keeps
    // an unexpected answer of the seam from indexing past the list.
    if (!self || !chosen || *chosen < 0 || *chosen >= actions.size())
        co_return;
    co_await runAction(actions[*chosen], table);
}

QCoro::Task<> TableFlows::runAction(TableAction action, MenuTable table)
{
    switch (action) {
    case TableAction::addToOrder:
        co_await openTill(table);
        break;
    case TableAction::closeBill:
        co_await settle(table);
        break;
    case TableAction::waiterCash:
        co_await settleWaiterCash(table);
        break;
    case TableAction::splitByGuest:
        co_await splitByGuest(table);
        break;
    case TableAction::precheck:
        co_await preCheck(table);
        break;
    case TableAction::nextCourse:
        co_await fireNextCourse(table);
        break;
    case TableAction::mergeTable:
        co_await mergeTable(table);
        break;
    case TableAction::moveItem:
        co_await moveItem(table);
        break;
    default:
        break;
    }
}

// None comes back in two cases: the read failed and the toast was given the reason, or the flows
// are gone and nothing is shown. Callers therefore only stop and add no message of their own.
QCoro::Task<std::optional<TableTab>> TableFlows::tab(MenuTable table, bool allowOffline)
{
    QPointer<TableFlows> self(this);
    TabReader::Result result = co_await m_tabs.read(table.id, allowOffline);
    if (!self)
        co_return std::nullopt;
    if (!result.tab)
        toast(result.failure, true);
    co_return std::move(result.tab);
}

QCoro::Task<std::optional<int>> TableFlows::pickGuests(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const QString title = guestsTitle(table);
    const std::optional<qint64> count = co_await m_seam.pickNumber(title, table.seats, 1, 50);
    // The bounds given to the picker are checked again on its answer, so a number outside 1 to 50
    // counts as no choice and the narrowing to int below cannot lose anything.
    if (!self || !count || *count < 1 || *count > 50)
        co_return std::nullopt;
    co_return int(*count);
}

QCoro::Task<> TableFlows::seatOrWalkIn(MenuTable table, TableReservation reservation)
{
    QPointer<TableFlows> self(this);
    const FloorL &texts = floorL();
    const QString title = reservationTitle(reservation);
    const QStringList options{texts.guestArrived, texts.openWithoutReservation};
    const std::optional<int> chosen = co_await m_seam.pickOption(title, options);
    if (!self || !chosen)
        co_return;
    // Index 0 is guestArrived by the order of `options`; any other index takes the way without the
    // reservation.
    if (*chosen == 0) {
        try {
            co_await TableRequests(m_api).setReservationStatus(reservation.id, u"seated"_s);
        } catch (const std::exception &) {
            // The guest is here whatever the service says: the till opens.
        }
        // Stands after the try block so that it covers a failed request as well as an accepted
        // one.
        if (!self)
            co_return;
        // The booking already says how many guests come, so they are not asked for again.
        co_await openTill(table, reservation.guests, reservation);
        co_return;
    }
    const std::optional<int> guests = co_await pickGuests(table);
    if (!self || !guests)
        co_return;
    co_await openTill(table, guests);
}

QCoro::Task<> TableFlows::openTill(MenuTable table, std::optional<int> guests,
                                   std::optional<TableReservation> reservation)
{
    TillOpening opening{.table = std::move(table), .guests = guests};
    // Without a reservation these fields keep their defaults, and the till opens as for a walk-in.
    if (reservation) {
        opening.reservationId = reservation->id;
        opening.guestName = reservation->guestName;
        opening.prepaid = reservation->prepaid;
    }
    co_await tillAndRefresh(std::move(opening));
}

QCoro::Task<> TableFlows::openQuickCheck()
{
    const TillOpening quickCheck;
    co_await tillAndRefresh(quickCheck);
}

QCoro::Task<> TableFlows::tillAndRefresh(TillOpening opening)
{
    QPointer<TableFlows> self(this);
    // Checked here for the callers that have not asked, such as the quick check and addToOrder.
    // tapTable asks earlier only to spare the user pointless questions.
    if (!canOpenTill())
        co_return;
    co_await m_seam.openTill(std::move(opening));
    if (!self)
        co_return;
    co_await refresh();
}

bool TableFlows::canQueueClose() const
{
    // The namespace has to be written out: inside the class the plain name finds this method,
    // which takes no menu.
    return floor::canQueueClose(m_store.menu().get());
}

void TableFlows::toast(const QString &text, bool error) const
{
    // A seam may come without a toast; the message is then dropped.
    if (m_seam.toast)
        m_seam.toast(text, error);
}

QCoro::Task<> TableFlows::refresh() const
{
    // Not a coroutine of the flows: the refresh outlives them.
    return m_store.feed().refreshTables();
}

} // namespace velk::floor
