#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QStringList>

namespace velk::sync {

// The store keeps lists of JSON objects (entries, orders, rows) and lists of
// ids; these move them to and from JSON arrays.
namespace jsonlist {

Json toArray(const QList<Json> &items);
Json toArray(const QStringList &texts);
// The objects of an array, other elements skipped; empty for a non-array.
QList<Json> objects(const Json &array);
// Every non-null element as text; empty for a non-array.
QStringList texts(const Json &array);

} // namespace jsonlist

} // namespace velk::sync
