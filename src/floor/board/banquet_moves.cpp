/*
 * Carries out the two moves on a banquet through the board. open() passes it to the board's
 * handler at once, while cancel() waits for an answer to a question and then gives the status
 * request to the board's run(). The board may close or be destroyed during that wait, so it is
 * held by a guarded pointer and checked again afterwards.
 */
#include "floor/board/banquet_moves.h"

#include "core/numbers/format.h"
#include "core/service/table_requests.h"
#include "floor/board/order_row_text.h"
#include "floor/board/orders_board.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

using namespace Qt::StringLiterals;

namespace velk::floor {

namespace {

using BanquetBoard = QPointer<OrdersBoard>;

// Covers both a board already destroyed, whose pointer is null, and one that still exists but is
// closed.
bool banquetBoardShown(const BanquetBoard &board)
{
    return board && board->isOpen();
}

QString banquetField(const Json &banquet, const char *key)
{
    const auto it = banquet.find(key);
    return it != banquet.end() && !it->is_null() ? json::toText(*it) : QString();
}

// "Отменить банкет «{who}»?" with the trimmed name, else without one.
QString cancelTitle(const Json &banquet)
{
    const OrdersL &t = ordersL();
    const QString who = banquetField(banquet, "guestName").trimmed();
    return who.isEmpty() ? t.cancelBanquetQuestion : fmt(t.cancelBanquetWho, {{u"who"_s, who}});
}

QString cancelMessage(const Json &banquet, const QString &currency)
{
    const OrdersL &t = ordersL();
    // The amount is named just when it is above zero; otherwise the plain note is used.
    const qint64 prepaid = OrderRowText::money(banquet, "prepaid");
    if (prepaid <= 0)
        return t.banquetCancelNote;
    return fmt(t.banquetPrepaidNote,
               {{u"amount"_s, figuresInSentence(formatMoney(prepaid))}, {u"currency"_s, currency}});
}

// Takes its arguments by value so that they live in the coroutine's frame while the request is
// awaited.
QCoro::Task<> cancelReservation(ServiceClient api, QString reservationId)
{
    co_await TableRequests(api).setReservationStatus(reservationId, u"cancelled"_s);
}

} // namespace

BanquetMoves::BanquetMoves(OrdersBoard &board)
    : m_board(&board)
{}

void BanquetMoves::open(const Json &banquet) const
{
    // Does nothing when the board has no handler for banquets.
    if (banquetBoardShown(m_board) && m_board->seam().handBanquet)
        m_board->seam().handBanquet(banquet);
}

QCoro::Task<> BanquetMoves::cancel(Json banquet)
{
    // A lambda without captures, given all it needs as parameters: these are kept in the
    // coroutine's frame, so nothing after the wait reads this object, which may be gone by then.
    return [](BanquetBoard board, Json banquet) -> QCoro::Task<> {
        if (!banquetBoardShown(board) || !board->seam().confirmDanger)
            co_return;
        const OrdersL &t = ordersL();
        const QString title = cancelTitle(banquet);
        const QString message = cancelMessage(banquet, board->text().currency());
        const bool confirmed =
            co_await board->seam().confirmDanger(title, message, t.cancelBanquetConfirm, t.keepBanquet);
        // Checked again because the board may have gone while the question stood; a refusal also
        // ends here, before any request is made.
        if (!banquetBoardShown(board) || !confirmed)
            co_return;
        const ServiceClient api = board->api();
        const QString id = banquetField(banquet, "id");
        // Holds copies of the api and the id rather than the board, and stays a named local so
        // that it outlives the awaited run().
        const std::function<QCoro::Task<>()> action = [api, id] { return cancelReservation(api, id); };
        co_await board->run(action, ordersL().banquetCancelled);
    }(m_board, std::move(banquet));
}

} // namespace velk::floor
