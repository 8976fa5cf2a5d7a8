/*
 * Holds the form state of one ingredient: the constructor turns the stored item into editable
 * texts and recipe rows, the setters change those, and fields turns them back into JSON for
 * saving. The texts are parsed only in fields, while a row's quantity is parsed as soon as it is
 * set. Row calls with an index out of range change nothing or return an empty text.
 */
#include "office/ingredient_draft.h"

#include "core/numbers/format.h"
#include "i18n/string_table.h"
#include "office/stock_captions.h"

#include <cmath>

namespace velk::office {

namespace {

double numberOr(const Json &object, const char *key, double fallback)
{
    if (!object.is_object())
        return fallback;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace

IngredientDraft::IngredientDraft(std::optional<Json> item, bool prepared)
    : m_item(std::move(item))
    , m_prepared(prepared)
{
    // Reads from m_item because the parameter has already been moved from. Anything but an object
    // is replaced by an empty one, since value() below throws on other types.
    const Json stored = m_item && m_item->is_object() ? *m_item : Json::object();
    name = memberText(stored, "name");
    unit = memberText(stored, "unit");
    minQuantityText = formatQty(numberOr(stored, "minQuantity", 0));
    const Json cost = stored.value("costPerUnit", Json());
    // A missing cost is passed on as no value, not as 0, so the formatter can tell the two apart.
    costText = formatMoneyExactInput(
        cost.is_number() ? std::optional<qint64>(std::llround(cost.get<double>())) : std::nullopt);
    if (const auto rows = stored.find("recipe"); m_prepared && rows != stored.end() && rows->is_array()) {
        for (const Json &row : *rows) {
            // Keeps m_recipe to objects only, which the value() calls in quantityText and fields
            // depend on.
            if (row.is_object())
                m_recipe.append(row);
        }
    }
}

bool IngredientDraft::isPrepared(const Json &item)
{
    return memberText(item, "type") == u"prepared";
}

QString IngredientDraft::detailLine(const Json &item, const QString &minimumText)
{
    return memberText(item, "unit") + QStringLiteral(" · ") +
           fmt(minimumText, {{QStringLiteral("n"), formatQty(numberOr(item, "minQuantity", 0))}});
}

QString IngredientDraft::costLine(const Json &item)
{
    // Rounded to a whole number before formatting, halves away from zero: 1249.5 becomes 1250.
    return formatMoneyExact(std::llround(numberOr(item, "costPerUnit", 0))) + QStringLiteral(" / ") +
           memberText(item, "unit");
}

void IngredientDraft::addRow()
{
    // The null component marks a row still to be filled in; fields leaves it out until one is
    // chosen.
    m_recipe.append(Json{{"componentId", nullptr}, {"quantity", 0}});
}

void IngredientDraft::removeRow(qsizetype index)
{
    if (index >= 0 && index < m_recipe.size())
        m_recipe.removeAt(index);
}

void IngredientDraft::setComponent(qsizetype index, const QString &componentId)
{
    if (index >= 0 && index < m_recipe.size())
        m_recipe[index]["componentId"] = componentId;
}

void IngredientDraft::setQuantityText(qsizetype index, const QString &text)
{
    if (index >= 0 && index < m_recipe.size())
        m_recipe[index]["quantity"] = jsonQty(parseQtyInput(text).value_or(0));
}

QString IngredientDraft::quantityText(qsizetype index) const
{
    if (index < 0 || index >= m_recipe.size())
        return {};
    const Json quantity = m_recipe[index].value("quantity", Json());
    return quantity.is_number() ? formatQty(quantity.get<double>()) : QString();
}

QString IngredientDraft::componentId(qsizetype index) const
{
    return index >= 0 && index < m_recipe.size() ? memberText(m_recipe[index], "componentId") : QString();
}

bool IngredientDraft::hasComponent() const
{
    for (const Json &row : m_recipe) {
        if (!memberText(row, "componentId").isEmpty())
            return true;
    }
    return false;
}

bool IngredientDraft::isValid() const
{
    // One row with a component is enough, as fields drops the others. The number texts are not
    // checked here: one that does not parse is saved as 0.
    return !name.trimmed().isEmpty() && !unit.trimmed().isEmpty() && (!m_prepared || hasComponent());
}

Json IngredientDraft::fields() const
{
    Json body{{"name", name.trimmed()},
              {"unit", unit.trimmed()},
              {"costPerUnit", parseMoneyExactInput(costText).value_or(0)},
              {"minQuantity", jsonQty(parseQtyInput(minQuantityText).value_or(0))}};
    // For a semi-finished product the key is written even when no row qualifies, and then holds an
    // empty array.
    if (m_prepared) {
        Json recipe = Json::array();
        for (const Json &row : m_recipe) {
            const QString component = memberText(row, "componentId");
            if (component.isEmpty())
                continue;
            const Json quantity = row.value("quantity", Json());
            // The row is rebuilt from two keys, so other keys of a stored row reach neither the
            // save body nor a comparison of two results.
            recipe.push_back(
                Json{{"componentId", component}, {"quantity", quantity.is_number() ? quantity : Json(0)}});
        }
        body["recipe"] = recipe;
    }
    return body;
}

} // namespace velk::office
