/*
 * Converts single settings between the service's JSON and the text of a field. Reading answers a
 * value of the wrong type with a fallback or none; writing trims the text and turns an unreadable
 * one into 0 or null.
 */
#include "office/settings_field_rules.h"

#include "core/numbers/format.h"

#include <QRegularExpression>

#include <cmath>

namespace velk::office {

QString settingsFieldText(const Json &object, const char *key, const QString &fallback)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_string())
        return it->get<QString>();
    // Tested before is_number(), which is true for integers as well; this way large whole numbers
    // do not lose digits in a double.
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return json::numberText(it->get<double>());
    return fallback;
}

std::optional<QString> settingsChoice(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<QString>();
}

Json settingsPercent(const QString &text)
{
    const std::optional<double> value = parseQtyInput(text.trimmed());
    if (!value || !std::isfinite(*value))
        return 0;
    const double whole = std::trunc(*value);
    // "12.0" is written as the integer 12, while 12.5 stays a double. The bound keeps the cast
    // within the range of qint64.
    if (whole == *value && std::abs(whole) < 1e15)
        return qint64(whole);
    return *value;
}

Json settingsWholeNumber(const QString &text)
{
    // Nine digits at most cannot overflow the conversion below. "15" gives 15; "1.5", "-5" and ten
    // digits give null.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return nullptr;
    return trimmed.toLongLong();
}

const QString &settingsPercentPattern()
{
    static const QString pattern = QStringLiteral("[0-9]*([.,][0-9]*)?");
    return pattern;
}

} // namespace velk::office
