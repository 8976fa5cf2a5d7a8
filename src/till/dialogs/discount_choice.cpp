/*
 * Finds the saved presets that match a typed query and gives their positions, which hold only for
 * the same list in the same order.
 */
#include "till/dialogs/discount_choice.h"

namespace velk::till {

QList<int> DiscountChoice::matching(const QList<DiscountPreset> &presets, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    QList<int> found;
    for (int i = 0; i < presets.size(); ++i) {
        if (needle.isEmpty() || presets[i].name.toLower().contains(needle))
            found.append(i);
    }
    return found;
}

} // namespace velk::till
