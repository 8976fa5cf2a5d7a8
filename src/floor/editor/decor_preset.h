#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/namespaces.h"

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {

// What one decor tool of the editor's toolbar makes. The plan view knows a
// window from a wall only by kind, colour, label and size, so these values
// are what makes each tool's object what it is on every screen.
struct DecorPreset
{
    QString kind;
    double width = 0;
    double height = 0;
    std::optional<QString> label; // in the interface language at creation
    std::optional<QString> color;

    // The tools in toolbar order: "wall", "window", "door", "column", "area",
    // "half", "bar", "plant", "text".
    static const QStringList &tools();
    // None for anything but a tool of tools().
    static std::optional<DecorPreset> of(const QString &tool, const FloorEditorL &texts);
};

} // namespace velk::floor
