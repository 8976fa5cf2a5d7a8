/*
 * Reads the category tree's nodes and the quick-menu tabs from their JSON records. Both need an id
 * and a name that is an object of languages, where a product's name may also be plain text or
 * absent.
 */
#include "core/menu/menu_category.h"

#include "core/menu/record_reading.h"

namespace velk::core {

MenuCategory MenuCategory::fromJson(const Json &j)
{
    return {
        .id = json::req<QString>(j, "id"),
        .name = NameMap::fromObject(records::reqValue(j, "name"), "name"),
        .color = json::opt<QString>(j, "color"),
        .image = json::opt<QString>(j, "image"),
        .parentId = json::opt<QString>(j, "parentId"),
    };
}

MenuQuickMenu MenuQuickMenu::fromJson(const Json &j)
{
    return {
        .id = json::req<QString>(j, "id"),
        .name = NameMap::fromObject(records::reqValue(j, "name"), "name"),
        .productIds = json::req<QStringList>(j, "productIds"),
    };
}

} // namespace velk::core
