#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::office {

// A discount preset as its form edits it, and how the list reads a stored
// row. The kinds are read as the till reads them: no kind is a percentage,
// "percent" is one, anything else is an amount of money — a preset stored
// with a kind of its own must never turn into a percentage of its value.
class DiscountPresetDraft
{
public:
    enum class Kind { Percent, Amount };

    // From the stored row; none for a new preset.
    explicit DiscountPresetDraft(std::optional<Json> row = std::nullopt);

    static Kind kindOf(const Json &row);
    static QString kindKey(Kind kind);
    // Only false switches a preset off: a row without the key is active.
    static bool isActive(const Json &row);
    // The stored value rounded to a whole number; 0 when absent.
    static qint64 valueOf(const Json &row);
    // "10%", or the amount as money in whole units.
    static QString valueLabel(const Json &row);

    QString name;
    QString valueText;
    bool active = true;

    Kind kind() const { return m_kind; }
    // Another kind empties the value: a percentage read as money (or the
    // other way round) is never what was meant.
    void setKind(Kind kind);

    // The value to save: a percentage as typed, an amount in minor units
    // from the whole units typed. A stored amount whose field still shows
    // what it opened with goes back unchanged, cents and all: the field
    // shows it rounded to whole units.
    qint64 value() const;
    // A name, a value above 0, and a percentage of at most 100.
    bool isValid() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: name (trimmed), kind, value, isActive.
    Json fields() const;

    const std::optional<Json> &row() const { return m_row; }

private:
    static QString valueTextOf(const Json &row, Kind kind);

    std::optional<Json> m_row;
    Kind m_kind = Kind::Percent;
    QString m_openedText;
};

} // namespace velk::office
