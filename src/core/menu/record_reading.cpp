/*
 * Decides what absent, null and out-of-range JSON values become. Optional readers give a null
 * pointer, an empty value or the fallback, required ones throw JsonShapeError, and int results are
 * clamped.
 */
#include "core/menu/record_reading.h"

#include <algorithm>
#include <limits>

namespace velk::core {

namespace records {

const Json *optValue(const Json &object, const char *key)
{
    json::reqObject(object, key);
    const auto it = object.find(key);
    // The pointer leads into `object`, so it is good only while that object lives unchanged.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

const Json &reqValue(const Json &object, const char *key)
{
    if (const Json *value = optValue(object, key))
        return *value;
    throw JsonShapeError(std::string("\"") + key + "\": expected a value");
}

void rethrowAt(const char *key, qsizetype index, const JsonShapeError &error)
{
    // Places stack up as nested lists rethrow: a bad option reads `modifierGroups[1]:
    // modifiers[0]: ...`.
    throw JsonShapeError(std::string(key) + '[' + std::to_string(index) + "]: " + error.what());
}

QStringList optTexts(const Json &object, const char *key)
{
    return json::optOr<QStringList>(object, key, {});
}

qint64 wholeOf(const Json &value, const char *what)
{
    // The one place the rule lives is json::reqInt; give it the value to read.
    if (!value.is_number())
        throw JsonShapeError(std::string("\"") + what + "\": expected a number");
    Json holder = Json::object();
    holder[what] = value;
    return json::reqInt(holder, what);
}

static int saturated(qint64 value)
{
    // 3000000000 becomes 2147483647, where a plain cast would turn negative.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int optWhole(const Json &object, const char *key, int fallback)
{
    return saturated(json::optInt(object, key, fallback));
}

std::optional<int> optWholeOrNone(const Json &object, const char *key)
{
    // Absence is tested first because reqInt demands the key; a wrong type still throws instead of
    // passing for none.
    if (json::isAbsent(object, key))
        return std::nullopt;
    return saturated(json::reqInt(object, key));
}

std::optional<qint64> optMinorOrNone(const Json &object, const char *key)
{
    if (json::isAbsent(object, key))
        return std::nullopt;
    return json::reqInt(object, key);
}

} // namespace records

} // namespace velk::core
