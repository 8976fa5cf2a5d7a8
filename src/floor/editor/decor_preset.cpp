/*
 * Maps a toolbar tool's name to the starting kind, size, label and colour of the object it
 * creates. tools() fixes the names and their order, and of() answers each of them from a matching
 * branch, so a new tool has to be added to both.
 */
#include "floor/editor/decor_preset.h"

#include "i18n/floor_editor_l.h"

namespace velk::floor {

const QStringList &DecorPreset::tools()
{
    static const QStringList tools{
        QStringLiteral("wall"),   QStringLiteral("window"), QStringLiteral("door"),
        QStringLiteral("column"), QStringLiteral("area"),   QStringLiteral("half"),
        QStringLiteral("bar"),    QStringLiteral("plant"),  QStringLiteral("text")};
    return tools;
}

std::optional<DecorPreset> DecorPreset::of(const QString &tool, const FloorEditorL &t)
{
    const auto make = [](const char *kind, double width, double height, std::optional<QString> label,
                         std::optional<QString> color) {
        return DecorPreset{QString::fromLatin1(kind), width, height, std::move(label), std::move(color)};
    };
    // Wall, window and door share a kind and a height of 12 and carry no label; colour and width
    // set them apart.
    if (tool == u"wall")
        return make("rect", 300, 12, std::nullopt, QStringLiteral("#55555C"));
    if (tool == u"window")
        return make("rect", 160, 12, std::nullopt, QStringLiteral("#7DD3FC"));
    if (tool == u"door")
        return make("rect", 80, 12, std::nullopt, QStringLiteral("#C9A27A"));
    if (tool == u"column")
        return make("circle", 40, 40, std::nullopt, QStringLiteral("#55555C"));
    if (tool == u"area")
        return make("rect", 240, 120, t.stageLabel, QStringLiteral("#6D28D9"));
    // Differs from "area" in kind alone.
    if (tool == u"half")
        return make("half", 240, 120, t.stageLabel, QStringLiteral("#6D28D9"));
    if (tool == u"bar")
        return make("rect", 260, 60, t.barLabel, QStringLiteral("#8B5E3C"));
    if (tool == u"plant")
        return make("circle", 44, 44, std::nullopt, QStringLiteral("#2F855A"));
    // No colour of its own, which leaves the choice to the fallback in DecorFace.
    if (tool == u"text")
        return make("label", 200, 40, t.labelText, std::nullopt);
    return std::nullopt;
}

} // namespace velk::floor
