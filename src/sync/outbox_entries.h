#pragma once

#include "core/json.h"
#include "core/service/close_tab_extras.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace velk::sync {

// The outbox's entries: what each kind of queued operation holds, how it is
// built, and which request replays it.
//
// An entry is a JSON object that carries the operation's `clientUuid`, the
// service's idempotency key. A new order is the order JSON itself (no
// `_kind`); every other entry names its `_kind`. Typed kinds carry their own
// fields; generic kinds carry `_method`, `_path` and `body` plus the keys the
// overlays read. Keys that begin with an underscore are the store's own and
// never reach the service.
namespace outbox {

namespace kind {
inline constexpr char itemsStatus[] = "items_status";
inline constexpr char orderStatus[] = "order_status";
inline constexpr char precheck[] = "precheck";
inline constexpr char closeTab[] = "close_tab";
inline constexpr char cash[] = "cash";
inline constexpr char cancelOrder[] = "cancel_order";
inline constexpr char fireCourse[] = "fire_course";
inline constexpr char payGuest[] = "pay_guest";
inline constexpr char merge[] = "merge";
inline constexpr char moveItem[] = "move_item";
inline constexpr char refund[] = "refund";
inline constexpr char openShift[] = "open_shift";
inline constexpr char closeShift[] = "close_shift";
} // namespace kind

// The entry's `_kind`; none for a new order (or a kind that is not text).
std::optional<QString> kindOf(const Json &entry);
// The entry's `clientUuid` when it is a text.
std::optional<QString> clientUuidOf(const Json &entry);
// Every entry but kitchen item states, order status changes, pre-checks and
// course firing: a new order counts.
bool isMoney(const Json &entry);
// Refused entries of these kinds are dropped rather than kept as rejected.
bool droppedWhenRefused(const Json &entry);
// The entry without the store's own keys (those beginning with "_").
Json withoutOwnKeys(const Json &entry);

// An order's `id` when it is a text, else "client:" and its `clientUuid`:
// names an order the service may not have stored yet.
QString orderRef(const Json &order);

// ---- builders ----
// Each builds one complete entry with a new clientUuid unless one is given,
// stamped with the current time of the injectable clock (UTC, "Z").

Json itemsStatus(const QString &orderId, const QStringList &itemIds, const QString &status);
// `userId` none is written as null: the key is always present.
Json orderStatus(const QString &orderId, const QString &status, const std::optional<QString> &userId);
Json precheck(const QString &orderId);

struct CloseTab
{
    QString clientUuid; // the caller's: the same one a direct attempt used
    QString tableId;
    QString userId;
    Json payments = Json::array(); // {method, amount} as the payment dialog gave them
    qint64 total = 0;
    qint64 tip = 0;
    qint64 serviceCharge = 0;
    QStringList expectOrderIds;
    QStringList expectClientUuids;
};
Json closeTab(const CloseTab &op);

// The cash action's body (clientUuid, type, amount, note, userId) with the
// kind and the shift added.
Json cashOp(const QString &shiftId, const Json &body);

// A generic entry: POST `path` with a copy of `body` carrying the entry's
// clientUuid, then every overlay key at the top level (an overlay key wins).
Json generic(const QString &kindName, const QString &path, const Json &body, const Json &overlay,
             const std::optional<QString> &clientUuid = {});

Json cancelOrder(const QString &orderRef, const QString &reason, const std::optional<QString> &tableId,
                 qint64 total);

struct FireCourse
{
    int course = 0;
    Json items = Json::array(); // the fired item objects; each copy gets `firedAt`
    QString orderRef;
    QString tableId;
    QString userId;
    std::optional<QString> clientUuid; // a new one when none is given
};
Json fireCourse(const FireCourse &op);

struct PayGuest
{
    qint64 amount = 0;
    QString clientUuid;
    QStringList expectClientUuids;
    QStringList expectOrderIds;
    int guest = 0;
    Json payments = Json::array();
    QString tableId;
    QString userId;
};
Json payGuest(const PayGuest &op);

struct Merge
{
    QString orderRef; // the target order
    QString fromTableId;
    Json items = Json::array(); // the moved item objects
    QString sourceRef;
    QString tableId; // the target table
    QString userId;
    // The caller's when a direct merge already went out under it; else new.
    std::optional<QString> clientUuid;
};
Json merge(const Merge &op);

struct MoveItem
{
    QString tableId; // the source table
    Json item;       // must have a text `id`
    QString orderId;
    QString toTableId;
    QString toTableName;
    QString userId;
    // The caller's when a direct move already went out under it; else new.
    std::optional<QString> clientUuid;
};
// Throws JsonShapeError when the item has no text `id`.
Json moveItem(const MoveItem &op);

struct Refund
{
    qint64 amount = 0;
    QString clientUuid;
    QString method;
    qint64 number = 0;
    QString orderId;
    QString reason;
    QString userId;
};
Json refund(const Refund &op);

// The shift's offline id is the entry's clientUuid; the body has no other.
Json openShift(const QString &shiftId, const QString &locationId, const QString &openedById,
               qint64 openingCash, const QString &openedAt);
// `clientUuid` is the closing's own: the one a direct closing that got no
// answer already sent.
Json closeShift(const QString &shiftId, qint64 countedCash, const QString &closedById,
                const QString &closedAt, const QString &clientUuid);

// ---- replay ----

// An entry that cannot be sent: a required member missing or of the wrong
// type for its kind. The text names the member.
class MalformedEntry : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one request that replays an entry.
struct ReplayCall
{
    enum class Via {
        Order,       // OrderRequests::postOrder(body)
        Cash,        // ShiftRequests::postCashOp(shiftId, body)
        ItemsStatus, // OrderRequests::setItemsStatus
        OrderStatus, // OrderRequests::setOrderStatus
        CloseTab,    // OrderRequests::closeTab
        Send,        // method, path and body through the client's send rule
    };
    Via via = Via::Send;
    QString method = QStringLiteral("POST");
    QString path;
    Json body = Json::object();
    QString orderId;
    QString tableId;
    QString shiftId;
    QString status;
    QStringList itemIds;
    std::optional<QString> userId;
    std::optional<QString> clientUuid;
    Json payments = Json::array();
    CloseTabExtras extras;
};

// The request for the entry, after checking its kind's required members.
// Throws MalformedEntry.
ReplayCall replayCallFor(const Json &entry);

} // namespace outbox

} // namespace velk::sync
