#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/namespaces.h"

namespace velk::core {

// Texts that come back in record after record of a large snapshot (a
// category id, a unit, a station, a fiscal code): each made once and shared
// by every record that holds it, instead of a copy of its own in each.
// Lives for one read.
class SharedTexts
{
public:
    // The text of `utf8`: the same shared QString for every equal input.
    QString text(const std::string &utf8);

private:
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

} // namespace velk::core
