/*
 * Keeps the guests' display settings in the preferences under one key, as JSON text. save() writes
 * what toJson() builds, and load() reads it back through fromJson(), falling back to the defaults
 * as a whole when the stored value cannot be used.
 */
#include "displays/customer_display_settings.h"

#include "platform/prefs.h"

namespace velk::displays {

namespace {

Json nullable(const std::optional<QString> &value)
{
    // An unset value is written as null, so its key is still present.
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

CustomerDisplaySettings CustomerDisplaySettings::load()
{
    const std::optional<Json> stored = Prefs::instance().value(QString::fromLatin1(kKey));
    if (!stored)
        return {};
    try {
        // Kept as the object's JSON text; an object stored as it is reads too.
        if (stored->is_string()) {
            const std::optional<Json> parsed =
                json::tryParse(QByteArray::fromStdString(stored->get<std::string>()));
            if (!parsed || !parsed->is_object())
                return {};
            return fromJson(*parsed);
        }
        if (stored->is_object())
            return fromJson(*stored);
    } catch (const JsonShapeError &) {
    }
    // A wrong type in one field ends here as well: the defaults replace everything, never a
    // half-read mix.
    return {};
}

bool CustomerDisplaySettings::save() const
{
    const QByteArray text = json::dump(toJson());
    // The result tells whether the store took the text.
    return Prefs::instance().setString(QString::fromLatin1(kKey), QString::fromUtf8(text));
}

Json CustomerDisplaySettings::toJson() const
{
    Json j = Json::object();
    j["enabled"] = enabled;
    j["displayId"] = nullable(displayId);
    j["language"] = nullable(language);
    j["logoPath"] = nullable(logoPath);
    j["promoPaths"] = json::fromStringList(promoPaths);
    Json qr = Json::object();
    for (auto it = qrPaths.cbegin(); it != qrPaths.cend(); ++it)
        qr[it.key().toStdString()] = it.value();
    j["qrPaths"] = std::move(qr);
    return j;
}

CustomerDisplaySettings CustomerDisplaySettings::fromJson(const Json &j)
{
    json::reqObject(j, "settings");
    CustomerDisplaySettings s;
    s.enabled = json::optOr<bool>(j, "enabled", false);
    s.displayId = json::opt<QString>(j, "displayId");
    s.language = json::opt<QString>(j, "language");
    s.logoPath = json::opt<QString>(j, "logoPath");
    s.promoPaths = json::optOr<QStringList>(j, "promoPaths", {});
    // The check must come first, since indexing a const object with a missing key is undefined in
    // nlohmann::json.
    if (!json::isAbsent(j, "qrPaths")) {
        const Json &qr = json::reqObject(j["qrPaths"], "qrPaths");
        for (auto it = qr.begin(); it != qr.end(); ++it)
            s.qrPaths.insert(QString::fromStdString(it.key()), json::as<QString>(it.value(), "qrPaths"));
    }
    return s;
}

// Works on a copy and leaves this object as it is. A field not set in the changes keeps its value;
// lists and maps are replaced whole, so adding one QR picture means passing all of them.
CustomerDisplaySettings CustomerDisplaySettings::copyWith(const Changes &changes) const
{
    CustomerDisplaySettings s = *this;
    if (changes.enabled)
        s.enabled = *changes.enabled;
    if (changes.displayId)
        s.displayId = *changes.displayId;
    if (changes.language)
        s.language = *changes.language;
    if (changes.logoPath)
        s.logoPath = *changes.logoPath;
    if (changes.promoPaths)
        s.promoPaths = *changes.promoPaths;
    if (changes.qrPaths)
        s.qrPaths = *changes.qrPaths;
    return s;
}

} // namespace velk::displays
