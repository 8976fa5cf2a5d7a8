#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// One block of the option chooser: a caption (or none) and the positions of
// its options in the caller's list.
struct OptionGroup
{
    std::optional<QString> caption;
    QList<int> members;

    bool operator==(const OptionGroup &) const = default;

    // Groups keep the order in which their caption first occurs; options keep
    // their list order within a group; the options without a caption form one
    // uncaptioned group at the place of the first of them.
    static QList<OptionGroup> group(const QList<std::optional<QString>> &captions);
};

} // namespace velk::core
