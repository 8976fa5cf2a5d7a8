// Stock and purchasing: suppliers, purchase orders, balances and movements,
// lots, stock counts, and transfers of goods between locations.

#include "core/service/stock_requests.h"
#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"
#include "core/service/office_collection.h"
#include "core/service/wire_time.h"

#include <utility>

namespace velk::core {

namespace {

// Builds the requests for suppliers, purchase orders, stock, stock counts and transfers, and
// unwraps their answers. Steps on an existing row, such as receive or cancel, share one shape:
// this helper makes a body with the user, the row's id and the step's name, the method adds what
// the step needs, and a PATCH carries it to the collection's address. Transfers differ:
// transfersPath() builds their addresses, and their raw answers go through answer::transfer, while
// the other methods use send, getMap or getList.
Json action(const QString &userId, const QString &id, const char *name)
{
    return Json{{"userId", userId}, {"id", id}, {"action", name}};
}

using QueryItems = QList<std::pair<QString, QString>>;

// The transfers address with its query in the given order, each name and
// value encoded as a form query component; no query without items.
QString transfersPath(const QString &posPath, const QueryItems &items = {})
{
    QString path = posPath + QStringLiteral("/transfers");
    // The first item is preceded by '?' and later ones by '&': userId=7 and view=form give
    // "/transfers?userId=7&view=form".
    QChar separator = u'?';
    for (const auto &[name, value] : items) {
        path += separator + url::form(name) + u'=' + url::form(value);
        separator = u'&';
    }
    return path;
}

} // namespace

// ---- suppliers and purchase orders ------------------------------------------------

QCoro::Task<Json> StockRequests::updateSupplier(QString id, Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/suppliers");
    // This one body leads with the row's id.
    Json body{{"id", id}, {"userId", userId}};
    // The loop ends at fields.end(), so it relies on reqObject handing back `fields` itself;
    // iterators of a copy could not be compared with it.
    for (auto it = json::reqObject(fields, "fields").begin(); it != fields.end(); ++it) {
        // The arguments win over the same keys in `fields`: with id "4" and fields
        // {"id":"9","note":"x"} the body keeps id "4" and gains only the note.
        if (it.key() != "id" && it.key() != "userId")
            body[it.key()] = it.value();
    }
    co_return answer::objectMember(co_await send(QStringLiteral("PATCH"), path, body), "supplier");
}

QCoro::Task<QString> StockRequests::createPurchaseOrder(Json fields, QString userId)
{
    const QString path = posPath() + QStringLiteral("/purchase-orders");
    const Json reply = co_await send(QStringLiteral("POST"), path, bodies::withUser(userId, fields));
    // Only the new order's id is returned; the answer must hold it as text, and its other members
    // are dropped.
    co_return json::req<QString>(reply, "id");
}

QCoro::Task<Json> StockRequests::purchaseOrderDetail(QString id, QString userId)
{
    const QString path =
        posPath() + QStringLiteral("/purchase-orders") + OfficeCollection::rowQuery(id, userId);
    co_return answer::objectMember(co_await getMap(path), "purchaseOrder");
}

QCoro::Task<Json> StockRequests::markPurchaseOrderOrdered(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/purchase-orders");
    // This step needs nothing beyond the common body, and the answer is returned whole, unlike
    // purchaseOrderDetail, which takes out one member.
    co_return co_await send(QStringLiteral("PATCH"), path, action(userId, id, "order"));
}

QCoro::Task<Json> StockRequests::receivePurchaseOrder(QString id, QDate invoiceDate, QString invoiceNumber,
                                                      Json lines, QString userId)
{
    const QString path = posPath() + QStringLiteral("/purchase-orders");
    Json body = action(userId, id, "receive");
    // The lines are passed on as given, with no check here of their shape or of an empty list.
    body["lines"] = lines;
    // A number of blanks only is trimmed to "" and still sent, so the key is present in every
    // receive body.
    body["invoiceNumber"] = invoiceNumber.trimmed();
    body["invoiceDate"] = wire::dayKey(invoiceDate);
    co_return co_await send(QStringLiteral("PATCH"), path, body);
}

QCoro::Task<Json> StockRequests::updatePurchaseOrderInvoice(QString id, QDate invoiceDate,
                                                            QString invoiceNumber, QString userId)
{
    const QString path = posPath() + QStringLiteral("/purchase-orders");
    // Carries the same invoice number and date as receiving but no lines; the step's name tells
    // the two requests apart.
    Json body = action(userId, id, "invoice");
    body["invoiceNumber"] = invoiceNumber.trimmed();
    body["invoiceDate"] = wire::dayKey(invoiceDate);
    co_return co_await send(QStringLiteral("PATCH"), path, body);
}

QCoro::Task<Json> StockRequests::cancelPurchaseOrder(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/purchase-orders");
    co_return co_await send(QStringLiteral("PATCH"), path, action(userId, id, "cancel"));
}

// ---- balances, movements and lots -------------------------------------------------

QString StockRequests::stockMovementsPath(const std::optional<QDateTime> &from, const QString &productId,
                                          const std::optional<QDateTime> &to, const QString &userId) const
{
    // userQuery() has to come first because it opens the query; everything after it is joined with
    // '&'.
    QString path = posPath() + QStringLiteral("/stock/movements") + OfficeCollection::userQuery(userId) +
                   QStringLiteral("&productId=") + url::form(productId);
    // The range needs both ends. With only `from` or only `to`, neither is sent and the path names
    // just the user and the product.
    if (from && to) {
        path += QStringLiteral("&from=") + url::form(wire::utcIso(*from)) + QStringLiteral("&to=") +
                url::form(wire::utcIso(*to));
    }
    return path;
}

QCoro::Task<Json> StockRequests::stockMovements(std::optional<QDateTime> from, QString productId,
                                                std::optional<QDateTime> to, QString userId)
{
    co_return co_await getMap(stockMovementsPath(from, productId, to, userId));
}

QCoro::Task<Json> StockRequests::postStockMovement(QString productId, Decimal quantity, QString type,
                                                   QString userId, std::optional<qint64> costPerUnit,
                                                   std::optional<QDate> expiresAt,
                                                   std::optional<QString> note)
{
    const QString path = posPath() + QStringLiteral("/stock");
    // `action` here names the kind of posting and there is no row id, so the body is not built
    // with action(). The quantity takes its wire form from Decimal.
    Json body{{"userId", userId},
              {"action", "movement"},
              {"productId", productId},
              {"type", type},
              {"quantity", quantity.toJson()}};
    // Tests presence and not value, so a cost of 0 is sent as 0, while none leaves the key out.
    if (costPerUnit)
        body["costPerUnit"] = *costPerUnit;
    // Presence is tested before trimming: a note of blanks goes out as "", and only an absent one
    // drops the key.
    if (note)
        body["note"] = note->trimmed();
    if (expiresAt)
        body["expiresAt"] = wire::dayKey(*expiresAt);
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> StockRequests::postProduction(QString productId, Decimal quantity, QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock");
    // Goes to the same address as postStockMovement; the `action` value is what separates them. No
    // type, cost, note or expiry can be given here.
    const Json body{{"userId", userId},
                    {"action", "production"},
                    {"productId", productId},
                    {"quantity", quantity.toJson()}};
    co_return co_await send(QStringLiteral("POST"), path, body);
}

QCoro::Task<Json> StockRequests::stockExpiry(int days, QString userId)
{
    // `days` is not bounded here, so zero or a negative number reaches the service unchanged. Only
    // the `lots` list of the answer is asked for.
    co_return co_await getList(posPath() + QStringLiteral("/stock/expiry") +
                                   OfficeCollection::userQuery(userId) + QStringLiteral("&days=") +
                                   QString::number(days),
                               QStringLiteral("lots"));
}

// ---- stock counts -----------------------------------------------------------------

QCoro::Task<QString> StockRequests::startStockCount(QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock-counts");
    const Json body{{"userId", userId}};
    // The id returned here is what the other stock count methods take to name the count.
    co_return json::req<QString>(co_await send(QStringLiteral("POST"), path, body), "id");
}

QCoro::Task<Json> StockRequests::stockCountDetail(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock-counts") + OfficeCollection::rowQuery(id, userId);
    co_return answer::objectMember(co_await getMap(path), "stockCount");
}

QCoro::Task<Json> StockRequests::saveStockCountLines(QString id, Json lines, QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock-counts");
    // Differs from the body of completeStockCount only by lacking the `complete` key, so adding
    // that key here would turn a save into a completion.
    const Json body{{"userId", userId}, {"id", id}, {"lines", lines}};
    co_return co_await send(QStringLiteral("PATCH"), path, body);
}

QCoro::Task<Json> StockRequests::completeStockCount(QString id, Json lines, QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock-counts");
    // The lines and the flag share one body, so the last figures and the completion reach the
    // service together.
    const Json body{{"userId", userId}, {"id", id}, {"lines", lines}, {"complete", true}};
    co_return co_await send(QStringLiteral("PATCH"), path, body);
}

QCoro::Task<Json> StockRequests::reopenStockCount(QString id, QString userId)
{
    const QString path = posPath() + QStringLiteral("/stock-counts");
    co_return co_await send(QStringLiteral("PATCH"), path, action(userId, id, "reopen"));
}

// ---- transfers --------------------------------------------------------------------

QCoro::Task<Json> StockRequests::transfers(QString userId)
{
    const QString path = transfersPath(posPath(), {{QStringLiteral("userId"), userId}});
    // The whole checked answer is returned, so the caller picks the list out of it.
    co_return answer::transfer(co_await request("GET", path));
}

QCoro::Task<Json> StockRequests::transferDetail(QString id, QString userId)
{
    const QString path =
        transfersPath(posPath(), {{QStringLiteral("userId"), userId}, {QStringLiteral("id"), id}});
    // Order matters: answer::transfer first turns the raw answer into JSON, and only then can the
    // `transfer` member be taken out.
    co_return answer::objectMember(answer::transfer(co_await request("GET", path)), "transfer");
}

QCoro::Task<Json> StockRequests::transferItems(QString userId)
{
    // Same address and method as transfers(); the added view=form item is the only difference in
    // the request.
    const QString path = transfersPath(
        posPath(), {{QStringLiteral("userId"), userId}, {QStringLiteral("view"), QStringLiteral("form")}});
    const Json reply = answer::transfer(co_await request("GET", path));
    // An answer without `items` counts as an empty list, so callers always iterate an array;
    // otherwise the member goes through objectListMember.
    if (json::isAbsent(reply, "items"))
        co_return Json::array();
    co_return answer::objectListMember(reply, "items");
}

QCoro::Task<Json> StockRequests::sendTransfer(Json lines, QString note, QString toLocationId, QString userId)
{
    const QString path = transfersPath(posPath());
    // When writing, the user travels in the body, so the path is built without items and has no
    // '?'.
    const Json body{{"userId", userId},
                    {"toLocationId", toLocationId},
                    {"lines", lines},
                    {"note", bodies::textOrNull(note)}};
    co_return answer::transfer(co_await request("POST", path, body));
}

QCoro::Task<Json> StockRequests::receiveTransfer(QString id, Json lines, QString userId)
{
    const QString path = transfersPath(posPath());
    Json body = action(userId, id, "receive");
    // The received lines are added to the common body; cancelTransfer sends that body with nothing
    // added.
    body["lines"] = lines;
    co_return answer::transfer(co_await request("PATCH", path, body));
}

QCoro::Task<Json> StockRequests::cancelTransfer(QString id, QString userId)
{
    const QString path = transfersPath(posPath());
    co_return answer::transfer(co_await request("PATCH", path, action(userId, id, "cancel")));
}

} // namespace velk::core
