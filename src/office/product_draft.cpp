/*
 * Holds the product form's state for dishes and goods, from the stored row to the save body. The
 * constructor fills the fields, the setters and visibility checks keep the type, weight and gift
 * settings consistent, and fields() decides at the end what the current type sends. Sizes live in
 * m_sizes, which calls back here for a base recipe scaled to a variant. Texts stay as typed until
 * fields() parses them, so an unparsable entry shows up only there, as null or 0.
 */
#include "office/product_draft.h"

#include "core/numbers/format.h"
#include "office/stock_captions.h"

#include <cmath>

namespace velk::office {

namespace {

const QString kDraftDish = QStringLiteral("dish");
const QString kDraftGoods = QStringLiteral("goods");
const QString kDraftPieces = QStringLiteral("pcs");

bool isStoredTrue(const Json &object, const char *key)
{
    // Only a JSON true counts: 1 or "true" reads as false. `object` must be a JSON object, since
    // value() throws on any other type.
    return object.value(key, Json()) == Json(true);
}

// A stored number as minor units, a fraction rounded half away from zero.
std::optional<qint64> storedMinor(const Json &object, const char *key)
{
    const Json value = object.value(key, Json());
    if (!value.is_number())
        return std::nullopt;
    // An integer is taken directly, without a detour through double that could cost digits; 10.5
    // becomes 11 and -10.5 becomes -11.
    return value.is_number_integer() ? value.get<qint64>() : std::llround(value.get<double>());
}

Json trimmedOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank optional text is sent as null, not as an empty string.
    return trimmed.isEmpty() ? Json() : Json(json::toStd(trimmed));
}

Json storedArray(const Json &object, const char *key)
{
    const Json value = object.value(key, Json());
    return value.is_array() ? value : Json::array();
}

} // namespace

ProductDraft::ProductDraft(const ProductFormRequest &request)
    : m_row(request.row && request.row->is_object() ? request.row : std::nullopt)
    , m_listType(request.type)
    , m_type(request.type)
    , m_components(request.components)
    , m_sizes(m_row ? *m_row : Json::object(), request.sizeScales,
              m_row ? storedMinor(*m_row, "basePrice").value_or(0) : 0)
{
    // A new product reads from an empty object, so the lookups below fall to their defaults
    // without a separate branch.
    const Json p = m_row ? *m_row : Json::object();
    for (const Json &row : storedArray(p, "recipe")) {
        if (row.is_object())
            m_recipe.append(RecipeRow::fromStored(row, true));
    }
    name = memberText(p, "name");
    price = m_row ? formatMoneyInput(storedMinor(p, "basePrice").value_or(0)) : QString();

    // The stored category wins, even if the list of categories doesn't have it. Otherwise the
    // requested one is taken if it is in the list, then the first in the list. With no categories
    // at all it stays unset, and isValid() is false.
    if (const Json stored = p.value("categoryId", Json()); stored.is_string()) {
        categoryId = json::toQString(stored.get<std::string>());
    } else {
        for (const MenuCategory &category : request.categories) {
            if (request.categoryId && category.id == *request.categoryId)
                categoryId = category.id;
        }
        if (!categoryId && !request.categories.isEmpty())
            categoryId = request.categories.first().id;
    }

    // Active unless a JSON false is stored, so a new product or a missing member starts active,
    // the reverse of the two flags below.
    active = p.value("isActive", Json()) != Json(false);
    m_soldByWeight = isStoredTrue(p, "soldByWeight");
    giftCertificate = isStoredTrue(p, "isGiftCertificate");
    const Json storedUnit = p.value("unit", Json());
    const std::optional<QString> unitText =
        storedUnit.is_string() ? std::optional<QString>(json::toQString(storedUnit.get<std::string>()))
                               : std::nullopt;
    saleUnit = core::saleUnit(unitText);
    // The unit the product came with, trimmed, or "pcs" when absent or blank. unitWarning()
    // compares the edited unit with it, so it must not change afterwards.
    m_origUnit = unitText ? unitText->trimmed() : QString();
    if (m_origUnit.isEmpty())
        m_origUnit = kDraftPieces;
    unit = m_origUnit;
    costPerUnit = formatMoneyExactInput(storedMinor(p, "costPerUnit"));
    // A minimum of 0 or less leaves the field empty.
    if (const Json minimum = p.value("minQuantity", Json()); minimum.is_number() && minimum.get<double>() > 0)
        minQuantity = json::numberText(minimum.get<double>());
    ikpu = memberText(p, "ikpuCode");
    packageCode = memberText(p, "packageCode");
    barcode = memberText(p, "barcode");
    if (const Json minutes = p.value("cookTimeMinutes", Json()); minutes.is_number())
        cookTime = json::numberText(minutes.get<double>());
    station = memberText(p, "station");
    if (const Json stored = p.value("image", Json()); stored.is_string())
        image = json::toQString(stored.get<std::string>());
    for (const Json &id : storedArray(p, "modifierGroupIds")) {
        // A repeated id is kept once; toggleGroup() removes a single occurrence, so a second copy
        // would survive switching the group off.
        if (id.is_string() && !m_groupIds.contains(json::toQString(id.get<std::string>())))
            m_groupIds.append(json::toQString(id.get<std::string>()));
    }
}

bool ProductDraft::setType(const QString &type)
{
    // Anything other than "dish" becomes goods.
    m_type = type == kDraftDish ? kDraftDish : kDraftGoods;
    // True is returned once per draft, on the first switch to a dish when the form was not opened
    // from the dish list. The flag set below makes later switches return false.
    if (m_type != kDraftDish || m_componentsAsked || m_listType == kDraftDish)
        return false;
    m_componentsAsked = true;
    return true;
}

void ProductDraft::setSoldByWeight(bool on)
{
    m_soldByWeight = on;
    // Goods sold by weight can't stay in pieces, so "pcs" becomes "kg"; any other unit is left
    // alone. Switching weight off again doesn't bring "pcs" back.
    if (on && m_type == kDraftGoods && unit == kDraftPieces)
        unit = QStringLiteral("kg");
}

void ProductDraft::toggleGroup(const QString &id)
{
    if (!m_groupIds.removeOne(id))
        m_groupIds.append(id);
}

bool ProductDraft::showsWeightSwitch() const
{
    // For goods, weight and gift certificate exclude each other: this switch hides while the
    // certificate is on, and the gift switch hides while weight is on. A dish always has this one.
    return isDish() || !giftCertificate;
}

bool ProductDraft::showsGiftSwitch() const
{
    return !isDish() && !m_soldByWeight;
}

bool ProductDraft::showsSaleUnit() const
{
    return isDish() && m_soldByWeight;
}

const QStringList &ProductDraft::saleUnits()
{
    static const QStringList units{QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("l"),
                                   QStringLiteral("ml")};
    return units;
}

QString ProductDraft::shownSaleUnit() const
{
    // A fallback for display only: saleUnit keeps its own value, and that is what fields() sends.
    return saleUnits().contains(saleUnit) ? saleUnit : QStringLiteral("kg");
}

QString ProductDraft::weighedUnit() const
{
    // A dish and goods keep their units in different fields, so the type decides which one is
    // read.
    return isDish() ? saleUnit : core::saleUnit(unit);
}

QStringList ProductDraft::unitChoices() const
{
    QStringList choices{kDraftPieces, QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("ml"),
                        QStringLiteral("l")};
    // A unit outside the five usual ones is added at the end, so the current value can always be
    // shown as chosen.
    if (!choices.contains(unit))
        choices.append(unit);
    return choices;
}

QStringList ProductDraft::stationChoices(const QStringList &names) const
{
    // The empty first entry stands for no station, and shownStation() falls back to its index 0.
    QStringList choices{QString()};
    choices.append(names);
    const QString typed = station.trimmed();
    // Letter case is ignored: with "Bar" among the names, a typed "bar" adds no second entry, and
    // shownStation() points at "Bar".
    if (!typed.isEmpty() && !names.contains(typed, Qt::CaseInsensitive))
        choices.append(typed);
    return choices;
}

qsizetype ProductDraft::shownStation(const QStringList &choices) const
{
    const QString typed = station.trimmed();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

ProductDraft::TypeWarning ProductDraft::typeWarning() const
{
    // The type the form was opened with is the yardstick, so switching there and back clears the
    // warning.
    if (!stored() || m_type == m_listType)
        return TypeWarning::None;
    return isDish() ? TypeWarning::NowDish : TypeWarning::NowGoods;
}

bool ProductDraft::unitWarning() const
{
    // Concerns goods that stay goods; once the type has changed, typeWarning() speaks instead.
    return stored() && m_listType == kDraftGoods && !isDish() && unit != m_origUnit;
}

bool ProductDraft::isValid() const
{
    return !name.trimmed().isEmpty() && categoryId.has_value();
}

// A dish sends its base lines that name a component and a quantity above
// 0; goods opened from the goods list keep their stored recipe, and a
// product turned into goods from the dish list loses it.
Json ProductDraft::recipeField() const
{
    // Goods send back the recipe array as it was stored, untouched by any edits to m_recipe.
    if (!isDish())
        return m_listType == kDraftGoods && m_row ? storedArray(*m_row, "recipe") : Json::array();
    return recipeBody(m_recipe);
}

qint64 ProductDraft::currentPrice() const
{
    return core::parseMoneyInput(price);
}

void ProductDraft::toggleSize(const Json &size, bool on)
{
    m_sizes.toggleSize(size, on, currentPrice(),
                       [this](const Decimal &multiplier) { return scaledBaseRecipe(multiplier); });
}

void ProductDraft::setRecipePerSize(bool on)
{
    m_sizes.setRecipePerSize(on, [this](const Decimal &multiplier) { return scaledBaseRecipe(multiplier); });
}

bool ProductDraft::showsPerSizeSwitch() const
{
    return isDish() && (!m_sizes.variants().isEmpty() || m_sizes.scaleId().has_value());
}

QList<RecipeRow> *ProductDraft::recipeRows(quint64 variantKey)
{
    // Key 0 means the base recipe; other keys are looked up among the variants, and an unknown one
    // gives null. The pointer leads into the draft's own data, so it should not be held across
    // changes to the variants.
    if (variantKey == 0)
        return &m_recipe;
    ProductVariantDraft *variant = m_sizes.variant(variantKey);
    return variant ? &variant->recipe : nullptr;
}

// The result points into m_components and is null for an id that isn't there.
const Json *ProductDraft::component(const QString &id) const
{
    for (const Json &component : m_components) {
        if (memberText(component, "id") == id)
            return &component;
    }
    return nullptr;
}

Decimal ProductDraft::recipeCost() const
{
    Decimal cost;
    for (const RecipeRow &row : m_recipe) {
        const Json *used = row.componentId.isEmpty() ? nullptr : component(row.componentId);
        // A row without a component, or with one that isn't in the list, adds nothing. A quantity
        // of 0.5 at a unit cost of 200 adds 100.
        if (used)
            cost += row.quantity * Decimal::fromJson(*used, "costPerUnit");
    }
    return cost;
}

QList<RecipeRow> ProductDraft::scaledBaseRecipe(const Decimal &multiplier) const
{
    QList<RecipeRow> rows;
    for (const RecipeRow &row : m_recipe) {
        // Quantities are rounded to three decimals: 0.123 at a multiplier of 1.3 is 0.1599 and
        // becomes 0.160. The rows are new ones, so editing them doesn't touch the base recipe.
        if (row.counts())
            rows.append(RecipeRow::made(row.componentId, (row.quantity * multiplier).rounded(3)));
    }
    return rows;
}

Json ProductDraft::fields() const
{
    const bool dish = isDish();
    Json body = Json::object();
    body["categoryId"] = categoryId ? Json(json::toStd(*categoryId)) : Json();
    body["name"] = json::toStd(name.trimmed());
    body["type"] = json::toStd(m_type);
    body["station"] = trimmedOrNull(station);
    body["basePrice"] = core::parseMoneyInput(price);
    bool whole = false;
    // `whole` turns true only if the entire text is an integer, so an empty field or "12.5" is
    // sent as null.
    const qint64 minutes = cookTime.trimmed().toLongLong(&whole);
    body["cookTimeMinutes"] = whole ? Json(minutes) : Json();
    body["barcode"] = trimmedOrNull(barcode);
    body["isActive"] = active;
    body["image"] = image ? Json(json::toStd(*image)) : Json();
    // The stored flag alone isn't enough: it may still be set after a switch to a dish or to sale
    // by weight, and then false is sent.
    body["isGiftCertificate"] = !dish && giftCertificate && !m_soldByWeight;
    body["soldByWeight"] = m_soldByWeight;
    // A dish sold by the piece sends no unit key at all.
    if (dish && m_soldByWeight)
        body["unit"] = json::toStd(saleUnit);
    if (!dish) {
        body["unit"] = json::toStd(unit);
        // For goods, an empty or unreadable cost or minimum goes out as 0 instead of null.
        body["costPerUnit"] = core::parseMoneyExactInput(costPerUnit).value_or(0);
        body["minQuantity"] = core::parseQtyInput(minQuantity.trimmed()).value_or(0.0);
    }
    body["ikpuCode"] = trimmedOrNull(ikpu);
    body["packageCode"] = trimmedOrNull(packageCode);
    // Read back from the body, so the variants are built against the very price that is sent.
    const qint64 basePrice = body["basePrice"].get<qint64>();
    body["sizeScaleId"] = m_sizes.scaleId() ? Json(json::toStd(*m_sizes.scaleId())) : Json();
    // The choice made in m_sizes may outlast a switch to goods, so the type is checked here as
    // well.
    body["recipePerSize"] = dish && m_sizes.recipePerSize();
    body["variants"] = m_sizes.body(basePrice);
    Json groups = Json::array();
    for (const QString &id : m_groupIds)
        groups.push_back(json::toStd(id));
    body["modifierGroupIds"] = groups;
    body["recipe"] = recipeField();
    return body;
}

} // namespace velk::office
