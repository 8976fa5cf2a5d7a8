/*
 * Loads the lists a stock form picks from and filters their rows. Both loaders turn exceptions
 * into return values, so a form can await them without its own try block.
 */
#include "office/stock_components.h"

#include "core/service/menu_setup_requests.h"
#include "core/service/stock_requests.h"
#include "office/stock_captions.h"

namespace velk::office {

QList<Json> objectsOf(const Json &list)
{
    QList<Json> out;
    if (list.is_array()) {
        for (const Json &row : list) {
            // Rows that are not objects are dropped, so callers can read members of what remains.
            if (row.is_object())
                out.append(row);
        }
    }
    return out;
}

QList<Json> withoutDishes(QList<Json> items)
{
    items.removeIf([](const Json &item) { return memberText(item, "type") == u"dish"; });
    return items;
}

QCoro::Task<std::optional<QList<Json>>> stockItems(ServiceClient api, QString userId)
{
    try {
        const Json list = co_await StockRequests(api).stock().list(userId);
        co_return objectsOf(list);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<QList<Json>> stockOrIngredients(ServiceClient api, QString userId)
{
    // Only a failed stock request leads to the ingredients; a stock list that loads empty is
    // returned empty.
    if (auto stock = co_await stockItems(api, userId))
        co_return std::move(*stock);
    try {
        const Json list = co_await MenuSetupRequests(api).ingredients().list(userId);
        co_return objectsOf(list);
    } catch (const std::exception &) {
        co_return QList<Json>();
    }
}

} // namespace velk::office
