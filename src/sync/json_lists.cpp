/*
 * Copies lists into JSON arrays and back element by element; reading drops elements that don't
 * fit, so a result can be shorter than its array and positions need not match.
 */
#include "sync/json_lists.h"

namespace velk::sync {

namespace jsonlist {

Json toArray(const QList<Json> &items)
{
    Json out = Json::array();
    for (const Json &item : items)
        out.push_back(item);
    return out;
}

Json toArray(const QStringList &texts)
{
    Json out = Json::array();
    for (const QString &text : texts)
        out.push_back(text);
    return out;
}

QList<Json> objects(const Json &array)
{
    QList<Json> out;
    if (!array.is_array())
        return out;
    out.reserve(qsizetype(array.size()));
    for (const Json &item : array) {
        if (item.is_object())
            out.append(item);
    }
    return out;
}

QStringList texts(const Json &array)
{
    QStringList out;
    if (!array.is_array())
        return out;
    for (const Json &item : array) {
        // Numbers and other non-string values are kept as text; only null is dropped, so [7, null,
        // "a"] gives two texts.
        if (!item.is_null())
            out.append(json::toText(item));
    }
    return out;
}

} // namespace jsonlist

} // namespace velk::sync
