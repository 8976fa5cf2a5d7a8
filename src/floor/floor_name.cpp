/*
 * Turns a JSON name into interface-language text, answering an empty object itself before NameMap
 * reads it.
 */
#include "floor/floor_name.h"

#include "core/menu/name_map.h"
#include "i18n/current_language.h"

namespace velk::floor {

QString floorName(const Json &value)
{
    if (value.is_object() && value.empty())
        return QStringLiteral("?");
    return NameMap::fromJson(value).text(currentLanguage());
}

} // namespace velk::floor
