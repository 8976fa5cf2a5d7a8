/*
 * Settles which language and which text an item name gets, with a fixed fallback when the menu or
 * the name is missing.
 */
#include "floor/tab_item_name.h"

#include "core/menu/menu.h"

namespace velk::floor {

QString receiptLanguage(const Menu *menu)
{
    return menu ? menu->receiptSettings.language : QStringLiteral("ru");
}

QString tabItemName(const NameMap &name, const QString &language)
{
    if (name.entries().isEmpty())
        return QStringLiteral("?");
    return name.text(language);
}

} // namespace velk::floor
