#pragma once

#include "core/json.h"
#include "core/menu/name_map.h"
#include "platform/namespaces.h"

#include "i18n/current_language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// A node of the category tree.
struct MenuCategory
{
    QString id;
    NameMap name;
    std::optional<QString> color;    // "#RRGGBB" or "#AARRGGBB"
    std::optional<QString> image;    // stored as sent
    std::optional<QString> parentId; // none for a top-level category

    static MenuCategory fromJson(const Json &j);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
};

// A quick-menu tab of the till.
struct MenuQuickMenu
{
    QString id;
    NameMap name;
    QStringList productIds;

    static MenuQuickMenu fromJson(const Json &j);
    QString label(const QString &language = currentLanguage()) const { return name.text(language); }
};

} // namespace velk::core
