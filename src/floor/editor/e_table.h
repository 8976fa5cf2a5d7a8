#pragma once

#include "core/menu/menu_floor.h"
#include "floor/editor/e_item.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::floor {

// A table as the floor editor edits it.
struct ETable final : EItem
{
    std::optional<QString> id; // none until the service gave one
    QString name;              // may be empty while editing
    int seats = 4;
    bool round = false;

    bool isTable() const override { return true; }
    bool keepsSquare() const override { return round; }
    std::shared_ptr<EItem> copy() const override { return std::make_shared<ETable>(*this); }

    // What the plan's drawing code takes: whole units, an empty id for a new table.
    MenuTable view() const;
    static std::shared_ptr<ETable> of(const MenuTable &table);
};

} // namespace velk::floor
