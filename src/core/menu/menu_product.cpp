/*
 * Reads products with their variants, modifier groups and missing components from JSON. Texts that
 * repeat between products go through a SharedTexts, so that equal ones can share storage; the
 * caller passes the same one for a whole list to gain from it. A missing required key or a wrong
 * type in a nested record fails the whole product.
 */
#include "core/menu/menu_product.h"

#include "core/http/picture_url.h"
#include "core/menu/record_reading.h"
#include "core/menu/shared_texts.h"

namespace velk::core {

namespace {

// A `name` that may be absent: then the empty Russian name.
NameMap optName(const Json &j)
{
    // The null Json takes NameMap's path for values that aren't objects, which makes a single
    // Russian entry with empty text.
    const Json *value = records::optValue(j, "name");
    return value ? NameMap::fromJson(*value) : NameMap::fromJson(Json());
}

} // namespace

ProductVariant ProductVariant::fromJson(const Json &j)
{
    return {
        .id = json::req<QString>(j, "id"),
        .name = optName(j),
        .priceDelta = json::reqInt(j, "priceDelta"),
    };
}

ModifierOption ModifierOption::fromJson(const Json &j)
{
    return {
        .id = json::req<QString>(j, "id"),
        .name = optName(j),
        .priceDelta = json::reqInt(j, "priceDelta"),
    };
}

ModifierGroup ModifierGroup::fromJson(const Json &j)
{
    // Without either limit the group is optional and allows one pick.
    return {
        .id = json::req<QString>(j, "id"),
        .name = optName(j),
        .minSelect = records::optWhole(j, "minSelect", 0),
        .maxSelect = records::optWhole(j, "maxSelect", 1),
        .modifiers = records::optList<ModifierOption>(j, "modifiers"),
    };
}

MissingComponent MissingComponent::fromJson(const Json &j)
{
    return {.id = json::req<QString>(j, "id"), .name = json::req<QString>(j, "name")};
}

MenuProduct MenuProduct::fromJson(const Json &j)
{
    // This one lives for a single call, so nothing is shared between products read through this
    // overload.
    SharedTexts shared;
    return fromJson(j, shared);
}

MenuProduct MenuProduct::fromJson(const Json &j, SharedTexts &shared)
{
    // A text value is shared; anything else is read by the usual rule, which
    // refuses a wrong type or a missing required key.
    const auto sharedText = [&](const char *key) -> const std::string * {
        // Gives a pointer to the string inside `j`, without a copy, valid while `j` is unchanged.
        // Null means absent or not a string, and sends the callers below to the usual readers.
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? &it->get_ref<const std::string &>() : nullptr;
    };
    const auto req = [&](const char *key) {
        const std::string *text = sharedText(key);
        return text ? shared.text(*text) : json::req<QString>(j, key);
    };
    const auto opt = [&](const char *key) -> std::optional<QString> {
        const std::string *text = sharedText(key);
        return text ? std::optional(shared.text(*text)) : json::opt<QString>(j, key);
    };
    // Read ahead of the braces because it is used twice there; a wrong type here is therefore
    // reported before a fault in `id`.
    const auto image = json::opt<QString>(j, "image");
    // The fields are read in the order written, which C++ requires to match their declaration, so
    // the first faulty one decides the error. An absent `unit` becomes "pcs", while the other
    // optional texts stay empty.
    return {
        .id = json::req<QString>(j, "id"),
        .categoryId = req("categoryId"),
        .name = optName(j),
        .basePrice = json::reqInt(j, "basePrice"),
        .image = image ? absolutePictureUrl(*image) : std::nullopt,
        .variants = records::optList<ProductVariant>(j, "variants"),
        .modifierGroups = records::optList<ModifierGroup>(j, "modifierGroups"),
        .isGiftCertificate = json::optOr<bool>(j, "isGiftCertificate", false),
        .missingComponents = records::optList<MissingComponent>(j, "missingComponents"),
        .ikpuCode = opt("ikpuCode"),
        .packageCode = opt("packageCode"),
        .barcode = json::opt<QString>(j, "barcode"),
        .soldByWeight = json::optOr<bool>(j, "soldByWeight", false),
        .unit = opt("unit").value_or(QStringLiteral("pcs")),
        .station = opt("station"),
        .type = opt("type"),
    };
}

} // namespace velk::core
