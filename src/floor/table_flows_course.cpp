/*
 * Builds the guest pre-bill of a table and fires its next held course to the kitchen. Both flows
 * begin by reading the tab through tab(), and end there when it gives none. Firing asks the
 * service order by order; once a request gets no answer, the remaining orders go to the outbox if
 * the menu allows offline work. Kitchen tickets are printed from the tab read at the start. Each
 * coroutine keeps a QPointer to the flows and tests it after a suspension before using members
 * again.
 */
#include "floor/table_flows.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/uuid.h"
#include "floor/course_tickets_seam.h"
#include "floor/tab_guest_bill.h"
#include "floor/tab_item_name.h"
#include "i18n/floor_l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "printing/printer_settings.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

bool offlineOps(const Menu *menu)
{
    return menu && menu->capabilities.offlineOps;
}

bool unfiredOf(const TableTab::Item &item, int course)
{
    return item.course == course && !item.firedAt;
}

// Fills both the queued entry and the kitchen tickets, so that the two list the same items for an
// order.
QList<TableTab::Item> unfiredItems(const TableTab::Order &order, int course)
{
    QList<TableTab::Item> out;
    for (const TableTab::Item &item : order.items)
        if (unfiredOf(item, course))
            out.append(item);
    return out;
}

// Kept out of the coroutines: the compiler cannot hold an initializer list
// across a suspension point.
QString courseText(const QString &text, int course)
{
    return fmt(text, {{u"n"_s, QString::number(course)}});
}

QString precheckTitle(const QString &table)
{
    return fmt(floorL().precheckTitle, {{u"table"_s, table}});
}

} // namespace

QList<TableTab::Order> TableFlows::ordersToFire(const TableTab &tab, int course)
{
    // An order with nothing unfired in this course is left out, so no request is sent for it. With
    // three orders and course 2 waiting in the first and third, the result holds those two, in the
    // tab's order.
    QList<TableTab::Order> out;
    for (const TableTab::Order &order : tab.orders)
        if (std::any_of(order.items.begin(), order.items.end(),
                        [course](const TableTab::Item &item) { return unfiredOf(item, course); }))
            out.append(order);
    return out;
}

QCoro::Task<> TableFlows::preCheck(MenuTable table)
{
    QPointer<TableFlows> self(this);
    const std::optional<TableTab> tab = co_await this->tab(table, true);
    if (!self || !tab)
        co_return;
    if (tab->offline)
        toast(floorL().precheckOffline);
    // Recorded for every stored order whatever happens to the slip.
    OfflineStore &store = m_store;
    // The entry takes the order's id, so an order without one is skipped here; it still counts on
    // the slip, which is built from the whole tab.
    for (const TableTab::Order &order : tab->orders)
        if (order.id)
            store.outbox().enqueuePrecheck(*order.id);
    const PrinterSettings printer = PrinterSettings::load();
    const QStringList lines = TabGuestBill::lines(*tab, table, store.menu().get(), printer.width);
    if (m_seam.showSlip)
        co_await m_seam.showSlip(precheckTitle(table.name), lines, printer);
}

QCoro::Task<> TableFlows::fireNextCourse(MenuTable table)
{
    QPointer<TableFlows> self(this);
    // Read before the first suspension, so the whole run follows one answer even if the menu
    // changes meanwhile.
    const bool mayQueue = offlineOps(m_store.menu().get());
    const std::optional<TableTab> tab = co_await this->tab(table, mayQueue);
    if (!self || !tab)
        co_return;
    if (!tab->heldCourse) {
        toast(floorL().allCoursesServed);
        co_return;
    }
    const int course = *tab->heldCourse;
    // These are copies from the tab just read. Their items stay unfired here even after the
    // service accepts them, and printCourse() relies on that to find what to print.
    const QList<TableTab::Order> orders = ordersToFire(*tab, course);
    // One client id per order, sent with the direct request too: the entry
    // that may take its place replays as the same firing, not a second one.
    QStringList clientUuids;
    for (qsizetype i = 0; i < orders.size(); ++i)
        clientUuids.append(newUuid());

    // Counts the accepted orders, which form an unbroken run from the start because the loop
    // leaves at the first failure. If the second of three gets no answer, fired is 1 and queueing
    // starts at index 1.
    qsizetype fired = 0;
    bool queueRest = tab->offline;
    while (!queueRest && fired < orders.size()) {
        // The outcome is carried out of the try block in variables, since a handler may not
        // contain co_await. Neither an answer nor a refusal means that the outcome at the service
        // is unknown.
        std::optional<QString> refusal;
        bool answered = false;
        try {
            co_await OrderRequests(m_api).fireCourse(orders[fired].ref(), m_user.id, course,
                                                     clientUuids[fired]);
            answered = true;
        } catch (const ApiRejected &rejected) {
            refusal = rejected.text();
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (answered) {
            ++fired;
            continue;
        }
        // Only an unanswered request is queued. A refusal is the service's decision, so it is
        // shown to the cashier and ends the run.
        if (!refusal && mayQueue) {
            queueRest = true;
            break;
        }
        // The service marked the earlier orders fired: the kitchen gets
        // their tickets before the cashier hears of the failure.
        co_await printCourse(table, orders.first(fired), course);
        if (!self)
            co_return;
        toast(refusal.value_or(floorL().noConnection), true);
        co_return;
    }

    qsizetype queued = 0;
    if (queueRest) {
        OfflineStore &store = m_store;
        // Starts with the order that got no answer and gives it the uuid already sent. The two
        // lists run in parallel, so index i must mean the same order in both.
        for (qsizetype i = fired; i < orders.size(); ++i) {
            Json items = Json::array();
            for (const TableTab::Item &item : unfiredItems(orders[i], course))
                items.push_back(item.json);
            if (!store.outbox().enqueueFireCourse({.course = course,
                                                   .items = std::move(items),
                                                   .orderRef = orders[i].ref(),
                                                   .tableId = table.id,
                                                   .userId = m_user.id,
                                                   .clientUuid = clientUuids[i]}))
                break;
            ++queued;
        }
        // With three orders, one fired, one queued and the third not stored, 2 < 3 holds and the
        // first two get their tickets.
        if (fired + queued < orders.size()) {
            // Not stored: the rest is neither fired nor queued. What went
            // through gets its tickets; the cashier may fire again.
            co_await printCourse(table, orders.first(fired + queued), course);
            if (self)
                toast(floorL().noConnection, true);
            co_return;
        }
    }
    // One queued order is enough for the offline text, and the tables are then not refreshed.
    if (queued > 0) {
        toast(courseText(offlineOpsL().courseFiredOffline, course));
    } else {
        toast(courseText(floorL().courseFired, course));
        co_await refresh();
        if (!self)
            co_return;
    }
    co_await printCourse(table, orders, course);
}

QCoro::Task<> TableFlows::printCourse(MenuTable table, QList<TableTab::Order> orders, int course)
{
    QPointer<TableFlows> self(this);
    const std::shared_ptr<const Menu> menu = m_store.menu();
    CourseTicketsSeam *tickets = courseTickets();
    // Without a menu, kitchen stations or a ticket printer, the course stays fired and nothing is
    // printed or reported.
    if (!menu || menu->kitchenStations.isEmpty() || !tickets)
        co_return;
    QList<TableTab::Item> items;
    for (const TableTab::Order &order : orders)
        items.append(unfiredItems(order, course));
    // Also met when the very first order failed, as the caller then passes an empty list.
    if (items.isEmpty())
        co_return;
    const QString cashier = m_store.shift().receiptCashierName(m_user);
    QStringList failures;
    // An exception becomes a failure text like those returned, so trouble with printing ends in a
    // toast and does not break off the firing flow.
    try {
        failures = co_await tickets->fire(table.name, course, std::move(items), cashier,
                                          receiptLanguage(menu.get()));
    } catch (const std::exception &e) {
        failures = {QString::fromUtf8(e.what())};
    }
    if (self && !failures.isEmpty())
        toast(failures.join(u'\n'), true);
}

} // namespace velk::floor
