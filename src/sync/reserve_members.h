#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <cstddef>

namespace velk::sync {

// Gives the object room for `count` members (anything else is left as it
// is). An ordered object that outgrows its room copies every member it
// holds, deeply (its keys are const, so the members cannot move): the views
// give room first where they add members beside large ones.
inline void reserveMembers(Json &value, std::size_t count)
{
    if (value.is_object())
        value.get_ref<Json::object_t &>().reserve(count);
}

} // namespace velk::sync
