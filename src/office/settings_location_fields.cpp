/*
 * Holds one location's settings in editable form and carries them from the service's JSON to the
 * page and back. fromJson() fills the fields, toJson() builds the values to save, and snapshot()
 * pictures the same fields for comparison. Number fields keep the text as typed and are parsed
 * only in toJson(). One key list drives the switches in all three, so they cover the same set in
 * the same order.
 */
#include "office/settings_location_fields.h"

#include "office/settings_field_rules.h"

namespace velk::office {

namespace {

Json choice(const std::optional<QString> &value)
{
    // No choice is written as an explicit null, so the key is present in every save.
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

const QList<const char *> &SettingsLocationFields::switchKeys()
{
    // Each entry is both the JSON key and the key in `switches`. One added here is read, saved and
    // compared without further code, and is off when the location lacks it.
    static const QList<const char *> keys{"tableService",        "waiterMode",           "kdsEnabled",
                                          "reservationsEnabled", "dirtyTableStatus",     "tipsEnabled",
                                          "requireTable",        "payBeforePreparation", "menuScoped",
                                          "ownDeliveryEnabled",  "waiterCashEnabled",    "roundTotals"};
    return keys;
}

const QList<const char *> &SettingsLocationFields::venueTypes()
{
    static const QList<const char *> types{"coffee_shop", "cafe", "restaurant", "bar"};
    return types;
}

const QList<const char *> &SettingsLocationFields::displayLocales()
{
    static const QList<const char *> codes{"ru", "uz", "en"};
    return codes;
}

const QList<const char *> &SettingsLocationFields::ofdProviders()
{
    static const QList<const char *> codes{"rahmat", "epos"};
    return codes;
}

SettingsLocationFields SettingsLocationFields::fromJson(const Json &location)
{
    const QString zero = QStringLiteral("0");
    // Designated initialisers must follow the order in which the struct declares its members.
    SettingsLocationFields fields{
        .venueType = settingsChoice(location, "venueType"),
        .cookTime = settingsFieldText(location, "defaultCookTimeMinutes", {}),
        .displayLocale = settingsChoice(location, "displayLocale"),
        .yandexCommission = settingsFieldText(location, "yandexCommissionPercent", zero),
        .ownDeliveryCommission = settingsFieldText(location, "ownDeliveryCommissionPercent", zero),
        .ofdProvider = settingsChoice(location, "ofdProvider"),
        .fiscalModuleId = settingsFieldText(location, "fiscalModuleId", {})};
    for (const char *key : switchKeys()) {
        const auto it = location.find(key);
        // Own delivery is on unless the location says otherwise, as the till
        // reads it; every other switch only when stored as true.
        const bool absentOn = qstrcmp(key, "ownDeliveryEnabled") == 0;
        // The default counts only for a missing key. A stored null or a text is not equal to true,
        // so it reads as off, for own delivery too.
        fields.switches.insert(QLatin1String(key), it == location.end() ? absentOn : *it == Json(true));
    }
    return fields;
}

Json SettingsLocationFields::toJson() const
{
    // A blank cook time goes out as null, but a blank commission as 0.
    Json out{{"venueType", choice(venueType)},
             {"defaultCookTimeMinutes", settingsWholeNumber(cookTime)},
             {"displayLocale", choice(displayLocale)},
             {"yandexCommissionPercent", settingsPercent(yandexCommission)},
             {"ownDeliveryCommissionPercent", settingsPercent(ownDeliveryCommission)},
             {"ofdProvider", choice(ofdProvider)},
             {"fiscalModuleId", fiscalModuleId.trimmed()}};
    // isOn() gives false for a key missing from the map, so each switch is written even if the
    // fields were not filled by fromJson().
    for (const char *key : switchKeys())
        out[key] = isOn(key);
    return out;
}

Snapshot SettingsLocationFields::snapshot() const
{
    auto optional = [](const std::optional<QString> &value) { return value ? Snapshot(*value) : Snapshot(); };
    // The texts are compared as typed, not as parsed: "5" and "5.0" differ here though both are
    // saved as 5, while outer spaces make no difference.
    Snapshot out = Snapshot::list({optional(venueType), cookTime.trimmed(), optional(displayLocale),
                                   yandexCommission.trimmed(), ownDeliveryCommission.trimmed(),
                                   optional(ofdProvider), fiscalModuleId.trimmed()});
    // Entries have no names, only a place, so they follow the fixed list; a QHash has no
    // dependable order of its own.
    for (const char *key : switchKeys())
        out.append(isOn(key));
    return out;
}

} // namespace velk::office
