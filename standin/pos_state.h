#pragma once

#include "standin.h"

#include <optional>

// Returns the refusal of a check (a Reply with a status) from a route handler.
#define VELK_CHECK(expr)                                                                                     \
    do {                                                                                                     \
        ::standin::Reply check_ = (expr);                                                                    \
        if (check_.status)                                                                                   \
            return check_;                                                                                   \
    } while (0)

// Shared pieces of the till and tables routes: the stored orders, the device
// check, ids, and the upload form.
namespace standin::pos {

// Registers a route whose handler finds every state list of these routes in
// place: nothing adds a top-level key while a handler holds a reference into
// the state.
void route(StandIn &service, const QByteArray &method, const QString &pattern, StandIn::Handler handler);

// state()[key] as an array (made so when absent).
Json &list(StandIn &service, const char *key);
// The element of an array whose "id" is the given text.
Json *byId(Json &array, const QString &id);
// "<prefix>-<n>", counting per prefix across the whole state.
QString nextId(StandIn &service, const QString &prefix);
QString nowIso();
// Today's day key at the service's business offset (UTC+5).
QString todayKey();

// A query value read as a form does: "+" is a space, "%2B" a plus sign.
QString formValue(const Request &request, const QString &key);

QString text(const Json &object, const char *key);
qint64 number(const Json &object, const char *key);

// The device's token must belong to the location: 401 without a known token,
// 403 for another location's. Status 0 when allowed.
Reply requireDevice(const StandIn &service, const Request &request, const QString &locationId);
// The named user must hold the permission (an owner holds every one).
Reply requireUser(const StandIn &service, const QString &userId, const QString &permission);
// The named user must be a staff member of the location.
Reply requireStaff(const StandIn &service, const QString &userId, const QString &locationId);

// An order by its service id or by "client:<clientUuid>".
Json *findOrder(StandIn &service, const QString &ref);
// What a stored line costs: unit price times quantity, half away from zero.
qint64 lineAmount(const Json &line);
// Not yet paid in full and not cancelled: still part of the table's tab.
bool isOpenTabOrder(const Json &order);
// A product's multilingual name; {"ru": "?"} for one the menu does not know.
Json productName(StandIn &service, const QString &productId);
// The table's open tab, built from the stored orders and guest payments.
Json tabOf(StandIn &service, const QString &tableId);
const Json *tableById(StandIn &service, const QString &tableId);

// The cash among payments.
qint64 cashIn(const Json &payments);
// What a return without a receipt gave back: each item's price times its
// quantity (to thousandths), rounded half away from zero as a till line is.
qint64 returnAmount(const Json &goodsReturn);

// A repeated write with a known clientUuid answers what the first one did.
std::optional<Reply> replayed(StandIn &service, const Json &clientUuid);
Reply remember(StandIn &service, const Json &clientUuid, const Reply &reply);

// One multipart/form-data request: the `userId` field and the `file` part.
struct Upload
{
    bool ok = false; // the body parsed as a form with a file part
    QString userId;
    QString fileName;
    QByteArray bytes;
};
Upload parseUpload(const Request &request);
// The largest upload the service takes.
constexpr qsizetype kMaxUpload = 5 * 1024 * 1024;

} // namespace standin::pos
