#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

namespace velk::core {

// A multilingual name: language code -> text, in the order the service sent.
class NameMap
{
public:
    struct Entry
    {
        QString language;
        QString text;        // the value's text form
        bool isNull = false; // the value was JSON null: skipped by the language steps

        bool operator==(const Entry &) const = default;
    };

    NameMap() = default;
    // A JSON object is taken as it is (any value type); anything else is the
    // Russian name, its text form ("" for null).
    static NameMap fromJson(const Json &value);
    // The name of a required `name` key, which must be an object.
    static NameMap fromObject(const Json &value, const char *what);

    // The requested language, else "ru", else "" for an empty map, else the
    // first value. An empty text is a value: it does not fall through.
    QString text(const QString &language) const;

    const QList<Entry> &entries() const { return m_entries; }
    bool operator==(const NameMap &) const = default;

private:
    const Entry *find(const QString &language) const;
    QList<Entry> m_entries;
};

} // namespace velk::core
