#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// An ingredient or a semi-finished product as its form edits it. The recipe
// rows are copies of the stored ones, so a form left without saving leaves
// the loaded item as it was.
class IngredientDraft
{
public:
    // `item`: the stored item, none for a new one; `prepared`: the form
    // edits a semi-finished product (with a recipe).
    IngredientDraft(std::optional<Json> item, bool prepared);

    // An item of the semi-finished kind.
    static bool isPrepared(const Json &item);
    // The list's second line and cost: "kg · мин. 0.35" and "12.5 / kg".
    static QString detailLine(const Json &item, const QString &minimumText);
    static QString costLine(const Json &item);

    QString name;
    QString unit;
    QString minQuantityText;
    QString costText;

    bool prepared() const { return m_prepared; }
    const QList<Json> &recipe() const { return m_recipe; }
    // A row without a component, quantity 0.
    void addRow();
    void removeRow(qsizetype index);
    void setComponent(qsizetype index, const QString &componentId);
    // 0 when the text is not a number (a cleared field among them).
    void setQuantityText(qsizetype index, const QString &text);
    // The starting text of a row's quantity: the stored number, "" without one.
    QString quantityText(qsizetype index) const;
    QString componentId(qsizetype index) const;
    // Whether some recipe row has a component.
    bool hasComponent() const;

    // Name and unit (trimmed) and, for a semi-finished product, a recipe
    // row with a component.
    bool isValid() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: name, unit, costPerUnit, minQuantity and, for a
    // semi-finished product, the recipe rows that have a component. Never
    // `type`: the service tells the kinds apart by the recipe.
    Json fields() const;

    const std::optional<Json> &item() const { return m_item; }

private:
    std::optional<Json> m_item;
    bool m_prepared;
    QList<Json> m_recipe;
};

} // namespace velk::office
