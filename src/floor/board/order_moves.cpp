/*
 * Carries out what is chosen for an order or an unpaid check. Payments, prepayments and
 * cancellations ask through the board's seam, copy what the request needs and go through the
 * board's runner. Firing a course tries the service first and turns to the outbox only when no
 * answer came, while handing out goes through the outbox alone. The board may close or vanish
 * during any wait, so its pointer is tested again before each later use. The board's completing
 * set guards against handing out the same order twice.
 */
#include "floor/board/order_moves.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/close_tab_extras.h"
#include "core/service/order_requests.h"
#include "core/uuid.h"
#include "floor/board/order_row_text.h"
#include "floor/board/orders_board.h"
#include "i18n/offline_ops_l.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

using MovesBoard = QPointer<OrdersBoard>;
using MoveAction = std::function<QCoro::Task<>()>;

// Absent and null both read as empty. Callers rely on this for tableId, where an empty text marks
// an order without a table.
QString moveField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null() ? json::toText(*it) : QString();
}

// Used for paidAt, where whatever is not null counts as paid, regardless of its content.
bool movePresent(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

// What is still to be paid: a total of 5000 with 2000 prepaid gives 3000.
qint64 moveDue(const Json &order)
{
    return OrderRowText::money(order, "total") - OrderRowText::money(order, "prepaid");
}

// False both for a destroyed board, whose pointer is null, and for one that exists but is closed.
bool boardShown(const MovesBoard &board)
{
    return board && board->isOpen();
}

QString moveCurrency(const OrdersBoard &board)
{
    return board.text().currency();
}

// Kept out of the coroutines: the compiler cannot hold an initializer list
// across a suspension point.
QString moveWithN(const QString &text, const QString &n)
{
    return fmt(text, {{u"n"_s, n}});
}

// For check number 12 the question ends in " № 12?".
QString cancelQuestion(const Json &check)
{
    return ordersL().cancelOrder + u" № "_s + moveField(check, "number") + u"?"_s;
}

// The requests, each a coroutine of its own that holds its arguments: the
// board's runner awaits them after the caller's frame has moved on.
QCoro::Task<> payOne(ServiceClient api, QString orderId, PaymentResult paid, QString userId)
{
    co_await OrderRequests(api).payOrder(orderId, paid.payments, paid.serviceCharge, paid.tip, userId);
}

// The change in the payment result is not sent by either payment request; it only serves the
// success toast.
QCoro::Task<> closeWholeTab(ServiceClient api, QString tableId, PaymentResult paid, QString userId,
                            QStringList expectOrderIds)
{
    CloseTabExtras extras;
    extras.tip = paid.tip;
    extras.serviceCharge = paid.serviceCharge;
    extras.expectOrderIds = expectOrderIds;
    co_await OrderRequests(api).closeTab(tableId, paid.payments, userId, extras);
}

QCoro::Task<> prepayOne(ServiceClient api, QString orderId, Json payments, QString userId)
{
    co_await OrderRequests(api).prepayOrder(orderId, payments, userId);
}

// One after the other; the first refusal ends the run, those before stay.
QCoro::Task<> cancelEach(ServiceClient api, QStringList orderIds, QString userId, QString reason)
{
    for (const QString &id : orderIds)
        co_await OrderRequests(api).setOrderStatus(id, u"cancelled"_s, userId, reason);
}

// Pays the orders: one request for a counter order, the table's close-tab
// naming the ids it is meant to settle, so that a round another till added
// meanwhile is refused rather than closed for less than the tab holds.
QCoro::Task<> payFor(MovesBoard board, QString tableId, QStringList orderIds, qint64 amount)
{
    if (!boardShown(board))
        co_return;
    const QString currency = moveCurrency(*board);
    const BoardSeam &seam = board->seam();
    if (!seam.takePayment)
        co_return;
    // Nothing has been sent up to here, so leaving the dialog, or a board closed meanwhile, ends
    // the move without a trace at the service.
    const std::optional<PaymentResult> paid = co_await seam.takePayment(currency, amount);
    if (!boardShown(board) || !paid)
        co_return;
    // Everything the action needs is copied out of the board here, so the request itself no longer
    // touches the board.
    const ServiceClient api = board->api();
    const QString userId = board->user().id;
    const PaymentResult result = *paid;
    // An empty tableId selects the single-order request, which uses only the first id. With a
    // table, the whole list goes along as the set of orders expected on the tab.
    const MoveAction action = tableId.isEmpty()
                                  ? MoveAction([api, id = orderIds.value(0), result, userId] {
                                        return payOne(api, id, result, userId);
                                    })
                                  : MoveAction([api, tableId, result, userId, orderIds] {
                                        return closeWholeTab(api, tableId, result, userId, orderIds);
                                    });
    const QString success = OrderMoves(*board).paidToast(result.change);
    co_await board->run(action, success, true);
}

// Anything but an array gives an empty list, which covers the null default that callers pass for a
// check without orderIds. Null entries are dropped.
QStringList moveIds(const Json &list)
{
    QStringList out;
    if (list.is_array())
        for (const Json &item : list)
            if (!item.is_null())
                out.append(json::toText(item));
    return out;
}

} // namespace

OrderMoves::OrderMoves(OrdersBoard &board)
    : m_board(&board)
{}

// Shows the refusal toast itself, so callers simply stop on false. A vanished board also gives
// false, without a toast, which is why callers may use the board pointer right after a true.
bool OrderMoves::canPay() const
{
    if (!m_board)
        return false;
    if (m_board->user().has(u"order.pay"_s))
        return true;
    m_board->toast(ordersL().noPayRight, true);
    return false;
}

// A change of 0 gives the plain paid text; a change of 500 gives the text that names the formatted
// amount and the currency.
QString OrderMoves::paidToast(qint64 change) const
{
    const OrdersL &t = ordersL();
    if (change <= 0)
        return t.paid;
    const QString currency = m_board ? moveCurrency(*m_board) : QString();
    return fmt(t.paidChange, {{u"amount"_s, formatMoney(change)}, {u"currency"_s, currency}});
}

QCoro::Task<> OrderMoves::act(Json order, QString choice)
{
    // Forwarded, never awaited here: this object may be a temporary.
    if (choice == u"add")
        return addMore(std::move(order));
    // The held course is read before the order is moved away, since the iterator points into it. A
    // missing or non-numeric value counts as course 0.
    if (choice == u"course") {
        const auto held = order.find("heldCourse");
        const int course = held != order.end() && held->is_number() ? held->get<int>() : 0;
        return fireCourse(std::move(order), course);
    }
    if (choice == u"prepay")
        return prepay(std::move(order));
    if (choice == u"pay")
        return settle(std::move(order));
    if (choice == u"complete")
        return complete(std::move(order));
    // Any other choice, such as "close", does nothing, yet still returns a task that can be
    // awaited.
    return []() -> QCoro::Task<> { co_return; }();
}

QCoro::Task<> OrderMoves::addMore(Json order)
{
    const MovesBoard board = m_board;
    return [](MovesBoard board, Json order) -> QCoro::Task<> {
        if (!boardShown(board) || !board->seam().openTill)
            co_return;
        const QString tableId = moveField(order, "tableId");
        const std::shared_ptr<const Menu> menu = board->store().menu();
        // The order holds only the table's id, while the till wants the whole table, so it is
        // looked up in the menu the store holds. Without a menu, a table id or a match, the table
        // stays unset and the till is not opened.
        TillOpening opening;
        if (menu && !tableId.isEmpty())
            for (const MenuTable &table : menu->tables)
                if (table.id == tableId) {
                    opening.table = table;
                    break;
                }
        if (!opening.table)
            co_return; // the dialog offers no adding without the table
        // This wait lasts as long as the till is open, so the board is tested again before it is
        // reloaded to show what was added.
        co_await board->seam().openTill(opening);
        if (!boardShown(board))
            co_return;
        board->load(); // not awaited: the board shows its loading itself
    }(board, std::move(order));
}

// Ends in one of three ways: the service accepts, and the board reloads; it refuses, and its own
// words are shown; or no answer comes, and the firing is queued if the location allows that.
QCoro::Task<> OrderMoves::fireCourse(Json order, int course)
{
    return [](MovesBoard board, Json order, int course) -> QCoro::Task<> {
        if (!boardShown(board))
            co_return;
        OfflineStore &store = board->store();
        const ServiceClient api = board->api();
        const QString userId = board->user().id;
        const QString orderId = moveField(order, "id");
        // The same key on the request and on the entry that may replace it:
        // a firing whose answer was lost is not fired again by the replay.
        const QString clientUuid = newUuid();
        std::optional<QString> refusal;
        bool answered = false;
        // The handlers only record what happened, because co_await is not allowed inside a catch
        // block and the reload has to be awaited. ApiRejected must be caught before the general
        // case, or a refusal would pass for a lost connection and be queued.
        try {
            // The course number is not given to this request; it goes into the outbox entry and
            // the offline toast.
            co_await OrderRequests(api).fireCourse(orderId, userId, std::nullopt, clientUuid);
            answered = true;
        } catch (const ApiRejected &rejected) {
            refusal = rejected.text();
        } catch (const std::exception &) {
        }
        if (!boardShown(board))
            co_return;
        if (answered) {
            board->toast(ordersL().courseFired, false);
            co_await board->load();
            co_return;
        }
        // A refusal is final: queueing it would only repeat a request the service has already
        // turned down.
        if (refusal) {
            board->toast(*refusal, true);
            co_return;
        }
        const std::shared_ptr<const Menu> menu = store.menu();
        // Queueing needs a menu whose capabilities include offline operations; with no menu
        // loaded, that counts as not allowed.
        if (!(menu && menu->capabilities.offlineOps)) {
            board->toast(ordersL().noConnection, true);
            co_return;
        }
        outbox::FireCourse op;
        op.course = course;
        op.orderRef = orderId;
        op.tableId = moveField(order, "tableId");
        op.userId = userId;
        op.clientUuid = clientUuid;
        // A false here means the entry was not taken, so the user is told of the missing
        // connection instead of a queued firing.
        if (!store.outbox().enqueueFireCourse(op)) {
            board->toast(ordersL().noConnection, true);
            co_return;
        }
        board->toast(moveWithN(offlineOpsL().courseFiredOffline, QString::number(course)), false);
    }(m_board, std::move(order), course);
}

// The right is checked before the coroutine starts, so a user without it gets the toast and never
// sees the payment dialog.
QCoro::Task<> OrderMoves::prepay(Json order)
{
    if (!canPay())
        return []() -> QCoro::Task<> { co_return; }();
    return [](MovesBoard board, Json order) -> QCoro::Task<> {
        if (!boardShown(board) || !board->seam().takePrepayment)
            co_return;
        const QString currency = moveCurrency(*board);
        // The amount still due is handed over as the ceiling, so an earlier prepayment lowers what
        // can be taken now.
        const std::optional<Json> payments = co_await board->seam().takePrepayment(currency, moveDue(order));
        if (!boardShown(board) || !payments)
            co_return;
        const ServiceClient api = board->api();
        const QString userId = board->user().id;
        const QString orderId = moveField(order, "id");
        const Json paid = *payments;
        const MoveAction action = [api, orderId, paid, userId] {
            return prepayOne(api, orderId, paid, userId);
        };
        co_await board->run(action, ordersL().prepaymentTaken);
    }(m_board, std::move(order));
}

QCoro::Task<> OrderMoves::settle(Json order)
{
    if (!canPay())
        return []() -> QCoro::Task<> { co_return; }();
    const QString tableId = moveField(order, "tableId");
    QStringList ids;
    qint64 amount = 0;
    // An order without a table is settled alone; otherwise all unpaid rows of its table are
    // gathered, because closing a tab covers them together. With rows of 3000 unpaid, 2000 with
    // 500 prepaid, and 1000 already paid, two ids and 4500 go on. If the board holds no orders
    // list, ids stays empty and the board is only reloaded.
    if (tableId.isEmpty()) {
        ids.append(moveField(order, "id"));
        amount = moveDue(order);
    } else if (const std::optional<QList<Json>> rows = m_board->orders()) {
        for (const Json &row : *rows)
            if (moveField(row, "tableId") == tableId && !movePresent(row, "paidAt")) {
                ids.append(moveField(row, "id"));
                amount += moveDue(row);
            }
    }
    if (ids.isEmpty()) {
        // Paid or gone since the dialog opened: a close for nothing would
        // close the tab without a payment.
        return [](MovesBoard board) -> QCoro::Task<> {
            if (boardShown(board))
                co_await board->load();
        }(m_board);
    }
    return payFor(m_board, tableId, ids, amount);
}

// Hands an order out. The checks, the outbox entry and the removal from the feed all happen before
// the first wait; only the reload runs as a coroutine.
QCoro::Task<> OrderMoves::complete(Json order)
{
    const MovesBoard board = m_board;
    const QString id = moveField(order, "id");
    // An id in this set is already being handed out, so a second tap does nothing.
    if (!board || board->completing().contains(id))
        return []() -> QCoro::Task<> { co_return; }();
    Json current = order;
    // The order given may be older than the feed, so the feed's row decides when there is one;
    // otherwise the given copy is judged.
    for (const Json &row : board->store().feed().activeOrders())
        if (moveField(row, "id") == id) {
            current = row;
            break;
        }
    const OrdersL &t = ordersL();
    // Payment is checked before readiness, so an order that is both unpaid and not ready gets the
    // toast about payment.
    if (!movePresent(current, "paidAt")) {
        board->toast(t.unpaidPayFirstShort, true);
        return []() -> QCoro::Task<> { co_return; }();
    }
    if (moveField(current, "status") != u"ready") {
        board->toast(t.notReadyYet, true);
        return []() -> QCoro::Task<> { co_return; }();
    }
    // Marked before the entry is queued. The mark is lifted at once if queueing fails, otherwise
    // after the reload below, so a tap in between cannot queue the same order again.
    board->completing().insert(id);
    OfflineStore &store = board->store();
    // The service hears of the hand-out only through the outbox's replay.
    if (!store.outbox().enqueueOrderStatus(id, u"completed"_s, board->user().id)) {
        board->completing().remove(id);
        board->toast(t.noConnection, true);
        return []() -> QCoro::Task<> { co_return; }();
    }
    // The service does not know of the hand-out yet, so the row is taken out locally. This comes
    // after the entry is accepted: a failed one leaves the order on the board.
    store.feed().removeOrder(id);
    board->toast(moveWithN(t.handedOut, moveField(order, "number")), false);
    return [](MovesBoard board, QString id) -> QCoro::Task<> {
        if (boardShown(board))
            co_await board->load();
        // Tests only that the board still exists, not that it is open, so a closed board also
        // loses the mark.
        if (board)
            board->completing().remove(id);
    }(board, id);
}

// The empty table id selects the single-order request, so only this order is paid, even if it
// belongs to a table. The caller works out the amount, as the deliveries do by subtracting the
// prepaid part.
QCoro::Task<> OrderMoves::payOrder(QString orderId, qint64 due)
{
    if (!canPay())
        return []() -> QCoro::Task<> { co_return; }();
    return payFor(m_board, QString(), {orderId}, due);
}

QCoro::Task<> OrderMoves::payUnpaidCheck(Json check)
{
    if (!canPay())
        return []() -> QCoro::Task<> { co_return; }();
    // The amount below is the check's own total, not a sum over the rows on the board as in
    // settle.
    const QStringList ids = moveIds(check.value("orderIds", Json()));
    // A check without a table is paid by its first order; the service
    // settles the rest of the check by it.
    return payFor(m_board, moveField(check, "tableId"), ids, OrderRowText::money(check, "total"));
}

// Asks first, then cancels the check's orders one by one with the same reason. The check is the
// coroutine's own copy, so the ids cancelled are those it held when the question was asked.
QCoro::Task<> OrderMoves::cancelUnpaidCheck(Json check)
{
    return [](MovesBoard board, Json check) -> QCoro::Task<> {
        if (!boardShown(board) || !board->seam().confirmDanger)
            co_return;
        const OrdersL &t = ordersL();
        const QString question = cancelQuestion(check);
        const bool confirmed =
            co_await board->seam().confirmDanger(question, t.cancelOrderNote, t.cancel, QString());
        if (!boardShown(board) || !confirmed)
            co_return;
        const ServiceClient api = board->api();
        const QString userId = board->user().id;
        const QStringList ids = moveIds(check.value("orderIds", Json()));
        const QString reason = ordersL().cancelledUnpaid;
        const MoveAction action = [api, ids, userId, reason] { return cancelEach(api, ids, userId, reason); };
        co_await board->run(action, ordersL().orderCancelled);
    }(m_board, std::move(check));
}

} // namespace velk::floor
