/*
 * Decodes the menu snapshot and answers product and price lookups on it. Menu::fromJson insists on
 * the currency, the categories and the products, gives other sections a default when absent, and
 * ends by indexing the products. product and productByBarcode try the index first, check the
 * position it gives against the list, and walk the list when the index can't settle the answer.
 * priceOf starts from the rule in force, which activePriceRule picks.
 */
#include "core/menu/menu.h"

#include "core/http/picture_url.h"
#include "core/menu/record_reading.h"

namespace velk::core {

namespace {

// An optional nested record that must be an object when present.
template <typename T> T optRecord(const Json &j, const char *key, T fallback)
{
    // The fallback serves an absent record only: a value of another type makes reqObject throw,
    // and the whole snapshot is refused with it.
    const Json *value = records::optValue(j, key);
    return value ? T::fromJson(json::reqObject(*value, key)) : std::move(fallback);
}

} // namespace

Menu Menu::fromJson(const Json &j)
{
    json::reqObject(j, "menu");
    Menu m;
    m.currency = json::req<QString>(j, "currency");
    {
        // An absent key is handed on as a null pointer, so the defaults for missing capabilities
        // are decided in Capabilities::fromJson, not here.
        const auto it = j.find("capabilities");
        m.capabilities = Capabilities::fromJson(it == j.end() ? nullptr : &*it);
    }
    if (const auto cover = json::opt<QString>(j, "loginCoverImage"))
        m.loginCoverImage = absolutePictureUrl(*cover);
    m.categories = records::reqList<MenuCategory>(j, "categories");
    m.products = records::reqList<MenuProduct>(j, "products");
    m.tables = records::optList<MenuTable>(j, "tables");
    m.floorObjects = records::optList<FloorObject>(j, "floorObjects");
    m.popularProductIds = records::optTexts(j, "popularProductIds");
    m.quickMenus = records::optList<MenuQuickMenu>(j, "quickMenus");
    m.stopListProductIds = records::optTexts(j, "stopListProductIds");
    m.organizationId = json::optOr<QString>(j, "organizationId", {});
    m.loyalty = optRecord<LoyaltySettings>(j, "loyalty", {});
    m.paymentMethods = records::optList<PaymentMethodOption>(j, "paymentMethods");
    m.aggregators = records::optList<SalesAggregator>(j, "aggregators");
    m.receiptSettings = optRecord<ReceiptLayout>(j, "receiptSettings", {});
    m.locationName = json::opt<QString>(j, "locationName");
    m.board = optRecord<BoardInfo>(j, "board", {});
    m.promotions = records::optList<MenuPromotion>(j, "promotions");
    m.discountPresets = records::optList<DiscountPreset>(j, "discountPresets");
    m.priceRules = records::optList<MenuPriceRule>(j, "priceRules");
    m.serviceChargePercent = json::optNum(j, "serviceChargePercent", 0);
    m.kitchenStations = records::optList<KitchenStationConfig>(j, "kitchenStations");
    // Must come after `products` is filled, since the index stores positions in that list.
    // MenuReader puts its products in after this call and therefore indexes again.
    m.indexProducts();
    return m;
}

void Menu::indexProducts()
{
    // Old entries must go first: the loop doesn't overwrite a key it finds, so a position from an
    // earlier run would survive.
    productIndex.clear();
    productIndex.reserve(products.size());
    barcodeIndex.clear();
    weighedWithBarcode.clear();
    for (qsizetype i = 0; i < products.size(); ++i) {
        const MenuProduct &product = products[i];
        // QHash::insert replaces an existing value, so without this check the last duplicate would
        // win. With ids A, B, A the index keeps A at 0, the product a walk in order meets first.
        if (!productIndex.contains(product.id))
            productIndex.insert(product.id, i);
        if (product.barcode) {
            if (!barcodeIndex.contains(*product.barcode))
                barcodeIndex.insert(*product.barcode, i);
            // Unlike the hash, this list takes each weighed product with a barcode, also one whose
            // barcode an earlier product already holds.
            if (product.soldByWeight)
                weighedWithBarcode.append(i);
        }
    }
    indexedProducts = products.size();
}

const MenuProduct *Menu::product(const QString &id) const
{
    const qsizetype at = productIndex.value(id, -1);
    // The position is only a hint: the list may have changed since it was indexed, so the bounds
    // and the id are checked before the product is returned. The pointer leads into `products` and
    // lasts only until that list changes.
    if (at >= 0 && at < products.size() && products[at].id == id)
        return &products[at];
    // A product the index has not seen is on no indexed menu.
    if (indexed() && at < 0)
        return nullptr;
    for (const MenuProduct &candidate : products) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

const MenuProduct *Menu::productByBarcode(const QString &code) const
{
    const qsizetype at = barcodeIndex.value(code, -1);
    // `barcode` is optional, and an empty optional equals no text, so a product without a barcode
    // isn't found even by an empty code.
    if (at >= 0 && at < products.size() && products[at].barcode == code)
        return &products[at];
    if (indexed() && at < 0)
        return nullptr;
    for (const MenuProduct &candidate : products) {
        if (candidate.barcode == code)
            return &candidate;
    }
    return nullptr;
}

const MenuPriceRule *Menu::priceRuleFor(const MenuProduct &product, const QDateTime &at) const
{
    return activePriceRule(product.id, priceRules, at);
}

qint64 Menu::priceOf(const MenuProduct &product, const QDateTime &at) const
{
    const MenuPriceRule *rule = priceRuleFor(product, at);
    // The rule's price replaces the list price and isn't taken off it: with a list price of 30000
    // and a rule price of 24000 the result is 24000.
    return rule ? rule->prices.value(product.id, product.basePrice) : product.basePrice;
}

} // namespace velk::core
