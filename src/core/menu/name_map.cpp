/*
 * Keeps a name's texts by language as a short list of entries and picks the one to show. fromJson
 * accepts an object of languages or a bare value, which it files under Russian; fromObject refuses
 * the bare value. text falls back from the language asked for to Russian, then to the first entry.
 */
#include "core/menu/name_map.h"

namespace velk::core {

namespace {

// Every name of a menu carries one of a few language codes: the known ones
// are shared texts, not an allocation in each name.
QString languageCode(const std::string &key)
{
    static const QString known[] = {QStringLiteral("ru"), QStringLiteral("uz"), QStringLiteral("en"),
                                    QStringLiteral("es"), QStringLiteral("pt"), QStringLiteral("tr"),
                                    QStringLiteral("ar"), QStringLiteral("id"), QStringLiteral("vi"),
                                    QStringLiteral("fr")};
    // The length is checked first, since the comparison reads exactly two characters; a longer key
    // that merely begins with "en" must not match.
    if (key.size() == 2) {
        for (const QString &code : known) {
            if (code.at(0) == QLatin1Char(key[0]) && code.at(1) == QLatin1Char(key[1]))
                return code;
        }
    }
    // Other codes are kept as they are, so a language outside the list still works and only costs
    // its own text.
    return json::toQString(key);
}

QString textForm(const Json &value)
{
    return value.is_null() ? QString() : json::toText(value);
}

} // namespace

NameMap NameMap::fromJson(const Json &value)
{
    NameMap map;
    if (!value.is_object()) {
        map.m_entries.append({QStringLiteral("ru"), textForm(value), false});
        return map;
    }
    map.m_entries.reserve(qsizetype(value.size()));
    // The null mark is stored beside the text because both a null and an empty string give empty
    // text, yet text() skips only the null.
    for (auto it = value.begin(); it != value.end(); ++it)
        map.m_entries.append({languageCode(it.key()), textForm(it.value()), it.value().is_null()});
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
    // For {"uz": null, "ru": "Tea"} a request for "uz" finds a null entry and goes on to "Tea";
    // had "uz" been "", the empty text would be returned.
    if (const Entry *e = find(language); e && !e->isNull)
        return e->text;
    if (const Entry *e = find(QStringLiteral("ru")); e && !e->isNull)
        return e->text;
    if (m_entries.isEmpty())
        return QString();
    // Reached when neither language has a usable text: {"en": "Tea"} asked for "uz" gives "Tea".
    // If the first entry is null, the result is empty.
    return m_entries.first().text;
}

} // namespace velk::core
