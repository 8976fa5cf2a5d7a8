#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::office {

// How the settings page reads the service's values into its text fields and
// writes the fields back.

// A value as its field shows it: a number in its plain shortest form, a text
// as it is; `fallback` when the key is absent or holds anything else.
QString settingsFieldText(const Json &object, const char *key, const QString &fallback);
// A text value of the object, none when absent or of another kind.
std::optional<QString> settingsChoice(const Json &object, const char *key);
// A percent field: the trimmed text with a point or a comma as the decimal
// separator; an empty or unreadable text is 0. A whole value is written whole.
Json settingsPercent(const QString &text);
// A whole number of minutes, null when the text is empty or not whole.
Json settingsWholeNumber(const QString &text);
// What a percent field lets be typed: digits with at most one separator, a
// point or a comma.
const QString &settingsPercentPattern();

} // namespace velk::office
