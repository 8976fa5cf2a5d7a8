#include "till/session/scan_match.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/paper/ean13.h"

namespace velk::till {

std::optional<ScanMatch> resolveScan(const Menu *menu, const QString &code)
{
    if (!menu)
        return std::nullopt;
    for (const MenuProduct &product : menu->products) {
        if (product.barcode && *product.barcode == code)
            return ScanMatch{product, std::nullopt};
    }
    const std::optional<WeightLabel> label = parseWeightLabel(code);
    if (!label)
        return std::nullopt;
    for (const MenuProduct &product : menu->products) {
        if (product.soldByWeight && product.barcode &&
            barcodeMatchesPlu(*product.barcode, label->plu, label->prefix))
            return ScanMatch{product, weightFromGrams(label->grams, saleUnit(product.unit))};
    }
    return std::nullopt;
}

} // namespace velk::till
