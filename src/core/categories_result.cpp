/*
 * Turns a JSON answer into a category list and a flag.
 */
#include "core/categories_result.h"

#include "core/answer_rules.h"

CategoriesResult CategoriesResult::fromJson(const Json &answer)
{
    json::reqObject(answer, "categories answer");
    // A missing menuScoped leaves the iterator at the end, which must be ruled out before its
    // value is read.
    const auto scoped = answer.find("menuScoped");
    return {
        .menuScoped = scoped != answer.end() && scoped->is_boolean() && scoped->get<bool>(),
        .categories = answer::objectListMember(answer, "categories"),
    };
}
