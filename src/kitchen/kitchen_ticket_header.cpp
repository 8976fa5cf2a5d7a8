/*
 * Fills the header of a till order's kitchen ticket from the order, the cashier's name and the
 * menu, stamped with the clock's current local time.
 */
#include "kitchen/kitchen_ticket_header.h"

#include "core/order_model.h"
#include "floor/tab_item_name.h"
#include "platform/clock.h"

namespace velk::kitchen {

KitchenTicketHeader KitchenTicketHeader::forOrder(const TillOrder &order, const QString &cashier,
                                                  const Menu *menu)
{
    KitchenTicketHeader header;
    // An order without a table leaves tableName unset.
    if (order.table)
        header.tableName = order.table->name;
    header.isDelivery = order.delivery.has_value();
    header.priority = order.priority;
    header.cashier = cashier;
    header.time = Clock::instance().now().toLocalTime();
    header.language = receiptLanguage(menu);
    return header;
}

} // namespace velk::kitchen
