/*
 * Reads the assortment reply, checking that both lists hold only objects; a bad member makes the
 * whole read fail, so no partial result comes out.
 */
#include "core/service/assortment_result.h"

#include "core/service/answer_rules.h"

namespace velk::core {

AssortmentResult AssortmentResult::fromJson(const Json &reply)
{
    return {
        .categories = answer::objectListMember(reply, "categories"),
        .products = answer::objectListMember(reply, "products"),
        .assignedIds = json::req<QStringList>(reply, "assignedIds"),
    };
}

} // namespace velk::core
