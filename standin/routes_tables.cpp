// Tables and the floor, customers, reservations, the waitlist, waiter debts,
// the stop list, till messages, the pickup board, kitchen stations, receipt
// settings, help and the assistant.

#include "logo_raster.h"
#include "pos_state.h"
#include "routes.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QSet>
#include <QtEndian>

namespace standin {

using namespace pos;
using namespace Qt::StringLiterals;

namespace {

// The location is taken from the `{loc}` part of the route pattern, so this serves the handlers
// under /api/pos/{loc}. Those for the table summary, the bookings and the stop list take
// `locationId` from the query or the body instead.
QString loc(const Request &request)
{
    return request.params.value(QStringLiteral("loc"));
}

QString userOf(const Request &request)
{
    // The query wins: when it names a user, the body is not looked at, even if it names another
    // one. That lets one helper serve a GET or DELETE with the user in its address and a settle
    // request with the user in its body.
    const QString fromQuery = request.queryValue(QStringLiteral("userId"));
    return fromQuery.isEmpty() ? text(request.json(), "userId") : fromQuery;
}

// A debt recorded at payment names its orders; the list shows the first
// one's number and table, as the till prints them.
void describeDebtOrder(StandIn &service, Json &debt)
{
    // The tests run from left to right and each one makes the next possible: the key must exist
    // before it is read, and the array must have an element before `[0]` is touched. A debt that
    // already carries its `orderNumber` is left as it is.
    if (debt.contains("orderNumber") || !debt.contains("orderIds") || !debt["orderIds"].is_array() ||
        debt["orderIds"].empty() || !debt["orderIds"][0].is_string())
        return;
    // Only the first id counts: a debt for orders A, B and C is described by A alone.
    const Json *order =
        byId(list(service, "orders"), QString::fromStdString(debt["orderIds"][0].get<std::string>()));
    if (!order)
        return;
    // The waiter-debts handler passes a copy of the debt, so the number and the table name go into
    // the answer and not into the stored row. An order without a number gives a null one, while an
    // order whose table is not found gets no `tableName` key at all.
    debt["orderNumber"] = order->value("number", Json());
    if (const Json *table = tableById(service, text(*order, "tableId")))
        debt["tableName"] = table->value("name", Json());
}

// Rows of a state list that belong to a location.
Json atLocation(StandIn &service, const char *key, const QString &locationId)
{
    // The rows are copies, in the order of the state list, so changing them does not touch the
    // state; a handler that must edit a row goes through `rowAt` or `byId`. Starting from an empty
    // array makes a location without rows answer `[]` and not null.
    Json out = Json::array();
    for (const auto &row : list(service, key)) {
        if (text(row, "locationId") == locationId)
            out.push_back(row);
    }
    return out;
}

// A till message goes to its location, or to every location of the
// organisation (the stand-in plays one) when `allLocations` is true.
bool forLocation(const Json &message, const QString &locationId)
{
    // The flag counts only as a real boolean: `1` or `"true"` in `allLocations` leaves the message
    // to the location it names. The type is tested before `get<bool>()`, which throws on another
    // type.
    const auto all = message.find("allLocations");
    return (all != message.end() && all->is_boolean() && all->get<bool>()) ||
           text(message, "locationId") == locationId;
}

Json *rowAt(StandIn &service, const char *key, const QString &id, const QString &locationId)
{
    // A row of another location gives the same null as an unknown id, so the callers answer both
    // with one 404. The pointer leads into the state list itself: writing through it changes the
    // state, and it must not be used after something is added to that list.
    Json *row = byId(list(service, key), id);
    return row && text(*row, "locationId") == locationId ? row : nullptr;
}

QString organizationOf(StandIn &service, const QString &locationId)
{
    // An unknown location gives an empty string and not an error, so a caller that compares two
    // organisations has to think of the case where both are empty; `boardTarget` tests for it.
    const Json *location = byId(list(service, "locations"), locationId);
    return location ? text(*location, "organizationId") : QString();
}

// The currency a location sells in, as its menu names it.
QString locationCurrency(StandIn &service, const QString &locationId)
{
    const Json *location = byId(list(service, "locations"), locationId);
    // An unknown location and one with no currency end in the same default, so the guest list has
    // a currency to show in either case.
    const QString currency = location ? text(*location, "currency") : QString();
    return currency.isEmpty() ? QStringLiteral("UZS") : currency;
}

// The kitchen's state of a table's orders, as a test sets it.
std::string prepStateOf(StandIn &service, const QString &tableId)
{
    // Read without writing: a summary leaves the state as it was.
    const Json &state = service.state();
    const auto states = state.find("prepStates");
    // "normal" is the answer for everything a test has not set: no `prepStates` object, no entry
    // for this table, or an entry that is not text. Tests therefore need to name only the tables
    // that differ.
    if (states == state.end() || !states->is_object())
        return "normal";
    const auto found = states->find(tableId.toStdString());
    return found != states->end() && found->is_string() ? found->get<std::string>() : std::string("normal");
}

// Width and height of a PNG, from its header; none for anything else.
std::optional<QPair<int, int>> pngSize(const QByteArray &bytes)
{
    // A PNG starts with 8 signature bytes, then 4 of chunk length, 4 with the name IHDR, 4 of
    // width and 4 of height: 8 + 4 + 4 + 4 + 4 = 24. The length is tested first because the reads
    // at offsets 16 and 20 below rely on those 24 bytes.
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    // PNG stores its numbers with the highest byte first, whatever the machine does: the bytes 00
    // 00 02 80 are 2 * 256 + 128 = 640. Reading them as a native integer would give a wrong size
    // on a little-endian machine.
    return QPair<int, int>(int(qFromBigEndian<quint32>(p + 16)), int(qFromBigEndian<quint32>(p + 20)));
}

// The common part of the uploads: a form with a file, by a user with the
// permission (the location's settings, unless said otherwise), within the
// size limit.
Reply checkUpload(StandIn &service, const Upload &upload,
                  const QString &permission = QStringLiteral("settings.manage"))
{
    // The order of the checks decides which refusal a request gets: a form without a file is
    // answered 400 before the user is looked at, while an empty or oversized file is reported only
    // to a user who has the permission.
    if (!upload.ok)
        return Reply::json({{"error", "Нет файла"}}, 400);
    VELK_CHECK(requireUser(service, upload.userId, permission));
    if (upload.bytes.isEmpty())
        return Reply::json({{"error", "Пустой файл"}}, 400);
    // A file of exactly `kMaxUpload` bytes still passes; one byte more is answered with 413.
    if (upload.bytes.size() > kMaxUpload)
        return Reply::json({{"error", "Файл слишком большой"}}, 413);
    // Status 0 stands for "no refusal" and is never meant to be sent. It is the same convention by
    // which `boardTarget` tests the reply of `requireUser`, and it lets the upload handlers wrap
    // this function in `VELK_CHECK` too.
    return Reply::empty(0);
}

// Letters, digits, dots, dashes and underscores of a file name; anything
// else (slashes, spaces, quotes, other scripts) becomes "_", so the stored
// name travels in an address as it is.
QString safeFileName(const QString &fileName)
{
    QString name;
    for (const QChar c : fileName) {
        // Each UTF-16 unit is judged alone and replaced by one "_", so the length stays the same:
        // "Зал 1.png" becomes "____1.png", three for the letters and one for the space. A slash
        // goes the same way, so "a/b.png" is stored as "a_b.png" and still fits a single `{name}`
        // part of a route.
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_';
        name.append(plain ? c : u'_');
    }
    return name;
}

// Width and height of a picture from its header (any format Qt reads);
// none for anything else.
std::optional<QPair<int, int>> pictureSize(const QByteArray &bytes)
{
    // The header of a PNG is read by hand first, without any image plugin; Qt is asked only about
    // the other formats.
    if (const auto png = pngSize(bytes))
        return png;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // `size()` asks the format's handler for the dimensions and does not decode the whole picture
    // here. Bytes in no known format give an invalid size, which the next test turns into "none".
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return QPair<int, int>(size.width(), size.height());
}

// Where the stand-in keeps the bytes of uploaded floor pictures and logos.
constexpr const char *kFloorFiles = "floorImageFiles";
constexpr const char *kLogoFiles = "logoFiles";

// An upload's bytes kept under its whole stored name.
void keepFile(StandIn &service, const char *files, const QString &name, const QByteArray &bytes)
{
    // The bytes are kept as base64 because a JSON string has to be valid UTF-8, which the raw
    // bytes of a picture are not. The key is the stored name without its folder, the same text
    // that the `{name}` part of the download routes gives back.
    service.state()[files][str(name)] = bytes.toBase64().toStdString();
}

// The kept bytes of a stored name as they came, looked up whole: nothing is
// read from disk. A picture's type is the one its bytes read as, never
// guessed from the name; without `picture` the bytes go as plain bytes.
Reply keptFile(StandIn &service, const char *files, const QString &name, bool picture)
{
    const Json &kept = std::as_const(service.state())[files];
    const std::string key = str(name);
    if (!kept.is_object() || !kept.contains(key) || !kept[key].is_string())
        return Reply::message(404, QStringLiteral("Not found"));
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(kept[key].get<std::string>()));
    QByteArray type = "application/octet-stream";
    if (picture) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // `imageFormat` looks at the contents of the open buffer and names the format, "png" for
        // instance, which makes the type "image/png". Bytes it does not recognise keep the plain
        // type set above, whatever extension the name has.
        if (const QByteArray format = QImageReader::imageFormat(&buffer); !format.isEmpty())
            type = "image/" + format;
    }
    // The `nosniff` header tells a browser to keep to the stated type and not to work one out from
    // the bytes, so a file sent as plain bytes is not shown as something else.
    return Reply{200, bytes, {{"Content-Type", type}, {"X-Content-Type-Options", "nosniff"}}};
}

QString storedName(StandIn &service, const QString &folder, const QString &fileName)
{
    // Only slashes are replaced here, so the address has exactly one part after the folder:
    // "a/b.mp3" ends as "a_b.mp3" behind its new id. Spaces and other scripts stay, unlike in
    // `safeFileName`. The result is an address alone; no bytes are kept under it.
    QString name = fileName;
    name.replace(u'/', u'_');
    return QStringLiteral("/uploads/") + folder + u'/' + nextId(service, QStringLiteral("file")) + u'-' +
           name;
}

void installFloorRoutes(StandIn &service)
{
    // The handlers run long after this function has returned, so each one captures a copy of this
    // pointer and not the parameter. The service must live as long as its routes; the other
    // install functions do the same.
    StandIn *svc = &service;

    pos::route(service, "GET", QStringLiteral("/api/tables/{tableId}/tab"), [svc](Request &request) {
        const QString tableId = request.params.value(QStringLiteral("tableId"));
        const Json *table = tableById(*svc, tableId);
        if (!table)
            return Reply::message(404, QStringLiteral("Стол не найден"));
        // The request names no location, so the one to check the device against comes from the
        // table. That is why the table has to be found first.
        VELK_CHECK(requireDevice(*svc, request, text(*table, "locationId")));
        return Reply::json(tabOf(*svc, tableId));
    });

    pos::route(service, "GET", QStringLiteral("/api/tables/summary"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        // A row for every table with an open tab; a table without one is free.
        Json tables = Json::array();
        for (const auto &table : atLocation(*svc, "tables", locationId)) {
            const QString tableId = text(table, "id");
            // The tab is worked out from the state at each request and is not stored with the
            // table, so a table drops out of the summary as soon as its tab has no orders.
            const Json tab = tabOf(*svc, tableId);
            if (tab["orders"].empty())
                continue;
            Json items = Json::array();
            // The items of all rounds go into one flat list and equal ones are not added up: tea
            // ordered once in two rounds gives two rows with quantity 1, not one row with 2.
            for (const auto &order : tab["orders"]) {
                for (const auto &item : order["items"])
                    items.push_back({{"name", item["name"]}, {"quantity", item["quantity"]}});
            }
            Json waiterId;
            // The waiter is the one of the first open order in the stored list. The loop stops
            // there even if that order names nobody, so a later round by another waiter does not
            // change who the table is shown under.
            for (const auto &order : list(*svc, "orders")) {
                if (text(order, "tableId") == tableId && isOpenTabOrder(order)) {
                    waiterId = order.value("waiterId", Json());
                    break;
                }
            }
            // A guest bill asked for: the last pre-check of the tab's rounds.
            Json billRequestedAt;
            // There is no `break` here because the latest time is wanted. Times are compared as
            // text, which works as long as they are written in one ISO form: "…T10:05" sorts after
            // "…T09:50". `is_null` comes first in the last condition, since `get<std::string>()`
            // throws on the null that `billRequestedAt` starts with.
            for (const auto &order : list(*svc, "orders")) {
                if (text(order, "tableId") == tableId && isOpenTabOrder(order) &&
                    order.value("precheckAt", Json()).is_string() &&
                    (billRequestedAt.is_null() ||
                     order["precheckAt"].get<std::string>() > billRequestedAt.get<std::string>()))
                    billRequestedAt = order["precheckAt"];
            }
            // When the staff member is no longer found, `waiterName` is null while `waiterId`
            // keeps its value, so the row still says that somebody was serving.
            const Json *waiter = waiterId.is_string()
                                     ? svc->staffById(QString::fromStdString(waiterId.get<std::string>()))
                                     : nullptr;
            tables.push_back({{"tableId", str(tableId)},
                              {"total", tab["total"]},
                              {"orderCount", tab["orders"].size()},
                              {"items", items},
                              {"openedAt", tab["openedAt"]},
                              {"guestCount", tab["guestCount"]},
                              {"waiterId", waiterId},
                              {"waiterName", waiter ? (*waiter)["name"] : Json()},
                              {"prepState", prepStateOf(*svc, tableId)},
                              {"billRequestedAt", billRequestedAt}});
        }
        Json reservations = Json::array();
        for (const auto &booking : atLocation(*svc, "reservations", locationId)) {
            // A booking with no `kind` counts as one for a table. Holds, bookings already seated,
            // cancelled or finished, and those with no table given are left out, because the floor
            // has nowhere to draw them.
            if (booking.value("kind", std::string("table")) != "hold" &&
                text(booking, "status") == u"booked" && !text(booking, "tableId").isEmpty())
                reservations.push_back(booking);
        }
        return Reply::json({{"tables", tables}, {"reservations", reservations}});
    });

    // Saves a location's whole plan at once. The refusals come before the first write, so a
    // refused save leaves the plan as it was. Tables go only when named in `deletedTableIds`; a
    // stored table that the body does not mention stays.
    pos::route(service, "PUT", QStringLiteral("/api/pos/{loc}/floor"), [svc](Request &request) {
        const QString locationId = loc(request);
        const Json body = request.json();
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("floor.manage")));
        if (!body.value("tables", Json()).is_array() || !body.value("objects", Json()).is_array())
            return Reply::message(400, QStringLiteral("Неверный план зала"));
        Json &tables = list(*svc, "tables");
        // This first pass only checks. A single deleted table with an open tab refuses the whole
        // save with 409, since removing it would leave open orders pointing at a table that does
        // not exist.
        for (const auto &gone : body.value("deletedTableIds", Json::array())) {
            if (!gone.is_string())
                continue;
            const QString id = QString::fromStdString(gone.get<std::string>());
            for (const auto &order : list(*svc, "orders")) {
                if (text(order, "tableId") == id && isOpenTabOrder(order))
                    return Reply::message(409, QStringLiteral("За столом открыт счёт"));
            }
        }
        const QSet<QString> deleted = [&] {
            QSet<QString> out;
            for (const auto &gone : body.value("deletedTableIds", Json::array()))
                out.insert(gone.is_string() ? QString::fromStdString(gone.get<std::string>()) : QString());
            return out;
        }();
        Json kept = Json::array();
        for (const auto &table : tables) {
            // Both conditions must hold for a table to be dropped, so an id belonging to another
            // location's table removes nothing there.
            if (text(table, "locationId") != locationId || !deleted.contains(text(table, "id")))
                kept.push_back(table);
        }
        for (Json table : body["tables"]) {
            // The location from the address overrides whatever the body carries, so a plan can
            // only put tables into the location it is saved for.
            table["locationId"] = str(locationId);
            Json *existing = byId(kept, text(table, "id"));
            // A known table is replaced whole and not merged: a field the body leaves out is gone
            // after the save. The till has to send back the complete rows it was given.
            if (existing && text(*existing, "locationId") == locationId) {
                *existing = table;
            } else {
                if (text(table, "id").isEmpty()) {
                    // The counter knows nothing of the seed's ids: skip those
                    // taken, and those of tables this save deletes.
                    QString id;
                    // `tables` still holds the list from before the save, deleted rows included,
                    // and `kept` also has the tables added earlier in this loop. If t3 is being
                    // deleted, a new table therefore gets t4 or later, and old orders that name t3
                    // do not turn up at the new table.
                    do
                        id = nextId(*svc, QStringLiteral("t"));
                    while (byId(kept, id) || byId(tables, id));
                    table["id"] = str(id);
                }
                kept.push_back(table);
            }
        }
        // This assignment has to come after the loop: `tables` is a reference to this very list,
        // and the search for a free id above needs its old rows.
        list(*svc, "tables") = kept;
        // Floor objects have no list of deletions. The location's objects are simply replaced by
        // those sent, so one that is missing from the body is removed; those of other locations
        // are carried over unchanged.
        Json objects = Json::array();
        for (const auto &object : list(*svc, "floorObjects")) {
            if (text(object, "locationId") != locationId)
                objects.push_back(object);
        }
        for (Json object : body["objects"]) {
            object["locationId"] = str(locationId);
            objects.push_back(object);
        }
        list(*svc, "floorObjects") = objects;
        // The plan is read back from the state so that the till learns the ids given to its new
        // tables. Without them its next save would send the same tables with no id and add them a
        // second time.
        return Reply::json({{"tables", atLocation(*svc, "tables", locationId)},
                            {"objects", atLocation(*svc, "floorObjects", locationId)}});
    });

    // The same permission as saving the plan that will hold the picture.
    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/floor-image"), [svc](Request &request) {
        const Upload upload = parseUpload(request);
        VELK_CHECK(checkUpload(*svc, upload, QStringLiteral("floor.manage")));
        // The id in front keeps two uploads of the same file name apart. It is taken after the
        // checks, so a refused upload uses up no number.
        const QString name = nextId(*svc, QStringLiteral("file")) + u'-' + safeFileName(upload.fileName);
        Json reply = {{"image", str(QStringLiteral("/uploads/floor/") + name)}};
        // An upload whose size cannot be read is still accepted; its answer merely has no `width`
        // and `height`.
        if (const auto size = pictureSize(upload.bytes)) {
            reply["width"] = size->first;
            reply["height"] = size->second;
        }
        // This record holds the location's last upload and is overwritten by the next one. The
        // bytes of earlier pictures stay under their own names, so a plan that still shows an old
        // picture keeps working.
        svc->state()["floorImages"][str(loc(request))] = reply;
        keepFile(*svc, kFloorFiles, name, upload.bytes);
        return Reply::json(reply);
    });

    // The uploaded pictures as they came, looked up by their whole stored
    // name: nothing is read from disk, and the type is never guessed.
    service.route("GET", QStringLiteral("/uploads/floor/{name}"), [svc](Request &request) {
        return keptFile(*svc, kFloorFiles, request.params.value(QStringLiteral("name")), false);
    });
}

void installBookingRoutes(StandIn &service)
{
    StandIn *svc = &service;

    pos::route(service, "GET", QStringLiteral("/api/customers"), [svc](Request &request) {
        const QString organizationId = request.queryValue(QStringLiteral("organizationId"));
        const QString tokenLocation = svc->tokenLocation(request.header("Authorization"));
        if (tokenLocation.isEmpty())
            return Reply::message(401, QStringLiteral("Unauthorized"));
        // The organisation is worked out from the location behind the token and the one in the
        // query must equal it, so a till finds guests of its own organisation alone. No valid
        // token gives 401, a wrong organisation 403.
        if (organizationOf(*svc, tokenLocation) != organizationId)
            return Reply::message(403, QStringLiteral("Другая организация"));
        const QString phone = formValue(request, QStringLiteral("phone"));
        for (const auto &customer : list(*svc, "customers")) {
            if (text(customer, "organizationId") == organizationId && text(customer, "phone") == phone)
                return Reply::json(customer);
        }
        // Nobody with that phone: an empty answer, not a refusal.
        return Reply::empty(200);
    });

    pos::route(service, "POST", QStringLiteral("/api/customers"), [svc](Request &request) {
        const Json body = request.json();
        const QString organizationId = text(body, "organizationId");
        const QString tokenLocation = svc->tokenLocation(request.header("Authorization"));
        if (tokenLocation.isEmpty())
            return Reply::message(401, QStringLiteral("Unauthorized"));
        if (organizationOf(*svc, tokenLocation) != organizationId)
            return Reply::message(403, QStringLiteral("Другая организация"));
        const QString phone = text(body, "phone").trimmed();
        // The length is counted after trimming, so spaces cannot make up the nine characters: "
        // 12345678 " counts as 8 and is refused. The trimmed text is also what is compared and
        // stored.
        if (phone.size() < 9)
            return Reply::message(400, QStringLiteral("Неверный телефон"));
        // A known phone is that guest: a name sent renames them (the office's
        // guest form edits a name so), no name leaves theirs.
        for (auto &customer : list(*svc, "customers")) {
            if (text(customer, "organizationId") != organizationId || text(customer, "phone") != phone)
                continue;
            // Only a string renames the guest. A null name is treated like a missing one, but an
            // empty string is a string and clears the name.
            if (body.contains("name") && body["name"].is_string())
                customer["name"] = body["name"];
            return Reply::json(customer);
        }
        // Reached only when no guest of this organisation has the phone, which keeps the pair of
        // organisation and phone unique. The same phone in another organisation is a separate
        // guest with a bonus balance of its own.
        Json customer = {{"id", str(nextId(*svc, QStringLiteral("cust")))},
                         {"organizationId", str(organizationId)},
                         {"phone", str(phone)},
                         {"name", body.contains("name") ? body["name"] : Json()},
                         {"bonusBalance", 0},
                         {"totalOrders", 0}};
        list(*svc, "customers").push_back(customer);
        return Reply::json(customer);
    });

    // The office's guest list: every guest of the organisation with what
    // they ordered, in the location's currency. The query narrows it by
    // phone or name (the office sends it empty and filters on the device).
    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/customers"), [svc](Request &request) {
        VELK_CHECK(requireStaff(*svc, userOf(request), loc(request)));
        VELK_CHECK(svc->requirePermission(request, QStringLiteral("guests.view")));
        const QString organizationId = organizationOf(*svc, loc(request));
        const QString query = request.queryValue(QStringLiteral("query")).trimmed();
        Json rows = Json::array();
        for (const auto &customer : list(*svc, "customers")) {
            if (text(customer, "organizationId") != organizationId)
                continue;
            // A guest is skipped when neither field contains the query. A part is enough: "90"
            // finds "+998901234567". An empty query skips nobody.
            if (!query.isEmpty() && !text(customer, "phone").contains(query) &&
                !text(customer, "name").contains(query, Qt::CaseInsensitive))
                continue;
            Json row = {{"phone", customer.value("phone", Json(""))},
                        {"totalOrders", customer.value("totalOrders", Json(0))},
                        {"totalSpent", customer.value("totalSpent", Json(0))},
                        {"bonusBalance", customer.value("bonusBalance", Json(0))}};
            // The name and the time of the last order are left out when they are not text, while
            // the numbers above fall back to 0. The reader must therefore allow for these two keys
            // being absent.
            if (customer.contains("name") && customer["name"].is_string())
                row["name"] = customer["name"];
            if (customer.contains("lastOrderAt") && customer["lastOrderAt"].is_string())
                row["lastOrderAt"] = customer["lastOrderAt"];
            rows.push_back(row);
        }
        return Reply::json({{"currency", str(locationCurrency(*svc, loc(request)))}, {"rows", rows}});
    });

    pos::route(service, "GET", QStringLiteral("/api/reservations"), [svc](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const QString kind = request.queryValue(QStringLiteral("kind"));
        Json out = Json::array();
        for (const auto &booking : atLocation(*svc, "reservations", locationId)) {
            const QString bookingKind = text(booking, "kind");
            // Parked orders are not bookings: they show only when asked for,
            // and only while no till has taken them up.
            if (kind.isEmpty() ? bookingKind != u"hold" : bookingKind == kind) {
                // Parked orders and banquets leave the list once cancelled.
                if ((bookingKind == u"hold" || (bookingKind == u"banquet" && kind == u"banquet")) &&
                    text(booking, "status") == u"cancelled")
                    continue;
                // The table's name is added to a copy, so the stored booking keeps just the id and
                // a renamed table shows its new name on the next request. A booking without a
                // table gets a null name.
                Json row = booking;
                const QString tableId = text(booking, "tableId");
                const Json *table = tableId.isEmpty() ? nullptr : tableById(*svc, tableId);
                row["tableName"] = table ? table->value("name", Json()) : Json();
                out.push_back(row);
            }
        }
        return Reply::json({{"reservations", out}});
    });

    pos::route(service, "POST", QStringLiteral("/api/reservations"), [svc](Request &request) {
        Json booking = request.json();
        if (!booking.is_object())
            return Reply::message(400, QStringLiteral("Неверная бронь"));
        const QString locationId = text(booking, "locationId");
        VELK_CHECK(requireDevice(*svc, request, locationId));
        const QString kind = text(booking, "kind");
        if (kind != u"table" && kind != u"banquet" && kind != u"hold")
            return Reply::message(400, QStringLiteral("Неизвестный вид брони"));
        // A parked order has neither a time nor a table to test, so both checks are for table
        // bookings and banquets. The table stays optional for these, but one that is given must
        // belong to the same location.
        if (kind != u"hold") {
            if (!QDateTime::fromString(text(booking, "startsAt"), Qt::ISODateWithMs).isValid())
                return Reply::message(400, QStringLiteral("Укажите дату и время"));
            const QString tableId = text(booking, "tableId");
            if (!tableId.isEmpty()) {
                const Json *table = tableById(*svc, tableId);
                if (!table || text(*table, "locationId") != locationId)
                    return Reply::message(404, QStringLiteral("Стол не найден"));
            }
        }
        // A deposit is money taken by someone: it names a staff member of the
        // location; a booking without one names nobody.
        if (number(booking, "prepaid") > 0)
            VELK_CHECK(requireStaff(*svc, text(booking, "userId"), locationId));
        // Id, status and creation time are set after the checks and overwrite anything the request
        // sent under those names, so a new booking starts as "booked". The other fields are stored
        // as they came.
        booking["id"] = str(nextId(*svc, kind == u"hold" ? QStringLiteral("hold") : QStringLiteral("res")));
        booking["status"] = "booked";
        booking["createdAt"] = str(nowIso());
        list(*svc, "reservations").push_back(booking);
        return Reply::json(booking, 201);
    });

    pos::route(service, "PATCH", QStringLiteral("/api/reservations/{id}"), [svc](Request &request) {
        Json *booking = byId(list(*svc, "reservations"), request.params.value(QStringLiteral("id")));
        if (!booking)
            return Reply::message(404, QStringLiteral("Бронь не найдена"));
        // The device is checked against the booking's own location, which is known only once the
        // booking has been found.
        VELK_CHECK(requireDevice(*svc, request, text(*booking, "locationId")));
        static const QSet<QString> known = {u"booked"_s, u"seated"_s, u"cancelled"_s, u"completed"_s,
                                            u"no_show"_s};
        const QString status = text(request.json(), "status");
        // The status only has to be a known one; what it was before is not looked at, so a
        // cancelled booking can be set back to "booked". Other fields in the request are ignored.
        if (!known.contains(status))
            return Reply::message(400, QStringLiteral("Неизвестный статус"));
        (*booking)["status"] = str(status);
        return Reply::json(*booking);
    });

    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/waitlist"), [svc](Request &request) {
        Json entries = Json::array();
        for (const auto &entry : atLocation(*svc, "waitlist", loc(request))) {
            // Guests who were seated, cancelled or left stay in the state and are merely not
            // listed.
            if (text(entry, "status") == u"waiting")
                entries.push_back(entry);
        }
        return Reply::json({{"entries", entries}});
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/waitlist"), [svc](Request &request) {
        const Json body = request.json();
        // Trimming serves this test only: a name of spaces is refused, but an accepted one is
        // stored exactly as typed.
        if (text(body, "guestName").trimmed().isEmpty())
            return Reply::message(400, QStringLiteral("Укажите имя гостя"));
        if (number(body, "guests") < 1)
            return Reply::message(400, QStringLiteral("Укажите число гостей"));
        Json entry = {{"id", str(nextId(*svc, QStringLiteral("wait")))},
                      {"locationId", str(loc(request))},
                      {"guestName", body["guestName"]},
                      {"guestPhone", body.value("guestPhone", Json())},
                      {"guests", number(body, "guests")},
                      {"note", body.value("note", Json())},
                      {"status", "waiting"},
                      {"createdAt", str(nowIso())}};
        list(*svc, "waitlist").push_back(entry);
        return Reply::json(entry);
    });

    pos::route(service, "PATCH", QStringLiteral("/api/pos/{loc}/waitlist/{id}"), [svc](Request &request) {
        Json *entry = rowAt(*svc, "waitlist", request.params.value(QStringLiteral("id")), loc(request));
        if (!entry)
            return Reply::message(404, QStringLiteral("Гость не найден"));
        // "waiting" is among the accepted values, so a guest marked as gone by mistake can be put
        // back and shows up in the list again.
        static const QSet<QString> known = {u"waiting"_s, u"seated"_s, u"cancelled"_s, u"left"_s};
        const QString status = text(request.json(), "status");
        if (!known.contains(status))
            return Reply::message(400, QStringLiteral("Неизвестный статус"));
        (*entry)["status"] = str(status);
        return Reply::json(*entry);
    });

    // Whoever may take payments hands the waiters' cash in, as the till's
    // tiles test it; every open debt of the location is listed.
    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/waiter-debts"), [svc](Request &request) {
        VELK_CHECK(requireUser(*svc, userOf(request), QStringLiteral("order.pay")));
        Json debts = Json::array();
        // The loop takes each debt by value because `describeDebtOrder` adds keys to it.
        for (auto debt : atLocation(*svc, "waiterDebts", loc(request))) {
            // A debt with no `settled` key counts as open, so a recorded debt needs no flag until
            // it is handed in.
            if (debt.value("settled", false))
                continue;
            describeDebtOrder(*svc, debt);
            debts.push_back(debt);
        }
        return Reply::json({{"debts", debts}});
    });

    pos::route(
        service, "POST", QStringLiteral("/api/pos/{loc}/waiter-debts/{id}/settle"), [svc](Request &request) {
            const QString userId = userOf(request);
            VELK_CHECK(requireUser(*svc, userId, QStringLiteral("order.pay")));
            Json *debt = rowAt(*svc, "waiterDebts", request.params.value(QStringLiteral("id")), loc(request));
            if (!debt)
                return Reply::message(404, QStringLiteral("Долг не найден"));
            // The second attempt is refused and not repeated, so `settledBy` and `settledAt` keep
            // naming the person who took the cash first.
            if (debt->value("settled", false))
                return Reply::message(409, QStringLiteral("Долг уже принят"));
            (*debt)["settled"] = true;
            (*debt)["settledBy"] = str(userId);
            (*debt)["settledAt"] = str(nowIso());
            return Reply::json(*debt);
        });
}

void installLocationSettingRoutes(StandIn &service)
{
    StandIn *svc = &service;

    // Gives the location's array of product ids, creating the outer object and the array when they
    // are missing. The explicit `Json &` return type matters: without it the lambda would return a
    // copy, and the changes made by the two handlers below would be lost.
    auto stopList = [svc](const QString &locationId) -> Json & {
        Json &all = svc->state()["stopList"];
        if (!all.is_object())
            all = Json::object();
        Json &ids = all[str(locationId)];
        if (!ids.is_array())
            ids = Json::array();
        return ids;
    };

    pos::route(service, "POST", QStringLiteral("/api/stop-list"), [svc, stopList](Request &request) {
        const Json body = request.json();
        const QString locationId = text(body, "locationId");
        // Three different questions are asked before anything changes: whether the device works at
        // this location, whether the user belongs to it, and whether that user may manage the stop
        // list.
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, text(body, "userId"), locationId));
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("stoplist.manage")));
        const QString productId = text(body, "productId");
        if (!byId(list(*svc, "products"), productId))
            return Reply::message(404, QStringLiteral("Товар не найден"));
        Json &ids = stopList(locationId);
        // Stopping a product twice leaves one entry, so the answer lists each product once and one
        // DELETE is enough to bring it back.
        if (std::find(ids.begin(), ids.end(), Json(str(productId))) == ids.end())
            ids.push_back(str(productId));
        return Reply::json({{"productIds", ids}});
    });

    pos::route(service, "DELETE", QStringLiteral("/api/stop-list"), [svc, stopList](Request &request) {
        const QString locationId = request.queryValue(QStringLiteral("locationId"));
        VELK_CHECK(requireDevice(*svc, request, locationId));
        VELK_CHECK(requireStaff(*svc, request.queryValue(QStringLiteral("userId")), locationId));
        VELK_CHECK(requireUser(*svc, request.queryValue(QStringLiteral("userId")),
                               QStringLiteral("stoplist.manage")));
        Json &ids = stopList(locationId);
        // Round brackets are used on purpose with this type: in curly ones the single value may be
        // taken for a list, giving an array with the id in it that would equal no entry.
        const Json productId(str(request.queryValue(QStringLiteral("productId"))));
        // `remove` moves the entries to keep to the front and `erase` cuts off the rest. An id
        // that is not in the list changes nothing and is still answered with 204.
        ids.erase(std::remove(ids.begin(), ids.end(), productId), ids.end());
        return Reply::empty(204);
    });

    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/messages"), [svc](Request &request) {
        const QString userId = request.queryValue(QStringLiteral("userId"));
        Json messages = Json::array();
        for (Json message : list(*svc, "tillMessages")) {
            if (!forLocation(message, loc(request)))
                continue;
            const Json readBy = message.value("readBy", Json::array());
            // With no user in the query every message is shown as unread. `readBy` is then removed
            // from this copy, so a till sees whether its own user has read a message but not who
            // else has.
            message["read"] = !userId.isEmpty() &&
                              std::find(readBy.begin(), readBy.end(), Json(str(userId))) != readBy.end();
            message.erase("readBy");
            messages.push_back(message);
        }
        return Reply::json({{"messages", messages}});
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/messages/read"), [svc](Request &request) {
        const Json body = request.json();
        const QString userId = text(body, "userId");
        VELK_CHECK(requireStaff(*svc, userId, loc(request)));
        const Json ids = body.value("ids", Json::array());
        qint64 marked = 0;
        for (auto &message : list(*svc, "tillMessages")) {
            if (!forLocation(message, loc(request)) ||
                std::find(ids.begin(), ids.end(), message["id"]) == ids.end())
                continue;
            Json &readBy = message["readBy"];
            // A message that nobody has read may have no `readBy` yet; the `[]` above then creates
            // a null, which becomes an array here before it is searched.
            if (!readBy.is_array())
                readBy = Json::array();
            // Only new readings are counted: of three ids sent, one of them already read by this
            // user, `marked` is 2. Sending the same ids again gives 0 and adds no duplicates.
            if (std::find(readBy.begin(), readBy.end(), Json(str(userId))) == readBy.end()) {
                readBy.push_back(str(userId));
                ++marked;
            }
        }
        return Reply::json({{"marked", marked}});
    });

    // The pickup board of a location: its settings and the token of its
    // public page. The device's own location, or another of the same
    // organisation (`id`) for a user who manages locations.
    const auto boardTarget = [svc](const Request &request, const QString &userId,
                                   const QString &id) -> std::pair<QString, std::optional<Reply>> {
        // The answer is a pair in which either the location or the refusal is filled, and the
        // handlers must test the second before using the first. A status other than 0 is a
        // refusal.
        if (Reply no = requireUser(*svc, userId, QStringLiteral("settings.manage")); no.status)
            return {QString(), no};
        if (id.isEmpty() || id == loc(request))
            return {loc(request), std::nullopt};
        if (Reply no = requireUser(*svc, userId, QStringLiteral("locations.manage")); no.status)
            return {QString(), no};
        // An unknown location has an empty organisation, so emptiness is tested before the
        // comparison; otherwise two unknown ones would pass as the same organisation. Locations of
        // another organisation get the same 404 as ones that do not exist.
        if (organizationOf(*svc, id).isEmpty() ||
            organizationOf(*svc, id) != organizationOf(*svc, loc(request)))
            return {QString(), Reply::message(404, QStringLiteral("Точка не найдена"))};
        return {id, std::nullopt};
    };
    const auto boardRow = [svc](const QString &locationId) -> Json & {
        // The row is created with its token the first time anyone asks, so even a GET may write to
        // the state, and later requests find the same token. The returned reference leads into the
        // list and must not be held while another row is added.
        for (Json &row : list(*svc, "boards"))
            if (text(row, "locationId") == locationId)
                return row;
        list(*svc, "boards")
            .push_back({{"locationId", str(locationId)},
                        {"token", str(nextId(*svc, QStringLiteral("brd")))},
                        {"settings", Json::object()}});
        return list(*svc, "boards").back();
    };
    const auto boardAnswer = [svc](const Json &row, const QString &locationId) {
        const Json *org = byId(list(*svc, "organizations"), organizationOf(*svc, locationId));
        const Json &own = svc->state()["organization"];
        // A location whose organisation has no row in the list is shown with the single
        // `organization` object of the state.
        const Json &organisation = org ? *org : own;
        return Json{{"settings", row.value("settings", Json::object())},
                    {"token", row.value("token", std::string())},
                    {"orgName", organisation.value("name", std::string())},
                    {"orgLogo", organisation.value("logoUrl", Json())}};
    };

    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/board"),
               [boardTarget, boardRow, boardAnswer](Request &request) {
                   const auto [target, refusal] =
                       boardTarget(request, userOf(request), request.queryValue(QStringLiteral("id")));
                   if (refusal)
                       return *refusal;
                   return Reply::json(boardAnswer(boardRow(target), target));
               });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/board"),
               [svc, boardTarget, boardRow, boardAnswer](Request &request) {
                   const Json body = request.json();
                   const auto [target, refusal] =
                       boardTarget(request, text(body, "userId"), text(body, "id"));
                   if (refusal)
                       return *refusal;
                   Json &row = boardRow(target);
                   // `settings` and `rotate` are independent and one request may carry both.
                   // Settings replace the old ones whole, and a value that is not an object is
                   // refused before the token is touched.
                   if (body.contains("settings")) {
                       if (!body["settings"].is_object())
                           return Reply::message(400, QStringLiteral("Неверные настройки табло"));
                       row["settings"] = body["settings"];
                   }
                   // A new token cuts off every screen that showed the board by the old one.
                   if (body.value("rotate", false))
                       row["token"] = str(nextId(*svc, QStringLiteral("brd")));
                   return Reply::json(boardAnswer(row, target));
               });

    // The public board page: only the current token opens it.
    service.route("GET", QStringLiteral("/board/{token}"), [svc](Request &request) {
        const QString token = request.params.value(QStringLiteral("token"));
        for (const Json &row : list(*svc, "boards"))
            if (!token.isEmpty() && text(row, "token") == token)
                return Reply::json({{"locationId", row.value("locationId", Json())}});
        return Reply::message(404, QStringLiteral("Табло не найдено"));
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/board/sound"), [svc](Request &request) {
        const Upload upload = parseUpload(request);
        VELK_CHECK(checkUpload(*svc, upload));
        return Reply::json({{"url", str(storedName(*svc, QStringLiteral("board"), upload.fileName))}});
    });

    // One address does three things, told apart by the body: `order` sorts the location's
    // stations, `id` replaces one of them, and neither adds a new one. `order` is looked at first,
    // so a name or an id sent beside it is ignored.
    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/kitchen-stations"), [svc](Request &request) {
        const Json body = request.json();
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("settings.manage")));
        const QString locationId = loc(request);
        if (body.contains("order")) {
            // A new order of the location's stations: every one named once.
            Json mine = atLocation(*svc, "kitchenStations", locationId);
            const Json order = body["order"];
            if (!order.is_array() || order.size() != mine.size())
                return Reply::message(400, QStringLiteral("Неверный порядок станций"));
            Json sorted = Json::array();
            for (const auto &id : order) {
                Json *station =
                    id.is_string() ? byId(mine, QString::fromStdString(id.get<std::string>())) : nullptr;
                if (!station)
                    return Reply::message(400, QStringLiteral("Неверный порядок станций"));
                sorted.push_back(*station);
            }
            // Stations of all locations share one list, so the others keep their order and this
            // location's go to the end in the new one: A1, B1, A2 with the order A2, A1 becomes
            // B1, A2, A1. `atLocation` then reads them back in that order.
            Json others = Json::array();
            for (const auto &station : list(*svc, "kitchenStations")) {
                if (text(station, "locationId") != locationId)
                    others.push_back(station);
            }
            for (const auto &station : sorted)
                others.push_back(station);
            list(*svc, "kitchenStations") = others;
            return Reply::json({{"stations", sorted}});
        }
        if (text(body, "name").trimmed().isEmpty())
            return Reply::message(400, QStringLiteral("Укажите название станции"));
        Json station = body;
        // The body becomes the stored station, so the user who sent it is taken out and the
        // location of the address is put in.
        station.erase("userId");
        station["locationId"] = str(locationId);
        if (body.contains("id")) {
            // Going through `rowAt` means that an id from another location is answered with 404
            // and its station is not overwritten. The found row is replaced whole, so fields that
            // were not sent are lost.
            Json *existing = rowAt(*svc, "kitchenStations", text(body, "id"), locationId);
            if (!existing)
                return Reply::message(404, QStringLiteral("Станция не найдена"));
            *existing = station;
        } else {
            station["id"] = str(nextId(*svc, QStringLiteral("ks")));
            list(*svc, "kitchenStations").push_back(station);
        }
        return Reply::json({{"station", station}});
    });

    pos::route(service, "DELETE", QStringLiteral("/api/pos/{loc}/kitchen-stations"), [svc](Request &request) {
        VELK_CHECK(requireUser(*svc, userOf(request), QStringLiteral("settings.manage")));
        Json &stations = list(*svc, "kitchenStations");
        const std::string id = str(request.queryValue(QStringLiteral("id")));
        const std::string locationId = str(loc(request));
        for (auto it = stations.begin(); it != stations.end(); ++it) {
            if (it->value("id", std::string()) == id &&
                it->value("locationId", std::string()) == locationId) {
                // Erasing makes the loop's iterator invalid, so the handler returns at once and
                // must not go round again.
                stations.erase(it);
                return Reply::json({{"ok", true}});
            }
        }
        return Reply::json({{"error", "Станция не найдена"}}, 404);
    });

    auto receiptOf = [svc](const QString &locationId) -> Json & {
        Json *settings = nullptr;
        for (auto &row : list(*svc, "receiptSettings")) {
            if (text(row, "locationId") == locationId)
                settings = &row;
        }
        if (!settings) {
            // The first request for a location adds its row. The pointer is taken after the
            // `push_back`, because adding to the list may move its rows in memory.
            list(*svc, "receiptSettings").push_back({{"locationId", str(locationId)}});
            settings = &list(*svc, "receiptSettings").back();
        }
        return *settings;
    };

    // The stored object without the stand-in's own key.
    auto settingsOf = [receiptOf](const QString &locationId) {
        // A copy is made, although `receiptOf` gives a reference: `locationId` is how the row is
        // found again, and erasing it in the state would lose the location's settings.
        Json settings = receiptOf(locationId);
        settings.erase("locationId");
        return settings;
    };

    pos::route(service, "GET", QStringLiteral("/api/pos/{loc}/receipt"), [svc, settingsOf](Request &request) {
        VELK_CHECK(requireStaff(*svc, userOf(request), loc(request)));
        // Stays null when the organisation is not found or has no logo, so the key is present in
        // the answer either way.
        Json orgLogo;
        if (const Json *org = byId(list(*svc, "organizations"), organizationOf(*svc, loc(request)))) {
            if (org->contains("logoUrl"))
                orgLogo = (*org)["logoUrl"];
        }
        return Reply::json({{"settings", settingsOf(loc(request))}, {"orgLogo", orgLogo}});
    });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/receipt"),
               [svc, receiptOf, settingsOf](Request &request) {
                   const Json body = request.json();
                   VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("settings.manage")));
                   // The raster made at the upload, looked up first: noting it
                   // below must not move the rows of the settings list.
                   std::optional<Json> raster;
                   const bool logoSent = body.contains("logoUrl");
                   if (logoSent && body["logoUrl"].is_string()) {
                       const Json &made = std::as_const(svc->state())["logoRasters"];
                       const auto found =
                           made.is_object() ? made.find(body["logoUrl"].get<std::string>()) : made.end();
                       if (made.is_object() && found != made.end())
                           raster = *found;
                   }
                   Json &settings = receiptOf(loc(request));
                   for (auto it = body.begin(); it != body.end(); ++it) {
                       // The settings are merged key by key, so a body with one field changes that
                       // field and keeps the rest. `locationId` is skipped because it ties the row
                       // to its location, and `logoRaster` because it comes only from the upload,
                       // not from the till.
                       if (it.key() != "userId" && it.key() != "locationId" && it.key() != "logoRaster")
                           settings[it.key()] = it.value();
                   }
                   // The raster has to follow the logo: a `logoUrl` known from an upload brings
                   // its raster with it, and a null one removes the raster together with the
                   // picture. A body that does not mention the logo leaves the raster alone.
                   if (raster)
                       settings["logoRaster"] = *raster;
                   else if (logoSent && body["logoUrl"].is_null())
                       settings.erase("logoRaster");
                   return Reply::json({{"settings", settingsOf(loc(request))}});
               });

    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/receipt/logo"), [svc](Request &request) {
        const Upload upload = parseUpload(request);
        VELK_CHECK(checkUpload(*svc, upload));
        // The raster is made before anything is stored, so a file that cannot be read as a picture
        // leaves no trace. Saving the receipt settings later does not decode the picture again.
        const std::optional<Json> raster = LogoRaster::fromPicture(upload.bytes);
        if (!raster)
            return Reply::json({{"error", "Не удалось прочитать картинку"}}, 400);
        // A name of plain characters alone: the address the till is given
        // reads back as the same name, whatever the picker called the file.
        const QString name = nextId(*svc, QStringLiteral("file")) + u'-' + safeFileName(upload.fileName);
        // The raster is kept under the full address and the bytes under the bare name. The till
        // sends the address back as `logoUrl`, by which the settings handler finds the raster,
        // while the download route sees only the name.
        const std::string url = str(QStringLiteral("/uploads/logo/") + name);
        Json &made = svc->state()["logoRasters"];
        if (!made.is_object())
            made = Json::object();
        made[url] = *raster;
        keepFile(*svc, kLogoFiles, name, upload.bytes);
        return Reply::json({{"url", url}});
    });

    // The logos as they came, for the layout screen's thumbnail.
    service.route("GET", QStringLiteral("/uploads/logo/{name}"), [svc](Request &request) {
        return keptFile(*svc, kLogoFiles, request.params.value(QStringLiteral("name")), true);
    });
}

void installHelpRoutes(StandIn &service)
{
    StandIn *svc = &service;

    // The help of a language from its data file; the languages without one
    // are answered in English.
    pos::route(service, "GET", QStringLiteral("/api/help"), [](Request &request) {
        static const QStringList written{u"ru"_s, u"uz"_s, u"en"_s, u"ar"_s};
        QString locale = request.queryValue(QStringLiteral("locale"));
        // The locale becomes part of a file name below, so anything outside the list is replaced
        // first: "de" reads the English file, and so does a missing locale.
        if (!written.contains(locale))
            locale = u"en"_s;
        QFile file(u":/standin/help-"_s + locale + u".json"_s);
        if (!file.open(QIODevice::ReadOnly))
            return Reply::message(500, QStringLiteral("Справка недоступна"));
        // The last argument turns exceptions off: broken JSON gives a discarded value, which the
        // next test answers with 500, and nothing is thrown out of the handler.
        const Json content = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (content.is_discarded())
            return Reply::message(500, QStringLiteral("Справка недоступна"));
        return Reply::json(content);
    });

    // The assistant reads the location's paid orders of the period and
    // answers from them; the language model itself is not played. A control
    // switch (`aiKeyMissing`) plays a service without its key, and a daily
    // quota per location (`aiDailyLimit`, 50 unless set) is counted.
    pos::route(service, "POST", QStringLiteral("/api/pos/{loc}/ai"), [svc](Request &request) {
        const Json body = request.json();
        VELK_CHECK(requireUser(*svc, text(body, "userId"), QStringLiteral("reports.view")));
        auto refusedWith = [](int status, const char *code, const QString &error) {
            return Reply::json({{"error", str(error)}, {"code", code}}, status);
        };
        if (svc->state().value("aiKeyMissing", false) == true)
            return refusedWith(409, "no_key", u"ANTHROPIC_API_KEY is not set"_s);
        const qint64 days = number(body, "periodDays");
        if (days < 1 || days > 365)
            return refusedWith(400, "bad_period", u"Период от 1 до 365 дней"_s);
        // A missing question is fine and asks for the plain summary; one that is present but blank
        // is a mistake and is refused. The limit applies to the trimmed text, and exactly 1000
        // characters pass.
        const bool asked = body.contains("question");
        const QString question = text(body, "question").trimmed();
        if (asked && (question.isEmpty() || question.size() > 1000))
            return refusedWith(400, "bad_question", u"Вопрос пустой или слишком длинный"_s);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The day is counted at UTC+5, so the quota starts afresh at 19:00 UTC: 18:59 UTC is still
        // 23:59 of the old day. The hours of the sales below use the same offset.
        const QString today = now.toOffsetFromUtc(5 * 3600).date().toString(Qt::ISODate);
        Json &usage = svc->state()["aiUsage"][str(loc(request))];
        // One counter per location is enough: it carries its day, and the first request of another
        // day, or the first ever, starts it again from 0.
        if (!usage.is_object() || usage.value("day", std::string()) != today.toStdString())
            usage = Json{{"day", str(today)}, {"count", 0}};
        const qint64 limit = svc->state().value("aiDailyLimit", qint64(50));
        // With a limit of 50 the fiftieth request finds a count of 49 and passes; the next one
        // finds 50 and gets 429. A limit of 0 refuses everything.
        if (usage.value("count", qint64(0)) >= limit)
            return refusedWith(429, "daily_limit", u"Дневной лимит исчерпан"_s);
        // Counted before the orders are read, so a request that ends in "no_sales" uses up one of
        // the day's tries. Those refused above for a bad period or question do not.
        usage["count"] = usage.value("count", qint64(0)) + 1;

        // The period is a run of whole 24-hour days back from this moment, not calendar days: 1
        // day asked for at 15:00 starts at 15:00 yesterday.
        const QDateTime since = now.addDays(-days);
        qint64 orders = 0;
        qint64 sales = 0;
        QMap<int, qint64> byHour;
        for (const auto &order : list(*svc, "orders")) {
            if (text(order, "locationId") != loc(request) || !order.value("paid", false))
                continue;
            QString at = text(order, "paidAt");
            // The first time that is not empty wins, in this order, with `paidAt` ahead of them
            // all. The order runs from the time nearest the payment back to the creation.
            for (const char *key : {"closedAt", "receivedAt", "createdAt"})
                at = at.isEmpty() ? text(order, key) : at;
            const QDateTime when = QDateTime::fromString(at, Qt::ISODateWithMs);
            // An order whose time cannot be read is not dropped: it counts in the number of orders
            // and the sales of any period, but has no hour to be added to.
            if (when.isValid() && when < since)
                continue;
            ++orders;
            sales += number(order, "total");
            // `byHour[...]` starts a new hour at 0. The hour is the one at UTC+5, so a sale at
            // 20:30 UTC is added to hour 1.
            if (when.isValid())
                byHour[when.toOffsetFromUtc(5 * 3600).time().hour()] += number(order, "total");
        }
        if (orders == 0)
            return refusedWith(422, "no_sales", u"Нет продаж за период"_s);
        // The sum is divided as whole numbers, so the remainder is dropped and not rounded:
        // 1234567 is shown as 12345.
        QString answer = u"За %1 дн.: заказов %2, выручка %3."_s.arg(days).arg(orders).arg(sales / 100);
        // The sentence about the best hour is left out when no counted order has a readable time;
        // `firstKey` must not be called on an empty map.
        if (!byHour.isEmpty()) {
            int best = byHour.firstKey();
            // The map goes through the hours in rising order and only a greater sum replaces the
            // best, so the earlier hour wins a tie: 300 at 12, 500 at 13 and 500 at 19 give 13.
            for (auto it = byHour.begin(); it != byHour.end(); ++it)
                best = it.value() > byHour[best] ? it.key() : best;
            // Hours are padded to two digits, so 9 reads "с 09:00 до 10:00". The last hour of the
            // day, 23, ends at 24:00.
            answer += u" Больше всего продаж с %1:00 до %2:00."_s.arg(best, 2, 10, QChar(u'0'))
                          .arg(best + 1, 2, 10, QChar(u'0'));
        }
        // The question is joined on after the numbers have been filled in. Were it part of the
        // pattern, a "%1" typed by the user would be taken for a placeholder.
        if (asked)
            answer = u"Вы спросили: «"_s + question + u"». "_s + answer;
        return Reply::json({{"text", str(answer)}});
    });
}

} // namespace

// The one function here that can be called from outside; the rest is in the unnamed namespace. It
// only registers handlers and touches no rows itself. The four groups share nothing but the
// service and its state, through which one group sees the changes of another, such as the floor
// saved by one and the bookings that name its tables.
void installTablesRoutes(StandIn &service)
{
    installFloorRoutes(service);
    installBookingRoutes(service);
    installLocationSettingRoutes(service);
    installHelpRoutes(service);
}

} // namespace standin
