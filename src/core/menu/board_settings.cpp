/*
 * Turns a loosely typed settings object into values the order-ready board can use, and writes them
 * back as JSON. BoardSettings::fromJson() starts from the struct's defaults and passes each field
 * through a small reader that falls back on its own, so a bad colour does not cost the titles.
 * BoardInfo::fromJson() is stricter about the block around the settings and throws on wrong types
 * there. The other methods derive what is shown or played from the stored fields.
 */
#include "core/menu/board_settings.h"

#include "core/http/picture_url.h"
#include "core/menu/record_reading.h"

#include <cmath>

namespace velk::core {

namespace {

// Null means the key is absent. A JSON null is still returned, and the callers' type tests turn it
// away. The argument must be an object.
const Json *usable(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Only JSON true and false count; 1 or "true" takes the fallback.
bool flag(const Json &object, const char *key, bool fallback)
{
    const Json *v = usable(object, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::optional<QString> text(const Json &object, const char *key)
{
    const Json *v = usable(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get_ref<const std::string &>());
}

// Blank text becomes none, so callers need only ask whether there is a value.
std::optional<QString> trimmedAddress(const Json &object, const char *key)
{
    auto t = text(object, key);
    if (t)
        t = t->trimmed();
    if (t && t->isEmpty())
        t.reset();
    return t;
}

// Cut to the first 80 UTF-16 units, one fewer when the cut would split a
// surrogate pair.
QString title(const Json &object, const char *key, const QString &fallback)
{
    auto t = text(object, key);
    // Only an absent or non-text value takes the fallback; an empty text that was sent is kept.
    if (!t)
        return fallback;
    if (t->size() > BoardSettings::kMaxTextUnits) {
        qsizetype cut = BoardSettings::kMaxTextUnits;
        // With 81 units and a high surrogate at index 79, the cut moves from 80 to 79 and the
        // whole pair goes.
        if (t->at(cut - 1).isHighSurrogate())
            --cut;
        t->truncate(cut);
    }
    return *t;
}

// Accepts exactly "#" and six hex digits, in either case and kept as written; "#fff" or a colour
// name takes the fallback.
QString colour(const Json &object, const char *key, const QString &fallback)
{
    const auto t = text(object, key);
    if (!t || t->size() != 7 || t->at(0) != u'#')
        return fallback;
    for (qsizetype i = 1; i < 7; ++i) {
        const QChar c = t->at(i);
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return fallback;
    }
    return *t;
}

// A number outside the range moves to the nearer bound, while a non-number or a non-finite one
// takes the fallback. For 1 to 15, 0.4 gives 1, 3.5 gives 4 and 99 gives 15.
int clampedWhole(const Json &object, const char *key, int low, int high, int fallback)
{
    const Json *v = usable(object, key);
    if (!v || !v->is_number())
        return fallback;
    const double d = v->get<double>();
    if (!std::isfinite(d))
        return fallback;
    // Bounds are whole, so clamping before rounding gives the same answer and
    // keeps llround inside its range.
    if (d <= low)
        return low;
    if (d >= high)
        return high;
    return int(std::llround(d));
}

// A default Json is null, so the key is still written when there is no address.
Json address(const std::optional<QString> &value)
{
    return value ? json::fromQString(*value) : Json();
}

} // namespace

BoardSettings BoardSettings::fromJson(const Json &value)
{
    BoardSettings s;
    if (!value.is_object())
        return s;
    const Json &j = value;
    s.showLogo = flag(j, "showLogo", s.showLogo);
    s.logoUrl = trimmedAddress(j, "logoUrl");
    s.brandText = title(j, "brandText", s.brandText);
    s.cookingTitle = title(j, "cookingTitle", s.cookingTitle);
    s.readyTitle = title(j, "readyTitle", s.readyTitle);
    s.showCooking = flag(j, "showCooking", s.showCooking);
    s.background = colour(j, "background", s.background);
    s.brandColor = colour(j, "brandColor", s.brandColor);
    s.cookingColor = colour(j, "cookingColor", s.cookingColor);
    s.readyColor = colour(j, "readyColor", s.readyColor);
    s.flash = flag(j, "flash", s.flash);
    s.flashSeconds = clampedWhole(j, "flashSeconds", 1, 15, s.flashSeconds);
    static const QStringList sounds{QStringLiteral("chime"),  QStringLiteral("bell"),
                                    QStringLiteral("rising"), QStringLiteral("fanfare"),
                                    QStringLiteral("notify"), QStringLiteral("custom"),
                                    QStringLiteral("none")};
    // The match is exact and case-sensitive; an unknown name leaves the default sound in place.
    if (const auto sound = text(j, "sound"); sound && sounds.contains(*sound))
        s.sound = *sound;
    s.soundUrl = trimmedAddress(j, "soundUrl");
    // Must follow the reading of both fields: "custom" without an address has nothing to play, so
    // the built-in chime replaces it.
    if (s.sound == u"custom" && !s.soundUrl)
        s.sound = QStringLiteral("chime");
    s.autoHideMinutes = clampedWhole(j, "autoHideMinutes", 0, 240, s.autoHideMinutes);
    s.numberDigits = clampedWhole(j, "numberDigits", 0, 5, s.numberDigits);
    return s;
}

// Keys go in the order of the struct's fields, and the ordered Json type keeps that order in the
// output.
Json BoardSettings::toJson() const
{
    Json j = Json::object();
    j["showLogo"] = showLogo;
    j["logoUrl"] = address(logoUrl);
    j["brandText"] = json::fromQString(brandText);
    j["cookingTitle"] = json::fromQString(cookingTitle);
    j["readyTitle"] = json::fromQString(readyTitle);
    j["showCooking"] = showCooking;
    j["background"] = json::fromQString(background);
    j["brandColor"] = json::fromQString(brandColor);
    j["cookingColor"] = json::fromQString(cookingColor);
    j["readyColor"] = json::fromQString(readyColor);
    j["flash"] = flash;
    j["flashSeconds"] = flashSeconds;
    j["sound"] = json::fromQString(sound);
    j["soundUrl"] = address(soundUrl);
    j["autoHideMinutes"] = autoHideMinutes;
    j["numberDigits"] = numberDigits;
    return j;
}

std::optional<QString> BoardSettings::soundAsset() const
{
    // The accepted names without "custom" and "none", which have no bundled file. "bell" gives
    // "sounds/board-bell.wav".
    static const QStringList builtIn{QStringLiteral("chime"), QStringLiteral("bell"),
                                     QStringLiteral("rising"), QStringLiteral("fanfare"),
                                     QStringLiteral("notify")};
    if (!builtIn.contains(sound))
        return std::nullopt;
    return QStringLiteral("sounds/board-%1.wav").arg(sound);
}

std::optional<QString> BoardSettings::customSoundUrl() const
{
    if (sound != u"custom" || !soundUrl)
        return std::nullopt;
    // The address may still resolve to none, so callers must handle an empty result even when
    // "custom" is chosen.
    return boardAbsUrl(*soundUrl);
}

QString BoardSettings::number(std::optional<qint64> n) const
{
    // With three digits, 7 gives "007" and 1234 stays whole. No number starts from an empty text,
    // which is padded too and gives "000"; with numberDigits 0 it stays empty.
    const QString digits = n ? QString::number(*n) : QString();
    return numberDigits >= 1 ? digits.rightJustified(numberDigits, u'0') : digits;
}

QString BoardSettings::numberOf(const Json &value) const
{
    if (value.is_number_integer())
        return number(value.get<qint64>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts a whole number sent as a float: 12.0 reads as 12, while 12.5 counts as no
        // number. Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15)
            return number(qint64(d));
        return number(std::nullopt);
    }
    // Text is not parsed, only padded: "A7" becomes "0A7" with three digits.
    if (value.is_string()) {
        const QString text = json::toText(value);
        return numberDigits >= 1 ? text.rightJustified(numberDigits, u'0') : text;
    }
    return number(std::nullopt);
}

BoardInfo BoardInfo::fromJson(const Json &j)
{
    if (j.is_null())
        return {};
    const Json *settings = records::optValue(j, "settings");
    // A present `settings` that is not an object throws here; BoardSettings::fromJson() alone
    // would quietly give the defaults.
    if (settings)
        json::reqObject(*settings, "settings");
    return {
        .settings = settings ? BoardSettings::fromJson(*settings) : BoardSettings(),
        .logo = json::opt<QString>(j, "logo"),
        .brand = json::optOr<QString>(j, "brand", {}),
    };
}

std::optional<QString> boardAbsUrl(const QString &url)
{
    return absolutePictureUrl(url);
}

} // namespace velk::core
