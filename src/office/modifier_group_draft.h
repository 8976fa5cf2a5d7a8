#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// A modifier group as its form edits it. The options are copies of the
// stored ones (each with a multiplier map of its own), so a form left
// without saving leaves the loaded group as it was; keys the form does not
// know stay in the copy and are not sent.
class ModifierGroupDraft
{
public:
    // From the stored group; none for a new group.
    explicit ModifierGroupDraft(std::optional<Json> group = std::nullopt);

    QString name;
    QString minText;
    QString maxText;

    const QList<Json> &options() const { return m_options; }
    // An option with an empty name and no add-on, at the end.
    void addOption();
    void removeOption(qsizetype index);
    void setOptionName(qsizetype index, const QString &name);
    // Whole units typed; "" or no digits is 0.
    void setPriceText(qsizetype index, const QString &text);
    // Picking a component keeps the quantity typed for the one before.
    void setComponent(qsizetype index, const QString &componentId);
    // No component and no quantity; the multipliers stay.
    void clearComponent(qsizetype index);
    // Null when the text is not a number.
    void setQuantityText(qsizetype index, const QString &text);
    // A number above 0 other than 1 is kept for the size; anything else
    // (empty, not a number, 0 or less, exactly 1) drops the size's entry.
    void setMultiplierText(qsizetype index, const QString &sizeId, const QString &text);

    // The starting texts of an option's fields.
    QString priceText(qsizetype index) const;
    QString quantityText(qsizetype index) const;
    // The stored multiplier of the size, "1" without one.
    QString multiplierText(qsizetype index, const QString &sizeId) const;
    // The chosen component's id; "" without one.
    QString componentId(qsizetype index) const;

    // A trimmed name and at least one option with a trimmed name.
    bool isValid() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: name, minSelect, maxSelect, modifiers.
    Json fields() const;

    const std::optional<Json> &group() const { return m_group; }

private:
    Json *option(qsizetype index);

    std::optional<Json> m_group;
    QList<Json> m_options;
};

} // namespace velk::office
