#pragma once

#include <QColor>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// One tile of the board's rail.
struct BoardRailEntry
{
    enum class Kind { Popular, QuickMenu, Category };

    Kind kind = Kind::Category;
    QString id; // the heading (kPopular, a quick menu's id) or the root category's id
    QString label;
    QColor colour;
    std::optional<QString> pictureUrl; // absolute; root categories only
    bool selected = false;

    bool operator==(const BoardRailEntry &) const = default;
};

} // namespace velk::till
