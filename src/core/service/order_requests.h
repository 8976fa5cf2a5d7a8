#pragma once

#include "core/service/close_tab_extras.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QStringList>

namespace velk::core {

// Orders at the till: sending, statuses, tabs, payments, holds, banquets and
// deliveries.
class OrderRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit OrderRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // Arguments are taken by value: a task may be awaited after the caller's
    // temporaries are gone.

    // Orders. `orderId` may be a "client:<uuid>" reference to an order the
    // service has not numbered yet.

    // The order JSON as TillOrder::toApi made it. Not bound to the location.
    QCoro::Task<Json> postOrder(Json order);
    QCoro::Task<Json> setOrderStatus(QString orderId, QString status, std::optional<QString> userId = {},
                                     std::optional<QString> cancelReason = {},
                                     std::optional<QString> clientUuid = {});
    using CloseTabExtras = velk::core::CloseTabExtras;
    QCoro::Task<Json> closeTab(QString tableId, Json payments, QString userId, CloseTabExtras extras);
    QCoro::Task<Json> closeTab(QString tableId, Json payments, QString userId);
    QCoro::Task<Json> setItemsStatus(QString orderId, QStringList itemIds, QString status,
                                     std::optional<QString> clientUuid = {});
    // Refused for every status of 300 or more.
    QCoro::Task<> payOrder(QString orderId, Json payments, qint64 serviceCharge, qint64 tip, QString userId);
    QCoro::Task<Json> prepayOrder(QString orderId, Json payments, QString userId);
    // Without a course the service fires the next one. Refused for 300 or more.
    // `clientUuid`: the outbox entry's that would stand in for this request,
    // so that a firing the service took but whose answer was lost is not
    // fired again when the entry replays.
    QCoro::Task<> fireCourse(QString orderId, QString userId, std::optional<int> course = {},
                             std::optional<QString> clientUuid = {});
    QCoro::Task<> removeOrderItem(QString orderId, QString itemId, QString reason);
    // `clientUuid`: the key of the outbox entry that may stand in for this
    // request, so that the service takes a replay after a lost answer once.
    QCoro::Task<Json> moveOrderItem(QString orderId, QString itemId, QString targetTableId, QString userId,
                                    std::optional<QString> clientUuid = {});
    // The source order's lines join the target's; both are references.
    QCoro::Task<Json> mergeOrder(QString targetRef, QString sourceRef, QString userId,
                                 std::optional<QString> clientUuid = {});
    QCoro::Task<Json> payTableGuest(QString tableId, int guest, QString clientUuid, Json payments,
                                    QString userId);
    QCoro::Task<Json> fetchActiveOrders();
    // The offline store's orders feed: the same list read by the list rule
    // (anything but 200 fails as "<path> <status>"; the body's list, else its
    // `orders`, else empty).
    QCoro::Task<Json> ordersFeed();
    QCoro::Task<Json> fetchUnpaidChecks();
    QCoro::Task<Json> fetchBanquets();
    QCoro::Task<Json> fetchDeliveries();
    QCoro::Task<Json> setDeliveryStatus(QString orderId, QString status, QString userId,
                                        std::optional<QString> courierId = {});
    // Parks a till order; gives the hold's id.
    QCoro::Task<QString> createHold(Json fields);
    QCoro::Task<Json> fetchHolds();
    QCoro::Task<QString> createBanquet(Json fields);
};

} // namespace velk::core
