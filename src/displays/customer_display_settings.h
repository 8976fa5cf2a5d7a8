#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::displays {

// What the device keeps about its guests' display (the preference
// velk.customerDisplay).
struct CustomerDisplaySettings
{
    static constexpr const char *kKey = "velk.customerDisplay";

    bool enabled = false;
    std::optional<QString> displayId; // none: chosen automatically
    std::optional<QString> language;  // none: the till's
    std::optional<QString> logoPath;  // none: the receipt's logo, when it has one
    QStringList promoPaths;
    QMap<QString, QString> qrPaths; // payment method key -> picture

    // The stored settings; the defaults when the preference is missing or
    // holds anything but an object of the right types.
    static CustomerDisplaySettings load();
    // False when the preference could not be written.
    bool save() const;

    // All six keys, in order, nones as null.
    Json toJson() const;
    // Throws JsonShapeError on a wrong type.
    static CustomerDisplaySettings fromJson(const Json &j);

    // A changed copy. The outer optional says whether to change; for the three
    // nullable fields an inner none clears the value.
    struct Changes
    {
        std::optional<bool> enabled;
        std::optional<std::optional<QString>> displayId;
        std::optional<std::optional<QString>> language;
        std::optional<std::optional<QString>> logoPath;
        std::optional<QStringList> promoPaths;
        std::optional<QMap<QString, QString>> qrPaths;
    };
    CustomerDisplaySettings copyWith(const Changes &changes) const;

    bool operator==(const CustomerDisplaySettings &) const = default;
};

} // namespace velk::displays
