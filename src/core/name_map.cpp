/*
 * Holds one name in several languages, read from JSON, and picks the text to show. Entries keep
 * the order in which the object is walked, and a null is remembered as such so that the lookup can
 * pass over it.
 */
#include "core/name_map.h"

namespace velk::inline core {

namespace {

QString textForm(const Json &value)
{
    return value.is_null() ? QString() : json::toText(value);
}

} // namespace

NameMap NameMap::fromJson(const Json &value)
{
    NameMap map;
    if (!value.is_object()) {
        // A bare value becomes the single entry "ru", the language that text() falls back to.
        map.m_entries.append({QStringLiteral("ru"), textForm(value), false});
        return map;
    }
    map.m_entries.reserve(qsizetype(value.size()));
    for (auto it = value.begin(); it != value.end(); ++it)
        map.m_entries.append({json::toQString(it.key()), textForm(it.value()), it.value().is_null()});
    return map;
}

NameMap NameMap::fromObject(const Json &value, const char *what)
{
    return fromJson(json::reqObject(value, what));
}

const NameMap::Entry *NameMap::find(const QString &language) const
{
    for (const Entry &e : m_entries) {
        if (e.language == language)
            return &e;
    }
    return nullptr;
}

QString NameMap::text(const QString &language) const
{
    if (const Entry *e = find(language); e && !e->isNull)
        return e->text;
    if (const Entry *e = find(QStringLiteral("ru")); e && !e->isNull)
        return e->text;
    if (m_entries.isEmpty())
        return QString();
    // Reached when neither the asked language nor "ru" has a text; a null first entry gives an
    // empty string.
    return m_entries.first().text;
}

} // namespace velk::inline core
