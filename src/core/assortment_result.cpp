/*
 * Reads the category list, the product list and the assigned ids, in that order, from one JSON
 * reply into a result.
 */
#include "core/assortment_result.h"

#include "core/answer_rules.h"

namespace velk::inline core {

AssortmentResult AssortmentResult::fromJson(const Json &reply)
{
    return {
        .categories = answer::objectListMember(reply, "categories"),
        .products = answer::objectListMember(reply, "products"),
        .assignedIds = json::req<QStringList>(reply, "assignedIds"),
    };
}

} // namespace velk::inline core
