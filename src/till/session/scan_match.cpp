/*
 * Finds the product for a code in two steps: an exact barcode wins, and failing that the code is
 * read as a scale label, whose number picks a by-weight product and whose grams become the weight
 * in that product's sale unit.
 */
#include "till/session/scan_match.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/paper/ean13.h"

namespace velk::till {

std::optional<ScanMatch> resolveScan(const Menu *menu, const QString &code)
{
    if (!menu)
        return std::nullopt;
    if (const MenuProduct *product = menu->productByBarcode(code))
        return ScanMatch{*product, std::nullopt};
    const std::optional<WeightLabel> label = parseWeightLabel(code);
    if (!label)
        return std::nullopt;
    const auto weighed = [&](const MenuProduct &product) -> std::optional<ScanMatch> {
        if (product.soldByWeight && product.barcode &&
            barcodeMatchesPlu(*product.barcode, label->plu, label->prefix))
            return ScanMatch{product, weightFromGrams(label->grams, saleUnit(product.unit))};
        return std::nullopt;
    };
    // An indexed menu names its candidates' places, so the others are not tried; without indexes
    // the products are walked. The first match wins either way.
    if (menu->indexed()) {
        for (const qsizetype at : menu->weighedWithBarcode) {
            if (std::optional<ScanMatch> match = weighed(menu->products.at(at)))
                return match;
        }
        return std::nullopt;
    }
    for (const MenuProduct &product : menu->products) {
        if (std::optional<ScanMatch> match = weighed(product))
            return match;
    }
    return std::nullopt;
}

} // namespace velk::till
