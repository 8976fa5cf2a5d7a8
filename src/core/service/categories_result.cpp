/*
 * Reads a category reply into its typed form, checking that the reply is an object before looking
 * up its two members.
 */
#include "core/service/categories_result.h"

#include "core/service/answer_rules.h"

namespace velk::core {

CategoriesResult CategoriesResult::fromJson(const Json &reply)
{
    json::reqObject(reply, "categories answer");
    // The end test must come before the dereference and the type test before the read, since
    // reading a non-boolean as bool throws.
    const auto scoped = reply.find("menuScoped");
    return {
        .menuScoped = scoped != reply.end() && scoped->is_boolean() && scoped->get<bool>(),
        .categories = answer::objectListMember(reply, "categories"),
    };
}

} // namespace velk::core
