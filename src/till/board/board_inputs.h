#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// What the till holds for its product board (the board keeps none of it).
struct BoardInputs
{
    // The heading that shows the popular products.
    static inline const QString kPopular = QStringLiteral("__popular__");

    std::optional<QString> selectedGroup;    // the root category last chosen on the rail
    std::optional<QString> selectedSubgroup; // the sub-category tab last chosen
    std::optional<QString> heading;          // kPopular or a quick menu's id
    QString searchQuery;                     // exactly as typed

    bool operator==(const BoardInputs &) const = default;
};

} // namespace velk::till
