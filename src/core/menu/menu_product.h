#pragma once

#include "core/json.h"
#include "core/menu/name_map.h"
#include "platform/namespaces.h"

#include "i18n/current_language.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::core {

class SharedTexts;

// A size or version of a product; the till offers one of them.
struct ProductVariant
{
    QString id;
    NameMap name;
    qint64 priceDelta = 0; // minor units added to the product's price

    static ProductVariant fromJson(const Json &j);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
};

// One option of a modifier group.
struct ModifierOption
{
    QString id;
    NameMap name;
    qint64 priceDelta = 0;

    static ModifierOption fromJson(const Json &j);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
};

// Options of which the cashier picks between minSelect and maxSelect.
struct ModifierGroup
{
    QString id;
    NameMap name;
    int minSelect = 0;
    int maxSelect = 1;
    QList<ModifierOption> modifiers;

    static ModifierGroup fromJson(const Json &j);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
};

// A recipe component out of stock now.
struct MissingComponent
{
    QString id;
    QString name;

    static MissingComponent fromJson(const Json &j);
};

struct MenuProduct
{
    QString id;
    QString categoryId;
    NameMap name;
    qint64 basePrice = 0; // list price, minor units
    // Absolute address (made so when read), or none.
    std::optional<QString> image;
    QList<ProductVariant> variants;
    QList<ModifierGroup> modifierGroups;
    bool isGiftCertificate = false;
    QList<MissingComponent> missingComponents;
    std::optional<QString> ikpuCode;
    std::optional<QString> packageCode;
    std::optional<QString> barcode;
    bool soldByWeight = false;
    QString unit = QStringLiteral("pcs");
    std::optional<QString> station;
    std::optional<QString> type;

    static MenuProduct fromJson(const Json &j);
    // The same, with the texts that repeat from product to product (category,
    // unit, station, kind, fiscal codes) shared through `shared`.
    static MenuProduct fromJson(const Json &j, SharedTexts &shared);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
    // The till opens its option chooser before the line is added.
    bool needsChoice() const { return !variants.isEmpty() || !modifierGroups.isEmpty(); }
};

} // namespace velk::core
