#include "core/assortment_result.h"

#include "core/answer_rules.h"

AssortmentResult AssortmentResult::fromJson(const Json &answer)
{
    return {
        .categories = answer::objectListMember(answer, "categories"),
        .products = answer::objectListMember(answer, "products"),
        .assignedIds = json::req<QStringList>(answer, "assignedIds"),
    };
}
