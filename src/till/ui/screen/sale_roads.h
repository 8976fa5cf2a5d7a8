#pragma once

#include "core/json.h"
#include "core/menu/menu_sales.h"
#include "core/order_model.h"
#include "kit/screen_namespaces.h"
#include "printing/printer_settings.h"
#include "till/payment/payment_panel.h"
#include "till/payment/payment_result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {
class TillSession;
} // namespace velk::till

namespace velk::till {

class TillScreen;

// The ways the active order leaves the till — paid, prepaid, or sent unpaid
// to the kitchen — with their checks in order, and the slips shown before
// printing: the last sale's receipt again and the pre-check. Each road runs
// through the session's busy flag, so only one runs at a time; it acts only
// on the order it started with and stops quietly when another became active
// during a wait (a change of user, a reopened parked order). A road ends with
// a toast, never with a failure left to the event loop. The order is
// replaced only once the store reports its entry saved.
class SaleRoads : public QObject
{
    Q_OBJECT
public:
    // The dialogs a road opens; tests answer them in their place. An empty
    // one opens the till's own dialog.
    struct Dialogs
    {
        std::function<QCoro::Task<std::optional<qint64>>(QWidget *context, QString title, qint64 initial)>
            pickNumber;
        std::function<QCoro::Task<std::optional<qint64>>(QWidget *context, QString currency, qint64 maximum)>
            pickBonus;
        std::function<QCoro::Task<std::optional<PaymentResult>>(
            QWidget *context, QString currency, qint64 due, std::optional<SalesAggregator> aggregator,
            PaymentPanel::ProgressAction onProgress)>
            takePayment;
        std::function<QCoro::Task<std::optional<Json>>(QWidget *context, QString currency, qint64 total)>
            takePrepayment;
        // The slip preview; completes when it closes.
        std::function<QCoro::Task<>(QWidget *context, QString title, QStringList lines,
                                    printing::PrinterSettings settings)>
            showReceipt;
    };
    static Dialogs &dialogs();

    explicit SaleRoads(TillScreen &till);

    // Through the busy flag: while one runs, a call does nothing.
    QCoro::Task<> pay();
    QCoro::Task<> prepay();
    QCoro::Task<> sendToKitchen();

    // The last sale's receipt, or a toast when there is none yet.
    QCoro::Task<> reprint();
    // The guest bill of the active order; nothing for an empty one.
    QCoro::Task<> preCheck();

    // The table and discount checks.
    bool canSend(const Menu &menu);
    // The open cash shift's id, opened on the keypad by a user who may;
    // none stops the road.
    QCoro::Task<std::optional<QString>> ensureShift();
    QCoro::Task<bool> ensureCustomerForCertificates(std::shared_ptr<const Menu> menu);

    // Due before the bonus: the total less the reservation's prepayment,
    // clamped to 0..total.
    static qint64 prepaidOf(const TillOrder &order);
    // The most the customer's bonuses may pay of what is left to pay.
    static qint64 maxBonus(const TillOrder &order, const Menu &menu);

private:
    enum class Road { Pay, Prepay, Send };
    QCoro::Task<> once(Road road);
    QCoro::Task<> payRoad();
    QCoro::Task<> prepayRoad();
    QCoro::Task<> sendRoad();
    // What a road goes on with once every check passed.
    struct Checked
    {
        std::shared_ptr<const Menu> menu;
        TillOrder order; // the active order as it stood then
        QString shiftId;
    };
    // A road's checks in order: a menu and something to send, the road's own
    // `firstChecks` (which toast their refusal), then the personal shift, the
    // certificate customer and the cash shift. None stops the road, also
    // when another order became active during a wait.
    QCoro::Task<std::optional<Checked>> checked(std::function<bool(const Menu &)> firstChecks);
    // `order.pay`, or the toast.
    bool hasPayRight();
    // Whether another order than the one a road started with is active now.
    bool moved(const QString &started) const;
    OrderApiArgs bodyArgs(const QString &shiftId) const;
    // Stores the entry; false, with the error toast, when it was not saved.
    bool queue(const Json &body);
    void fireStations(const TillOrder &order, std::shared_ptr<const Menu> menu);
    TillSession &session() const;
    void toast(const QString &text, bool error = false);

    TillScreen &m_till;
};

} // namespace velk::till
