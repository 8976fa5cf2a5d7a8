#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

namespace velk::kit {

// What an editor's form page closes with when the user saved or confirmed
// the delete: the save body's fields (without `userId` and `id`), or the
// delete with no fields. Leaving without either gives no result at all.
struct OfficeEditResult
{
    Json fields = Json::object();
    bool remove = false;
};

} // namespace velk::kit
