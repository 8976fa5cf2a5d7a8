/*
 * Builds a menu product and its nested records from snapshot JSON. MenuProduct::fromJson reads its
 * own keys and hands the lists to records::optList, which calls the element type's fromJson, down
 * through modifier groups to single options. A missing id or price throws JsonShapeError, and each
 * list it passes on the way out adds its key and index, so one bad option fails the whole product.
 */
#include "core/menu_product.h"

#include "core/picture_url.h"
#include "core/record_reading.h"

namespace velk::inline core {

namespace {

// A `name` that may be absent: then the empty Russian name.
NameMap optName(const Json &j)
{
    const Json *value = records::optValue(j, "name");
    return value ? NameMap::fromJson(*value) : NameMap::fromJson(Json());
}

} // namespace

ProductVariant ProductVariant::fromJson(const Json &j)
{
    // priceDelta is required: a variant without it fails the read rather than passing for a price
    // change of 0.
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
    // A group that states no limits allows no choice or one (0 to 1).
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
    // The name here is a required plain text, not a language map like those read through optName.
    return {.id = json::req<QString>(j, "id"), .name = json::req<QString>(j, "name")};
}

MenuProduct MenuProduct::fromJson(const Json &j)
{
    const auto image = json::opt<QString>(j, "image");
    return {
        .id = json::req<QString>(j, "id"),
        .categoryId = json::req<QString>(j, "categoryId"),
        .name = optName(j),
        .basePrice = json::reqInt(j, "basePrice"),
        .image = image ? absolutePictureUrl(*image) : std::nullopt,
        .variants = records::optList<ProductVariant>(j, "variants"),
        .modifierGroups = records::optList<ModifierGroup>(j, "modifierGroups"),
        .isGiftCertificate = json::optOr<bool>(j, "isGiftCertificate", false),
        .missingComponents = records::optList<MissingComponent>(j, "missingComponents"),
        .ikpuCode = json::opt<QString>(j, "ikpuCode"),
        .packageCode = json::opt<QString>(j, "packageCode"),
        .barcode = json::opt<QString>(j, "barcode"),
        .soldByWeight = json::optOr<bool>(j, "soldByWeight", false),
        .unit = json::optOr<QString>(j, "unit", QStringLiteral("pcs")),
        .station = json::opt<QString>(j, "station"),
        .type = json::opt<QString>(j, "type"),
    };
}

} // namespace velk::inline core
