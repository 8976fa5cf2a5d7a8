#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::floor {

class OrdersBoard;

// The deliveries tab's moves: sending a delivery out with a courier picked
// from the location's roster (or none), marking it delivered, and taking
// its payment. Each goes straight to the service and is never queued; after
// every wait nothing more happens once the board has closed.
class DeliveryMoves
{
public:
    // The courier that is none: offered first, never sent.
    static constexpr const char *kNoCourier = "__none__";

    explicit DeliveryMoves(OrdersBoard &board);

    QCoro::Task<> sendOut(Json delivery);
    QCoro::Task<> delivered(Json delivery);
    QCoro::Task<> pay(Json delivery);

private:
    QPointer<OrdersBoard> m_board;
};

} // namespace velk::floor
