#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::office {

// An article found by the help search, with the collection it stands in.
struct HelpSearchResult
{
    Json article;
    Json collection;
};

} // namespace velk::office
