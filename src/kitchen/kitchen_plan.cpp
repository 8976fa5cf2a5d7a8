/*
 * Reads the service's answer into a KitchenPlan in one pass, from the top-level keys through the
 * groups and their rows to the preps. The json helpers decide key by key whether a gap is
 * tolerated; a throw part-way leaves no half-filled plan behind, because the result is a local
 * returned at the very end.
 */
#include "kitchen/kitchen_plan.h"

namespace velk::kitchen {

namespace {

// A list that is absent or null is empty; anything but an array is a shape
// error.
const Json &listOf(const Json &object, const char *key)
{
    // Static, because the caller gets a reference that must outlive this call.
    static const Json empty = Json::array();
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    return json::reqArray(*it, key);
}

// Keeps a missing number apart from 0: an override of 0 is a manual value of no portions, a
// missing one leaves the forecast in force.
std::optional<double> optNumber(const Json &object, const char *key)
{
    return json::opt<double>(object, key);
}

} // namespace

KitchenPlan KitchenPlan::fromJson(const Json &answer)
{
    const Json &plan = json::reqObject(answer, "kitchen plan");
    KitchenPlan out;
    out.date = json::opt<QString>(plan, "date");
    out.today = json::opt<QString>(plan, "today");
    out.weeks = int(json::optInt(plan, "weeks", 4));
    out.basis = json::optOr<QStringList>(plan, "basis", {});
    // Only the key's presence counts; its value is not read.
    out.hasHistory = !json::isAbsent(plan, "firstSaleDay");
    out.byStation = json::optOr<bool>(plan, "byStation", false);
    for (const Json &group : listOf(plan, "groups")) {
        json::reqObject(group, "group");
        // A missing label stays unset so that planGroupLabel can put its own wording in.
        Group g{.label = json::opt<QString>(group, "label"), .rows = {}};
        for (const Json &row : listOf(group, "rows")) {
            json::reqObject(row, "row");
            g.rows.append({.productId = json::req<QString>(row, "productId"),
                           .name = json::optOr<QString>(row, "name", {}),
                           .category = json::opt<QString>(row, "category"),
                           .expected = json::optNum(row, "expected", 0),
                           .autoPortions = optNumber(row, "auto"),
                           .overridePortions = optNumber(row, "override")});
        }
        out.groups.append(std::move(g));
    }
    for (const Json &prep : listOf(plan, "preps")) {
        json::reqObject(prep, "prep");
        out.preps.append({.name = json::optOr<QString>(prep, "name", {}),
                          .unit = json::optOr<QString>(prep, "unit", {}),
                          .need = json::optNum(prep, "need", 0),
                          .stock = json::optNum(prep, "stock", 0),
                          .toMake = json::optNum(prep, "toMake", 0)});
    }
    return out;
}

bool KitchenPlan::hasDishes() const
{
    for (const Group &group : groups) {
        if (!group.rows.isEmpty())
            return true;
    }
    return false;
}

} // namespace velk::kitchen
