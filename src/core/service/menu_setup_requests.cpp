// The back office's catalogue requests: products, categories, modifier groups,
// size scales, ingredients, price lists, promotions, discount presets, quick
// menus, the assortment, delivery aggregators and payment methods.

#include "core/service/menu_setup_requests.h"

#include "core/http/multipart_form.h"
#include "core/http/url_encoding.h"
#include "core/numbers/format.h"
#include "core/service/answer_rules.h"
#include "core/service/office_collection.h"

#include <cmath>

namespace velk::core {

namespace {

// The picture goes to the service's own host like every other request, so it
// carries the device's token; the file name is the picked file's, made safe
// for the part's header.
HttpRequest pictureUpload(const QUrl &url, const QString &userId, const QString &fileName,
                          const QByteArray &bytes)
{
    // The acting user travels as a form field here, because the body is a multipart form and there
    // is no JSON object to put `userId` in.
    MultipartForm form;
    form.addField(QStringLiteral("userId"), userId);
    form.addFile(QStringLiteral("file"), fileName, "application/octet-stream", bytes);
    // The content type and the body must come from the same encode call: the header names the
    // boundary that separates the parts, and a body built with another boundary could not be split
    // by the service.
    const auto encoded = form.encode();
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.setHeader("Content-Type", encoded.contentType);
    request.body = encoded.body;
    request.timeoutMs = 6000;
    return request;
}

Json withId(const QString &userId, const QString &id)
{
    // Each inner pair starts with a text, so the JSON library builds an object with two keys and
    // not a list of lists.
    return Json{{"userId", userId}, {"id", id}};
}

} // namespace

// ---- product pictures and barcodes --------------------------------------------

QCoro::Task<std::optional<QString>> MenuSetupRequests::uploadProductImage(QByteArray bytes, QString fileName,
                                                                          QString userId)
{
    // The upload is built by hand and sent through velkHttp(), because send() takes a JSON body.
    // It therefore needs a full URL from urlFor, where request and send are given a path.
    HttpRequest upload =
        pictureUpload(urlFor(posPath() + QStringLiteral("/products/image")), userId, fileName, bytes);
    co_return answer::uploadedImage(co_await velkHttp().send(std::move(upload)),
                                    QStringLiteral("product image"));
}

QCoro::Task<QString> MenuSetupRequests::generateBarcode(QString productId, QString userId)
{
    const QString path = posPath() + QStringLiteral("/products/barcode");
    const Json body{{"userId", userId}, {"productId", productId}};
    const Json reply = co_await send(QStringLiteral("POST"), path, body);
    // The barcode is a required member of the reply: the caller gets the service's own code and
    // nothing is made up here when it is absent.
    co_return json::req<QString>(reply, "barcode");
}

// ---- categories --------------------------------------------------------------

QCoro::Task<CategoriesResult> MenuSetupRequests::categories(QString userId)
{
    // userQuery brings its own "?", so it must come last and be added to a path that has no query
    // yet.
    const QString path = posPath() + QStringLiteral("/categories") + OfficeCollection::userQuery(userId);
    // A read through request yields the raw HTTP answer, which directObject has to turn into an
    // object first. The writes below go through send, which already hands back JSON, so they skip
    // that step.
    co_return CategoriesResult::fromJson(
        answer::directObject(co_await request("GET", path), QStringLiteral("categories")));
}

QCoro::Task<CategoriesResult> MenuSetupRequests::createCategory(std::optional<QString> color, QString name,
                                                                std::optional<QString> parentId,
                                                                QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories");
    // Colour and parent are written even when none is given: an empty Json is null, so a plain
    // "Tea" goes out with "color" and "parentId" both null. This differs from the payment-method
    // edit below, where a missing value leaves its key out.
    const Json body{{"userId", userId},
                    {"name", name},
                    {"color", color ? Json(*color) : Json()},
                    {"parentId", parentId ? Json(*parentId) : Json()}};
    co_return CategoriesResult::fromJson(co_await send(QStringLiteral("POST"), path, body));
}

QCoro::Task<CategoriesResult> MenuSetupRequests::updateCategories(Json changes, QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories");
    // The user is merged into the caller's changes here, which is why an edit and a reorder can
    // share this method: it passes their keys on without looking at them.
    co_return CategoriesResult::fromJson(
        co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, changes)));
}

QCoro::Task<CategoriesResult> MenuSetupRequests::deleteCategory(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/categories") + OfficeCollection::rowQuery(id, userId);
    // The last argument asks for the reply's object as well as the status check. It is needed
    // because the categories are read out of the delete's own reply, with no second request.
    co_return CategoriesResult::fromJson(answer::deleted(co_await request("DELETE", path), path, true));
}

QCoro::Task<std::optional<QString>>
MenuSetupRequests::uploadCategoryImage(QByteArray bytes, QString categoryId, QString fileName, QString userId)
{
    // The id stands in the middle of the path, so it is encoded as a segment: "a/b" goes out as
    // "a%2Fb" and "/image" still belongs to that one category.
    const QString path =
        posPath() + QStringLiteral("/categories/") + url::segment(categoryId) + QStringLiteral("/image");
    HttpRequest upload = pictureUpload(urlFor(path), userId, fileName, bytes);
    co_return answer::uploadedImage(co_await velkHttp().send(std::move(upload)),
                                    QStringLiteral("category image"));
}

QCoro::Task<> MenuSetupRequests::clearCategoryImage(QString categoryId, QString userId)
{
    // The query has to follow "/image"; the acting user goes there because this DELETE is sent
    // without a body.
    const QString path = posPath() + QStringLiteral("/categories/") + url::segment(categoryId) +
                         QStringLiteral("/image") + OfficeCollection::userQuery(userId);
    // Called for its check alone: a refused delete fails here, and the returned value is dropped
    // because there is nothing to read from it.
    answer::deleted(co_await request("DELETE", path), path);
}

// ---- price lists ----------------------------------------------------------------

QCoro::Task<QString> MenuSetupRequests::savePriceList(Json fields, QString userId)
{
    // Same path as the priceLists() collection, whose writes hand back the whole answer; this one
    // narrows it to the id. The method is POST whether or not `fields` holds an `id`.
    const QString path = posPath() + QStringLiteral("/price-lists");
    const Json reply = co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
    co_return json::req<QString>(reply, "id");
}

// ---- quick menus and assortment -------------------------------------------------

QCoro::Task<Json> MenuSetupRequests::quickMenus(QString userId)
{
    // The key names the member of the answer that holds the list; the three writes below read the
    // same member, so a change of that key has to be made in all four.
    co_return co_await getList(posPath() + QStringLiteral("/quick-menus") +
                                   OfficeCollection::userQuery(userId),
                               QStringLiteral("quickMenus"));
}

QCoro::Task<Json> MenuSetupRequests::createQuickMenu(QString name, QString userId)
{
    const QString path = posPath() + QStringLiteral("/quick-menus");
    const Json body{{"userId", userId}, {"name", name}};
    const Json reply = co_await send(QStringLiteral("POST"), path, body);
    // The list is taken from the write's own reply, so the caller can replace what it shows
    // without calling quickMenus again.
    co_return answer::objectListMember(reply, "quickMenus");
}

QCoro::Task<Json> MenuSetupRequests::updateQuickMenus(Json changes, QString userId)
{
    const QString path = posPath() + QStringLiteral("/quick-menus");
    const Json reply = co_await send(QStringLiteral("PATCH"), path, bodies::withUser(userId, changes));
    co_return answer::objectListMember(reply, "quickMenus");
}

QCoro::Task<Json> MenuSetupRequests::deleteQuickMenu(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/quick-menus") + OfficeCollection::rowQuery(id, userId);
    // As with categories, the object is asked for, because a status check alone would leave no
    // list to return.
    co_return answer::objectListMember(answer::deleted(co_await request("DELETE", path), path, true),
                                       "quickMenus");
}

QCoro::Task<AssortmentResult> MenuSetupRequests::assortment(QString userId)
{
    const QString path = posPath() + QStringLiteral("/assortment") + OfficeCollection::userQuery(userId);
    co_return AssortmentResult::fromJson(
        answer::directObject(co_await request("GET", path), QStringLiteral("assortment")));
}

QCoro::Task<QStringList> MenuSetupRequests::saveAssortment(QStringList productIds, QString userId)
{
    const QString path = posPath() + QStringLiteral("/assortment");
    // The body carries the whole assortment and not a change to it, so a caller that edits one
    // product must still pass the full list.
    const Json body{{"userId", userId}, {"productIds", json::fromStringList(productIds)}};
    co_return json::req<QStringList>(co_await send(QStringLiteral("PUT"), path, body), "productIds");
}

// ---- aggregators and payment methods ---------------------------------------------

QCoro::Task<Json> MenuSetupRequests::saveAggregator(bool active, QString commissionPercent,
                                                    std::optional<QString> id, QString label,
                                                    std::optional<QString> preset, QString userId)
{
    const QString path = posPath() + QStringLiteral("/aggregators");
    Json body{{"userId", userId}};
    // An id wins over a preset: with both given the preset is not sent, and with neither the body
    // holds no key naming a row or a template.
    if (id)
        body["id"] = *id;
    else if (preset)
        body["preset"] = *preset;
    body["label"] = label.trimmed();
    // Read as typed: "12" goes out whole, "12.0" and "2,5" as fractions.
    const QString typed = commissionPercent.trimmed().replace(u',', u'.');
    // The text is trimmed and its comma replaced before parsing, so " 7,5 " is read from "7.5".
    // The same cleaned text is tested for a point below, so a comma counts as one.
    const std::optional<double> percent = parseQtyInput(typed);
    // Text without a point is cast to a whole number only under 1e15. A double holds every integer
    // up to 2^53, about 9.0e15, so the cast is exact there and well inside qint64; casting a value
    // beyond the qint64 range would be undefined. A larger number goes out as the double itself.
    if (!percent)
        body["commissionPercent"] = 0;
    else if (!typed.contains(u'.') && std::abs(*percent) < 1e15)
        body["commissionPercent"] = qint64(*percent);
    else
        body["commissionPercent"] = *percent;
    body["active"] = active;
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> MenuSetupRequests::addPaymentMethod(QString label, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    // The label goes out as it was given; only saveAggregator trims, so trimming here is left to
    // the caller.
    const Json body{{"userId", userId}, {"label", label}};
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> MenuSetupRequests::editPaymentMethod(QString id, QString userId,
                                                       std::optional<QString> label,
                                                       std::optional<bool> active)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    Json body = withId(userId, id);
    // A label that is not given leaves its key out, so a change of `active` alone does not send a
    // name.
    if (label)
        body["label"] = *label;
    // This tests whether a value was given, not whether it is true: false must still be sent,
    // since that is how a method is switched off.
    if (active)
        body["active"] = *active;
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> MenuSetupRequests::reorderPaymentMethods(QStringList order, QString userId)
{
    const QString path = posPath() + QStringLiteral("/payment-methods");
    // Only `order` goes with the user. Adding an `id` or `label` here would blur it with the other
    // writes on this path.
    const Json body{{"userId", userId}, {"order", json::fromStringList(order)}};
    co_return co_await send(QStringLiteral("POST"), path, body);
}

} // namespace velk::core
