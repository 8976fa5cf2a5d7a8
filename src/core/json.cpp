/*
 * Converts between JSON text, Json values and Qt types. parse() reports bad text as
 * JsonFormatError; the typed readers look a key up with find(), convert it with as<T>() and report
 * a wrong shape as JsonShapeError naming the key. Integers have two readings: as<qint64>() refuses
 * fractional notation, while reqInt() and optInt() cut it towards zero.
 */
#include "core/json.h"

#include <charconv>
#include <cmath>

namespace velk::core {

namespace json {

namespace {

[[noreturn]] void shapeError(const char *key, const char *wanted)
{
    throw JsonShapeError(std::string("\"") + key + "\": expected " + wanted);
}

// A missing key and a null value both give nullptr; a value that is no object throws, also for the
// opt readers and isAbsent(). The pointer refers into object and must not outlive it.
const Json *find(const Json &object, const char *key)
{
    if (!object.is_object())
        throw JsonShapeError(std::string("expected an object holding \"") + key + "\"");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

Json parse(QByteArrayView bytes)
{
    // Depth is checked before the parser runs, so input nested too deep is turned away before a
    // tree is built.
    if (!jsonNestingWithinLimit(bytes))
        throw JsonFormatError("JSON nested deeper than " + std::to_string(kMaxNesting) + " levels");
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception &e) {
        throw JsonFormatError(e.what());
    }
}

std::optional<Json> tryParse(QByteArrayView bytes)
{
    return tryParseJson(bytes);
}

QByteArray dump(const Json &value)
{
    // Invalid UTF-8 in strings is replaced rather than thrown on: we never
    // want a stray byte from outside to stop a write.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString toQString(const std::string &utf8)
{
    // The explicit size keeps text after an embedded NUL.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString toText(const Json &value)
{
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    // Unsigned values go first because the signed branch could not hold those above the qint64
    // maximum.
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number_float())
        return numberText(value.get<double>());
    // The remaining kinds come out as JSON text, so true gives "true" and null gives "null".
    return QString::fromUtf8(dump(value));
}

template <> QString as<QString>(const Json &v, const char *what)
{
    if (!v.is_string())
        shapeError(what, "a string");
    return toQString(v.get_ref<const std::string &>());
}

template <> bool as<bool>(const Json &v, const char *what)
{
    if (!v.is_boolean())
        shapeError(what, "a boolean");
    return v.get<bool>();
}

// A float is refused even when it is whole: 3.0 throws here.
template <> qint64 as<qint64>(const Json &v, const char *what)
{
    // Unsigned first: is_number_integer() holds for both kinds.
    if (v.is_number_unsigned()) {
        const auto u = v.get<quint64>();
        // Without this check the cast below would turn larger values negative.
        if (u > quint64(std::numeric_limits<qint64>::max()))
            shapeError(what, "an integer in range");
        return qint64(u);
    }
    if (v.is_number_integer())
        return v.get<qint64>();
    shapeError(what, "an integer");
}

template <> int as<int>(const Json &v, const char *what)
{
    // Reading the wide type first lets the range check catch 3000000000 instead of cutting it to
    // 32 bits.
    const qint64 wide = as<qint64>(v, what);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        shapeError(what, "an integer in range");
    return int(wide);
}

template <> double as<double>(const Json &v, const char *what)
{
    if (!v.is_number())
        shapeError(what, "a number");
    return v.get<double>();
}

template <> Json as<Json>(const Json &v, const char *)
{
    return v;
}

template <> QStringList as<QStringList>(const Json &v, const char *what)
{
    if (!v.is_array())
        shapeError(what, "a list of strings");
    QStringList out;
    out.reserve(qsizetype(v.size()));
    // One item that is not a string fails the whole list, and the error names the list's key.
    for (const auto &item : v)
        out.append(as<QString>(item, what));
    return out;
}

template <typename T> T req(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        shapeError(key, "a value");
    return as<T>(*v, key);
}

// Empty means missing or null; a present value of the wrong type still throws.
template <typename T> std::optional<T> opt(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        return std::nullopt;
    return as<T>(*v, key);
}

// The bodies of req() and opt() are in this source file, so other files can link only to the types
// instantiated here. A new type needs its as<T>() above and a line below.
#define VELK_JSON_INSTANTIATE(T)                                                                             \
    template T req<T>(const Json &, const char *);                                                           \
    template std::optional<T> opt<T>(const Json &, const char *);
VELK_JSON_INSTANTIATE(QString)
VELK_JSON_INSTANTIATE(bool)
VELK_JSON_INSTANTIATE(qint64)
VELK_JSON_INSTANTIATE(int)
VELK_JSON_INSTANTIATE(double)
VELK_JSON_INSTANTIATE(Json)
VELK_JSON_INSTANTIATE(QStringList)
#undef VELK_JSON_INSTANTIATE

static qint64 truncated(const Json &v, const char *key)
{
    // Integers skip the double conversion, which would round large ones.
    if (v.is_number_integer())
        return as<qint64>(v, key);
    if (!v.is_number_float())
        shapeError(key, "a number");
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    const double d = std::trunc(v.get<double>());
    // The bounds lie just inside the qint64 range of about 9.22e18; casting a double beyond that
    // range is undefined.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
        shapeError(key, "a number in range");
    return qint64(d);
}

qint64 reqInt(const Json &object, const char *key)
{
    const Json *v = find(object, key);
    if (!v)
        shapeError(key, "a number");
    return truncated(*v, key);
}

qint64 optInt(const Json &object, const char *key, qint64 fallback)
{
    const Json *v = find(object, key);
    // The fallback covers a missing or null value, not one of the wrong type.
    return v ? truncated(*v, key) : fallback;
}

double reqNum(const Json &object, const char *key)
{
    return req<double>(object, key);
}

double optNum(const Json &object, const char *key, double fallback)
{
    return opt<double>(object, key).value_or(fallback);
}

// Returns the very reference it was given, so value must stay alive as long as the result is used;
// reqArray() does the same.
const Json &reqObject(const Json &value, const char *what)
{
    if (!value.is_object())
        shapeError(what, "an object");
    return value;
}

const Json &reqArray(const Json &value, const char *what)
{
    if (!value.is_array())
        shapeError(what, "a list");
    return value;
}

bool isAbsent(const Json &object, const char *key)
{
    return find(object, key) == nullptr;
}

Json fromQString(const QString &text)
{
    return Json(text.toStdString());
}

Json fromStringList(const QStringList &list)
{
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    Json out = Json::array();
    for (const auto &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace json

} // namespace velk::core
