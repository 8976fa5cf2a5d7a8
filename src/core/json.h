#pragma once

#include "platform/checked_json.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// QString converts both ways, as UTF-8 text.
NLOHMANN_JSON_NAMESPACE_BEGIN
template <> struct adl_serializer<QString>
{
    template <typename BasicJson> static void to_json(BasicJson &j, const QString &s) { j = s.toStdString(); }
    template <typename BasicJson> static void from_json(const BasicJson &j, QString &s)
    {
        s = QString::fromStdString(j.template get<std::string>());
    }
};
NLOHMANN_JSON_NAMESPACE_END

namespace velk::core {

// Key order matters: name maps read "the first value", bodies keep their order.
using Json = nlohmann::ordered_json;

// A JSON value of the wrong shape: a required key missing, a wrong type.
class JsonShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Bytes that are not JSON at all.
class JsonFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Deeper than this is refused as unreadable: real documents stay within a
// dozen levels, and copying or destroying a value nests as deep as it does.
inline constexpr int kMaxNesting = kMaxJsonNesting;

// Whole-document parse; throws JsonFormatError on anything that is not JSON
// or nested deeper than kMaxNesting.
Json parse(QByteArrayView bytes);
// Parse that never throws: nullopt for anything that is not JSON.
std::optional<Json> tryParse(QByteArrayView bytes);
QByteArray dump(const Json &value);

QString toQString(const std::string &utf8);
std::string toStd(const QString &text);

// A value turned into text, as the service's messages are read: strings as
// they are, numbers in their shortest form, everything else as JSON.
QString toText(const Json &value);

// Shortest round-trip decimal, never exponent form, never "-0".
QString numberText(double value);

// The reading rule, in one place. Required keys must be there with their
// type; optional keys default when absent or null; a wrong type throws
// JsonShapeError and fails the whole record.
template <typename T> T as(const Json &value, const char *what = "value");
template <typename T> T req(const Json &object, const char *key);
template <typename T> std::optional<T> opt(const Json &object, const char *key);
template <typename T> T optOr(const Json &object, const char *key, T fallback)
{
    auto v = opt<T>(object, key);
    return v ? std::move(*v) : std::move(fallback);
}

// Whole numbers where the service may send a fraction: the fraction is dropped
// (truncated toward zero). A non-number is a shape error.
qint64 reqInt(const Json &object, const char *key);
qint64 optInt(const Json &object, const char *key, qint64 fallback);
double reqNum(const Json &object, const char *key);
double optNum(const Json &object, const char *key, double fallback);

// The object itself, or a shape error.
const Json &reqObject(const Json &value, const char *what = "value");
const Json &reqArray(const Json &value, const char *what = "value");
bool isAbsent(const Json &object, const char *key);

Json fromQString(const QString &text);
Json fromStringList(const QStringList &list);

} // namespace json

} // namespace velk::core
