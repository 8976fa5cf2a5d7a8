#pragma once

#include "core/json.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The stock items a form can write off or build from. Both never fail.

// The location's stock list; none when it is refused or fails.
QCoro::Task<std::optional<QList<Json>>> stockItems(ServiceClient api, QString userId);
// The stock list, else the ingredients, else an empty list.
QCoro::Task<QList<Json>> stockOrIngredients(ServiceClient api, QString userId);

// The objects of a list answer, in order.
QList<Json> objectsOf(const Json &list);
// Without the items of type "dish" (dishes kept in stock are not written off
// by another dish's option).
QList<Json> withoutDishes(QList<Json> items);

} // namespace velk::office
