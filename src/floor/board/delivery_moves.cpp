/*
 * Changes a delivery's status through the service and passes its payment on to OrderMoves. The two
 * status moves are coroutines that carry the board pointer and the delivery as parameters, so they
 * do not depend on this object staying alive. Each copies the client, the user id and the order id
 * into an action and gives it to the board's runner with a success text.
 */
#include "floor/board/delivery_moves.h"

#include "core/service/order_requests.h"
#include "core/service/sign_in_requests.h"
#include "floor/board/order_moves.h"
#include "floor/board/order_row_text.h"
#include "floor/board/orders_board.h"
#include "i18n/orders_l.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

using DeliveryBoard = QPointer<OrdersBoard>;

// The refresh and the reads of the cache must use this same key, or the fetched roster would not
// be found.
const QString kRoster = u"roster"_s;

// The pointer turns null when the board is destroyed, while isOpen catches a board that still
// exists but is closed. Test it again after each wait, before touching the board.
bool deliveryBoardShown(const DeliveryBoard &board)
{
    return board && board->isOpen();
}

QString deliveryId(const Json &delivery)
{
    const auto it = delivery.find("id");
    return it != delivery.end() && !it->is_null() ? json::toText(*it) : QString();
}

// The roster as the store keeps it: each user turned back into its JSON.
QCoro::Task<Json> fetchRosterList(ServiceClient client)
{
    const QList<RosterUser> users = co_await SignInRequests(client).fetchRoster();
    Json out = Json::array();
    for (const RosterUser &user : users)
        out.push_back(user.toJson());
    co_return out;
}

// The parameters are taken by value so that they live in the coroutine's frame, whatever becomes
// of the lambda that started it.
QCoro::Task<> setStatus(ServiceClient api, QString orderId, QString status, QString userId,
                        std::optional<QString> courierId)
{
    co_await OrderRequests(api).setDeliveryStatus(orderId, status, userId, courierId);
}

} // namespace

DeliveryMoves::DeliveryMoves(OrdersBoard &board)
    : m_board(&board)
{}

QCoro::Task<> DeliveryMoves::sendOut(Json delivery)
{
    // The lambda captures nothing on purpose: captures would live in a temporary closure that is
    // gone while the coroutine is still suspended, whereas parameters are copied into its frame.
    return [](DeliveryBoard board, Json delivery) -> QCoro::Task<> {
        if (!deliveryBoardShown(board) || !board->seam().pickOption)
            co_return;
        ListCaches &lists = board->store().lists();
        const ListCaches::Fetch fetch = fetchRosterList;
        std::optional<QList<Json>> roster = lists.cached(kRoster);
        if (roster) {
            lists.refresh(kRoster, fetch); // for the next time; this one goes with the copy held
        } else {
            co_await lists.refresh(kRoster, fetch);
            if (!deliveryBoardShown(board))
                co_return;
            // The result is read back from the cache, not from the awaited call. If nothing is
            // held even now, the picker opens with the no-courier choice alone.
            roster = board->store().lists().cached(kRoster);
        }
        // The two lists must stay parallel, because the picked index is looked up in ids. With
        // users a1 and b2, ids is {"__none__", "a1", "b2"}: picking 2 sends b2, and picking 0
        // sends no courier at all.
        QStringList ids{QString::fromLatin1(kNoCourier)};
        QStringList names{ordersL().noCourier};
        for (const Json &user : roster.value_or(QList<Json>())) {
            if (!user.is_object())
                continue;
            const auto id = user.find("id");
            const auto name = user.find("name");
            if (id == user.end() || !id->is_string())
                continue;
            ids.append(json::toText(*id));
            // A user without a name is offered under the id just appended, which keeps both lists
            // the same length.
            names.append(name != user.end() && name->is_string() ? json::toText(*name) : ids.last());
        }
        const QString title = ordersL().courier;
        const std::optional<int> picked = co_await board->seam().pickOption(title, names);
        if (!deliveryBoardShown(board) || !picked || *picked < 0 || *picked >= ids.size())
            co_return;
        const std::optional<QString> courierId =
            *picked == 0 ? std::nullopt : std::optional<QString>(ids[*picked]);
        const ServiceClient api = board->api();
        const QString userId = board->user().id;
        const QString orderId = deliveryId(delivery);
        const std::function<QCoro::Task<>()> action = [api, orderId, userId, courierId] {
            return setStatus(api, orderId, u"on_the_way"_s, userId, courierId);
        };
        co_await board->run(action, ordersL().deliveryOnTheWay);
    }(m_board, std::move(delivery));
}

QCoro::Task<> DeliveryMoves::delivered(Json delivery)
{
    return [](DeliveryBoard board, Json delivery) -> QCoro::Task<> {
        if (!deliveryBoardShown(board))
            co_return;
        const ServiceClient api = board->api();
        const QString userId = board->user().id;
        const QString orderId = deliveryId(delivery);
        const std::function<QCoro::Task<>()> action = [api, orderId, userId] {
            return setStatus(api, orderId, u"delivered"_s, userId, std::nullopt);
        };
        co_await board->run(action, ordersL().deliveryDone);
    }(m_board, std::move(delivery));
}

QCoro::Task<> DeliveryMoves::pay(Json delivery)
{
    // OrderMoves needs a live board reference, so a vanished board ends here with a finished task
    // that can still be awaited.
    if (!m_board)
        return []() -> QCoro::Task<> { co_return; }();
    // Only the rest is asked for: a total of 5000 with 2000 prepaid leaves 3000. The temporary
    // OrderMoves may go at once, since the payment coroutine gets its own copy of the board
    // pointer.
    const qint64 due = OrderRowText::money(delivery, "total") - OrderRowText::money(delivery, "prepaid");
    return OrderMoves(*m_board).payOrder(deliveryId(delivery), due);
}

} // namespace velk::floor
