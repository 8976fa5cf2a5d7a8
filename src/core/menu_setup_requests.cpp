// The back office's catalogue requests: products, categories, modifier groups,
// size scales, ingredients, price lists, promotions, discount presets, quick
// menus, the assortment, delivery aggregators and payment methods.

#include "core/answer_rules.h"
#include "core/api.h"
#include "core/format.h"
#include "core/multipart_form.h"

namespace {

// Starts the query with `?`, so it must come right after a path that has none yet. Further
// parameters are joined with `&`, as products does for `type`.
QString userQuery(const QString &userId)
{
    return QStringLiteral("?userId=") + url::query(userId);
}

// The query of every delete: the row and the acting user.
QString rowQuery(const QString &id, const QString &userId)
{
    // For id 7 and user u1 this gives `?id=7&userId=u1`. Deletes send no body, so both values have
    // to travel here.
    return QStringLiteral("?id=") + url::query(id) + QStringLiteral("&userId=") + url::query(userId);
}

// The picture goes to the service's own host like every other request, so it
// carries the device's token; the file name is the picked file's, made safe
// for the part's header.
HttpRequest pictureUpload(const QUrl &url, const QString &userId, const QString &fileName,
                          const QByteArray &bytes)
{
    MultipartForm form;
    form.addField(QStringLiteral("userId"), userId);
    // The same generic type is sent for every picture; neither the bytes nor the file name's
    // extension is looked at to choose one.
    form.addFile(QStringLiteral("file"), fileName, "application/octet-stream", bytes);
    // The content type and the body must come from the same encode call, because the header
    // carries the boundary that separates the parts of this very body.
    const auto encoded = form.encode();
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.setHeader("Content-Type", encoded.contentType);
    request.body = encoded.body;
    // Uploads go out through velkHttp().send, not through the send and request members that the
    // JSON calls use, so the method, the content type and this limit are all set by hand here.
    request.timeoutMs = 6000;
    return request;
}

Json withId(const QString &userId, const QString &id)
{
    // Both inner pairs begin with a string key, which is why the JSON library builds an object
    // from these braces and not an array of arrays.
    return Json{{"userId", userId}, {"id", id}};
}

} // namespace

// ---- products ----------------------------------------------------------------

QCoro::Task<Json> VelkApi::products(QString userId, std::optional<QString> type)
{
    // The coroutines here take their parameters by value: a reference could dangle while the call
    // is suspended and the caller has moved on. The VelkApi object itself is not copied, so it has
    // to stay alive while a call is in flight.
    QString path = posPath() + QStringLiteral("/products") + userQuery(userId);
    // Without a type the parameter is left out altogether, which is a different request from one
    // with an empty type. With type "x" and user u1 the query is `?userId=u1&type=x`.
    if (type)
        path += QStringLiteral("&type=") + url::query(*type);
    co_return co_await getList(path, QStringLiteral("products"));
}

QCoro::Task<Json> VelkApi::createProduct(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/products");
    // The caller gets the object under `product`, not the whole reply. updateProduct unwraps its
    // reply the same way, so both results can be handled alike.
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "product");
}

QCoro::Task<Json> VelkApi::updateProduct(Json fields, QString userId)
{
    // The path names no product, so `fields` has to say which one is meant. Only the method tells
    // this request from createProduct.
    const QString path = posPath() + QStringLiteral("/products");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "product");
}

QCoro::Task<Json> VelkApi::deleteProduct(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/products") + rowQuery(id, userId);
    // The last argument is given by the deletes that use the reply's content, as this one does by
    // returning it. The deletes that return nothing leave it out and drop the result.
    co_return answer::deleted(co_await request("DELETE", path), path, true);
}

QCoro::Task<std::optional<QString>> VelkApi::uploadProductImage(QByteArray bytes, QString fileName,
                                                                QString userId)
{
    HttpRequest upload =
        pictureUpload(urlFor(posPath() + QStringLiteral("/products/image")), userId, fileName, bytes);
    // The request holds the whole picture, so it is moved into the client and `upload` must not be
    // read afterwards. The result is optional: callers have to handle an upload that ends without
    // a value.
    co_return answer::uploadedImage(co_await velkHttp().send(std::move(upload)),
                                    QStringLiteral("product image"));
}

QCoro::Task<QString> VelkApi::generateBarcode(QString productId, QString userId)
{
    const QString path = posPath() + QStringLiteral("/products/barcode");
    const Json body{{"userId", userId}, {"productId", productId}};
    const Json reply = co_await send(QStringLiteral("POST"), path, body);
    // The code is taken from the service's reply, not worked out here. A reply without a text
    // under `barcode` throws rather than giving an empty code.
    co_return json::req<QString>(reply, "barcode");
}

// ---- categories --------------------------------------------------------------

QCoro::Task<CategoriesResult> VelkApi::categories(QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories") + userQuery(userId);
    // The reply is parsed as one CategoriesResult instead of being returned as plain JSON.
    // Creating, updating and deleting a category give the same type, so a change to its fromJson
    // touches all four calls.
    co_return CategoriesResult::fromJson(
        answer::directObject(co_await request("GET", path), QStringLiteral("categories")));
}

QCoro::Task<CategoriesResult> VelkApi::createCategory(QString color, QString name,
                                                      std::optional<QString> parentId, QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories");
    // `parentId` is in the body in either case: no parent goes out as JSON null, not as a missing
    // key, so the service is told outright that there is none.
    const Json body{{"userId", userId},
                    {"name", name},
                    {"color", color},
                    {"parentId", parentId ? Json(*parentId) : Json()}};
    co_return CategoriesResult::fromJson(co_await send(QStringLiteral("POST"), path, body));
}

QCoro::Task<CategoriesResult> VelkApi::updateCategories(Json changes, QString userId)
{
    // The path names no category, so `changes` has to say which ones it is about.
    const QString path = posPath() + QStringLiteral("/categories");
    co_return CategoriesResult::fromJson(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, changes)));
}

QCoro::Task<CategoriesResult> VelkApi::deleteCategory(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories") + rowQuery(id, userId);
    // The delete's reply is needed here, because the CategoriesResult is read from it; hence the
    // `true`.
    co_return CategoriesResult::fromJson(answer::deleted(co_await request("DELETE", path), path, true));
}

QCoro::Task<std::optional<QString>> VelkApi::uploadCategoryImage(QByteArray bytes, QString categoryId,
                                                                 QString fileName, QString userId)
{
    // The id is a step of the path here, so it goes through url::segment and not url::query: a `/`
    // inside it must not begin a new step.
    const QString path =
        posPath() + QStringLiteral("/categories/") + url::segment(categoryId) + QStringLiteral("/image");
    HttpRequest upload = pictureUpload(urlFor(path), userId, fileName, bytes);
    co_return answer::uploadedImage(co_await velkHttp().send(std::move(upload)),
                                    QStringLiteral("category image"));
}

QCoro::Task<> VelkApi::clearCategoryImage(QString categoryId, QString userId)
{
    // The same address as uploadCategoryImage, told apart by the method. The upload sends the user
    // as a form field, but this request has no body, so the user goes into the query.
    const QString path = posPath() + QStringLiteral("/categories/") + url::segment(categoryId) +
                         QStringLiteral("/image") + userQuery(userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- modifier groups, size scales, ingredients ---------------------------------

QCoro::Task<Json> VelkApi::modifierGroups(QString userId)
{
    // The second argument does not follow from the path and has to be set for each list:
    // `modifier-groups` goes with `modifierGroups`, `size-scales` with `scales`, and `ingredients`
    // with `items`.
    co_return co_await getList(posPath() + QStringLiteral("/modifier-groups") + userQuery(userId),
                               QStringLiteral("modifierGroups"));
}

QCoro::Task<Json> VelkApi::createModifierGroup(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/modifier-groups");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "modifierGroup");
}

QCoro::Task<Json> VelkApi::updateModifierGroup(Json fields, QString userId)
{
    // As with products, the path is that of the create call, so the group to change has to be
    // named inside `fields`.
    const QString path = posPath() + QStringLiteral("/modifier-groups");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "modifierGroup");
}

QCoro::Task<Json> VelkApi::deleteModifierGroup(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/modifier-groups") + rowQuery(id, userId);
    co_return answer::deleted(co_await request("DELETE", path), path, true);
}

QCoro::Task<Json> VelkApi::sizeScales(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/size-scales") + userQuery(userId),
                               QStringLiteral("scales"));
}

QCoro::Task<Json> VelkApi::saveSizeScale(Json fields, QString userId)
{
    // Size scales have no PATCH call beside this one, unlike modifier groups and ingredients.
    // Whatever separates a new scale from an edited one therefore has to be in `fields`.
    const QString path = posPath() + QStringLiteral("/size-scales");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "scale");
}

QCoro::Task<> VelkApi::deleteSizeScale(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/size-scales") + rowQuery(id, userId);
    // Nothing is returned, yet the response still goes through answer::deleted. A bare co_await
    // would leave it unexamined by this method.
    answer::deleted(co_await request("DELETE", path), path);
}

QCoro::Task<Json> VelkApi::ingredients(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/ingredients") + userQuery(userId),
                               QStringLiteral("items"));
}

QCoro::Task<Json> VelkApi::createIngredient(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/ingredients");
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "item");
}

QCoro::Task<Json> VelkApi::updateIngredient(Json fields, QString userId)
{
    // The ingredient to change has to be named in `fields`. Both writes read the singular `item`,
    // while the list uses `items`.
    const QString path = posPath() + QStringLiteral("/ingredients");
    co_return answer::objectMember(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, fields)), "item");
}

QCoro::Task<> VelkApi::deleteIngredient(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/ingredients") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- price lists, promotions, discount presets ----------------------------------

QCoro::Task<Json> VelkApi::priceLists(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/price-lists") + userQuery(userId),
                               QStringLiteral("priceLists"));
}

QCoro::Task<QString> VelkApi::savePriceList(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/price-lists");
    const Json reply = co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
    // Only the id comes back, not the saved list. A caller that shows the list has to keep what it
    // sent or read the lists again, and a reply without a text `id` throws.
    co_return json::req<QString>(reply, "id");
}

QCoro::Task<> VelkApi::deletePriceList(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/price-lists") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

QCoro::Task<Json> VelkApi::promotions(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/promotions") + userQuery(userId),
                               QStringLiteral("promotions"));
}

QCoro::Task<Json> VelkApi::savePromotion(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/promotions");
    // Unlike savePriceList, this returns the object the service answered with, taken from under
    // `promotion`.
    co_return answer::objectMember(
        co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields)), "promotion");
}

QCoro::Task<> VelkApi::deletePromotion(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/promotions") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

QCoro::Task<Json> VelkApi::discountPresets(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/discount-presets") + userQuery(userId),
                               QStringLiteral("discounts"));
}

QCoro::Task<> VelkApi::saveDiscountPreset(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/discount-presets");
    // The reply is not used, but the call is still awaited: the task then ends only after the
    // answer has come, and an exception from send reaches the caller.
    co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
}

QCoro::Task<> VelkApi::deleteDiscountPreset(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/discount-presets") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- quick menus and assortment -------------------------------------------------

QCoro::Task<Json> VelkApi::quickMenus(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/quick-menus") + userQuery(userId),
                               QStringLiteral("quickMenus"));
}

QCoro::Task<Json> VelkApi::createQuickMenu(QString name, QString userId)
{
    const QString path = posPath() + QStringLiteral("/quick-menus");
    const Json body{{"userId", userId}, {"name", name}};
    const Json reply = co_await send(QStringLiteral("POST"), path, body);
    // Creating, updating and deleting a quick menu each return the list under `quickMenus`, not
    // the one row touched, so a caller must not treat the result as a single menu.
    co_return answer::objectListMember(reply, "quickMenus");
}

QCoro::Task<Json> VelkApi::updateQuickMenus(Json changes, QString userId)
{
    // `changes` has to name the menus it is about, since the path does not.
    const QString path = posPath() + QStringLiteral("/quick-menus");
    const Json reply = co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, changes));
    co_return answer::objectListMember(reply, "quickMenus");
}

QCoro::Task<Json> VelkApi::deleteQuickMenu(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/quick-menus") + rowQuery(id, userId);
    // The order matters: answer::deleted first turns the response into JSON, and only then can the
    // list be taken out of it.
    co_return answer::objectListMember(answer::deleted(co_await request("DELETE", path), path, true),
                                       "quickMenus");
}

QCoro::Task<AssortmentResult> VelkApi::assortment(QString userId)
{
    const QString path = posPath() + QStringLiteral("/assortment") + userQuery(userId);
    co_return AssortmentResult::fromJson(
        answer::directObject(co_await request("GET", path), QStringLiteral("assortment")));
}

QCoro::Task<QStringList> VelkApi::saveAssortment(QStringList productIds, QString userId)
{
    const QString path = posPath() + QStringLiteral("/assortment");
    // The ids go out as one full list. PUT means replacing what is stored, so pass the complete
    // assortment and not just the products added.
    const Json body{{"userId", userId}, {"productIds", json::fromStringList(productIds)}};
    // These are the ids the service answered with, not the ones passed in; callers should go on
    // with this list, since the two may differ.
    co_return json::req<QStringList>(co_await send(QStringLiteral("PUT"), path, body), "productIds");
}

// ---- aggregators and payment methods ---------------------------------------------

QCoro::Task<Json> VelkApi::aggregators(QString userId)
{
    // Read through getMap, not getList: no member name is passed, and the caller picks what it
    // needs from the result.
    co_return co_await getMap(posPath() + QStringLiteral("/aggregators") + userQuery(userId));
}

QCoro::Task<Json> VelkApi::saveAggregator(bool active, QString commissionPercent, std::optional<QString> id,
                                          QString label, std::optional<QString> preset, QString userId)
{
    const QString path = posPath() + QStringLiteral("/aggregators");
    Json body{{"userId", userId}};
    // An id wins over a preset, and the two are not sent together: with id "a1" and preset "p"
    // only the id goes out. With neither, the body has just the user and the three fields below.
    if (id)
        body["id"] = *id;
    else if (preset)
        body["preset"] = *preset;
    body["label"] = label.trimmed();
    // The percent arrives as typed text. Text that parseQtyInput gives no value for is sent as 0.0
    // without an error, so a caller that wants to warn the user has to check it beforehand.
    body["commissionPercent"] = parseQtyInput(commissionPercent).value_or(0.0);
    body["active"] = active;
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<> VelkApi::deleteAggregator(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/aggregators") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}

QCoro::Task<Json> VelkApi::paymentMethods(QString userId)
{
    co_return co_await getList(posPath() + QStringLiteral("/payment-methods") + userQuery(userId),
                               QStringLiteral("methods"));
}

QCoro::Task<Json> VelkApi::addPaymentMethod(QString label, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    // Adding, editing and reordering share this path and POST, and only the body's keys tell them
    // apart: adding sends `label` without an `id`, editing sends an `id`, and reordering sends
    // `order`. Adding a key to one of them can therefore change what is asked for.
    const Json body{{"userId", userId}, {"label", label}};
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> VelkApi::editPaymentMethod(QString id, QString userId, std::optional<QString> label,
                                             std::optional<bool> active)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    Json body = withId(userId, id);
    // Only what the caller gave is sent. The tests are on the optional and not on its value, so
    // `active` set to false does go out, while an unset one is left out of the body.
    if (label)
        body["label"] = *label;
    if (active)
        body["active"] = *active;
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> VelkApi::reorderPaymentMethods(QStringList order, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    // The position in the list carries the meaning, so `order` must not be sorted or filtered on
    // its way out.
    const Json body{{"userId", userId}, {"order", json::fromStringList(order)}};
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<> VelkApi::deletePaymentMethod(QString id, QString userId)
{
    // The row is named in the query here, not in the body as editPaymentMethod does.
    const QString path = posPath() + QStringLiteral("/payment-methods") + rowQuery(id, userId);
    answer::deleted(co_await request("DELETE", path), path);
}
