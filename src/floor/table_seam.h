#pragma once

#include "platform/namespaces.h"
#include "printing/printer_settings.h"
#include "till/payment/payment_result.h"
#include "till/session/till_opening.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::floor {

// What the table flows need of the screen: the till's small dialogs, the
// payment dialog, a question, the busy layer, the till itself, a toast and a
// slip. The tables screen fills it with the real dialogs; tests with scripted
// answers. A screen that cannot reach the till leaves the payment, the till
// and the slip empty, and the flows offer nothing that needs them.
struct TableSeam
{
    // The index of the option chosen, or none when the sheet was dismissed.
    std::function<QCoro::Task<std::optional<int>>(QString title, QStringList options)> pickOption;
    // A whole number from min to max, starting at `initial`; none when closed.
    std::function<QCoro::Task<std::optional<qint64>>(QString title, qint64 initial, qint64 min, qint64 max)>
        pickNumber;
    // The payment dialog for `due` in `currency`; `extras`: it may add the
    // location's service charge and a tip. None when it was left.
    std::function<QCoro::Task<std::optional<PaymentResult>>(QString currency, qint64 due, bool extras)>
        takePayment;
    // A question with its two buttons; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirm, QString cancel)> confirm;
    // The busy layer over the screen while a payment is under way.
    std::function<void(bool on)> busy;
    // Opens the till over the screen; completes when the till is closed.
    std::function<QCoro::Task<>(TillOpening opening)> openTill;
    std::function<void(QString text, bool error)> toast;
    // A slip on screen with a print button for `printer`; completes when
    // it is closed.
    std::function<QCoro::Task<>(QString title, QStringList lines, PrinterSettings printer)> showSlip;
};

} // namespace velk::floor
