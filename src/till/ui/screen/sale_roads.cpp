/*
 * Takes the active order along one of three roads (payment, prepayment, kitchen) into the outbox.
 * A road starts in once(), which holds the session's busy flag, and passes checked(), which
 * settles rights, personal shift, customer and cash shift and hands back a copy of the order. It
 * then builds the request body and queues it; kitchen tickets and the session reset follow only
 * when that succeeded. While a dialog is open the screen may close or another order may become
 * active, so the roads look again at a QPointer and at the order's clientUuid before going on.
 */
#include "till/ui/screen/sale_roads.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/tap_sound.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "platform/clock.h"
#include "printing/payment_methods.h"
#include "printing/printer_exception.h"
#include "printing/receipt_printer.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/session/customer_display_seam.h"
#include "till/session/kitchen_tickets_seam.h"
#include "till/session/till_session.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/payment/payment_dialog.h"
#include "till/ui/receipts/slip_preview.h"
#include "till/ui/screen/till_screen.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

QString failureText(const std::exception &e)
{
    // The two known exception types carry their own message, so they are tried before the general
    // what().
    if (const auto *rejected = dynamic_cast<const ApiRejected *>(&e))
        return rejected->text();
    if (const auto *printer = dynamic_cast<const PrinterException *>(&e))
        return printer->message();
    return QString::fromUtf8(e.what());
}

QList<ReceiptPayment> receiptPayments(const Json &payments)
{
    QList<ReceiptPayment> out;
    for (const Json &payment : payments) {
        // A missing key reads as an empty method or an amount of 0.
        out.append({QString::fromStdString(payment.value("method", std::string())),
                    payment.value("amount", qint64(0))});
    }
    return out;
}

// Printing outlives the till: a receipt is printed also when the cashier
// closed the till meanwhile; only the toast needs the screen.
QCoro::Task<> printReceipt(QPointer<TillScreen> till, PrinterSettings settings, QStringList lines)
{
    // Nobody awaits this task, so a failure has to be dealt with here. The parameters are taken by
    // value because the caller's frame may be gone before the printer is done.
    try {
        co_await ReceiptPrinter::printLines(settings, lines, OfflineStore::instance().menu());
    } catch (const std::exception &e) {
        if (till)
            till->toast(fmt(l().receiptNotPrinted, {{u"e"_s, failureText(e)}}), true);
    }
}

} // namespace

SaleRoads::Dialogs &SaleRoads::dialogs()
{
    // One set for the whole process. Where a member is empty the roads open the real dialog; a
    // filled one answers in its place.
    static Dialogs answers;
    return answers;
}

// The till is the QObject parent and deletes this object along with itself, which is why the roads
// test a QPointer to this object before they use m_till again after a wait.
SaleRoads::SaleRoads(TillScreen &till)
    : QObject(&till)
    , m_till(till)
{}

TillSession &SaleRoads::session() const
{
    return m_till.session();
}

void SaleRoads::toast(const QString &text, bool error)
{
    m_till.toast(text, error);
}

QCoro::Task<> SaleRoads::pay()
{
    return once(Road::Pay);
}

QCoro::Task<> SaleRoads::prepay()
{
    return once(Road::Prepay);
}

QCoro::Task<> SaleRoads::sendToKitchen()
{
    return once(Road::Send);
}

QCoro::Task<> SaleRoads::once(Road road)
{
    // A tap while the session is busy is dropped without a message. No co_await stands between
    // this test and setBusy(true), so two roads cannot both get through.
    if (session().busy())
        co_return;
    QPointer<SaleRoads> self(this);
    session().setBusy(true);
    try {
        switch (road) {
        case Road::Pay:
            co_await payRoad();
            break;
        case Road::Prepay:
            co_await prepayRoad();
            break;
        case Road::Send:
            co_await sendRoad();
            break;
        }
    } catch (const std::exception &e) {
        if (self)
            toast(failureText(e), true);
    }
    // Reached after a finished road, a cancelled one and a caught exception alike. Without it the
    // session would stay busy and later taps would do nothing.
    if (self)
        session().setBusy(false);
}

qint64 SaleRoads::prepaidOf(const TillOrder &order)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A
    // prepayment of 5000 on a total of 3000 counts as 3000; with a total of -200 it counts as 0.
    return std::clamp<qint64>(order.prepaid, 0, std::max<qint64>(order.total(), 0));
}

qint64 SaleRoads::maxBonus(const TillOrder &order, const Menu &menu)
{
    if (!order.customer)
        return 0;
    const qint64 left = order.total() - prepaidOf(order);
    // The share is taken from what is left after the prepayment and cut down to a whole amount.
    // With a total of 10000, 2000 prepaid and a limit of 30 percent, 8000 is left and the share is
    // 2400; a customer with a balance of 1500 can then use 1500.
    const auto share = static_cast<qint64>(std::trunc(double(left) * menu.loyalty.bonusMaxPayment / 100.0));
    return std::max<qint64>(std::min(order.customer->bonusBalance, share), 0);
}

bool SaleRoads::canSend(const Menu &menu)
{
    const TillOrder &order = session().active();
    // A table is demanded only when the menu requires one, has table service and lists at least
    // one table; an order with a source is exempt. The picker is opened but its answer is not used
    // here: this attempt ends and the cashier starts the road again.
    if (menu.capabilities.requireTable && menu.capabilities.tableService && !menu.tables.isEmpty() &&
        !order.table && !order.source) {
        toast(tillMoneyL().tableRequired, true);
        m_till.pickTable();
        return false;
    }
    if (order.discount() > 0 && !session().user().has(u"order.discount"_s)) {
        toast(l().noDiscountRight, true);
        return false;
    }
    return true;
}

QCoro::Task<std::optional<QString>> SaleRoads::ensureShift()
{
    // Gives the id of the open shift, or opens one with the cash the user enters. An empty result
    // stops the road, and the user has already been told why unless they cancelled the question
    // themselves.
    OfflineStore &store = OfflineStore::instance();
    if (const std::optional<QString> open = store.shift().id())
        co_return open;
    if (!session().user().has(u"shift.manage"_s)) {
        toast(l().shiftNotOpenAskManager, true);
        co_return std::nullopt;
    }
    QPointer<SaleRoads> self(this);
    // One co_await a statement: the compiler mishandles them inside ?:.
    std::optional<qint64> units;
    if (dialogs().pickNumber)
        units = co_await dialogs().pickNumber(&m_till, l().openShiftCash, 0);
    else
        units = co_await pickNumber(&m_till, l().openShiftCash, qint64(0));
    // Only an empty answer is a cancel; 0 is a valid amount of opening cash.
    if (!self || !units)
        co_return std::nullopt;
    try {
        // The entry is in whole currency units and the shift takes hundredths: 150 becomes 15000.
        const bool offline = co_await store.shift().openOrQueue(session().user(), *units * 100);
        if (offline && self)
            toast(offlineOpsL().shiftOpenedOffline);
    } catch (const ApiRejected &rejected) {
        // A refusal by the service is shown in its own words; other failures below are reported as
        // a missing connection.
        if (self)
            toast(rejected.text(), true);
        co_return std::nullopt;
    } catch (const std::exception &) {
        if (self)
            toast(l().openShiftNeedsConnection, true);
        co_return std::nullopt;
    }
    // openOrQueue() only tells whether the shift was opened offline, so the id is read from the
    // store. It can still be empty, and checked() tests for that.
    co_return store.shift().id();
}

QCoro::Task<bool> SaleRoads::ensureCustomerForCertificates(std::shared_ptr<const Menu> menu)
{
    const TillOrder &order = session().active();
    // One gift certificate line is enough to require a customer. Other orders pass without a
    // question.
    const bool certificate = std::any_of(order.lines.begin(), order.lines.end(), [](const OrderLine &line) {
        return line.product.isGiftCertificate;
    });
    if (!certificate || order.customer)
        co_return true;
    QPointer<SaleRoads> self(this);
    toast(l().certificateNeedsCustomer, true);
    co_await m_till.loyalty();
    // The active order is read afresh, because the reference taken above may no longer fit once
    // the loyalty dialog has been open.
    co_return self &&session().active().customer.has_value();
}

bool SaleRoads::hasPayRight()
{
    if (session().user().has(u"order.pay"_s))
        return true;
    toast(l().noPaymentRight, true);
    return false;
}

bool SaleRoads::moved(const QString &started) const
{
    // The uuid identifies the order the road began with, so a switch to another order during a
    // wait is noticed even when the two look alike.
    return session().active().clientUuid != started;
}

QCoro::Task<std::optional<SaleRoads::Checked>>
SaleRoads::checked(std::function<bool(const Menu &)> firstChecks)
{
    // The shared pointer keeps this menu alive and the same for the whole road, even if the
    // session gets a new one meanwhile. firstChecks runs before the first wait, so a refusal comes
    // at once and without a dialog.
    const std::shared_ptr<const Menu> menu = session().menu();
    if (!menu || session().active().isEmpty() || !firstChecks(*menu))
        co_return std::nullopt;
    QPointer<SaleRoads> self(this);
    const QString started = session().active().clientUuid;
    // self is tested first because moved() already reads through this object. In the conditions
    // below gone() stands after the co_await, so it sees the state after the wait.
    const auto gone = [&] { return !self || moved(started); };
    if (!co_await session().ensurePersonalShift() || gone())
        co_return std::nullopt;
    if (!co_await ensureCustomerForCertificates(menu) || gone())
        co_return std::nullopt;
    // The shift comes last, so an order stopped by an earlier step does not open one.
    const std::optional<QString> shiftId = co_await ensureShift();
    if (gone() || !shiftId)
        co_return std::nullopt;
    // The order is copied only now, so that a customer added during the certificate step is
    // included.
    co_return Checked{.menu = menu, .order = session().active(), .shiftId = *shiftId};
}

OrderApiArgs SaleRoads::bodyArgs(const QString &shiftId) const
{
    OrderApiArgs args;
    // The time is read when the body is built: for a payment or prepayment that is after the money
    // was taken, not when the road began.
    args.createdAt = Clock::instance().now();
    args.cashierId = session().user().id;
    args.language = currentLanguage();
    args.locationId = session().api().locationId;
    args.shiftId = shiftId;
    return args;
}

bool SaleRoads::queue(const Json &body)
{
    // On false the three roads return before their reset, so the order stays active and can be
    // sent again.
    if (OfflineStore::instance().outbox().enqueueOrder(body))
        return true;
    toast(l().orderNotSaved, true);
    return false;
}

void SaleRoads::fireStations(const TillOrder &order, std::shared_ptr<const Menu> menu)
{
    KitchenTicketsSeam *tickets = kitchenTickets();
    if (!tickets || menu->kitchenStations.isEmpty())
        return;
    TillOrder unfired = order;
    // Lines with a course get no ticket here. They are removed from a copy, so the order that was
    // queued keeps them.
    unfired.lines.removeIf([](const OrderLine &line) { return line.course.has_value(); });
    if (unfired.lines.isEmpty())
        return;
    // The task is not awaited, so the sale does not wait for the stations. The lambda has no
    // captures on purpose: the closure is gone at the end of this statement, while parameters live
    // on in the coroutine's frame.
    [](QPointer<TillScreen> till, QCoro::Task<QStringList> tickets) -> QCoro::Task<> {
        QStringList failures;
        try {
            failures = co_await std::move(tickets);
        } catch (const std::exception &e) {
            failures = {failureText(e)};
        }
        if (till && !failures.isEmpty())
            till->toast(failures.join(u'\n'), true);
    }(&m_till, tickets->fire(unfired, menu, session().user()));
}

QCoro::Task<> SaleRoads::payRoad()
{
    QPointer<SaleRoads> self(this);
    // Named, not made inside the co_await: the compiler mishandles a
    // temporary lambda there, and the road went on with a broken frame.
    std::function<bool(const Menu &)> firstChecks = [this](const Menu &menu) {
        // The payment right comes first, so a cashier without it is not sent to the table picker.
        return hasPayRight() && canSend(menu);
    };
    const std::optional<Checked> checks = co_await checked(std::move(firstChecks));
    if (!self || !checks)
        co_return;
    // Both references point into checks, which lives in this frame until the road ends. The order
    // is the copy made by checked(), so changes on the screen during the dialogs do not alter what
    // is charged.
    const std::shared_ptr<const Menu> &menu = checks->menu;
    const TillOrder &order = checks->order;
    const auto gone = [&] { return !self || moved(order.clientUuid); };
    const qint64 prepaid = prepaidOf(order);
    qint64 bonusUsed = 0;
    if (const qint64 most = maxBonus(order, *menu); most >= 1) {
        std::optional<qint64> answer;
        if (dialogs().pickBonus)
            answer = co_await dialogs().pickBonus(&m_till, menu->currency, most);
        else
            answer = co_await pickBonusRedemption(&m_till, menu->currency, most);
        if (gone())
            co_return;
        // Cancelling the bonus question means no bonus and does not stop the payment. The answer
        // is held between 0 and the limit, whatever the dialog gave back.
        bonusUsed = std::clamp<qint64>(answer.value_or(0), 0, most);
    }
    const qint64 due = order.total() - prepaid - bonusUsed;
    PaymentResult result;
    // With a total of 10000, 2000 prepaid and 1500 in bonus, 6500 is due. When nothing is left to
    // pay, no dialog opens and the sale goes on with a default PaymentResult.
    if (due >= 1) {
        std::optional<SalesAggregator> aggregator;
        for (const SalesAggregator &candidate : menu->aggregators) {
            if (order.source && candidate.key == *order.source)
                aggregator = candidate;
        }
        // The callback is handed to the dialog, so it holds its own guarded pointer to the session
        // and not this road's references.
        QPointer<TillSession> till(&session());
        const PaymentPanel::ProgressAction progress = [till](const PaymentProgress &report) {
            if (till)
                till->setPaymentProgress(report);
        };
        std::optional<PaymentResult> taken;
        if (dialogs().takePayment)
            taken = co_await dialogs().takePayment(&m_till, menu->currency, due, aggregator, progress);
        else {
            const std::shared_ptr<const Menu> current = session().menu();
            taken = co_await takePayment(&m_till, current, menu->currency, due, aggregator, true, progress);
        }
        // Cleared before the checks below, so that a cancelled payment or a changed order does not
        // leave old progress in the session.
        if (self)
            session().setPaymentProgress(std::nullopt);
        if (gone() || !taken)
            co_return;
        result = *taken;
    }

    const Json payments = settlementPayments(prepaid, defaultPaymentMethodKey(menu.get()), result.payments);
    // The paper's number comes from the shift's counter on this device, not
    // from the till screen: it does not repeat within the shift however
    // often the till is opened, nor after a restart.
    TillOrder paid = order;
    // Taken only after the payment went through, so a cancelled one uses up no number.
    paid.number = OfflineStore::instance().shift().takeReceiptNumber(checks->shiftId);
    OrderApiArgs args = bodyArgs(checks->shiftId);
    args.payments = payments;
    args.bonusUsed = bonusUsed;
    args.tip = result.tip;
    args.serviceCharge = result.serviceCharge;
    args.rounding = result.rounding;
    Json body = paid.toApi(args);
    // The number the paper carries goes with the sale, so that a copy
    // printed later from the service's data shows the same one.
    body["receiptNumber"] = paid.number;
    // Tickets, the thanks on the customer display, the receipt and the reset must not happen for a
    // sale that was not stored.
    if (!queue(body))
        co_return;

    // No co_await follows in this road, so the till and the session can be used to the end without
    // another look at self.
    fireStations(paid, menu);
    if (CustomerDisplaySeam *display = customerDisplay())
        display->showThanks(result.change, menu->currency, currentLanguage());
    const PrinterSettings settings = PrinterSettings::load();
    const CheckAmounts amounts{.bonusUsed = bonusUsed,
                               .change = result.change,
                               .payments = receiptPayments(payments),
                               .rounding = result.rounding,
                               .serviceCharge = result.serviceCharge,
                               .tip = result.tip};
    const QString cashier = OfflineStore::instance().shift().receiptCashierName(session().user());
    const QStringList lines = ReceiptPrinter::paidCheck(paid, cashier, settings.width, amounts, menu.get());
    session().update([&] {
        // Kept whether or not a printer is configured, so that reprint() has the receipt in both
        // cases.
        session().setLastReceipt(lines);
        session().resetAfterSend();
    });
    TapSound::instance().success();
    toast(result.change < 1 ? l().paid
                            : fmt(l().paidWithChange, {{u"amount"_s, formatMoney(result.change)},
                                                       {u"currency"_s, menu->currency}}));
    // Not awaited: the road ends and the busy flag is released while the paper is still printing.
    if (settings.configured())
        printReceipt(&m_till, settings, lines);
}

QCoro::Task<> SaleRoads::prepayRoad()
{
    QPointer<SaleRoads> self(this);
    std::function<bool(const Menu &)> firstChecks = [this](const Menu &menu) {
        if (!canSend(menu))
            return false;
        // A banquet order is turned away with a plain notice, before the payment right is asked
        // for.
        if (session().active().banquetId) {
            toast(l().depositAlreadyPaid);
            return false;
        }
        return hasPayRight();
    };
    const std::optional<Checked> checks = co_await checked(std::move(firstChecks));
    if (!self || !checks)
        co_return;
    const std::shared_ptr<const Menu> &menu = checks->menu;
    const TillOrder &order = checks->order;
    std::optional<Json> prepayments;
    if (dialogs().takePrepayment)
        prepayments = co_await dialogs().takePrepayment(&m_till, menu->currency, order.total());
    else {
        const bool roundTotals = session().pricing().roundTotals();
        prepayments = co_await takePrepayment(&m_till, menu->currency, order.total(), roundTotals);
    }
    // Nothing has been queued yet, so a cancel here leaves the order as it was.
    if (!self || moved(order.clientUuid) || !prepayments)
        co_return;
    OrderApiArgs args = bodyArgs(checks->shiftId);
    args.prepayments = *prepayments;
    if (!queue(order.toApi(args)))
        co_return;
    // Worked out for the message alone: a total of 10000 with entries of 3000 and 1000 leaves
    // 6000.
    qint64 rest = order.total();
    for (const Json &entry : *prepayments)
        rest -= entry.value("amount", qint64(0));
    fireStations(order, menu);
    session().update([&] { session().resetAfterSend(); });
    toast(fmt(l().prepaymentAccepted, {{u"rest"_s, formatMoney(rest)}, {u"currency"_s, menu->currency}}));
}

QCoro::Task<> SaleRoads::sendRoad()
{
    QPointer<SaleRoads> self(this);
    std::function<bool(const Menu &)> firstChecks = [this](const Menu &menu) { return canSend(menu); };
    const std::optional<Checked> checks = co_await checked(std::move(firstChecks));
    if (!self || !checks)
        co_return;
    // checked() has just tested the order and nothing is awaited since, so no further test is
    // needed. The body gets no payments or prepayments from this road.
    if (!queue(checks->order.toApi(bodyArgs(checks->shiftId))))
        co_return;
    fireStations(checks->order, checks->menu);
    session().update([&] { session().resetAfterSend(); });
    toast(l().sentToKitchen);
}

QCoro::Task<> SaleRoads::reprint()
{
    const std::optional<QStringList> &last = session().lastReceipt();
    if (!last) {
        toast(l().noPaidReceipts);
        co_return;
    }
    // Copied because last refers into the session, where another sale could replace the receipt
    // while the preview is open.
    const QStringList lines = *last;
    const PrinterSettings settings = PrinterSettings::load();
    if (dialogs().showReceipt)
        co_await dialogs().showReceipt(&m_till, l().lastReceipt, lines, settings);
    else
        co_await showSlipPreview(&m_till, l().lastReceipt, lines, settings);
}

QCoro::Task<> SaleRoads::preCheck()
{
    if (session().active().isEmpty())
        co_return;
    const PrinterSettings settings = PrinterSettings::load();
    const QString cashier = OfflineStore::instance().shift().receiptCashierName(session().user());
    const std::shared_ptr<const Menu> menu = session().menu();
    // Built from the active order as it stands. No shift is opened, no receipt number is taken and
    // nothing is queued, so it can be shown repeatedly.
    const QStringList lines =
        ReceiptPrinter::buildCheck(cashier, session().active(), true, settings.width, {}, menu.get());
    if (dialogs().showReceipt)
        co_await dialogs().showReceipt(&m_till, l().preCheck, lines, settings);
    else
        co_await showSlipPreview(&m_till, l().preCheck, lines, settings);
}

} // namespace velk::till
