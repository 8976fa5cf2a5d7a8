#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// One sub-category tab of the heading bar; the first one stands for the whole
// root and chooses no subgroup.
struct BoardTab
{
    QString label; // as named; the bar shows it in upper case
    std::optional<QString> subgroupId;
    bool selected = false;

    bool operator==(const BoardTab &) const = default;
};

} // namespace velk::till
