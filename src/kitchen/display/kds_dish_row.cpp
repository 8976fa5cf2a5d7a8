/*
 * Gathers the dishes still to cook on the given cards into one row per displayed name, adding up
 * counts and collecting order numbers. A hash maps each name to its row's index while the rows are
 * built, and the sort comes last because it would make those indexes wrong.
 */
#include "kitchen/display/kds_dish_row.h"
#include "floor/floor_name.h"

#include "kitchen/display/kds_rules.h"
#include "sync/lenient_json.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace velk::kitchen {

namespace lenient = sync::lenient;

QList<KdsDishRow> KdsDishRow::summarize(const QList<const Json *> &cards,
                                        const std::optional<QString> &station)
{
    QList<KdsDishRow> rows;
    QHash<QString, qsizetype> at;
    for (const Json *order : cards) {
        const QString number = json::toText(lenient::orNull(*order, "number"));
        for (const Json *item : KdsRules::itemsToCook(*order, station)) {
            const std::optional<double> portion = lenient::number(*item, "portion");
            // The prefix is part of the key, so half and full portions of a dish get separate
            // rows.
            const QString name = (portion && *portion < 1 ? QStringLiteral("½ ") : QString()) +
                                 floorName(lenient::orNull(*item, "name"));
            qsizetype index = at.value(name, -1);
            if (index < 0) {
                index = rows.size();
                at.insert(name, index);
                rows.append({.name = name});
            }
            KdsDishRow &row = rows[index];
            // A dish sold by weight counts as one, because its quantity is not a number of pieces.
            if (lenient::member(*item, "weightUnit") && !lenient::member(*item, "weightUnit")->is_null()) {
                row.count += 1;
            } else {
                // A missing quantity counts as 1, and 2.7 is cut to 2.
                const double quantity = lenient::number(*item, "quantity").value_or(1);
                // A count beyond any kitchen's is no count.
                row.count += std::abs(quantity) < 1e12 ? qint64(std::trunc(quantity)) : 0;
            }
            if (!row.numbers.contains(number))
                row.numbers.append(number);
        }
    }
    // The stable sort keeps rows of equal count in the order they were first seen.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KdsDishRow &a, const KdsDishRow &b) { return a.count > b.count; });
    return rows;
}

} // namespace velk::kitchen
