/*
 * Groups products by their trimmed station text, collecting names in list order, then sorts the
 * groups by key.
 */
#include "kitchen/station_group.h"

#include <algorithm>

namespace velk::kitchen {

namespace {

// Gives an empty text for a product that is no object and for a missing or non-string member, so
// the typed get below cannot throw over a wrong type.
QString textMember(const Json &product, const char *key)
{
    if (!product.is_object())
        return {};
    const auto it = product.find(key);
    if (it == product.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

QList<StationGroup> StationGroup::of(const QList<Json> &products, const QString &noStation)
{
    QList<StationGroup> groups;
    for (const Json &product : products) {
        QString key = textMember(product, "station").trimmed();
        if (key.isEmpty())
            key = noStation;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&key](const StationGroup &group) { return group.key == key; });
        if (it == groups.end()) {
            groups.append({key, {}});
            // Appending may move the list's storage, so the old iterator is not used again.
            it = groups.end() - 1;
        }
        // A product without a name still adds an entry, an empty one.
        it->names.append(textMember(product, "name"));
    }
    // QString's operator< compares UTF-16 code units: character-code order.
    std::stable_sort(groups.begin(), groups.end(),
                     [&noStation](const StationGroup &a, const StationGroup &b) {
                         // Just one of the two is noStation here, and `a` goes first when that one
                         // is `b`.
                         if ((a.key == noStation) != (b.key == noStation))
                             return b.key == noStation;
                         return a.key < b.key;
                     });
    return groups;
}

} // namespace velk::kitchen
