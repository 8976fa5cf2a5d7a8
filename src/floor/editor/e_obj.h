#pragma once

#include "core/menu/menu_floor.h"
#include "floor/editor/e_item.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::floor {

// A decor object as the floor editor edits it; always on the plan.
struct EObj final : EItem
{
    QString kind = QStringLiteral("rect"); // "rect", "circle", "half", "label" or "image"
    std::optional<QString> label;
    std::optional<QString> color; // "#RRGGBB"
    std::optional<int> textRotation;
    std::optional<QString> image; // the picture's address as the service gave it

    bool isTable() const override { return false; }
    bool keepsSquare() const override { return kind == u"circle"; }
    bool isPicture() const override { return kind == u"image"; }
    std::shared_ptr<EItem> copy() const override { return std::make_shared<EObj>(*this); }

    // What the plan's drawing code takes: every field, whole units.
    FloorObject view() const;
    // `zone` stands in for a missing zone.
    static std::shared_ptr<EObj> of(const FloorObject &object, const QString &zone);
};

} // namespace velk::floor
