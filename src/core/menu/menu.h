#pragma once

#include "core/json.h"
#include "core/menu/board_settings.h"
#include "core/menu/capabilities.h"
#include "core/menu/kitchen_station_config.h"
#include "core/menu/menu_category.h"
#include "core/menu/menu_floor.h"
#include "core/menu/menu_price_rule.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/menu/receipt_layout.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// The location's menu snapshot: everything the screens sell, draw and print
// from. Built once by fromJson and not changed afterwards, except the stop
// list, which the offline store edits in place.
struct Menu
{
    QString currency;
    Capabilities capabilities;
    std::optional<QString> loginCoverImage; // absolute address
    QList<MenuCategory> categories;
    QList<MenuProduct> products;
    QList<MenuTable> tables;
    QList<FloorObject> floorObjects;
    QStringList popularProductIds;
    QList<MenuQuickMenu> quickMenus;
    QStringList stopListProductIds;
    QString organizationId;
    LoyaltySettings loyalty;
    QList<PaymentMethodOption> paymentMethods;
    QList<SalesAggregator> aggregators;
    ReceiptLayout receiptSettings;
    std::optional<QString> locationName;
    BoardInfo board;
    QList<MenuPromotion> promotions;
    QList<DiscountPreset> discountPresets;
    QList<MenuPriceRule> priceRules;
    double serviceChargePercent = 0;
    QList<KitchenStationConfig> kitchenStations;
    // Where the first product of each id, and of each barcode, stands in
    // `products`, and the weighed products with a barcode (a scale's label
    // names them by number): the till looks products up on every change to an
    // order and every scanner read, over menus of tens of thousands.
    // fromJson makes them; indexProducts makes them again for a menu put
    // together by hand.
    QHash<QString, qsizetype> productIndex;
    QHash<QString, qsizetype> barcodeIndex;
    QList<qsizetype> weighedWithBarcode;
    // How many products there were when they were indexed; -1 never.
    qsizetype indexedProducts = -1;

    // The decoded snapshot. Throws JsonShapeError on a missing required key,
    // a wrong type or a list element of the wrong kind: no partial snapshot.
    // Picture paths are made absolute against the apiBase of this moment.
    static Menu fromJson(const Json &j);

    void indexProducts();
    // Whether the indexes above cover `products`: made, and no product added
    // or taken away since (else a lookup walks the list). A list changed in
    // place is indexed again.
    bool indexed() const { return indexedProducts == products.size(); }
    // The first product of the id, as a walk in order finds it; null when
    // none. Read through the index, checked, else by that walk.
    const MenuProduct *product(const QString &id) const;
    // The first product whose barcode is exactly `code`; null when none.
    const MenuProduct *productByBarcode(const QString &code) const;

    // The rule in force for the product at a local date-time; null without one.
    const MenuPriceRule *priceRuleFor(const MenuProduct &product, const QDateTime &at) const;
    // The product's price at a local date-time: the rule in force's price,
    // else its list price.
    qint64 priceOf(const MenuProduct &product, const QDateTime &at) const;
};

} // namespace velk::core
