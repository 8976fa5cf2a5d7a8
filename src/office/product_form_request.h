#pragma once

#include "core/json.h"
#include "core/menu/menu_category.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// What the product form is opened with by a products list, in the form's
// own order of arguments.
struct ProductFormRequest
{
    ServiceClient api{};
    QString userId;
    QString title;
    // None for a new product; else the row as the list loaded it.
    std::optional<Json> row;
    // The list's category filter, none when it shows every category.
    std::optional<QString> categoryId;
    // "dish" or "goods": where the form's type choice starts.
    QString type;
    QList<MenuCategory> categories;
    QList<Json> modifierGroups;
    // Stock items a recipe may use: never the product itself nor a dish.
    QList<Json> components;
    // Fetches the components again (the form's refresh of its picker).
    std::function<QCoro::Task<QList<Json>>()> reloadComponents;
    QList<Json> sizeScales;
};

} // namespace velk::office
