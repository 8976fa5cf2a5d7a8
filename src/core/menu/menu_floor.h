#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {

// A table of the floor plan.
struct MenuTable
{
    QString id;
    QString name;
    std::optional<QString> zone;
    int seats = 2;
    std::optional<int> x;
    std::optional<int> y;
    int width = 90;
    int height = 90;
    bool round = false; // the service's `shape` is "circle"
    std::optional<int> fontSize;
    int rotation = 0; // degrees

    static MenuTable fromJson(const Json &j);
    bool operator==(const MenuTable &) const = default;
};

// Decor on the floor plan.
struct FloorObject
{
    std::optional<QString> zone;
    QString kind = QStringLiteral("rect");
    std::optional<QString> label;
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 100;
    std::optional<QString> color;
    std::optional<int> fontSize;
    int rotation = 0;
    std::optional<int> textRotation;
    std::optional<QString> image; // stored as sent

    static FloorObject fromJson(const Json &j);
    bool operator==(const FloorObject &) const = default;
};

} // namespace velk::core
