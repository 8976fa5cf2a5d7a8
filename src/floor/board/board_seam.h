#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "till/payment/payment_result.h"
#include "till/session/till_opening.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::floor {

// What the orders board needs of its page: the busy layer over a running
// action, toasts, the success sound, and for the order moves the till's
// payment dialogs, a question and the till itself. The page fills it with
// the kit's and the till's; tests answer in their stead.
struct BoardSeam
{
    // Runs the action under the page's busy layer and passes its failure on.
    std::function<QCoro::Task<>(std::function<QCoro::Task<>()>)> underBusy;
    // A success or (error set) an error toast.
    std::function<void(QString text, bool error)> toast;
    std::function<void(QString text)> info;
    std::function<void()> successSound;
    // The payment dialog for `due` with the location's service charge and
    // tips; none when it was left.
    std::function<QCoro::Task<std::optional<PaymentResult>>(QString currency, qint64 due)> takePayment;
    // The prepayment dialog for at most `due`: the payments, none when left.
    std::function<QCoro::Task<std::optional<Json>>(QString currency, qint64 due)> takePrepayment;
    // A question whose confirm button is in the danger colour; true only
    // when confirmed. `cancel`: the other button's text, the usual one when
    // empty.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirm, QString cancel)>
        confirmDanger;
    // One of the labelled options under the title: its index, none when left.
    std::function<QCoro::Task<std::optional<int>>(QString title, QStringList options)> pickOption;
    // Closes the board with a banquet for the screen that opened it.
    std::function<void(Json banquet)> handBanquet;
    // Opens the till over the page; completes when the till is closed.
    std::function<QCoro::Task<>(TillOpening opening)> openTill;
};

} // namespace velk::floor
