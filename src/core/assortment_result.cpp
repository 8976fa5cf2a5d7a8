#include "core/assortment_result.h"

#include "core/answer_rules.h"

AssortmentResult AssortmentResult::fromJson(const Json &reply)
{
    return {
        .categories = answer::objectListMember(reply, "categories"),
        .products = answer::objectListMember(reply, "products"),
        .assignedIds = json::req<QStringList>(reply, "assignedIds"),
    };
}
