/*
 * Turns an order from the till, or a course fired on the tables screen, into kitchen lines and a
 * header, and hands both with the menu's stations to KitchenTickets::fire. The till's path is
 * given its menu and asks the store's shift for the cashier; the course path is given the cashier
 * and takes the menu from the store. Without a menu both print nothing and answer an empty list.
 */
#include "kitchen/station_tickets.h"

#include "core/menu/menu.h"
#include "i18n/paper_labels.h"
#include "kitchen/kitchen_tickets.h"
#include "platform/clock.h"
#include "printing/printer_settings.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"

namespace velk::kitchen {

namespace {

QStringList texts(const QList<KitchenPrintFailure> &failures)
{
    QStringList out;
    for (const KitchenPrintFailure &failure : failures)
        out.append(failure.text());
    return out;
}

} // namespace

StationTickets::StationTickets(OfflineStore &store)
    : m_store(store)
{}

QCoro::Task<QStringList> StationTickets::fire(TillOrder order, std::shared_ptr<const Menu> menu,
                                              RosterUser user)
{
    if (!menu)
        co_return {};
    QList<KitchenLine> lines;
    // Lines that belong to a course stay out of this ticket. If that leaves none,
    // KitchenTickets::fire returns at once.
    for (const OrderLine &line : order.lines)
        if (!line.course)
            lines.append(KitchenLine::fromOrderLine(line));
    const QString cashier = m_store.shift().receiptCashierName(user);
    const KitchenTicketHeader header = KitchenTicketHeader::forOrder(order, cashier, menu.get());
    co_return texts(co_await KitchenTickets::fire(header, std::move(lines), menu->kitchenStations,
                                                  PrinterSettings::load().width));
}

QCoro::Task<QStringList> StationTickets::fire(QString table, int course, QList<TableTab::Item> items,
                                              QString cashier, QString language)
{
    // The local shared pointer keeps this menu alive while the coroutine is suspended.
    const std::shared_ptr<const Menu> menu = m_store.menu();
    if (!menu)
        co_return {};
    QList<KitchenLine> lines;
    for (const TableTab::Item &item : items)
        lines.append(KitchenLine::fromTabItem(item));
    KitchenTicketHeader header;
    header.tableName = table;
    header.extra = paperLabels(language).course + u' ' + QString::number(course);
    header.cashier = cashier;
    header.time = Clock::instance().now().toLocalTime();
    header.language = language;
    co_return texts(co_await KitchenTickets::fire(header, std::move(lines), menu->kitchenStations,
                                                  PrinterSettings::load().width));
}

} // namespace velk::kitchen
