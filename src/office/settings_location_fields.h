#pragma once

#include "core/json.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// The location part of the settings page: one location's settings and
// switches as the page reads them and writes them inside `capabilities`.
struct SettingsLocationFields
{
    // Kept as read: a type outside the offered ones is written back unchanged.
    std::optional<QString> venueType;
    QString cookTime;
    std::optional<QString> displayLocale;
    QString yandexCommission;
    QString ownDeliveryCommission;
    std::optional<QString> ofdProvider;
    QString fiscalModuleId;
    QHash<QString, bool> switches;

    // The twelve switches, in the order of the screen and of the save.
    static const QList<const char *> &switchKeys();
    // The offered choices, in their order (none comes first where the page offers it).
    static const QList<const char *> &venueTypes();
    static const QList<const char *> &displayLocales();
    static const QList<const char *> &ofdProviders();

    static SettingsLocationFields fromJson(const Json &location);
    // The `capabilities` of the save, in their order.
    Json toJson() const;
    // The location part of the unsaved-changes snapshot.
    Snapshot snapshot() const;
    bool isOn(const char *key) const { return switches.value(QLatin1String(key), false); }
};

} // namespace velk::office
