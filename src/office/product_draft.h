#pragma once

#include "core/json.h"
#include "core/menu/menu_category.h"
#include "office/product_form_request.h"
#include "office/product_sizes.h"
#include "office/recipe_row.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::office {

// A product as its form edits it: the typed texts and the choices, and the
// request body they make. The body is also what the unsaved-changes guard
// compares, so a form that shows the same body as at opening is unchanged.
//
// A dish's recipe is its base lines; its sizes may each have one of their
// own. Quantities and the portion's cost are exact decimals.
class ProductDraft
{
public:
    // Which warning the type choice raises on a stored product.
    enum class TypeWarning { None, NowGoods, NowDish };

    explicit ProductDraft(const ProductFormRequest &request);

    QString name;
    QString price;
    QString costPerUnit;
    QString minQuantity;
    QString ikpu;
    QString packageCode;
    QString barcode;
    QString cookTime;
    QString station;
    std::optional<QString> categoryId;
    std::optional<QString> image;
    bool active = true;
    bool giftCertificate = false;
    // The stock unit of goods and the sale unit of a weighed dish.
    QString unit;
    QString saleUnit;

    const std::optional<Json> &row() const { return m_row; }
    bool stored() const { return m_row.has_value(); }
    const QString &listType() const { return m_listType; }
    const QString &type() const { return m_type; }
    bool isDish() const { return m_type == u"dish"; }
    // Switches the type; the other type's fields keep their values. True
    // when the form should fetch the components now: the first switch to a
    // dish on a form opened from the goods list, whose components were not
    // loaded.
    bool setType(const QString &type);
    const QList<Json> &components() const { return m_components; }
    void setComponents(QList<Json> components) { m_components = std::move(components); }

    bool soldByWeight() const { return m_soldByWeight; }
    // Goods in pieces turn to kilograms when they start to be weighed.
    void setSoldByWeight(bool on);

    const QStringList &groupIds() const { return m_groupIds; }
    // A chip's tap: added at the end, or taken out.
    void toggleGroup(const QString &id);

    // What the page shows for the current choices.
    bool showsWeightSwitch() const;
    bool showsGiftSwitch() const;
    bool showsSaleUnit() const;
    // The sale unit's drop-down: "kg" for a unit it does not offer.
    QString shownSaleUnit() const;
    // The unit the weighed price is per.
    QString weighedUnit() const;
    // The stock unit's choices: pcs, g, kg, ml, l, and the current unit
    // when it is none of them.
    QStringList unitChoices() const;
    // The station drop-down's values: "" (no station), the kitchen
    // stations' names, and the stored station when it names none of them.
    QStringList stationChoices(const QStringList &names) const;
    // The choice shown: the first equal to the trimmed station, ignoring
    // letter case; the first ("") when none is.
    qsizetype shownStation(const QStringList &choices) const;
    TypeWarning typeWarning() const;
    bool unitWarning() const;

    // The sizes section.
    ProductSizes &sizes() { return m_sizes; }
    const ProductSizes &sizes() const { return m_sizes; }
    // The product's price as typed, in minor units.
    qint64 currentPrice() const;
    void setScale(const std::optional<QString> &scaleId) { m_sizes.setScale(scaleId); }
    void toggleSize(const Json &size, bool on);
    void addVariant() { m_sizes.addVariant(currentPrice()); }
    void setRecipePerSize(bool on);
    // A dish with sizes or a scale offers a recipe of its own per size.
    bool showsPerSizeSwitch() const;

    // The base recipe (`variantKey` 0) or that size's own; none for a size
    // that is gone.
    QList<RecipeRow> *recipeRows(quint64 variantKey = 0);
    const QList<RecipeRow> &recipe() const { return m_recipe; }
    // The component of that id, none for another.
    const Json *component(const QString &id) const;
    // Σ quantity × cost per unit of the base lines, in minor units, exact.
    Decimal recipeCost() const;
    // The base lines with a component and a quantity, × `multiplier` at three
    // decimals.
    QList<RecipeRow> scaledBaseRecipe(const Decimal &multiplier) const;

    // A trimmed name and a category.
    bool isValid() const;
    Json fields() const;

    static const QStringList &saleUnits();

private:
    Json recipeField() const;

    std::optional<Json> m_row;
    QString m_listType;
    QString m_type;
    QList<Json> m_components;
    bool m_componentsAsked = false;
    bool m_soldByWeight = false;
    QString m_origUnit;
    QStringList m_groupIds;
    QList<RecipeRow> m_recipe;
    ProductSizes m_sizes;
};

} // namespace velk::office
