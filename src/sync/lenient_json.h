#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace velk::sync {

// Reading the store's views tolerantly: outbox entries, feed rows and tabs
// come from other tills and from files this build did not write, and the
// views are read by screens while they paint. A key that is absent, null or
// of the wrong type reads as absent here; nothing throws.
namespace lenient {

// The member, or nullptr when `object` is no object or has no such key.
const Json *member(const Json &object, const char *key);
std::optional<QString> text(const Json &object, const char *key);
// A number (true and false are no numbers).
std::optional<double> number(const Json &object, const char *key);
// A whole number; a fraction is dropped, a number beyond the range reads as
// absent.
std::optional<qint64> integer(const Json &object, const char *key);
// Minor units: the number rounded half away from zero, else 0.
qint64 money(const Json &object, const char *key);
qint64 money(const Json &value);
// A copy of the member, or null.
Json orNull(const Json &object, const char *key);
// The list, or an empty one.
const Json &list(const Json &object, const char *key);
bool isTrue(const Json &object, const char *key);
// The text itself, or nullptr: for comparing ids without converting them.
const std::string *textRef(const Json &object, const char *key);
// The text equals `wanted`.
bool textIs(const Json &object, const char *key, std::string_view wanted);

} // namespace lenient

} // namespace velk::sync
