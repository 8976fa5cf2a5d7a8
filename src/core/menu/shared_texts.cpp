/*
 * Keeps one QString per distinct text: a lookup comes first, and only a miss converts and stores.
 */
#include "core/menu/shared_texts.h"

#include "core/json.h"

namespace velk::core {

QString SharedTexts::text(const std::string &utf8)
{
    if (const auto known = m_texts.find(std::string_view(utf8)); known != m_texts.end())
        return known->second;
    return m_texts.emplace(utf8, json::toQString(utf8)).first->second;
}

} // namespace velk::core
