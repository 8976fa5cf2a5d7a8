#pragma once

#include "core/json.h"

namespace velk::inline core {

// The answer of the category reads and writes.
struct CategoriesResult
{
    // True only for the JSON value true; anything else is false.
    bool menuScoped = false;
    // The answer's `categories`, a list of objects (required).
    Json categories = Json::array();

    static CategoriesResult fromJson(const Json &answer);
};

} // namespace velk::inline core
