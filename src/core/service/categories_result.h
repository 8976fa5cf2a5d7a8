#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::core {

// The answer of the category reads and writes.
struct CategoriesResult
{
    // True only for the JSON value true; anything else is false.
    bool menuScoped = false;
    // The answer's `categories`, a list of objects (required).
    Json categories = Json::array();

    static CategoriesResult fromJson(const Json &answer);
};

} // namespace velk::core
