#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::core {

// Reading helpers shared by the snapshot's records, on top of core/json's rule
// (required keys with their type; absent or null takes the default; a wrong
// type fails the whole read).
namespace records {

// The value at a key, without copying it (json::opt<Json> copies, which costs
// a whole list for the snapshot's products): null when absent or JSON null.
const Json *optValue(const Json &object, const char *key);
const Json &reqValue(const Json &object, const char *key);

// Rethrows a shape error of one list element with the element's place in
// front, so a failed snapshot says where it broke.
[[noreturn]] void rethrowAt(const char *key, qsizetype index, const JsonShapeError &error);

template <typename T> QList<T> listOf(const Json &array, const char *key)
{
    json::reqArray(array, key);
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    qsizetype index = 0;
    for (const Json &element : array) {
        try {
            out.append(T::fromJson(json::reqObject(element, key)));
        } catch (const JsonShapeError &error) {
            rethrowAt(key, index, error);
        }
        ++index;
    }
    return out;
}

// A list of records; absent or null gives an empty list.
template <typename T> QList<T> optList(const Json &object, const char *key)
{
    const Json *value = optValue(object, key);
    return value ? listOf<T>(*value, key) : QList<T>();
}

template <typename T> QList<T> reqList(const Json &object, const char *key)
{
    return listOf<T>(reqValue(object, key), key);
}

// A list of texts (ids); absent or null gives an empty list.
QStringList optTexts(const Json &object, const char *key);

// A whole number held by a value itself (a list element, a map value): any
// JSON number, fraction dropped; anything else (null included) is a shape error.
qint64 wholeOf(const Json &value, const char *what);

// Whole numbers (fraction dropped) kept in an int: values beyond its range
// stop at its ends rather than wrap.
int optWhole(const Json &object, const char *key, int fallback);
std::optional<int> optWholeOrNone(const Json &object, const char *key);
std::optional<qint64> optMinorOrNone(const Json &object, const char *key);

} // namespace records

} // namespace velk::core
