#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::office {

// A delivery aggregator as its dialog edits it, and how the list reads a
// stored row. A row without `active` is shown on the till: the dialog opens
// it switched on, so the list must not call it hidden, or an untouched save
// would quietly switch a "hidden" row on.
class AggregatorDraft
{
public:
    // The label's longest text.
    static constexpr int kMaxLabel = 40;

    // From the stored row (an edit), else from the preset (a quick add), else
    // empty.
    AggregatorDraft(std::optional<Json> row, std::optional<Json> preset);

    static QString label(const Json &row);
    static bool isShown(const Json &row);
    // `commissionPercent`, 0 when absent or not a number.
    static double commission(const Json &row);
    // A percentage in its shortest decimal text: 5.0 -> "5", 2.5 -> "2.5".
    static QString percentText(double percent);

    QString labelText;
    QString commissionText;
    bool active = true;

    bool canSave() const { return !labelText.trimmed().isEmpty(); }
    // What the unsaved-changes guard compares: the trimmed label, the trimmed
    // commission text, the switch.
    Json snapshot() const;
    // The stored row's id for an edit.
    std::optional<QString> id() const;
    // The preset's key, only for a new row made from it.
    std::optional<QString> presetKey() const;
    const std::optional<Json> &row() const { return m_row; }

private:
    std::optional<Json> m_row;
    std::optional<Json> m_preset;
};

} // namespace velk::office
