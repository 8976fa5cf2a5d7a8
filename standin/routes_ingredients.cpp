#include "resource_store.h"
#include "routes.h"

namespace standin {

namespace {

// Ingredients and semi-finished products are the location's stock items that
// are not sold by themselves: the back office edits them here, the stock
// pages count and move the same rows. A stock item of type "dish" (a dish
// kept in stock) is not one of them.
bool isIngredient(const Json &row)
{
    return row.is_object() && row.value("type", Json()) != Json("dish");
}

bool recipeUses(const Json &recipe, const std::string &id)
{
    if (!recipe.is_array())
        return false;
    for (const Json &line : recipe) {
        if (line.is_object() && line.value("componentId", Json()) == Json(id))
            return true;
    }
    return false;
}

// The name of what uses the item in its recipe (another stock item, a dish
// or one of its sizes), none when nothing does.
std::optional<QString> usedBy(StandIn &service, const QString &location, const QString &id)
{
    const std::string wanted = id.toStdString();
    for (const Json &row : ResourceStore(service, location, "stock").rows()) {
        if (recipeUses(row.value("recipe", Json()), wanted))
            return textOf(row, "name");
    }
    // Read without adding keys: the location keeps products of its own only
    // once the back office has written one there.
    const Json &state = std::as_const(service).state();
    Json products = state.value("products", Json::array());
    if (const auto store = state.find("store"); store != state.end() && store->is_object()) {
        const auto scope = store->find(location.toStdString());
        if (scope != store->end() && scope->is_object() && scope->contains("products"))
            products = scope->at("products");
    }
    for (const Json &product : products) {
        if (!product.is_object())
            continue;
        bool uses = recipeUses(product.value("recipe", Json()), wanted);
        for (const Json &variant : product.value("variants", Json::array()))
            uses = uses || (variant.is_object() && recipeUses(variant.value("recipe", Json()), wanted));
        if (uses) {
            const Json name = product.value("name", Json());
            if (name.is_object())
                return QString::fromStdString(name.value("ru", std::string()));
            return textOf(product, "name");
        }
    }
    return std::nullopt;
}

} // namespace

void installIngredientRoutes(StandIn &service)
{
    const QString path = QStringLiteral("/api/pos/{loc}/ingredients");
    service.route("GET", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        Json items = Json::array();
        for (const Json &row : ResourceStore(service, locationOf(request), "stock").rows()) {
            if (isIngredient(row))
                items.push_back(row);
        }
        return Reply::json(Json{{"items", items}});
    });
    // A new item starts with nothing in stock; one made with a recipe is a
    // semi-finished product, every other a raw ingredient.
    service.route("POST", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        Json body = request.json();
        if (!body.is_object())
            return Reply::message(400, QStringLiteral("Неверный запрос"));
        body.erase("id");
        body.erase("type");
        const bool prepared = body.contains("recipe");
        Json &row = ResourceStore(service, locationOf(request), "stock").upsert(body);
        row["type"] = prepared ? "prepared" : "raw";
        if (!row.contains("balance"))
            row["balance"] = 0;
        if (!row.contains("minQuantity"))
            row["minQuantity"] = 0;
        return Reply::json(Json{{"item", row}});
    });
    service.route("PATCH", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        Json body = request.json();
        ResourceStore stock(service, locationOf(request), "stock");
        const Json *row = body.is_object() ? stock.find(textOf(body, "id")) : nullptr;
        if (!row || !isIngredient(*row))
            return Reply::message(404, QStringLiteral("Не найдено"));
        // The kind is the service's to say.
        body.erase("type");
        return Reply::json(Json{{"item", stock.upsert(body)}});
    });
    service.route("DELETE", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString location = locationOf(request);
        const QString id = request.queryValue(QStringLiteral("id"));
        ResourceStore stock(service, location, "stock");
        const Json *row = stock.find(id);
        if (!row || !isIngredient(*row))
            return refused(404, QStringLiteral("not_found"));
        if (const auto user = usedBy(service, location, id))
            return refused(409, QStringLiteral("Используется в техкарте «%1»").arg(*user));
        stock.remove(id);
        return Reply::json(Json{{"ok", true}});
    });
}

} // namespace standin
