#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {

// The order-ready board's settings. Read leniently: a missing key or a value
// of an unexpected type takes its default, numbers are clamped into range.
struct BoardSettings
{
    bool showLogo = true;
    std::optional<QString> logoUrl;
    QString brandText;
    QString cookingTitle = QStringLiteral("Готовится / Tayyorlanmoqda");
    QString readyTitle = QStringLiteral("Готово / Tayyor");
    bool showCooking = true;
    QString background = QStringLiteral("#F4F4F5");
    QString brandColor = QStringLiteral("#18181B");
    QString cookingColor = QStringLiteral("#D97706");
    QString readyColor = QStringLiteral("#15803D");
    bool flash = true;
    int flashSeconds = 4; // 1 to 15
    QString sound = QStringLiteral("chime");
    std::optional<QString> soundUrl;
    int autoHideMinutes = 10; // 0 to 240; 0 keeps ready orders
    int numberDigits = 3;     // 0 to 5; 0 pads nothing

    static constexpr int kMaxTextUnits = 80;

    // An object, or anything else for the defaults.
    static BoardSettings fromJson(const Json &value);
    // All sixteen keys, the addresses null when none; reads back the same.
    Json toJson() const;

    // The built-in sound's asset path; none for "custom" and "none".
    std::optional<QString> soundAsset() const;
    // The uploaded sound's absolute address when "custom" is chosen.
    std::optional<QString> customSoundUrl() const;
    // An order number as shown: padded with zeros to numberDigits, never cut.
    QString number(std::optional<qint64> n) const;
    // An order row's `number` as the service sent it: a whole number or a
    // text, padded the same way; anything else is none.
    QString numberOf(const Json &value) const;

    bool operator==(const BoardSettings &) const = default;
};

// The snapshot's board block: the settings and the organisation's brand.
struct BoardInfo
{
    BoardSettings settings;
    std::optional<QString> logo; // as sent; made absolute where shown
    QString brand;

    // The `board` object (null gives the defaults); `settings`, `logo` and
    // `brand` must have their types.
    static BoardInfo fromJson(const Json &j);
};

// A board picture's or sound's address to fetch: see absolutePictureUrl (an
// http(s) address as it is, a path under the service base; other schemes and
// empty text are none).
std::optional<QString> boardAbsUrl(const QString &url);

} // namespace velk::core
