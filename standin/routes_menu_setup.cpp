#include "assortment_scope.h"
#include "pos_state.h"
#include "resource_store.h"
#include "routes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace standin {

namespace {

// A rename writes the Russian text of a stored name map, so the till's
// snapshot follows and its other languages stay.
Json renamedInRussian(const Json &row, Json fields)
{
    if (fields.contains("name") && fields["name"].is_string() && row.contains("name") &&
        row["name"].is_object()) {
        Json names = row["name"];
        names["ru"] = fields["name"];
        fields["name"] = names;
    }
    return fields;
}

// The service keeps pictures of a few megabytes at most.
constexpr qsizetype kMaxPictureBytes = 5 * 1024 * 1024;

// The location's categories: the menu's own until the back office first
// touches them there, then the location's copy (which the till's menu reads).
ResourceStore categoryStore(StandIn &service, const QString &location)
{
    Json &scope = service.state()["store"][location.toStdString()];
    if (!scope.contains("categories"))
        scope["categories"] = std::as_const(service).state().value("categories", Json::array());
    return ResourceStore(service, location, "categories");
}

bool keepsProducts(const StandIn &service, const QString &location);

// One level's ids in a new order: those rows take each other's places, every
// other row (the other levels) stays where it stood.
void reorderInPlace(Json &rows, const Json &order)
{
    if (!order.is_array())
        return;
    std::vector<size_t> places;
    std::vector<Json> moved;
    for (const Json &id : order) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (id.is_string() && rows[i].value("id", Json()) == id) {
                places.push_back(i);
                moved.push_back(rows[i]);
                break;
            }
        }
    }
    std::sort(places.begin(), places.end());
    for (size_t k = 0; k < places.size(); ++k)
        rows[places[k]] = moved[k];
}

// A category row as the back office reads it: the name as one text (the
// Russian one of a language map), and the counts the service works out —
// products, subgroups and, at a location with its own assortment, the
// products assigned there. Counts a stored row holds are left as they are.
Json officeCategories(StandIn &service, const QString &location, const Json &rows, bool scoped)
{
    const Json &state = std::as_const(service).state();
    const Json &scope = state["store"][location.toStdString()];
    const Json products = keepsProducts(service, location) ? scope.value("products", Json::array())
                                                           : state.value("products", Json::array());
    const Json assigned = assortment::assignedIds(state, location);
    std::map<std::string, qint64> productCount, subcategoryCount, locationCount;
    for (const Json &product : products) {
        const std::string category = product.value("categoryId", std::string());
        ++productCount[category];
        if (assigned.is_array() &&
            std::find(assigned.begin(), assigned.end(), product.value("id", Json())) != assigned.end())
            ++locationCount[category];
    }
    for (const Json &row : rows) {
        if (row.is_object() && row.value("parentId", Json()).is_string())
            ++subcategoryCount[row["parentId"].get<std::string>()];
    }
    Json out = Json::array();
    for (Json row : rows) {
        if (!row.is_object())
            continue;
        const std::string id = row.value("id", std::string());
        const Json name = row.value("name", Json());
        if (name.is_object())
            row["name"] = name.value("ru", name.empty() || !name.begin()->is_string()
                                               ? std::string()
                                               : name.begin()->get<std::string>());
        if (!row.contains("productCount"))
            row["productCount"] = productCount[id];
        if (!row.contains("subcategoryCount"))
            row["subcategoryCount"] = subcategoryCount[id];
        if (scoped && !row.contains("locationCount"))
            row["locationCount"] = locationCount[id];
        out.push_back(std::move(row));
    }
    return out;
}

Json categoriesAnswer(StandIn &service, const QString &location)
{
    const Json rows = categoryStore(service, location).rows();
    // Read without adding keys: a location is menu-scoped only when its store says so.
    const bool scoped = assortment::scoped(std::as_const(service).state(), location);
    return Json{{"menuScoped", scoped}, {"categories", officeCategories(service, location, rows, scoped)}};
}

// The EAN-13 check digit of twelve digits.
int ean13Check(const std::string &twelve)
{
    int sum = 0;
    for (size_t i = 0; i < 12; ++i)
        sum += (twelve[i] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

bool barcodeTaken(StandIn &service, const std::string &code)
{
    for (const Json &product : pos::list(service, "products")) {
        if (product.value("barcode", Json()) == code)
            return true;
    }
    return false;
}

// The back office handles a quick menu's name as plain text, where the
// till's snapshot has a language map: a stored map is read in Russian.
Json quickMenusAnswer(StandIn &service, const QString &location)
{
    Json rows = ResourceStore(service, location, "quickMenus").rows();
    for (Json &row : rows) {
        if (row.is_object() && row.contains("name") && row["name"].is_object())
            row["name"] = row["name"].value("ru", std::string());
    }
    return Json{{"quickMenus", rows}};
}

// A picture upload: the form's `userId` acts, the `file` part is the picture.
// What arrived is noted under "uploads" (with the bytes' SHA-256) so that a
// caller can see exactly what the client sent.
Reply storePicture(StandIn &service, const Request &request, const std::string &kind, Json *row)
{
    const auto parts = formParts(request);
    if (!parts)
        return refused(400, QStringLiteral("multipart_expected"));
    QString userId;
    const FormPart *file = nullptr;
    for (const FormPart &part : *parts) {
        if (part.name == u"userId" && !part.fileName)
            userId = QString::fromUtf8(part.data);
        else if (part.name == u"file" && part.fileName)
            file = &part;
    }
    if (auto no = deniedFor(service, userId, kMenuManage))
        return *no;
    if (!file)
        return refused(400, QStringLiteral("file_missing"));
    if (file->data.size() > kMaxPictureBytes)
        return refused(413, QStringLiteral("too_large"));
    if (!row && kind == "category")
        return refused(404, QStringLiteral("not_found"));

    const QByteArray hash = QCryptographicHash::hash(file->data, QCryptographicHash::Sha256).toHex();
    const std::string image = "/uploads/" + kind + "/" + hash.left(16).toStdString() + ".img";
    // The row first: noting the upload may add a key above it.
    if (row)
        (*row)["image"] = image;
    Json &uploads = service.state()["uploads"];
    if (!uploads.is_array())
        uploads = Json::array();
    // Kept to be served back at its path: a picture is only as large as the
    // cap above lets it be.
    service.state()["pictures"][image] = file->data.toBase64().toStdString();
    uploads.push_back({{"path", request.path.toStdString()},
                       {"userId", userId.toStdString()},
                       {"fileName", file->fileName->toStdString()},
                       {"contentType", file->contentType.toStdString()},
                       {"size", file->data.size()},
                       {"sha256", hash.toStdString()}});
    return Reply::json(Json{{"image", image}});
}

// Whether some order, past or open, has a line of the product.
bool onPastOrder(StandIn &service, const QString &productId)
{
    for (const Json &order : pos::list(service, "orders")) {
        for (const Json &line : order.value("lines", Json::array())) {
            if (line.is_object() && line.value("productId", std::string()) == productId.toStdString())
                return true;
        }
    }
    return false;
}

// Whether the back office has kept products of its own at the location.
bool keepsProducts(const StandIn &service, const QString &location)
{
    const Json &state = service.state();
    const auto store = state.find("store");
    if (store == state.end() || !store->is_object())
        return false;
    const auto scope = store->find(location.toStdString());
    return scope != store->end() && scope->is_object() && scope->contains("products");
}

// A product of the menu as the back office lists it: the name as one text
// (the Russian one of a multilingual name), its sizes' names too, the price
// as `basePrice`, active unless switched off, the rest as served.
Json officeProduct(const Json &product)
{
    Json row = product;
    if (!row.contains("basePrice"))
        row["basePrice"] = product.value("price", Json(0));
    if (!row.contains("isActive"))
        row["isActive"] = true;
    const auto plainName = [](Json &object) {
        const Json name = object.value("name", Json());
        if (!name.is_object())
            return;
        const auto ru = name.find("ru");
        if (ru != name.end() && ru->is_string())
            object["name"] = *ru;
        else if (!name.empty() && name.begin()->is_string())
            object["name"] = *name.begin();
        else
            object["name"] = "";
    };
    plainName(row);
    // The back office names sizes by one text too.
    if (row.contains("variants") && row["variants"].is_array()) {
        for (Json &variant : row["variants"]) {
            if (variant.is_object())
                plainName(variant);
        }
    }
    return row;
}

// The location's own products table, begun as a copy of the menu's the
// first time the back office writes one: a write never leaves the location
// with only the rows it touched.
ResourceStore officeProducts(StandIn &service, const QString &location)
{
    if (!keepsProducts(service, location)) {
        Json rows = Json::array();
        for (const Json &product : std::as_const(service).state().value("products", Json::array()))
            rows.push_back(officeProduct(product));
        service.state()["store"][location.toStdString()]["products"] = rows;
    }
    return ResourceStore(service, location, "products");
}

void installProducts(StandIn &service)
{
    serveResource(service, {QStringLiteral("products"), "products", "products", "product", kMenuManage});

    service.route("GET", QStringLiteral("/api/pos/{loc}/products"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString type = request.queryValue(QStringLiteral("type"));
        Json out = Json::array();
        // Until the back office keeps products of its own there, a location
        // lists the menu's, each with its kitchen station.
        const QString location = locationOf(request);
        const bool own = keepsProducts(service, location);
        const Json rows = own ? ResourceStore(service, location, "products").rows()
                              : std::as_const(service).state().value("products", Json::array());
        for (const Json &row : rows) {
            if (type.isEmpty() || textOf(row, "type") == type)
                out.push_back(own ? row : officeProduct(row));
        }
        return Reply::json(Json{{"products", out}});
    });

    // A product that has been sold is kept, switched off; the till stops
    // offering it either way.
    service.route("DELETE", QStringLiteral("/api/pos/{loc}/products"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        // Every table first: making one may add a key to the state, which
        // moves the rows a pointer was taken to.
        const bool sold = onPastOrder(service, id);
        pos::list(service, "products");
        ResourceStore store = officeProducts(service, locationOf(request));
        Json *row = store.find(id);
        if (!row)
            return refused(404, QStringLiteral("not_found"));
        if (row->value("hasSales", false) || sold) {
            (*row)["isActive"] = false;
            if (Json *menuRow = pos::byId(pos::list(service, "products"), id))
                (*menuRow)["isActive"] = false;
            return Reply::json(Json{{"deactivated", true}});
        }
        store.remove(id);
        Json &served = pos::list(service, "products");
        for (auto it = served.begin(); it != served.end(); ++it) {
            if (it->value("id", std::string()) == id.toStdString()) {
                served.erase(it);
                break;
            }
        }
        return Reply::json(Json{{"deactivated", false}});
    });

    service.route("POST", QStringLiteral("/api/pos/{loc}/products"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        // The back office's products are the menu the till syncs: a new
        // one is served from the next sync on.
        const Json row = officeProducts(service, locationOf(request)).upsert(request.json());
        Json &served = pos::list(service, "products");
        if (Json *menuRow = pos::byId(served, textOf(row, "id")))
            *menuRow = row;
        else
            served.push_back(row);
        return Reply::json(Json{{"product", row}});
    });

    service.route("POST", QStringLiteral("/api/pos/{loc}/products/image"), [&service](Request &request) {
        return storePicture(service, request, "product", nullptr);
    });
    // An uploaded product picture, served at the path its upload answered.
    service.route("GET", QStringLiteral("/uploads/product/{name}"), [&service](Request &request) {
        const std::string path =
            "/uploads/product/" + request.params.value(QStringLiteral("name")).toStdString();
        const Json stored =
            std::as_const(service).state().value("pictures", Json::object()).value(path, Json());
        if (!stored.is_string())
            return Reply::message(404, QStringLiteral("Not found"));
        const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(stored.get<std::string>()));
        return Reply{200,
                     bytes,
                     {{"Content-Type", "application/octet-stream"}, {"X-Content-Type-Options", "nosniff"}}};
    });

    // A new in-store EAN-13 for a product of the menu: the prefix 20 (22 to
    // 29 are weight labels), ten digits not held by another product, the
    // check digit. The office's copy of the product follows.
    service.route("POST", QStringLiteral("/api/pos/{loc}/products/barcode"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString productId = textOf(request.json(), "productId");
        // The office's table first: making it may add a key to the state.
        Json *office = ResourceStore(service, locationOf(request), "products").find(productId);
        Json *served = pos::byId(pos::list(service, "products"), productId);
        if (!served && !office)
            return Reply::message(404, QStringLiteral("Товар не найден"));
        std::string code;
        do {
            code = "20" + QStringLiteral("%1")
                              .arg(QRandomGenerator::global()->bounded(qint64(0), qint64(10'000'000'000)), 10,
                                   10, QLatin1Char('0'))
                              .toStdString();
            code += char('0' + ean13Check(code));
        } while (barcodeTaken(service, code));
        if (served)
            (*served)["barcode"] = code;
        if (office)
            (*office)["barcode"] = code;
        return Reply::json(Json{{"barcode", code}});
    });

    // An edit of a product: the office's row, and the fields the menu
    // serves; a null barcode takes the code off.
    service.route("PATCH", QStringLiteral("/api/pos/{loc}/products"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const Json body = request.json();
        if (!body.is_object())
            return Reply::message(404, QStringLiteral("Не найдено"));
        const QString id = textOf(body, "id");
        ResourceStore store = officeProducts(service, locationOf(request));
        Json *served = pos::byId(pos::list(service, "products"), id);
        if (!served && !store.find(id))
            return Reply::message(404, QStringLiteral("Не найдено"));
        if (served) {
            for (auto it = body.begin(); it != body.end(); ++it) {
                if (it.key() == "userId" || it.key() == "id")
                    continue;
                if (it.key() == "barcode" && it.value().is_null())
                    served->erase("barcode");
                else
                    (*served)[it.key()] = it.value();
            }
        }
        Json row = store.find(id) ? store.upsert(body) : *served;
        if (row.contains("barcode") && row["barcode"].is_null())
            row.erase("barcode");
        return Reply::json(Json{{"product", row}});
    });
}

void installCategories(StandIn &service)
{
    const QString path = QStringLiteral("/api/pos/{loc}/categories");
    service.route("GET", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        return Reply::json(categoriesAnswer(service, locationOf(request)));
    });
    service.route("POST", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        categoryStore(service, locationOf(request)).upsert(request.json());
        return Reply::json(categoriesAnswer(service, locationOf(request)));
    });
    // An edit names one category; a reorder gives one level's ids in order.
    service.route("PATCH", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const Json body = request.json();
        ResourceStore store = categoryStore(service, locationOf(request));
        if (body.contains("order")) {
            reorderInPlace(store.rows(), body["order"]);
        } else if (Json *row = store.find(textOf(body, "id"))) {
            store.upsert(renamedInRussian(*row, body));
        } else
            return Reply::message(404, QStringLiteral("Категория не найдена"));
        return Reply::json(categoriesAnswer(service, locationOf(request)));
    });
    service.route("DELETE", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        if (!categoryStore(service, locationOf(request)).remove(request.queryValue(QStringLiteral("id"))))
            return refused(404, QStringLiteral("not_found"));
        return Reply::json(categoriesAnswer(service, locationOf(request)));
    });
    service.route("POST", path + QStringLiteral("/{id}/image"), [&service](Request &request) {
        Json *row =
            categoryStore(service, locationOf(request)).find(request.params.value(QStringLiteral("id")));
        return storePicture(service, request, "category", row);
    });
    service.route("DELETE", path + QStringLiteral("/{id}/image"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        Json *row =
            categoryStore(service, locationOf(request)).find(request.params.value(QStringLiteral("id")));
        if (!row)
            return refused(404, QStringLiteral("not_found"));
        (*row)["image"] = nullptr;
        return Reply::json(Json::object());
    });
}

// The products the location sells, as the back office edits them: its own
// once it keeps them, else the menu's (opening the location's table here
// would make it keep none).
Json &editedProducts(StandIn &service, const QString &location)
{
    return keepsProducts(service, location) ? ResourceStore(service, location, "products").rows()
                                            : service.state()["products"];
}

// Size scales as the office reads them: each with how many products name it.
Json scalesAnswer(StandIn &service, const QString &location)
{
    const Json &products = editedProducts(service, location);
    Json rows = ResourceStore(service, location, "sizeScales").rows();
    for (Json &row : rows) {
        qint64 count = 0;
        for (const Json &product : products) {
            if (product.is_object() && product.value("sizeScaleId", Json()) == row.value("id", Json()))
                ++count;
        }
        row["productCount"] = count;
    }
    return rows;
}

void installSizeScales(StandIn &service)
{
    const QString path = QStringLiteral("/api/pos/{loc}/size-scales");
    service.route("GET", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        return Reply::json(Json{{"scales", scalesAnswer(service, locationOf(request))}});
    });
    // One POST creates a scale or replaces the one of its id: the sizes sent
    // are the scale's sizes, those with an id keep it and new ones get one.
    service.route("POST", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const Json body = request.json();
        if (!body.is_object() || !body.value("sizes", Json::array()).is_array())
            return Reply::message(400, QStringLiteral("Неверный запрос"));
        ResourceStore store(service, locationOf(request), "sizeScales");
        Json fields = body;
        fields.erase("sizes");
        Json &row = store.upsert(fields);
        // The office sends a size's id and name only: what else a stored
        // size holds (its amount, which proposes the dishes' multipliers)
        // stays with it.
        std::map<std::string, Json> stored;
        for (const Json &size : row.value("sizes", Json::array())) {
            if (size.is_object() && size.value("id", Json()).is_string())
                stored[size["id"].get<std::string>()] = size;
        }
        const std::string scaleId = row.value("id", std::string());
        std::set<std::string> taken;
        for (const Json &size : body["sizes"]) {
            if (size.is_object() && size.value("id", Json()).is_string())
                taken.insert(size["id"].get<std::string>());
        }
        Json sizes = Json::array();
        int next = 1;
        for (const Json &size : body["sizes"]) {
            if (!size.is_object())
                continue;
            Json kept{{"id", size.value("id", Json())}};
            if (kept["id"].is_string()) {
                if (const auto was = stored.find(kept["id"].get<std::string>()); was != stored.end())
                    kept = was->second;
            }
            kept["name"] = size.value("name", Json(""));
            if (!kept["id"].is_string()) {
                std::string id;
                do
                    id = scaleId + "-" + std::to_string(next++);
                while (taken.count(id));
                taken.insert(id);
                kept["id"] = id;
            }
            sizes.push_back(kept);
        }
        row["sizes"] = sizes;
        const Json saved = row;
        for (const Json &listed : scalesAnswer(service, locationOf(request))) {
            if (listed.value("id", Json()) == saved.value("id", Json()))
                return Reply::json(Json{{"scale", listed}});
        }
        return Reply::json(Json{{"scale", saved}});
    });
    // A deleted scale leaves its products' sizes and prices as they are; only
    // their link to it goes.
    service.route("DELETE", path, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        if (!ResourceStore(service, locationOf(request), "sizeScales").remove(id))
            return refused(404, QStringLiteral("not_found"));
        for (Json &product : editedProducts(service, locationOf(request))) {
            if (product.is_object() && product.value("sizeScaleId", Json()) == Json(id.toStdString()))
                product["sizeScaleId"] = nullptr;
        }
        return Reply::json(Json{{"ok", true}});
    });
}

void installModifiersAndPrices(StandIn &service)
{
    serveResource(service, {QStringLiteral("modifier-groups"), "modifierGroups", "modifierGroups",
                            "modifierGroup", kMenuManage});
    // Deleting a group takes it off every product that had it.
    service.route("DELETE", QStringLiteral("/api/pos/{loc}/modifier-groups"), [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const QString id = request.queryValue(QStringLiteral("id"));
        if (!ResourceStore(service, locationOf(request), "modifierGroups").remove(id))
            return refused(404, QStringLiteral("not_found"));
        int detached = 0;
        // The location's own products once it keeps them, else the menu's:
        // opening the location's table here would make it keep none.
        const QString location = locationOf(request);
        Json &products = keepsProducts(service, location)
                             ? ResourceStore(service, location, "products").rows()
                             : service.state()["products"];
        for (Json &product : products) {
            const auto held = product.is_object() ? product.find("modifierGroupIds") : product.end();
            if (held == product.end() || !held->is_array())
                continue;
            Json &groups = *held;
            const auto before = groups.size();
            groups.erase(std::remove(groups.begin(), groups.end(), Json(id.toStdString())), groups.end());
            detached += before != groups.size() ? 1 : 0;
        }
        return Reply::json(Json{{"detached", detached}});
    });

    installSizeScales(service);
    serveResource(service,
                  {QStringLiteral("price-lists"), "priceLists", "priceLists", "priceList", kPricingManage});
    service.route("POST", QStringLiteral("/api/pos/{loc}/price-lists"), [&service](Request &request) {
        if (auto no = denied(service, request, kPricingManage))
            return *no;
        const Json &row = ResourceStore(service, locationOf(request), "priceLists").upsert(request.json());
        return Reply::json(Json{{"id", row["id"]}});
    });
    serveResource(service,
                  {QStringLiteral("promotions"), "promotions", "promotions", "promotion", kPromotionsManage});
    serveResource(service, {QStringLiteral("discount-presets"), "discountPresets", "discounts", "discount",
                            kPromotionsManage});
    service.route("POST", QStringLiteral("/api/pos/{loc}/discount-presets"), [&service](Request &request) {
        if (auto no = denied(service, request, kPromotionsManage))
            return *no;
        ResourceStore(service, locationOf(request), "discountPresets").upsert(request.json());
        return Reply::json(Json{{"ok", true}});
    });
}

void installQuickMenusAndAssortment(StandIn &service)
{
    const QString quick = QStringLiteral("/api/pos/{loc}/quick-menus");
    serveResource(service,
                  {QStringLiteral("quick-menus"), "quickMenus", "quickMenus", "quickMenu", kMenuManage});
    service.route("GET", quick, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        return Reply::json(quickMenusAnswer(service, locationOf(request)));
    });
    service.route("POST", quick, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        Json &row = ResourceStore(service, locationOf(request), "quickMenus").upsert(request.json());
        if (!row.contains("productIds"))
            row["productIds"] = Json::array();
        return Reply::json(quickMenusAnswer(service, locationOf(request)));
    });
    // A rename or a product list names one menu; a reorder gives every id.
    service.route("PATCH", quick, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const Json body = request.json();
        ResourceStore store(service, locationOf(request), "quickMenus");
        if (body.contains("order")) {
            reorderInPlace(store.rows(), body["order"]);
        } else if (Json *row = store.find(textOf(body, "id"))) {
            store.upsert(renamedInRussian(*row, body));
        } else
            return Reply::message(404, QStringLiteral("Меню не найдено"));
        return Reply::json(quickMenusAnswer(service, locationOf(request)));
    });
    service.route("DELETE", quick, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        if (!ResourceStore(service, locationOf(request), "quickMenus")
                 .remove(request.queryValue(QStringLiteral("id"))))
            return refused(404, QStringLiteral("not_found"));
        return Reply::json(quickMenusAnswer(service, locationOf(request)));
    });

    const QString assortment = QStringLiteral("/api/pos/{loc}/assortment");
    service.route("GET", assortment, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        // The organisation's whole menu as the back office lists it, and what
        // this location sells of it.
        const QString location = locationOf(request);
        const Json rows = categoryStore(service, location).rows();
        const Json categories = officeCategories(service, location, rows, false);
        const bool own = keepsProducts(service, location);
        Json products = Json::array();
        for (const Json &row : own ? ResourceStore(service, location, "products").rows()
                                   : std::as_const(service).state().value("products", Json::array()))
            products.push_back(own ? row : officeProduct(row));
        return Reply::json(
            Json{{"categories", categories},
                 {"products", products},
                 {"assignedIds", assortment::assignedIds(std::as_const(service).state(), location)}});
    });
    service.route("PUT", assortment, [&service](Request &request) {
        if (auto no = denied(service, request, kMenuManage))
            return *no;
        const Json body = request.json();
        if (!body.is_object() || !body.contains("productIds") || !body["productIds"].is_array())
            return Reply::message(400, QStringLiteral("Нужен список товаров"));
        ResourceStore(service, locationOf(request), "assortment").rows() = body["productIds"];
        return Reply::json(Json{{"productIds", body["productIds"]}});
    });
}

// Delivery services the service knows; a location's row may start from one.
const Json &aggregatorPresets()
{
    static const Json presets = Json::array({
        {{"key", "wolt"}, {"label", "Wolt"}, {"commissionPercent", 20}},
        {{"key", "uzum_tezkor"}, {"label", "Uzum Tezkor"}, {"commissionPercent", 15}},
        {{"key", "express24"}, {"label", "Express24"}, {"commissionPercent", 18}},
        {{"key", "yandex_eats"}, {"label", "Yandex Eats"}, {"commissionPercent", 22.5}},
    });
    return presets;
}

void installAggregatorsAndPayments(StandIn &service)
{
    const QString aggregators = QStringLiteral("/api/pos/{loc}/aggregators");
    serveResource(service, {QStringLiteral("aggregators"), "aggregators", "aggregators", "aggregator",
                            kSettingsManage});
    service.route("GET", aggregators, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        return Reply::json(
            Json{{"aggregators", ResourceStore(service, locationOf(request), "aggregators").rows()},
                 {"presets", aggregatorPresets()}});
    });
    service.route("POST", aggregators, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        Json body = request.json();
        ResourceStore store(service, locationOf(request), "aggregators");
        if (body.contains("id") && !store.find(textOf(body, "id")))
            return Reply::message(404, QStringLiteral("Агрегатор не найден"));
        if (body.contains("preset")) {
            bool known = false;
            for (const Json &preset : aggregatorPresets())
                known = known || preset["key"] == body["preset"];
            if (!known)
                return Reply::message(400, QStringLiteral("Неизвестный агрегатор"));
            // A row made from a preset is that platform on the till: its key.
            body["key"] = body["preset"];
            body.erase("preset");
        }
        return Reply::json(Json{{"aggregator", store.upsert(body)}});
    });

    // One path for three writes: `order` reorders, `id` edits, `label` alone
    // adds. Every row carries every key; a method added here is the venue's
    // own (not built in), with a key of its own.
    const QString methods = QStringLiteral("/api/pos/{loc}/payment-methods");
    serveResource(
        service, {QStringLiteral("payment-methods"), "paymentMethods", "methods", "method", kSettingsManage});
    service.route("DELETE", methods, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        ResourceStore store(service, locationOf(request), "paymentMethods");
        const QString id = request.queryValue(QStringLiteral("id"));
        const Json *row = store.find(id);
        if (!row)
            return Reply::message(404, QStringLiteral("Способ оплаты не найден"));
        if (textOf(*row, "key") == QStringLiteral("cash"))
            return Reply::message(400, QStringLiteral("Наличные удалить нельзя"));
        store.remove(id);
        return Reply::json(Json{{"ok", true}});
    });
    service.route("POST", methods, [&service](Request &request) {
        if (auto no = denied(service, request, kSettingsManage))
            return *no;
        Json body = request.json();
        ResourceStore store(service, locationOf(request), "paymentMethods");
        if (body.contains("order")) {
            store.reorder(body["order"]);
            return Reply::json(Json{{"methods", store.rows()}});
        }
        if (body.contains("id") && !store.find(textOf(body, "id")))
            return Reply::message(404, QStringLiteral("Способ оплаты не найден"));
        if (body.contains("label") && textOf(body, "label").trimmed().isEmpty())
            return Reply::message(400, QStringLiteral("Нужно название"));
        if (!body.contains("id") && !body.contains("label"))
            return Reply::message(400, QStringLiteral("Нужно название"));
        // The service owns these: a client cannot make a method built in or
        // rename its key.
        body.erase("isBuiltIn");
        body.erase("key");
        const bool added = !body.contains("id");
        Json &row = store.upsert(body);
        if (added) {
            row["key"] = "custom_" + textOf(row, "id").toStdString();
            row["isBuiltIn"] = false;
        }
        if (!row.contains("active"))
            row["active"] = true;
        if (!row.contains("isBuiltIn"))
            row["isBuiltIn"] = false;
        return Reply::json(Json{{"method", row}});
    });
}

} // namespace

void installMenuSetupRoutes(StandIn &service)
{
    installProducts(service);
    installCategories(service);
    installModifiersAndPrices(service);
    installIngredientRoutes(service);
    installQuickMenusAndAssortment(service);
    installAggregatorsAndPayments(service);
}

} // namespace standin
