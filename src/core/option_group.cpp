/*
 * Sorts option positions into caption groups in one pass, with a hash from caption to group index.
 */
#include "core/option_group.h"

#include <QHash>

namespace velk::core {

QList<OptionGroup> OptionGroup::group(const QList<std::optional<QString>> &captions)
{
    QList<OptionGroup> groups;
    QHash<QString, qsizetype> captioned;
    // -1 means no group yet, as in the hash lookup below. Captions A, none, A give A {0, 2} and
    // none {1}.
    qsizetype uncaptioned = -1;
    for (int i = 0; i < captions.size(); ++i) {
        const auto &caption = captions[i];
        qsizetype slot = caption ? captioned.value(*caption, -1) : uncaptioned;
        if (slot < 0) {
            slot = groups.size();
            groups.append({caption, {}});
            if (caption)
                captioned.insert(*caption, slot);
            else
                uncaptioned = slot;
        }
        groups[slot].members.append(i);
    }
    return groups;
}

} // namespace velk::core
