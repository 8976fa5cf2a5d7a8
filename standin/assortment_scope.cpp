/*
 * Decides whether a location sells its own assortment and cuts a product and category list down to
 * it. A caller asks whether the location is scoped, fetches its assigned ids and passes them to
 * the narrowing step, which rewrites both lists in place. The state itself is only read.
 */
#include "assortment_scope.h"

#include <set>
#include <string>

namespace standin::assortment {

namespace {

// Gives null for a missing entry or one of the wrong type. The pointer leads into the state, so it
// holds only while that entry stays in place.
const Json *locationStore(const Json &state, const QString &locationId)
{
    const auto store = state.find("store");
    if (store == state.end() || !store->is_object())
        return nullptr;
    const auto scope = store->find(locationId.toStdString());
    return scope != store->end() && scope->is_object() ? &*scope : nullptr;
}

bool isOn(const Json &object, const char *key)
{
    const auto flag = object.find(key);
    return flag != object.end() && flag->is_boolean() && flag->get<bool>();
}

} // namespace

bool scoped(const Json &state, const QString &locationId)
{
    // Only a true flag settles it here; a false or missing one leaves the decision to the
    // location's capabilities.
    if (const Json *scope = locationStore(state, locationId); scope && isOn(*scope, "menuScoped"))
        return true;
    for (const Json &location : state.value("locations", Json::array())) {
        if (location.is_object() && location.value("id", std::string()) == locationId.toStdString()) {
            const Json caps = location.value("capabilities", Json::object());
            return caps.is_object() && isOn(caps, "menuScoped");
        }
    }
    return false;
}

Json assignedIds(const Json &state, const QString &locationId)
{
    if (const Json *scope = locationStore(state, locationId)) {
        const auto saved = scope->find("assortment");
        if (saved != scope->end() && saved->is_array())
            return *saved;
    }
    return Json::array();
}

void narrowSnapshot(const Json &assigned, Json &products, Json &categories)
{
    std::set<std::string> ids;
    for (const Json &id : assigned) {
        if (id.is_string())
            ids.insert(id.get<std::string>());
    }
    Json kept = Json::array();
    std::set<std::string> used;
    for (const Json &product : products) {
        if (!product.is_object() || !ids.count(product.value("id", std::string())))
            continue;
        used.insert(product.value("categoryId", std::string()));
        kept.push_back(product);
    }
    // Replaced only after the loop, which was still walking the old list.
    products = std::move(kept);
    // Parents of used categories count as used, however deep.
    for (bool grew = true; grew;) {
        // Passes repeat until one adds nothing, so the order of the categories doesn't matter. A
        // loop of parents ends too, because a parent already in the set isn't added again.
        grew = false;
        for (const Json &category : categories) {
            const std::string parent = category.is_object() && category.value("parentId", Json()).is_string()
                                           ? category["parentId"].get<std::string>()
                                           : std::string();
            if (!parent.empty() && used.count(category.value("id", std::string())) && !used.count(parent)) {
                used.insert(parent);
                grew = true;
            }
        }
    }
    Json shown = Json::array();
    for (const Json &category : categories) {
        if (category.is_object() && used.count(category.value("id", std::string())))
            shown.push_back(category);
    }
    categories = std::move(shown);
}

} // namespace standin::assortment
