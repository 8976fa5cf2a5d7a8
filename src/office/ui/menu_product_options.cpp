/*
 * Copies ids and labels out of the offline store's cached menu into a new list, so options already
 * handed out don't follow later menus.
 */
#include "office/ui/menu_product_options.h"

#include "core/menu/menu.h"
#include "sync/offline_store.h"

namespace velk::office {

QList<OfficeOption> menuProductOptions()
{
    QList<OfficeOption> options;
    if (const auto menu = OfflineStore::instance().menu()) {
        options.reserve(menu->products.size());
        for (const MenuProduct &product : menu->products)
            options.append({product.id, product.label(QStringLiteral("ru"))});
    }
    return options;
}

} // namespace velk::office
