/*
 * Turns a stored aggregator row, or a preset for a new one, into the texts and switch that a
 * dialog edits, and reads single fields of such rows. The constructor fills the public fields once
 * through the static readers; snapshot() then reflects whatever they hold at that moment. The
 * readers accept missing or wrongly typed members and fall back to a default instead of throwing.
 */
#include "office/aggregator_draft.h"

namespace velk::office {

namespace {

std::optional<QString> textOf(const std::optional<Json> &record, const char *key)
{
    if (!record || !record->is_object())
        return std::nullopt;
    const auto it = record->find(key);
    if (it == record->end() || !it->is_string())
        return std::nullopt;
    return it->get<QString>();
}

} // namespace

// m_preset's initializer tests m_row, so m_row must stay declared first. A preset is dropped when
// a row exists, which keeps presetKey() empty for an edit.
AggregatorDraft::AggregatorDraft(std::optional<Json> row, std::optional<Json> preset)
    : m_row(std::move(row))
    , m_preset(m_row ? std::optional<Json>() : std::move(preset))
{
    const std::optional<Json> &source = m_row ? m_row : m_preset;
    if (!source)
        return;
    labelText = label(*source).left(kMaxLabel);
    // Zero, negative or missing commission leaves the field blank rather than showing "0".
    const double percent = commission(*source);
    if (percent > 0)
        commissionText = percentText(percent);
    if (m_row)
        active = isShown(*m_row);
}

QString AggregatorDraft::label(const Json &row)
{
    return textOf(row, "label").value_or(QString());
}

bool AggregatorDraft::isShown(const Json &row)
{
    const auto it = row.is_object() ? row.find("active") : row.end();
    return it == row.end() || !it->is_boolean() || it->get<bool>();
}

double AggregatorDraft::commission(const Json &row)
{
    const auto it = row.is_object() ? row.find("commissionPercent") : row.end();
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

QString AggregatorDraft::percentText(double percent)
{
    return json::numberText(percent);
}

Json AggregatorDraft::snapshot() const
{
    return Json::array({labelText.trimmed(), commissionText.trimmed(), active});
}

std::optional<QString> AggregatorDraft::id() const
{
    return textOf(m_row, "id");
}

std::optional<QString> AggregatorDraft::presetKey() const
{
    return textOf(m_preset, "key");
}

} // namespace velk::office
