// Pairing, registration, device tokens, sign-in, the menu snapshot, the
// roster and the PIN screen's cover picture.
#include "assortment_scope.h"
#include "resource_store.h"
#include "routes.h"
#include "standin_log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

#include <array>

namespace standin {

namespace {

// Wrong PINs in a row before a location refuses PINs for a while.
constexpr int kPinAttempts = 5;
constexpr qint64 kPinLockMs = 10 * 60 * 1000;
// Cover pictures larger than this are refused before they are kept.
constexpr qsizetype kCoverLimit = 5 * 1024 * 1024;

QString text(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

Reply signInRefused(int status, const QString &error)
{
    return Reply::json(Json{{"ok", false}, {"error", str(error)}}, status);
}

// The keys these routes keep in the service state, made up front: adding a
// key to an ordered JSON object moves its values, and a pointer taken into the
// state before would dangle.
Json &authState(StandIn &service)
{
    Json &state = service.state();
    for (const char *key :
         {"devices", "pendingRegistrations", "pinAttempts", "loginCovers", "coverFiles", "coverFileNames"}) {
        if (!state.contains(key) || !state[key].is_object())
            state[key] = Json::object();
    }
    if (!state.contains("organizations") || !state["organizations"].is_array())
        state["organizations"] = Json::array();
    return state;
}

Json *findById(Json &list, const QString &id)
{
    if (!list.is_array())
        return nullptr;
    for (Json &item : list) {
        if (text(item, "id") == id)
            return &item;
    }
    return nullptr;
}

// The seed holds one organisation; registrations add more.
Json *organization(Json &state, const QString &id)
{
    if (text(state["organization"], "id") == id)
        return &state["organization"];
    return findById(state["organizations"], id);
}

// An empty list of locations means every location.
bool worksAt(const Json &member, const QString &locationId)
{
    const auto ids = member.find("locationIds");
    if (ids == member.end() || !ids->is_array())
        return false;
    if (ids->empty())
        return true;
    for (const auto &id : *ids) {
        if (id.is_string() && id.get<std::string>() == str(locationId))
            return true;
    }
    return false;
}

// The staff member as the till reads a roster user.
Json rosterUser(const Json &member)
{
    Json user{{"id", member.value("id", std::string())},
              {"name", member.value("name", std::string())},
              {"role", member.value("role", std::string())}};
    user["positionName"] = member.contains("positionName") ? member["positionName"] : Json();
    user["permissions"] = member.value("permissions", Json::array());
    user["accessTypes"] = member.value("accessTypes", Json::array());
    return user;
}

QString digits(const QString &phone)
{
    QString out;
    for (QChar c : phone) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

// A list the back office keeps for the location (promotions, quick menus):
// what it saves reaches the till with the next snapshot.
Json locationRows(const Json &state, const QString &locationId, const char *resource)
{
    const Json store = state.value("store", Json::object());
    const Json rows = store.is_object() ? store.value(str(locationId), Json::object()) : Json::object();
    const Json found = rows.is_object() ? rows.value(resource, Json::array()) : Json::array();
    return found.is_array() ? found : Json::array();
}

// The till reads a quick menu's or a category's name as a language map; the
// back office saves it as plain text, which the till reads in every language.
Json namesAsLanguageMaps(Json rows)
{
    for (Json &row : rows) {
        if (row.is_object() && row.contains("name") && row["name"].is_string())
            row["name"] = Json{{"ru", row["name"]}};
    }
    return rows;
}

// The products the location has stopped, as the stop-list routes keep them.
Json stoppedProducts(const Json &state, const QString &locationId)
{
    const Json all = state.value("stopList", Json::object());
    const Json ids = all.is_object() ? all.value(str(locationId), Json::array()) : Json::array();
    return ids.is_array() ? ids : Json::array();
}

// The rows of a list that belong to the location, in their stored order.
Json rowsAtLocation(const Json &state, const char *key, const QString &locationId)
{
    Json out = Json::array();
    for (const auto &row : state.value(key, Json::array())) {
        if (row.is_object() && row.value("locationId", std::string()) == str(locationId))
            out.push_back(row);
    }
    return out;
}

// The location's sales platforms or payment methods the till offers: the
// shown ones, each as the key an order is sent with and its label.
Json activeOptions(const Json &state, const QString &locationId, const char *resource)
{
    Json out = Json::array();
    for (const auto &row : locationRows(state, locationId, resource)) {
        if (!row.is_object() || row.value("active", false) != true)
            continue;
        const Json key = row.value("key", row.value("id", Json()));
        if (key.is_string())
            out.push_back({{"key", key}, {"label", row.value("label", std::string())}});
    }
    return out;
}

// The bonus programme as the location keeps it; none is a programme at 0 %.
Json loyaltySettings(const Json &state, const QString &locationId)
{
    const Json store = state.value("store", Json::object());
    const Json rows = store.is_object() ? store.value(str(locationId), Json::object()) : Json::object();
    const Json found = rows.is_object() ? rows.value("loyalty", Json::object()) : Json::object();
    return found.is_object() ? found : Json::object();
}

// The menu's categories, or the location's own once the back office has
// edited them there.
Json menuCategories(const Json &state, const QString &locationId)
{
    const Json store = state.value("store", Json::object());
    const Json rows = store.is_object() ? store.value(str(locationId), Json::object()) : Json::object();
    if (rows.is_object() && rows.contains("categories") && rows["categories"].is_array())
        return namesAsLanguageMaps(rows["categories"]);
    return state.value("categories", Json::array());
}

// The till's price rules: the location's own, then every active price list
// the office saved for this location or for all of them (a list saved at
// another location for all of them applies here too), as the till reads a
// rule: days, minutes, priority and product -> price.
Json priceRules(const Json &state, const QString &locationId)
{
    Json rules = locationRows(state, locationId, "priceRules");
    const Json store = state.value("store", Json::object());
    if (!store.is_object())
        return rules;
    for (auto at = store.begin(); at != store.end(); ++at) {
        const Json lists = at.value().is_object() ? at.value().value("priceLists", Json::array()) : Json();
        if (!lists.is_array())
            continue;
        for (const Json &list : lists) {
            if (!list.is_object() || list.value("isActive", Json(true)) == Json(false))
                continue;
            const Json place = list.value("locationId", Json());
            if (!place.is_null() && place != Json(str(locationId)))
                continue;
            Json prices = Json::object();
            for (const Json &item : list.value("items", Json::array())) {
                if (item.is_object() && item.value("productId", Json()).is_string() &&
                    item.value("price", Json()).is_number())
                    prices[item["productId"].get<std::string>()] = item["price"];
            }
            Json rule{{"id", list.value("id", Json(""))},
                      {"name", list.value("name", Json(""))},
                      {"daysOfWeek", list.value("daysOfWeek", Json::array())},
                      {"startMinute", list.value("startMinute", Json())},
                      {"endMinute", list.value("endMinute", Json())},
                      {"priority", list.value("priority", Json(0))},
                      {"prices", prices}};
            rules.push_back(rule);
        }
    }
    return rules;
}

// The promotions the till applies: a promotion switched off in the office
// stays out of the snapshot (the till does not read the switch).
Json activePromotions(const Json &state, const QString &locationId)
{
    Json out = Json::array();
    for (const Json &row : locationRows(state, locationId, "promotions")) {
        if (row.is_object() && row.value("isActive", Json(true)) != Json(false))
            out.push_back(row);
    }
    return out;
}

// The sizes the back office saved, as the till offers them: the back office
// sends a variant without an id, so each gets one of its product and place.
void servedVariants(Json &product)
{
    const auto variants = product.find("variants");
    if (variants == product.end() || !variants->is_array())
        return;
    const std::string productId = product.value("id", std::string());
    int place = 0;
    for (Json &variant : *variants) {
        ++place;
        if (variant.is_object() && !variant.value("id", Json()).is_string())
            variant["id"] = productId + "-size-" + std::to_string(place);
    }
}

Json menuSnapshot(Json &state, const QString &locationId, const Json &location)
{
    Json products = Json::array();
    for (const auto &p : state.value("products", Json::array())) {
        // Switched off in the back office: kept in the menu, not offered.
        if (p.value("isActive", Json()) == Json(false))
            continue;
        Json product = p;
        if (!product.contains("basePrice"))
            product["basePrice"] = product.value("price", 0);
        product.erase("price");
        servedVariants(product);
        products.push_back(product);
    }
    Json categories = menuCategories(state, locationId);
    // A location with its own assortment sells only what is assigned to it.
    if (assortment::scoped(state, locationId))
        assortment::narrowSnapshot(assortment::assignedIds(state, locationId), products, categories);
    Json menu{{"locationId", str(locationId)},
              {"locationName", location.value("name", std::string())},
              {"organizationId", location.value("organizationId", std::string())},
              {"currency", location.value("currency", std::string("UZS"))},
              {"categories", categories},
              {"products", products},
              {"popularProductIds", location.value("popularProductIds", Json::array())},
              {"quickMenus", namesAsLanguageMaps(locationRows(state, locationId, "quickMenus"))},
              {"stopListProductIds", stoppedProducts(state, locationId)},
              {"promotions", activePromotions(state, locationId)},
              {"aggregators", activeOptions(state, locationId, "aggregators")},
              {"paymentMethods", activeOptions(state, locationId, "paymentMethods")},
              {"discountPresets", locationRows(state, locationId, "discountPresets")},
              {"priceRules", priceRules(state, locationId)},
              {"loyalty", loyaltySettings(state, locationId)},
              {"tables", rowsAtLocation(state, "tables", locationId)},
              {"floorObjects", rowsAtLocation(state, "floorObjects", locationId)},
              {"kitchenStations", rowsAtLocation(state, "kitchenStations", locationId)}};
    if (location.contains("capabilities"))
        menu["capabilities"] = location["capabilities"];
    // The location's receipt layout as the office saved it.
    for (Json row : rowsAtLocation(state, "receiptSettings", locationId)) {
        row.erase("locationId");
        menu["receiptSettings"] = row;
    }
    // The pickup board: the location's board settings, and the logo and
    // brand it shows: the board's own when set, else the organisation's
    // (as the settings page previews them).
    for (const Json &row : rowsAtLocation(state, "boards", locationId)) {
        const Json *organisation = organization(state, text(location, "organizationId"));
        const Json stored = row.value("settings", Json::object());
        const Json settings = stored.is_object() ? stored : Json::object();
        const QString ownLogo = text(settings, "logoUrl").trimmed();
        const QString ownBrand = text(settings, "brandText").trimmed();
        const Json orgLogo = organisation ? organisation->value("logoUrl", Json()) : Json();
        Json logo = orgLogo.is_string() ? orgLogo : Json();
        if (!ownLogo.isEmpty())
            logo = str(ownLogo);
        const std::string brand = !ownBrand.isEmpty() ? str(ownBrand)
                                  : organisation      ? organisation->value("name", std::string())
                                                      : std::string();
        menu["board"] = {{"settings", settings}, {"logo", logo}, {"brand", brand}};
        break;
    }
    const QString cover = text(state["loginCovers"], str(locationId).c_str());
    if (!cover.isEmpty())
        menu["loginCoverImage"] = str(cover);
    return menu;
}

} // namespace

void installAuthRoutes(StandIn &service)
{
    StandIn *self = &service;

    // A one-time code issued by a paired till; the device becomes a till of
    // the code's location.
    service.route("POST", QStringLiteral("/api/pos/pair"), [self](Request &request) {
        Json &state = authState(*self);
        const Json body = request.json();
        const QString code = body.is_object() ? text(body, "code").trimmed() : QString();
        Json &codes = state["pairingCodes"];
        const auto found = codes.is_object() ? codes.find(str(code)) : codes.end();
        if (code.isEmpty() || found == codes.end())
            return signInRefused(404, QStringLiteral("Код не найден или уже использован"));
        // A seeded code is the location alone; an issued one carries its expiry.
        const bool issued = found->is_object();
        const QString locationId = issued               ? text(*found, "locationId")
                                   : found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                        : QString();
        if (issued) {
            const QDateTime expiresAt = QDateTime::fromString(text(*found, "expiresAt"), Qt::ISODateWithMs);
            if (!expiresAt.isValid() || expiresAt <= QDateTime::currentDateTimeUtc()) {
                codes.erase(found);
                return signInRefused(410, QStringLiteral("Срок действия кода истёк"));
            }
        }
        const Json *location = findById(state["locations"], locationId);
        if (!location)
            return signInRefused(404, QStringLiteral("Точка этого кода удалена"));
        codes.erase(found);
        const QString deviceId = QStringLiteral("dev-") + randomHex(8);
        state["devices"][str(deviceId)] = {{"locationId", str(locationId)},
                                           {"platform", str(text(body, "platform"))}};
        const Json *org = organization(state, text(*location, "organizationId"));
        return Reply::json(Json{{"ok", true},
                                {"locationId", str(locationId)},
                                {"locationName", location->value("name", std::string())},
                                {"orgName", org ? org->value("name", std::string()) : std::string()},
                                {"deviceId", str(deviceId)}});
    });

    // Registration, step one: the service mails a six-digit code.
    service.route("POST", QStringLiteral("/api/pos/register"), [self](Request &request) {
        Json &state = authState(*self);
        const Json body = request.json();
        if (!body.is_object())
            return signInRefused(400, QStringLiteral("Заполните все поля"));
        const QString orgName = text(body, "orgName").trimmed();
        const QString ownerName = text(body, "ownerName").trimmed();
        const QString email = text(body, "email").trimmed().toLower();
        const QString password = text(body, "password");
        if (orgName.isEmpty() || ownerName.isEmpty() || email.isEmpty() || password.isEmpty())
            return signInRefused(400, QStringLiteral("Заполните все поля"));
        if (!email.contains(u'@'))
            return signInRefused(400, QStringLiteral("Введите корректный email"));
        if (password.size() < 6)
            return signInRefused(400, QStringLiteral("Пароль минимум 6 символов"));
        for (const auto &member : state.value("staff", Json::array())) {
            if (text(member, "email").toLower() == email)
                return signInRefused(409, QStringLiteral("Этот email уже зарегистрирован"));
        }
        const QString otp = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
        state["pendingRegistrations"][str(email)] = {{"orgName", str(orgName)},
                                                     {"ownerName", str(ownerName)},
                                                     {"password", str(password)},
                                                     {"otp", str(otp)}};
        // The stand-in's "e-mail": the demo run shows the code on its console.
        qCInfo(lcStandIn, "stand-in: registration code for %s is %s", qPrintable(email), qPrintable(otp));
        return Reply::json(Json{{"ok", true}});
    });

    // Registration, step two: the code creates the organisation, its first
    // location and its owner.
    service.route("POST", QStringLiteral("/api/pos/verify-registration"), [self](Request &request) {
        Json &state = authState(*self);
        const Json body = request.json();
        const QString email = body.is_object() ? text(body, "email").trimmed().toLower() : QString();
        Json &pending = state["pendingRegistrations"];
        if (!pending.is_object() || !pending.contains(str(email)))
            return signInRefused(404, QStringLiteral("Регистрация не найдена, начните заново"));
        const Json registration = pending[str(email)];
        if (text(body, "otp") != text(registration, "otp"))
            return signInRefused(400, QStringLiteral("Неверный код"));
        pending.erase(str(email));

        const QString orgId = QStringLiteral("org-") + randomHex(4);
        const QString locationId = QStringLiteral("loc-") + randomHex(4);
        const QString userId = QStringLiteral("u-") + randomHex(4);
        state["organizations"].push_back({{"id", str(orgId)}, {"name", registration["orgName"]}});
        state["locations"].push_back({{"id", str(locationId)},
                                      {"organizationId", str(orgId)},
                                      {"name", registration["orgName"]},
                                      {"currency", "UZS"}});
        Json owner{{"id", str(userId)},
                   {"name", registration["ownerName"]},
                   {"role", "owner"},
                   {"positionName", nullptr},
                   {"email", str(email)},
                   {"password", registration["password"]},
                   {"locationIds", Json::array({str(locationId)})},
                   {"accessTypes", Json::array({"office", "till"})},
                   {"permissions",
                    Json::array({"order.pay", "order.discount", "order.cancel", "shift.manage", "menu.manage",
                                 "stock.manage", "staff.manage", "reports.view", "settings.manage",
                                 "floor.manage", "device.exit", "device.unlink"})}};
        state["staff"].push_back(owner);
        return Reply::json(Json{{"ok", true}, {"locationId", str(locationId)}, {"user", rosterUser(owner)}});
    });

    // A fresh token for a paired device; 410 once it was unlinked.
    service.route("POST", QStringLiteral("/api/pos/device-token"), [self](Request &request) {
        Json &devices = authState(*self)["devices"];
        const Json body = request.json();
        const QString deviceId = body.is_object() ? text(body, "deviceId") : QString();
        if (deviceId.isEmpty() || !devices.is_object() || !devices.contains(str(deviceId)))
            return Reply::json(Json{{"error", "device-unlinked"}}, 410);
        const QString locationId = text(devices[str(deviceId)], "locationId");
        return Reply::json(Json{{"deviceToken", str(self->issueToken(locationId, deviceId))}});
    });

    // The location's LAN key: the same 32 random bytes for every device paired
    // with it (the bearer check in front of location routes lets only those
    // through), made on first request.
    service.route("GET", QStringLiteral("/api/pos/{loc}/lan-key"), [self](Request &request) {
        Json &keys = self->state()["_lanKeys"];
        if (!keys.is_object())
            keys = Json::object();
        const std::string locationId = str(request.params.value(QStringLiteral("loc")));
        if (!keys.contains(locationId)) {
            std::array<quint32, 8> words{};
            QRandomGenerator::system()->fillRange(words.data(), words.size());
            const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
            keys[locationId] = bytes.toBase64().toStdString();
        }
        return Reply::json(Json{{"lanKey", keys[locationId]}});
    });

    // The staff PIN check, with every refusal code the till knows.
    service.route("POST", QStringLiteral("/api/pos/{loc}/verify-pin"), [self](Request &request) {
        Json &state = authState(*self);
        const QString locationId = request.params.value(QStringLiteral("loc"));
        const Json body = request.json();
        const Json *location = findById(state["locations"], locationId);
        if (!location)
            return signInRefused(404, QStringLiteral("location-not-found"));
        const QString deviceId = body.is_object() ? text(body, "deviceId") : QString();
        if (!deviceId.isEmpty()) {
            const Json &devices = state["devices"];
            if (!devices.is_object() || !devices.contains(str(deviceId)) ||
                text(devices[str(deviceId)], "locationId") != locationId)
                return signInRefused(403, QStringLiteral("device-unlinked"));
        }
        const Json *org = organization(state, text(*location, "organizationId"));
        if (org && org->value("deleted", false))
            return signInRefused(403, QStringLiteral("org-deleted"));

        Json &attempts = state["pinAttempts"][str(locationId)];
        if (!attempts.is_object())
            attempts = Json::object();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (attempts.value("lockedUntil", qint64(0)) > now)
            return signInRefused(429, QStringLiteral("too-many-attempts"));

        const QString pin = body.is_object() ? text(body, "pin") : QString();
        for (const auto &member : state.value("staff", Json::array())) {
            if (pin.isEmpty() || text(member, "pin") != pin)
                continue;
            attempts = Json::object();
            if (!worksAt(member, locationId) || member.value("accessTypes", Json::array()).empty())
                return signInRefused(403, QStringLiteral("no-access"));
            return Reply::json(Json{{"ok", true}, {"user", rosterUser(member)}});
        }
        const int wrong = attempts.value("wrong", 0) + 1;
        attempts["wrong"] = wrong;
        if (wrong >= kPinAttempts) {
            attempts["wrong"] = 0;
            attempts["lockedUntil"] = now + kPinLockMs;
        }
        // No code: the till reads it as a wrong PIN.
        return Reply::json(Json{{"ok", false}}, 401);
    });

    // The administrator's sign-in by e-mail or phone and password.
    service.route("POST", QStringLiteral("/api/pos/{loc}/verify-admin"), [self](Request &request) {
        Json &state = authState(*self);
        const QString locationId = request.params.value(QStringLiteral("loc"));
        const Json body = request.json();
        const QString identifier = body.is_object() ? text(body, "identifier").trimmed() : QString();
        const QString password = body.is_object() ? text(body, "password") : QString();
        for (const auto &member : state.value("staff", Json::array())) {
            const bool byEmail = identifier.contains(u'@') &&
                                 text(member, "email").compare(identifier, Qt::CaseInsensitive) == 0;
            const bool byPhone = !identifier.contains(u'@') && !digits(identifier).isEmpty() &&
                                 digits(text(member, "phone")) == digits(identifier);
            if (!(byEmail || byPhone) || password.isEmpty() || text(member, "password") != password)
                continue;
            const Json access = member.value("accessTypes", Json::array());
            const bool office = std::find(access.begin(), access.end(), Json("office")) != access.end();
            if (!worksAt(member, locationId) || !office)
                return signInRefused(403, QStringLiteral("Нет доступа к Кабинету этой точки"));
            return Reply::json(Json{{"ok", true}, {"user", rosterUser(member)}});
        }
        return signInRefused(401, QStringLiteral("Неверный email, телефон или пароль"));
    });

    // The menu snapshot with its ETag (a device that was unlinked has had its
    // 410 before the token check).
    service.route("GET", QStringLiteral("/api/pos/{loc}/menu"), [self](Request &request) {
        Json &state = authState(*self);
        const QString locationId = request.params.value(QStringLiteral("loc"));
        const Json *location = findById(state["locations"], locationId);
        if (!location)
            return Reply::message(404, QStringLiteral("Точка не найдена"));
        Reply reply = Reply::json(menuSnapshot(state, locationId, *location));
        const QByteArray etag =
            '"' + QCryptographicHash::hash(reply.body, QCryptographicHash::Sha256).toHex().left(16) + '"';
        if (request.header("If-None-Match") == etag)
            return Reply{304, {}, {{"ETag", etag}}};
        reply.headers.append({"ETag", etag});
        return reply;
    });

    service.route("GET", QStringLiteral("/api/pos/{loc}/roster"), [self](Request &request) {
        const QString locationId = request.params.value(QStringLiteral("loc"));
        Json roster = Json::array();
        for (const auto &member : authState(*self).value("staff", Json::array())) {
            if (worksAt(member, locationId))
                roster.push_back(rosterUser(member));
        }
        return Reply::json(Json{{"roster", roster}});
    });

    // The PIN screen's picture: a multipart upload by a user allowed to
    // change settings, and its removal.
    service.route("POST", QStringLiteral("/api/pos/{loc}/cover"), [self](Request &request) {
        const QString locationId = request.params.value(QStringLiteral("loc"));
        if (request.body.size() > kCoverLimit + 64 * 1024)
            return Reply::json(Json{{"error", "Файл слишком большой"}}, 413);
        QString userId;
        const FormPart *file = nullptr;
        const QList<FormPart> parts = formParts(request).value_or(QList<FormPart>());
        for (const FormPart &part : parts) {
            if (part.name == u"userId")
                userId = QString::fromUtf8(part.data);
            else if (part.name == u"file")
                file = &part;
        }
        Request acting = request;
        acting.body = QByteArray::fromStdString(Json{{"userId", str(userId)}}.dump());
        if (Reply denied = self->requirePermission(acting, QStringLiteral("settings.manage")); denied.status)
            return Reply::json(Json{{"error", "У вашей роли нет доступа к настройкам"}}, denied.status);
        if (!file || file->data.isEmpty())
            return Reply::json(Json{{"error", "Файл не получен"}}, 400);
        if (file->data.size() > kCoverLimit)
            return Reply::json(Json{{"error", "Файл слишком большой"}}, 413);
        Json &state = authState(*self);
        const QString name = locationId + u'-' + randomHex(4) + QStringLiteral(".img");
        const QString address = QStringLiteral("/uploads/covers/") + name;
        state["loginCovers"][str(locationId)] = str(address);
        state["coverFiles"][str(name)] = file->data.toBase64().toStdString();
        state["coverFileNames"][str(name)] = str(file->fileName.value_or(QString()));
        return Reply::json(Json{{"loginCoverImage", str(address)}});
    });

    service.route("DELETE", QStringLiteral("/api/pos/{loc}/cover"), [self](Request &request) {
        if (Reply denied = self->requirePermission(request, QStringLiteral("settings.manage")); denied.status)
            return Reply::json(Json{{"error", "У вашей роли нет доступа к настройкам"}}, denied.status);
        Json &covers = authState(*self)["loginCovers"];
        if (covers.is_object())
            covers.erase(str(request.params.value(QStringLiteral("loc"))));
        return Reply::json(Json{{"ok", true}});
    });

    service.route("GET", QStringLiteral("/uploads/covers/{name}"), [self](Request &request) {
        const Json &files = authState(*self)["coverFiles"];
        const std::string name = str(request.params.value(QStringLiteral("name")));
        if (!files.is_object() || !files.contains(name))
            return Reply::message(404, QStringLiteral("Not found"));
        return Reply{200,
                     QByteArray::fromBase64(QByteArray::fromStdString(files[name].get<std::string>())),
                     {{"Content-Type", "application/octet-stream"}}};
    });
}

} // namespace standin
