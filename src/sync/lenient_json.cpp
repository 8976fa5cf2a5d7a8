/*
 * Reads fields from JSON that may lack them or hold another type, and gives a fallback instead of
 * throwing. The keyed readers go through member, which treats a non-object, a missing key and a
 * null alike; the typed ones then check the kind before converting. Returned pointers and
 * references lead into the caller's Json, or into one shared empty array, so they must not outlive
 * it.
 */
#include "sync/lenient_json.h"

#include <cmath>

namespace velk::sync::lenient {

namespace {

// Beyond this a double no longer converts to qint64 safely.
constexpr double kEdge = 9.2e18;

const Json &emptyList()
{
    // Static, so list can return a reference to it after the call ends.
    static const Json empty = Json::array();
    return empty;
}

} // namespace

const Json *member(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    // Compared in place: a lookup by a C string would build a std::string
    // for every call, and the views make millions of them.
    const std::string_view wanted(key);
    for (const auto &[name, value] : object.get_ref<const Json::object_t &>())
        if (name == wanted)
            return value.is_null() ? nullptr : &value;
    return nullptr;
}

std::optional<QString> text(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return json::toQString(value->get_ref<const std::string &>());
}

std::optional<double> number(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers are accepted too, but beyond 2^53 they may be rounded.
    const double d = value->get<double>();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> integer(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return std::nullopt;
    // An unsigned value counts as an integer here, and one above INT64_MAX would wrap:
    // 18446744073709551615 would come out as -1.
    if (value->is_number_integer())
        return value->is_number_unsigned() && value->get<quint64>() > quint64(INT64_MAX)
                   ? std::nullopt
                   : std::optional<qint64>(value->get<qint64>());
    if (!value->is_number_float())
        return std::nullopt;
    const double d = value->get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= kEdge)
        return std::nullopt;
    // Cuts toward zero, 2.9 to 2 and -2.9 to -2, where money rounds.
    return qint64(std::trunc(d));
}

// Anything unusable gives 0, which a caller cannot tell from a real zero.
qint64 money(const Json &value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(INT64_MAX))
            return 0;
        return value.get<qint64>();
    }
    if (!value.is_number_float())
        return 0;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= kEdge)
        return 0;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(d);
}

qint64 money(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value ? money(*value) : 0;
}

Json orNull(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value ? *value : Json(nullptr);
}

const Json &list(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && value->is_array() ? *value : emptyList();
}

bool isTrue(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    // Only a JSON true counts; 1 and "true" do not.
    return value && value->is_boolean() && value->get<bool>();
}

const std::string *textRef(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string &>() : nullptr;
}

bool textIs(const Json &object, const char *key, std::string_view wanted)
{
    const std::string *value = textRef(object, key);
    // A missing or non-string field matches nothing, not even an empty wanted text.
    return value && *value == wanted;
}

} // namespace velk::sync::lenient
