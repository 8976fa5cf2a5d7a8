/*
 * Coroutines that carry a cash shift action from its first check to its final toast, sharing the
 * open shift held by the offline store. The helpers in the unnamed namespace answer with an
 * optional, where none means the user was already told or the context is gone, so callers simply
 * return. An action on an open shift reads its id at the start and, where dialogs come in between,
 * compares it again before acting, since the shift may change while the user types. Closing and
 * the X report replay the outbox before they go on. Arguments are taken by value because a
 * coroutine outlives the click that started it; only the widget is a raw pointer, which is why a
 * QPointer is checked after waits.
 */
#include "till/ui/shift/cash_shift_actions.h"

#include "core/menu/menu.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "i18n/l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/receipt_cashier_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/toast_handle.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "sync/cash_shift.h"
#include "sync/lenient_json.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "till/receipts/receipt_cashier_option.h"
#include "till/refusal_or.h"
#include "till/shift/cash_op_body.h"
#include "till/shift/cash_permission.h"
#include "till/shift/close_shift_route.h"
#include "till/shift/shift_report_lines.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/shift/shift_report_view.h"

#include <QPointer>

namespace velk::till {

namespace {

OfflineStore &store()
{
    return OfflineStore::instance();
}

void toastError(QWidget *context, const QString &text)
{
    showVelkToast(context, text, ToastKind::Error);
}

// The permission check shared by every action: false (after the refusal
// toast) when the user lacks it.
bool allowed(QWidget *context, const RosterUser &user, CashAction action)
{
    // A value is the refusal text itself and none means permitted, so the test reads the opposite
    // way round from the bool returned.
    if (const std::optional<QString> refusal = CashPermission::refusal(user, action)) {
        toastError(context, *refusal);
        return false;
    }
    return true;
}

// The open shift's id, or none after the "no shift" toast.
std::optional<QString> openShiftId(QWidget *context)
{
    // Held as a copy, so a caller can keep it across waits and have stillOpen compare it with the
    // store's current id.
    std::optional<QString> id = store().shift().id();
    if (!id)
        toastError(context, toolsL().noShift);
    return id;
}

// After a wait: the shift the action began with is still the open one.
bool stillOpen(QWidget *context, const QString &shiftId)
{
    // An empty optional never equals a string, so a shift that was closed fails here just like one
    // that was replaced. If the action began on shift A and B is open now, the answer is false and
    // nothing is booked on B.
    if (store().shift().id() == shiftId)
        return true;
    toastError(context, toolsL().noShift);
    return false;
}

// One request of the service: its answer, or none after a toast with the
// service's refusal (or `fallback` where it gave none). Nothing is shown once
// `context` is gone.
template <typename T>
QCoro::Task<std::optional<T>> answerOrToast(QWidget *context, std::function<QCoro::Task<T>()> ask,
                                            QString fallback)
{
    // The raw pointer would dangle if the widget were destroyed during the request; the QPointer
    // turns null instead.
    QPointer<QWidget> self(context);
    std::exception_ptr failure;
    try {
        // The callable is a by-value parameter, so it lives in this coroutine's frame while its
        // task runs. The lambdas passed in capture their caller's locals by reference, which holds
        // because the caller stays suspended on this task meanwhile.
        co_return co_await ask();
    } catch (...) {
        // The exception is kept whatever its type, as refusalOr needs it to look for the service's
        // own words.
        failure = std::current_exception();
    }
    if (self)
        toastError(context, refusalOr(failure, fallback));
    co_return std::nullopt;
}

QString currency()
{
    // The shared pointer keeps this menu alive while the currency is read, even if the store
    // replaces its own. With no menu the currency is an empty string.
    const std::shared_ptr<const Menu> menu = store().menu();
    return menu ? menu->currency : QString();
}

// The start of the actions that read the shift's figures: the permission,
// the open shift, and the outbox replayed first (a replay under way is
// joined) so the figures hold what this till queued. None after a refusal
// toast, or without a word once `context` has gone.
QCoro::Task<std::optional<QString>> shiftAfterReplay(QWidget *context, RosterUser user, CashAction action)
{
    QPointer<QWidget> self(context);
    // Permission and shift are checked before the replay, so a refused user or a till without a
    // shift never starts one.
    if (!allowed(context, user, action))
        co_return std::nullopt;
    const std::optional<QString> shiftId = openShiftId(context);
    if (!shiftId)
        co_return std::nullopt;
    co_await store().outbox().flush();
    if (!self)
        co_return std::nullopt;
    // This is the id read before the replay; closeShiftAction compares it again after its dialogs.
    co_return shiftId;
}

// The X or Z report's window, at the printer's paper width, with the name
// receipts print as cashier. The Z report goes to a configured printer at
// once, as the closing question promised.
QCoro::Task<> showReport(QWidget *context, QString title, Json report, QString cashier, bool closing)
{
    // One width serves both the composing of the lines and the view that fits its face to them, so
    // the columns on screen match the layout.
    const int width = PrinterSettings::load().width;
    // `closing` is passed twice: to the lines as the kind of report, and to the window as the
    // order to print at once. The temporary menu pointer lives to the end of this expression, so
    // the raw pointer taken from it is valid while the lines are composed.
    co_await showShiftReport(
        context, title, shiftReportLines(report, cashier, currency(), width, closing, store().menu().get()),
        width, closing);
}

// Offline closing: refused while tables hold open tabs or the feed unpaid
// orders; otherwise queued and the shift closed on this till, no report.
void closeOffline(QWidget *context, const QString &shiftId, qint64 counted, const RosterUser &user,
                  const QString &clientUuid, const std::function<void()> &onDone)
{
    // A blocker ends the attempt before anything is stored, so the shift stays open on this till.
    if (const std::optional<QString> blocker =
            CloseShiftRoute::offlineBlocker(store().feed().tables(), store().feed().activeOrders())) {
        toastError(context, *blocker);
        return;
    }
    // The count is multiplied by 100 on its way to the store, as in the direct call: 1500 typed
    // becomes 150000. False means the closing was not stored, so neither the success toast nor
    // `onDone` may follow.
    if (!store().shift().closeOffline(shiftId, counted * 100, user.id, clientUuid)) {
        toastError(context, toolsL().cashOpNotSaved);
        return;
    }
    showVelkToast(context, offlineOpsL().shiftClosedOffline);
    if (onDone)
        onDone();
}

} // namespace

// The permission comes first, then the keypad, then a single call to openOrQueue, which settles
// whether the service or this till opens the shift. A failure is shown by answerOrToast and ends
// the action without `onDone`.
QCoro::Task<> openShiftAction(QWidget *context, std::function<void()> onDone, RosterUser user)
{
    QPointer<QWidget> self(context);
    if (!allowed(context, user, CashAction::OpenShift))
        co_return;
    const std::optional<qint64> cash = co_await pickNumber(context, l().openShiftCash, std::nullopt, 0);
    // `self` is tested before the answer, here and after the other dialogs, because a none may
    // simply mean that the context has gone.
    if (!self || !cash)
        co_return;
    // Spelled out as a std::function because answerOrToast deduces its T from that type, which it
    // could not do from a bare lambda.
    const std::function<QCoro::Task<bool>()> open = [&]() -> QCoro::Task<bool> {
        co_return co_await store().shift().openOrQueue(user, *cash * 100);
    };
    // Three outcomes share this value: none is a failure already shown, false is a shift opened by
    // the service, true is one queued on this till. The check below therefore asks whether there
    // is a value, and only the next one reads it.
    const std::optional<bool> queued = co_await answerOrToast(context, open, l().openShiftNeedsConnection);
    if (!self || !queued)
        co_return;
    if (*queued)
        showVelkToast(context, offlineOpsL().shiftOpenedOffline);
    if (onDone)
        onDone();
}

// After the confirmation there are three routes: offline at once, the service's closing with its Z
// report, or offline after a failed call. They exclude each other, so `onDone` runs at most once.
QCoro::Task<> closeShiftAction(QWidget *context, ServiceClient api, std::function<void()> onDone,
                               RosterUser user)
{
    QPointer<QWidget> self(context);
    // The count below sees what the replay left.
    const std::optional<QString> shiftId = co_await shiftAfterReplay(context, user, CashAction::CloseShift);
    // None already covers a context that went away, so `self` needs no test of its own here.
    if (!shiftId)
        co_return;
    {
        // The block drops this hold on the menu before the dialogs wait for the user.
        const std::shared_ptr<const Menu> menu = store().menu();
        // Asked before the keypad opens, so nobody counts the cash for a closing that would be
        // refused anyway.
        if (const auto refusal =
                CloseShiftRoute::unsentRefusal(store().outbox().pendingCount(), menu.get())) {
            toastError(context, *refusal);
            co_return;
        }
    }
    const std::optional<qint64> counted = co_await pickNumber(context, toolsL().countCash, std::nullopt, 0);
    if (!self || !counted)
        co_return;
    const ToolsL &t = toolsL();
    const ConfirmRequest question{.title = t.closeShiftQuestion,
                                  .message = CloseShiftRoute::confirmMessage(*counted, currency()),
                                  .confirmLabel = t.closeShift,
                                  .cancelLabel = t.keepOpen,
                                  .danger = true};
    const bool confirmed = co_await confirmAction(context, question);
    // `self` must come first, since stillOpen shows its toast over the context. The shift is
    // compared after the last dialog, so a count made for one shift cannot close another.
    if (!self || !confirmed || !stillOpen(context, *shiftId))
        co_return;
    // One closing, one clientUuid: the direct call and its offline fallback
    // carry the same, so the service closes once whichever reaches it.
    const QString clientUuid = newUuid();
    // The pending entries are counted anew, as some may have been queued while the dialogs were
    // open.
    if (CloseShiftRoute::closesOfflineAtOnce(store().outbox().pendingCount())) {
        closeOffline(context, *shiftId, *counted, user, clientUuid, onDone);
        co_return;
    }
    Json report;
    std::exception_ptr failure;
    try {
        report = co_await runWithBusy(context, [&]() -> QCoro::Task<Json> {
            co_return co_await ShiftRequests(api).closeShift(*shiftId, *counted * 100, user.id, clientUuid);
        });
    } catch (...) {
        // Kept for after the handler, so that the context is checked first and the route can then
        // judge the exception itself.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const std::shared_ptr<const Menu> menu = store().menu();
        // A failure the route accepts turns into a queued closing with the same count and
        // clientUuid. After any other failure the shift stays open on this till and the text says
        // why.
        if (CloseShiftRoute::fallsBackOffline(failure, menu.get()))
            closeOffline(context, *shiftId, *counted, user, clientUuid, onDone);
        else
            toastError(context, CloseShiftRoute::failureText(failure));
        co_return;
    }
    // The cashier name belongs to the shift that is closing.
    const QString cashier = store().shift().receiptCashierName(user);
    // Set before the report window is awaited, so the till counts the shift as closed while the
    // window is still up and not only once it is dismissed.
    store().shift().markClosed();
    co_await showReport(context, t.shiftClosed, report, cashier, true);
    if (self && onDone)
        onDone();
}

// Both directions take the same path; `deposit` picks the permission, the texts and the kind of
// body. The action succeeds once the entry is in the outbox, whether or not the service has heard
// of it.
QCoro::Task<> cashOpAction(QWidget *context, bool deposit, RosterUser user)
{
    QPointer<QWidget> self(context);
    if (!allowed(context, user, deposit ? CashAction::CashIn : CashAction::CashOut))
        co_return;
    const std::optional<QString> shiftId = openShiftId(context);
    if (!shiftId)
        co_return;
    const ToolsL &t = toolsL();
    const std::optional<qint64> amount =
        co_await pickNumber(context, deposit ? t.cashInAmount : t.cashOutAmount, std::nullopt, 1);
    if (!self || !amount)
        co_return;
    const std::optional<QString> reason =
        co_await editText(context, deposit ? t.cashInReason : t.cashOutReason,
                          deposit ? t.cashInReasonHint : t.cashOutReasonHint);
    // The shift is compared after the second dialog, directly before the entry is queued under its
    // id.
    if (!self || !reason || !stillOpen(context, *shiftId))
        co_return;
    // The body takes the amount as typed, while the toast below takes it times 100: for 250 typed,
    // make gets 250 and doneText 25000. Keep the two apart when changing either. None from make is
    // treated like a failed store.
    const std::optional<Json> body = CashOpBody::make(deposit, *amount, *reason, user.id);
    // Nothing stored is nothing done: saying "Внесено" here would lose money.
    if (!body || !store().outbox().enqueueCashOp(*shiftId, *body)) {
        toastError(context, t.cashOpNotSaved);
        co_return;
    }
    showVelkToast(context, CashOpBody::doneText(deposit, *amount * 100, store().online()));
}

QCoro::Task<> xReportAction(QWidget *context, ServiceClient api, RosterUser user)
{
    QPointer<QWidget> self(context);
    const std::optional<QString> shiftId = co_await shiftAfterReplay(context, user, CashAction::XReport);
    if (!shiftId)
        co_return;
    const std::function<QCoro::Task<Json>()> ask = [&]() -> QCoro::Task<Json> {
        co_return co_await ShiftRequests(api).xReport(*shiftId, user.id);
    };
    const std::optional<Json> report = co_await answerOrToast(context, ask, toolsL().reportNeedsConnection);
    if (!self || !report)
        co_return;
    // The shift stays open, so nothing is marked in the store, and `false` opens the window
    // without sending the report to the printer.
    co_await showReport(context, toolsL().xReport, *report, store().shift().receiptCashierName(user), false);
}

QCoro::Task<> openDrawerAction(QWidget *context, RosterUser user)
{
    QPointer<QWidget> self(context);
    if (!allowed(context, user, CashAction::OpenDrawer))
        co_return;
    try {
        // The settings are loaded for each kick; no copy of them is kept here.
        co_await ReceiptPrinter::openDrawer(PrinterSettings::load());
    } catch (const PrinterException &failure) {
        if (self)
            toastError(context, failure.message());
        co_return;
    }
    if (self)
        showVelkToast(context, toolsL().drawerOpened);
}

// Two requests with a choice between them: the candidates are fetched, the user picks one, and the
// service is told. The store follows only after the service has accepted, so a failed request
// leaves the printed name as it was.
QCoro::Task<> receiptCashierAction(QWidget *context, ServiceClient api, RosterUser user)
{
    QPointer<QWidget> self(context);
    if (!allowed(context, user, CashAction::ReceiptCashier))
        co_return;
    const std::optional<QString> shiftId = openShiftId(context);
    if (!shiftId)
        co_return;
    const ReceiptCashierL &t = receiptCashierL();
    const std::function<QCoro::Task<Json>()> fetch = [&]() -> QCoro::Task<Json> {
        co_return co_await ShiftRequests(api).receiptCashierCandidates(*shiftId, user.id);
    };
    const std::optional<Json> candidates = co_await answerOrToast(context, fetch, t.needsConnection);
    if (!self || !candidates)
        co_return;
    // An empty name counts as no name, so listFrom gets either a real opener or none.
    std::optional<QString> opener = store().shift().managerName();
    if (opener && opener->isEmpty())
        opener.reset();
    const QList<ReceiptCashierOption> options = ReceiptCashierOption::listFrom(*candidates, opener);
    // A shift with no mode stored is treated as "current", so the picker still has a mode to match
    // its options against.
    const QString currentMode = store().shift().receiptCashierMode().value_or(QStringLiteral("current"));
    const QString currentName = store().shift().receiptCashierName(user);
    // An option is matched on mode and name together. Both are captured by value, so the predicate
    // does not depend on these locals.
    const OptionPick<ReceiptCashierOption> pick{
        .group = [](const ReceiptCashierOption &o) { return std::optional<QString>(o.group); },
        .isSelected = [currentMode, currentName](
                          const ReceiptCashierOption &o) { return o.isSelected(currentMode, currentName); }};
    const std::optional<ReceiptCashierOption> chosen = co_await pickOption(
        context, [](const ReceiptCashierOption &o) { return o.label; }, options, t.prompt, pick);
    if (!self || !chosen || !stillOpen(context, *shiftId))
        co_return;
    const std::function<QCoro::Task<Json>()> set = [&]() -> QCoro::Task<Json> {
        co_return co_await ShiftRequests(api).setReceiptCashier(*shiftId, chosen->id, chosen->mode, user.id);
    };
    const std::optional<Json> answer = co_await answerOrToast(context, set, t.needsConnection);
    if (!self || !answer)
        co_return;
    // The name comes from the service's answer and not from the chosen label. An absent or empty
    // one becomes none, which selects the payer text in the toast.
    std::optional<QString> name = lenient::text(*answer, "receiptCashierName");
    if (name && name->isEmpty())
        name.reset();
    // The choice belongs to the shift it was made for. If another shift was opened during the
    // request, its cashier is left alone; the toast still reports what the service accepted.
    if (store().shift().id() == shiftId)
        store().shift().setReceiptCashier(chosen->mode, name);
    showVelkToast(context, name ? fmt(t.nowCashier, {{QStringLiteral("name"), *name}}) : t.nowPayer);
}

} // namespace velk::till
