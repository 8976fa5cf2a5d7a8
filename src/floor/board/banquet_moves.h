#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace velk::floor {

class OrdersBoard;

// The banquets tab's moves: handing a banquet to the screen that opened the
// board, and cancelling one after a question that names its prepayment. The
// cancel goes straight to the service and is never queued; no money moves.
class BanquetMoves
{
public:
    explicit BanquetMoves(OrdersBoard &board);

    void open(const Json &banquet) const;
    QCoro::Task<> cancel(Json banquet);

private:
    QPointer<OrdersBoard> m_board;
};

} // namespace velk::floor
