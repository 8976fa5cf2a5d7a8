/*
 * Gives back the saved presets themselves, in their given order, whose name contains the trimmed
 * query in any letter case; a blank query keeps the whole list.
 */
#include "till/discount_choice.h"

namespace velk::inline till {

QList<DiscountPreset> DiscountChoice::matching(const QList<DiscountPreset> &presets, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return presets;
    QList<DiscountPreset> found;
    for (const DiscountPreset &preset : presets) {
        if (preset.name.toLower().contains(needle))
            found.append(preset);
    }
    return found;
}

} // namespace velk::inline till
