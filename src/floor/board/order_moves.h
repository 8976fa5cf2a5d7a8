#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::floor {

class OrdersBoard;

// The orders board's moves on one order (add at the till, fire the held
// course, prepay, pay, hand out) and on one unpaid check (pay, cancel),
// apart from their dialogs. Each asks the board's seam for what it needs
// and, after every wait, does nothing more once the board has closed; a
// request already sent runs to its end. Payments are never queued.
class OrderMoves
{
public:
    explicit OrderMoves(OrdersBoard &board);

    // The dialog's answers, by the name the dialog closes with.
    QCoro::Task<> act(Json order, QString choice);

    // The user may take payments; otherwise says so and gives false.
    bool canPay() const;
    // "Оплачено", or with the change and the menu's currency.
    QString paidToast(qint64 change) const;

    QCoro::Task<> addMore(Json order);
    QCoro::Task<> fireCourse(Json order, int course);
    QCoro::Task<> prepay(Json order);
    QCoro::Task<> settle(Json order);
    QCoro::Task<> complete(Json order);

    // One order without a table for `due`, after the right is checked.
    QCoro::Task<> payOrder(QString orderId, qint64 due);

    QCoro::Task<> payUnpaidCheck(Json check);
    QCoro::Task<> cancelUnpaidCheck(Json check);

private:
    QPointer<OrdersBoard> m_board;
};

} // namespace velk::floor
