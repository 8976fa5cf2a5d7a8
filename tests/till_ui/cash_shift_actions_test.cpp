#include "../shell_ui/shell_ui_fixture.h"
#include "await.h"
#include "printer_sink.h"
#include "test_main.h"
#include "till_dialog_fixture.h"
#include "ui/shown_toast.h"

#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "kit/paper/slip_view.h"
#include "kit/till/chip.h"
#include "kit/till/form_field.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/option_chooser.h"
#include "kit/till/primary_button.h"
#include "kit/till/text_entry_panel.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"
#include "till/shift/cash_op_body.h"
#include "till/ui/shift/cash_shift_actions.h"
#include "till/ui/shift/shift_report_view.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kShiftLocation = u"loc-center"_s;

// The id matches the one ShiftTill opens the shift with, so this user is also the shift's opener.
// Tests of refusals vary the permissions and nothing else.
RosterUser shiftUserWith(QStringList permissions)
{
    RosterUser user;
    user.id = u"u-cashier"_s;
    user.name = u"Тимур Юсупов"_s;
    user.role = u"cashier"_s;
    user.permissions = std::move(permissions);
    return user;
}

RosterUser shiftCashier()
{
    return shiftUserWith({u"order.pay"_s, u"shift.manage"_s, u"cash.manage"_s});
}

// One unpaid order worth 2 800 000, with a fresh clientUuid on each call so that no two count as
// the same order. With a table it stands for an open tab; without one the tableId key is left out
// altogether, which makes it a plain unpaid order.
Json shiftOrder(const std::optional<QString> &tableId)
{
    Json line = {{"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}, {"course", nullptr}};
    Json order = {{"clientUuid", json::toStd(newUuid())},
                  {"locationId", json::toStd(kShiftLocation)},
                  {"cashierId", "u-cashier"},
                  {"lines", Json::array({line})},
                  {"subtotal", 2800000},
                  {"discount", 0},
                  {"total", 2800000}};
    if (tableId)
        order["tableId"] = json::toStd(*tableId);
    return order;
}

// The demo location on a device of the test's own, with the store started,
// an open cash shift on the stand-in and a window whose page the actions
// run over.
struct ShiftTill
{
    // Declared before the stage, so the window is torn down while the device and its service still
    // exist.
    TestDevice device;
    DialogStage stage;
    QString shiftId;

    // Order matters here. The capability and the token are set before start(), whose first sync
    // needs both. The shift is then opened by a direct request for 100000, which is 1000 in the
    // units typed on the keypad, so the store learns of it only through a later sync.
    explicit ShiftTill(bool offlineOps, bool openShift = true)
    {
        device.service.state()["locations"][0]["capabilities"] = Json{{"offlineOps", offlineOps}};
        velkHttp().identity().setToken(device.service.issueToken(kShiftLocation));
        velktest::await(store().start(kShiftLocation));
        if (openShift)
            shiftId = json::toText(
                velktest::await(ShiftRequests(kShiftLocation).openShift(100000, u"u-cashier"_s))["id"]);
        // A sync of its own: the one start() began may have left before the shift opened.
        velktest::await(store().syncNow());
    }
    // The store is a singleton that outlives this object. Clearing it here, while the device
    // member is still alive, keeps one row's shift and queue out of the next.
    ~ShiftTill() { store().clear(); }

    static OfflineStore &store() { return OfflineStore::instance(); }
    QWidget *page() const { return stage.page(); }

    QString toast() const { return velktest::shownToastText(page()); }

    // Enters the number as a user would: 1200 becomes four key taps and one on the confirm button.
    // The caller must have waited for the panel. A failed QVERIFY leaves only this helper, and the
    // test function itself goes on.
    void typeNumber(qint64 units) const
    {
        auto *panel = stage.find<NumberPadPanel>();
        QVERIFY(panel);
        for (QChar digit : QString::number(units))
            stage.tap(panel->keypad()->key(QString(digit)));
        stage.tap(panel->confirm());
    }

    // The question must already be on screen, so callers first wait for "confirmOk" with
    // QTRY_VERIFY.
    void confirm() const { stage.tap(stage.find<QAbstractButton>(u"confirmOk"_s)); }

    // Counts the outbox entries of one kind by adding each comparison as 0 or 1. An entry without
    // a kind adds nothing.
    qsizetype queued(const char *kind) const
    {
        qsizetype n = 0;
        for (const Json &entry : store().outbox().entries())
            n += outbox::kindOf(entry) == QString::fromLatin1(kind);
        return n;
    }

    // Counts requests that reached the service, whatever came of them: a PATCH dropped without an
    // answer still counts, which the "no answer" rows of closeShift rely on.
    qsizetype sent(const QByteArray &method, const QString &path) const
    {
        return device.service.logFor(method, path).size();
    }
};

// Runs an action to its end in the background; `done` tells when.
std::shared_ptr<bool> runAction(QCoro::Task<> action)
{
    auto done = std::make_shared<bool>(false);
    // The task and the flag are passed as parameters, not captured, because the lambda object dies
    // at the end of this statement while its coroutine runs on. Parameters live in the coroutine's
    // own frame. The shared pointer likewise keeps the flag valid for whichever side finishes
    // last. The coroutine starts at once, so an action that never waits has set the flag before
    // runAction() returns.
    [](QCoro::Task<> running, std::shared_ptr<bool> into) -> QCoro::Task<> {
        co_await std::move(running);
        *into = true;
    }(std::move(action), done);
    return done;
}

} // namespace

// The cash shift's actions against the stand-in over loopback: the closing
// in every way it can go, cash in and out offline, the drawer, the reports
// and the receipt cashier.
class CashShiftActionsTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows follow one rule: a closing is queued only where offline work is allowed and the
    // service gave no verdict. With offline work a 503 or a dropped request therefore gives both a
    // PATCH and a queued entry, while a 409 is a real answer and ends the attempt. Without offline
    // work nothing is ever queued, and the shift stays open unless the service closes it.
    void closeShift_data()
    {
        QTest::addColumn<bool>("offlineOps");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("answer"); // 200, 409, 503, none
        QTest::addColumn<QString>("open");   // what else is open: "", "tab", "order"
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("patch");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("window");
        const QString unsent = u"На устройстве 2 неотправленных операций, нужна связь, чтобы закрыть смену"_s;
        const QString needsConnection = u"Нет связи с сервером: смену закрывают онлайн"_s;
        const QString offline =
            u"Смена закрыта без связи. Z-отчёт будет в истории смен, как только касса передаст всё на сервер"_s;
        const QString tabs = u"На столах есть неоплаченные счета. Закройте их, чтобы закрыть смену"_s;
        const QString orders = u"1 неоплаченных заказов. Оплатите или отмените их, чтобы закрыть смену"_s;
        const QString refused = u"Смена уже закрыта"_s;
        // offlineOps, pending, answer, open | toast, keypad, PATCH sent, close_shift queued, window
        QTest::newRow("online: the Z report")
            << false << 0 << u"200"_s << u""_s << u""_s << true << true << false << true;
        QTest::newRow("online, refused")
            << false << 0 << u"409"_s << u""_s << refused << true << true << false << false;
        QTest::newRow("online, server error")
            << false << 0 << u"503"_s << u""_s << needsConnection << true << true << false << false;
        QTest::newRow("online, no answer")
            << false << 0 << u"none"_s << u""_s << needsConnection << true << true << false << false;
        // Refused before the cash is counted, hence no keypad: without offline work the unsent
        // operations have to reach the service first.
        QTest::newRow("online, 2 unsent")
            << false << 2 << u"200"_s << u""_s << unsent << false << false << false << false;
        // No PATCH is tried here, although the service would accept one. The closing joins the
        // queue behind the two cash operations, which have to be delivered before it.
        QTest::newRow("offline work, 2 unsent")
            << true << 2 << u"200"_s << u""_s << offline << true << false << true << false;
        // The till itself looks for open tabs and unpaid orders when the closing would have to be
        // queued. The refusal comes after the count and the question, so the keypad is still
        // expected.
        QTest::newRow("offline work, 2 unsent, open tab")
            << true << 2 << u"200"_s << u"tab"_s << tabs << true << false << false << false;
        QTest::newRow("offline work, 2 unsent, unpaid order")
            << true << 2 << u"200"_s << u"order"_s << orders << true << false << false << false;
        // The open tab does not block this row: the service answers the PATCH, so the till's own
        // check, made for a queued closing, plays no part.
        QTest::newRow("offline work: the Z report")
            << true << 0 << u"200"_s << u"tab"_s << u""_s << true << true << false << true;
        QTest::newRow("offline work, refused")
            << true << 0 << u"409"_s << u""_s << refused << true << true << false << false;
        QTest::newRow("offline work, server error")
            << true << 0 << u"503"_s << u""_s << offline << true << true << true << false;
        QTest::newRow("offline work, no answer")
            << true << 0 << u"none"_s << u""_s << offline << true << true << true << false;
        QTest::newRow("offline work, no answer, open tab")
            << true << 0 << u"none"_s << u"tab"_s << tabs << true << true << false << false;
        QTest::newRow("offline work, no answer, unpaid order")
            << true << 0 << u"none"_s << u"order"_s << orders << true << true << false << false;
    }
    void closeShift()
    {
        QFETCH(bool, offlineOps);
        QFETCH(int, pending);
        QFETCH(QString, answer);
        QFETCH(QString, open);
        QFETCH(QString, toast);
        QFETCH(bool, keypad);
        QFETCH(bool, patch);
        QFETCH(bool, queued);
        QFETCH(bool, window);

        ShiftTill till(offlineOps);
        if (!open.isEmpty()) {
            // The order goes straight to the service, so the feed must be refreshed before the
            // till can know of it. Without that step the "tab" and "order" rows would find nothing
            // open and queue the closing.
            velktest::await(
                OrderRequests(kShiftLocation)
                    .postOrder(shiftOrder(open == u"tab" ? std::optional(u"t-1"_s) : std::nullopt)));
            velktest::await(ShiftTill::store().feed().refreshAll());
        }
        const QString cashPath = u"/api/shifts/%1/cash"_s.arg(till.shiftId);
        if (pending) {
            // The service takes no cash operation, so both stay after the replay.
            till.device.service.script("POST", cashPath, {.status = 503});
            // Each operation puts in 10 units. The 503 script is already set, so a replay that
            // starts between two of them cannot deliver the first and leave fewer than `pending`.
            for (int i = 0; i < pending; ++i)
                QVERIFY(ShiftTill::store().outbox().enqueueCashOp(
                    till.shiftId, *CashOpBody::make(true, 10, {}, u"u-cashier"_s)));
        }
        if (answer == u"409")
            till.device.service.script("PATCH", u"/api/shifts"_s,
                                       {.status = 409, .body = R"({"message":"Смена уже закрыта"})"});
        else if (answer == u"503")
            till.device.service.script("PATCH", u"/api/shifts"_s, {.status = 503});
        else if (answer == u"none")
            till.device.service.script("PATCH", u"/api/shifts"_s, {.drop = true});

        bool doneCalled = false;
        auto done = runAction(closeShiftAction(
            till.page(), ServiceClient(kShiftLocation), [&] { doneCalled = true; }, shiftCashier()));
        // Waits for whichever comes first, since a row refused early ends without showing a
        // keypad. The comparison after it then tells the two apart.
        QTRY_VERIFY(*done || till.stage.find<NumberPadPanel>());
        QCOMPARE(bool(till.stage.find<NumberPadPanel>()), keypad);
        if (keypad) {
            // 1200 counted against 1000 at the opening: a difference in the drawer does not stop
            // the closing.
            till.typeNumber(1200);
            QTRY_VERIFY(till.stage.find<QAbstractButton>(u"confirmOk"_s));
            till.confirm();
        }
        // The same two-way wait: a queued or refused closing ends with a toast, a confirmed one
        // stays open in its report window until that is dismissed.
        QTRY_VERIFY(*done || till.stage.find<ShiftReportView>());
        QCOMPARE(bool(till.stage.find<ShiftReportView>()), window);
        if (window) {
            QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Смена закрыта"_s);
            QVERIFY(!ShiftTill::store().shift().current()); // closed while the window shows
            // The callback waits for the window to be dismissed, although the shift is already
            // closed in the store.
            QVERIFY(!doneCalled);
            till.stage.dismiss(Dismissal::CloseButton);
            QTRY_VERIFY(*done);
        }
        QCOMPARE(till.toast(), toast);
        QCOMPARE(till.sent("PATCH", u"/api/shifts"_s) > 0, patch);
        QCOMPARE(till.queued("close_shift"), qsizetype(queued));
        // Closed on this till means either confirmed by the service or queued for it. "Offline
        // work, no answer" has no window but a queued entry, so the shift is gone and the callback
        // has run; "online, no answer" has neither, so the shift is still current.
        const bool closed = window || queued;
        QCOMPARE(bool(ShiftTill::store().shift().current()), !closed);
        QCOMPARE(doneCalled, closed);
        if (queued && patch) {
            // The queued closing is the one sent: the same clientUuid, so
            // the service closes once when it hears of both.
            const Json sentBody =
                json::parse(till.device.service.logFor("PATCH", u"/api/shifts"_s).last().body);
            // The closing is the newest entry, hence last(). In the rows that reach this check
            // nothing else was pending.
            QCOMPARE(outbox::clientUuidOf(ShiftTill::store().outbox().entries().last()),
                     std::optional(json::toText(sentBody["clientUuid"])));
        }
        // Nothing left on the way when the next row starts.
        till.device.service.clearScripts();
        velktest::await(ShiftTill::store().outbox().flush());
    }

    // The closing question promises a Z report on paper: a configured
    // printer gets it as the window opens, without a tap on "Печать". A
    // printer that fails says so and the shift is closed all the same;
    // without a printer nothing is tried.
    void closingPrintsTheZReport_data()
    {
        QTest::addColumn<QString>("printer"); // sink, refusing, none
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("failureToast");
        QTest::newRow("printed") << u"sink"_s << 1 << false;
        QTest::newRow("printer fails") << u"refusing"_s << 0 << true;
        QTest::newRow("no printer") << u"none"_s << 0 << false;
    }
    void closingPrintsTheZReport()
    {
        QFETCH(QString, printer);
        QFETCH(int, jobs);
        QFETCH(bool, failureToast);
        ShiftTill till(false);
        standin::PrinterSink sink;
        // The sink still has a port in this mode, so the settings below look valid and the failure
        // shows up only when printing is tried.
        if (printer == u"refusing")
            sink.setMode(standin::PrinterSink::Mode::Refuse);
        // A Windows printer with an empty name is how the settings say that no printer is
        // configured.
        if (printer == u"none")
            PrinterSettings{.useWindows = true, .windowsPrinter = QString()}.save();
        else
            PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = sink.port(), .width = 32}
                .save();

        // The empty callback is deliberate input: the action has to manage without one.
        auto done =
            runAction(closeShiftAction(till.page(), ServiceClient(kShiftLocation), {}, shiftCashier()));
        QTRY_VERIFY(till.stage.find<NumberPadPanel>());
        till.typeNumber(1000);
        QTRY_VERIFY(till.stage.find<QAbstractButton>(u"confirmOk"_s));
        till.confirm();
        QTRY_VERIFY(till.stage.find<ShiftReportView>());
        auto *view = till.stage.find<ShiftReportView>();
        // Checked before the print result is known, since the closing must not depend on the
        // paper.
        QVERIFY(!ShiftTill::store().shift().current());
        if (jobs) {
            // The sink receives the job through the event loop, so its arrival is waited for and
            // not read at once.
            QTRY_COMPARE(sink.jobs().size(), jobs);
            QVERIFY(sink.paper().texts().join(u'\n').contains(u"Z-ОТЧЁТ"_s));
        }
        if (failureToast) {
            QTRY_VERIFY(velktest::shownToast(till.page()));
            QCOMPARE(velktest::shownToast(till.page())->kind(), ToastKind::Error);
        }
        QTRY_VERIFY(view->printButton()->isEnabled()); // the print, if any, has ended
        // Compared again once the button is free: a second automatic print would show here as 2
        // jobs, and a print without a printer as 1 instead of 0.
        QCOMPARE(sink.jobs().size(), jobs);
        if (!failureToast)
            QVERIFY(!velktest::shownToast(till.page()));
        QVERIFY(till.stage.find<ShiftReportView>()); // the window stays for another print
        till.stage.dismiss(Dismissal::CloseButton);
        QTRY_VERIFY(*done);
        QVERIFY(!ShiftTill::store().shift().current());
    }

    // A closing the service made but whose answer was lost is queued; its
    // replay carries the same clientUuid and counts as done. Under another
    // clientUuid the replay would be refused as a second closing.
    void lostAnswerClosesOnce_data()
    {
        QTest::addColumn<bool>("sameUuid");
        QTest::addColumn<int>("rejected");
        QTest::newRow("same clientUuid") << true << 0;
        QTest::newRow("a new clientUuid") << false << 1;
    }
    void lostAnswerClosesOnce()
    {
        QFETCH(bool, sameUuid);
        QFETCH(int, rejected);
        ShiftTill till(true);
        const QString uuid = newUuid();
        // Closes the shift at the service behind the store's back, which gives the state after a
        // lost answer: the service has closed, while the till still holds the shift as open.
        velktest::await(ShiftRequests(kShiftLocation).closeShift(till.shiftId, 100000, u"u-cashier"_s, uuid));
        // Queues the same closing on the till. Only the clientUuid differs between the two rows.
        QVERIFY(ShiftTill::store().shift().closeOffline(till.shiftId, 100000, u"u-cashier"_s,
                                                        sameUuid ? uuid : newUuid()));
        velktest::await(ShiftTill::store().outbox().flush());
        // The queue empties in both rows. A replay recognised by its clientUuid is simply done,
        // while a refused one moves to the rejected list, so only that list tells them apart.
        QCOMPARE(ShiftTill::store().outbox().entries().size(), 0);
        QCOMPARE(ShiftTill::store().outbox().rejected().size(), rejected);
    }

    // Cash out of 250 without a connection and without a reason: queued as
    // one withdrawal of 25 000, said to sync later, delivered once when the
    // service is back.
    void cashOutOffline()
    {
        ShiftTill till(true);
        till.device.service.setDown(true);
        // This sync fails against the downed service, and that is how the store learns it is
        // offline. Without it the action could still believe in a connection and word its toast
        // differently.
        velktest::await(ShiftTill::store().syncNow());
        QVERIFY(!ShiftTill::store().online());
        auto done = runAction(cashOpAction(till.page(), false, shiftCashier()));
        QTRY_VERIFY(till.stage.find<NumberPadPanel>());
        QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Изъять из кассы"_s);
        till.typeNumber(250);
        QTRY_VERIFY(till.stage.find<TextEntryPanel>());
        QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Изъятие: причина"_s);
        // Confirmed with the field left empty: the reason is optional, and the entry then carries
        // a null note, not an empty string.
        till.stage.tap(till.stage.find<TextEntryPanel>()->confirm());
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"Изъято: 250 (уйдёт на сервер при связи)"_s);
        QCOMPARE(ShiftTill::store().outbox().entries().size(), 1);
        const Json entry = ShiftTill::store().outbox().entries().first();
        QCOMPARE(outbox::kindOf(entry), std::optional(u"cash"_s));
        QVERIFY(entry["type"] == "withdrawal");
        // The keypad takes whole units and the entry stores hundredths: 250 typed becomes 25000.
        QVERIFY(entry["amount"] == 25000);
        QVERIFY(entry["note"].is_null());
        QVERIFY(entry["userId"] == "u-cashier");

        till.device.service.setDown(false);
        velktest::await(ShiftTill::store().outbox().flush());
        // A second flush must find nothing to send. The single POST counted below shows that the
        // entry was not delivered twice.
        velktest::await(ShiftTill::store().outbox().flush());
        QVERIFY(ShiftTill::store().outbox().entries().isEmpty());
        QCOMPARE(till.sent("POST", u"/api/shifts/%1/cash"_s.arg(till.shiftId)), 1);
        const Json x = velktest::await(ShiftRequests(kShiftLocation).xReport(till.shiftId, u"u-cashier"_s));
        QVERIFY(x["withdrawals"] == 25000);
        // The shift was opened with 100000, so after a withdrawal of 25000 the service expects
        // 75000 in the drawer.
        QVERIFY(x["expectedCash"] == 75000);
    }

    // Cash in online: the amount's minimum is one unit and the toast has no
    // remark.
    void cashInOnline()
    {
        ShiftTill till(false);
        auto done = runAction(cashOpAction(till.page(), true, shiftCashier()));
        QTRY_VERIFY(till.stage.find<NumberPadPanel>());
        QVERIFY(!till.stage.find<NumberPadPanel>()->confirm()->isEnabled()); // nothing typed, below 1
        till.typeNumber(200);
        QTRY_VERIFY(till.stage.find<TextEntryPanel>());
        till.stage.find<TextEntryPanel>()->field()->setText(u"  Размен "_s);
        till.stage.tap(till.stage.find<TextEntryPanel>()->confirm());
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"Внесено: 200"_s);
        // The spaces around the typed reason are trimmed. Even with a connection the operation
        // passes through the outbox, and its entry is read right after the action ends, before the
        // event loop runs again and a replay could remove it.
        QVERIFY(ShiftTill::store().outbox().entries().first()["note"] == "Размен");
    }

    // Each row fails on exactly one condition. The permission rows that need a shift have one
    // open, so a missing shift cannot be the cause, and the "no shift" rows hold both permissions.
    void refusalsAndNoShift_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("openShift");
        QTest::addColumn<QString>("toast");
        const QStringList shiftOnly{u"shift.manage"_s};
        const QStringList both{u"shift.manage"_s, u"cash.manage"_s};
        QTest::newRow("cash in without cash.manage")
            << u"cashIn"_s << shiftOnly << true << u"У вашей роли нет прав: кассовые операции"_s;
        QTest::newRow("x report without cash.manage")
            << u"xReport"_s << shiftOnly << true << u"У вашей роли нет прав: Х-отчёт"_s;
        QTest::newRow("close without shift.manage") << u"close"_s << QStringList{u"cash.manage"_s} << true
                                                    << u"У вашей роли нет прав: закрытие смены"_s;
        QTest::newRow("open without shift.manage") << u"open"_s << QStringList{u"cash.manage"_s} << false
                                                   << u"У вашей роли нет прав: открытие смены"_s;
        QTest::newRow("receipt cashier without shift.manage")
            << u"receiptCashier"_s << QStringList{u"cash.manage"_s} << true
            << u"У вашей роли нет прав: смену кассира на чеке"_s;
        QTest::newRow("cash out, no shift") << u"cashOut"_s << both << false << u"Смена не открыта"_s;
        QTest::newRow("x report, no shift") << u"xReport"_s << both << false << u"Смена не открыта"_s;
        QTest::newRow("close, no shift") << u"close"_s << both << false << u"Смена не открыта"_s;
        QTest::newRow("receipt cashier, no shift")
            << u"receiptCashier"_s << both << false << u"Смена не открыта"_s;
    }
    void refusalsAndNoShift()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, permissions);
        QFETCH(bool, openShift);
        QFETCH(QString, toast);
        ShiftTill till(false, openShift);
        const RosterUser user = shiftUserWith(permissions);
        const ServiceClient api(kShiftLocation);
        // The setup has already talked to the service. Clearing the log makes the final check mean
        // that the action itself sent nothing.
        till.device.service.clearLog();
        QWidget *page = till.page();
        std::shared_ptr<bool> done;
        if (action == u"cashIn")
            done = runAction(cashOpAction(page, true, user));
        else if (action == u"cashOut")
            done = runAction(cashOpAction(page, false, user));
        else if (action == u"xReport")
            done = runAction(xReportAction(page, api, user));
        else if (action == u"close")
            done = runAction(closeShiftAction(page, api, {}, user));
        else if (action == u"open")
            done = runAction(openShiftAction(page, {}, user));
        else
            done = runAction(receiptCashierAction(page, api, user));
        // A plain QVERIFY, not QTRY_VERIFY: the flag has to be set without the event loop running,
        // which proves that the refusal comes before any request or dialog.
        QVERIFY(*done); // refused before any wait
        QCOMPARE(till.toast(), toast);
        QCOMPARE(till.stage.modal(), nullptr);
        QVERIFY(till.device.service.log().isEmpty());
    }

    // The drawer needs cash.manage and no shift; with it the printer gets
    // the kick alone.
    void drawer_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QByteArray>("job");
        QTest::newRow("without cash.manage") << QStringList{u"shift.manage"_s}
                                             << u"У вашей роли нет прав: кассовые операции"_s << QByteArray();
        // The length is given because the third byte is zero; read as a C string, the job would
        // end after two bytes.
        QTest::newRow("with cash.manage") << QStringList{u"cash.manage"_s} << u"Ящик открыт"_s
                                          << QByteArray::fromRawData("\x1b\x70\x00\x19\xfa", 5);
    }
    void drawer()
    {
        QFETCH(QStringList, permissions);
        QFETCH(QString, toast);
        QFETCH(QByteArray, job);
        // No shift is opened, so the successful row also proves that the drawer works without one.
        ShiftTill till(false, false);
        standin::PrinterSink sink;
        PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = sink.port()}.save();
        auto done = runAction(openDrawerAction(till.page(), shiftUserWith(permissions)));
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), toast);
        if (job.isEmpty()) {
            // Counting connections is stricter than counting jobs: without the permission the
            // printer must not even be contacted.
            QCOMPARE(sink.connectionCount(), 0);
        } else {
            QTRY_COMPARE(sink.jobs().size(), 1);
            // Compared in full, so any text or paper cut added around the kick would fail.
            QCOMPARE(sink.lastJob(), job);
        }
    }

    void drawerPrinterFailure()
    {
        ShiftTill till(false, false);
        standin::PrinterSink sink;
        sink.setMode(standin::PrinterSink::Mode::Refuse);
        PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = sink.port()}.save();
        auto done = runAction(openDrawerAction(till.page(), shiftCashier()));
        QTRY_VERIFY(*done);
        // Only the start of the text is compared. It has to name the address and port, so that the
        // cashier can tell which printer is meant.
        QVERIFY(till.toast().startsWith(u"Принтер 127.0.0.1:%1 не отвечает"_s.arg(sink.port())));
    }

    // The X report after the outbox's replay: a cash in queued a moment ago
    // is in it; the window shows the report without what was counted.
    void xReport()
    {
        ShiftTill till(false);
        // Only queued, not sent. The service can report this amount only if the action replays the
        // outbox before asking for the report.
        QVERIFY(ShiftTill::store().outbox().enqueueCashOp(till.shiftId,
                                                          *CashOpBody::make(true, 200, {}, u"u-cashier"_s)));
        auto done = runAction(xReportAction(till.page(), ServiceClient(kShiftLocation), shiftCashier()));
        QTRY_VERIFY(till.stage.find<ShiftReportView>());
        QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(), u"Х-отчёт"_s);
        const QString shown =
            till.stage.find<ShiftReportView>()->slip()->findChild<QLabel *>(u"slipText"_s)->text();
        QVERIFY(shown.contains(u"X-ОТЧЁТ"_s));
        // The label and the value stand at opposite edges of a 48-character line: 9 for the label
        // with its colon, 36 spaces and 3 digits.
        QVERIFY(shown.contains(u"Внесения:"_s + QString(36, u' ') + u"200"_s));
        // An X report is taken in the middle of a shift, when nobody has counted the cash, so the
        // line with the counted sum must be missing.
        QVERIFY(!shown.contains(u"Пересчитано"_s));
        QVERIFY(ShiftTill::store().shift().current()); // the shift stays open
        till.stage.dismiss(Dismissal::CloseButton);
        QTRY_VERIFY(*done);
    }

    void xReportWithoutService()
    {
        ShiftTill till(false);
        // Taken down after the setup, so the till knows its open shift and the failure can come
        // only from the report request.
        till.device.service.setDown(true);
        auto done = runAction(xReportAction(till.page(), ServiceClient(kShiftLocation), shiftCashier()));
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"Нет связи с сервером: отчёт строится онлайн"_s);
        QCOMPARE(till.stage.modal(), nullptr);
    }

    // Opening: online, queued on this till, or refused without a connection.
    void openShift_data()
    {
        QTest::addColumn<bool>("offlineOps");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("opened");
        QTest::newRow("online") << false << false << u""_s << true;
        // Here the callback runs as for an online opening: a shift queued on this till counts as
        // opened at once.
        QTest::newRow("offline work, no service")
            << true << true << u"Без связи: смена открыта на этой кассе. Сервер узнает, как появится связь"_s
            << true;
        QTest::newRow("online only, no service")
            << false << true << u"Нет связи с сервером: смену можно открыть только онлайн"_s << false;
    }
    void openShift()
    {
        QFETCH(bool, offlineOps);
        QFETCH(bool, down);
        QFETCH(QString, toast);
        QFETCH(bool, opened);
        ShiftTill till(offlineOps, false);
        till.device.service.setDown(down);
        bool doneCalled = false;
        auto done = runAction(openShiftAction(
            till.page(), [&] { doneCalled = true; }, shiftCashier()));
        // The keypad appears in all three rows, including the one that will be refused: the lack
        // of a connection comes up only after the amount is entered.
        QTRY_VERIFY(till.stage.find<NumberPadPanel>());
        QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(),
                 u"Открыть смену: наличные в кассе"_s);
        till.typeNumber(1000);
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), toast);
        QCOMPARE(doneCalled, opened);
        // The shift's id is checked and not just the toast, so a refused opening must leave no
        // trace of a shift in the store.
        QCOMPARE(bool(ShiftTill::store().shift().id()), opened);
    }

    // The chooser's rows and marks, the choice stored with the service's
    // name, and the payer mode when the service names nobody.
    void receiptCashier()
    {
        ShiftTill till(false);
        // Clocks a user in at the service before the chooser opens, so that the people on shift
        // are not an empty set when it asks.
        velktest::await(ShiftRequests(kShiftLocation).clockIn(u"u-owner"_s));
        auto done =
            runAction(receiptCashierAction(till.page(), ServiceClient(kShiftLocation), shiftCashier()));
        QTRY_VERIFY(till.stage.find<OptionChooser>());
        QCOMPARE(till.stage.modal()->findChild<QLabel *>(u"modalTitle"_s)->text(),
                 u"Чьё имя печатать кассиром на чеке"_s);
        QStringList rows;
        for (const Chip *chip : till.stage.find<OptionChooser>()->chips())
            rows.append(chip->text() + (chip->isSelected() ? u" *"_s : u""_s));
        // The order of the rows is part of the check, since the taps below go by index. " *" marks
        // the selected row, at first the one for the current cashier. One name stands at both
        // index 2 and index 3.
        QCOMPARE(rows, (QStringList{u"Текущий кассир *"_s, u"Открывший смену: Тимур Юсупов"_s,
                                    u"Азиза Каримова"_s, u"Азиза Каримова"_s, u"Тимур Юсупов"_s,
                                    u"Дильшод Рахимов"_s, u"Нигора Саидова"_s}));
        till.stage.tap(till.stage.find<OptionChooser>()->chips().at(2));
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"На чеках теперь кассир: Азиза Каримова"_s);
        QCOMPARE(ShiftTill::store().shift().receiptCashierMode(), std::optional(u"user"_s));
        // The cashier passed in is somebody else, so the name can come only from the stored
        // choice.
        QCOMPARE(ShiftTill::store().shift().receiptCashierName(shiftCashier()), u"Азиза Каримова"_s);

        done = runAction(receiptCashierAction(till.page(), ServiceClient(kShiftLocation), shiftCashier()));
        QTRY_VERIFY(till.stage.find<OptionChooser>());
        rows.clear();
        for (const Chip *chip : till.stage.find<OptionChooser>()->chips())
            rows.append(chip->text() + (chip->isSelected() ? u" *"_s : u""_s));
        // The stored choice is a person, not a row, so picking index 2 marks index 3 as well when
        // the chooser opens again.
        QCOMPARE(rows, (QStringList{u"Текущий кассир"_s, u"Открывший смену: Тимур Юсупов"_s,
                                    u"Азиза Каримова *"_s, u"Азиза Каримова *"_s, u"Тимур Юсупов"_s,
                                    u"Дильшод Рахимов"_s, u"Нигора Саидова"_s}));
        till.stage.tap(till.stage.find<OptionChooser>()->chips().at(0));
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"На чеках теперь тот, кто пробивает оплату"_s);
        // After the first row is chosen, the name follows the user passed in, the one taking the
        // payment.
        QCOMPARE(ShiftTill::store().shift().receiptCashierName(shiftCashier()), u"Тимур Юсупов"_s);
    }

    void receiptCashierWithoutService()
    {
        ShiftTill till(false);
        // The shift is known locally, so it is the service's absence that ends the action, with a
        // toast and no chooser.
        till.device.service.setDown(true);
        auto done =
            runAction(receiptCashierAction(till.page(), ServiceClient(kShiftLocation), shiftCashier()));
        QTRY_VERIFY(*done);
        QCOMPARE(till.toast(), u"Нет связи с сервером: кассира на чеке можно сменить только онлайн"_s);
    }

    // The report window prints as often as asked and stays; without a
    // printer its button says so and a tap shows why nothing printed.
    void reportWindowPrints()
    {
        // No shift is needed, because showShiftReport() gets its lines ready-made and does not ask
        // the service for them.
        ShiftTill till(false, false);
        standin::PrinterSink sink;
        PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = sink.port(), .width = 32}.save();
        const QStringList lines{u"X-ОТЧЁТ"_s, u"Выручка:                     0"_s};
        auto done = runAction(showShiftReport(till.page(), u"Х-отчёт"_s, lines, 32));
        QTRY_VERIFY(till.stage.find<ShiftReportView>());
        auto *view = till.stage.find<ShiftReportView>();
        QCOMPARE(view->findChild<QLabel *>(u"printLabel"_s)->text(), u"Печать"_s);
        till.stage.tap(view->printButton());
        QTRY_COMPARE(sink.jobs().size(), 1);
        // The button is disabled while a print runs. A tap before it is free again would be lost,
        // and the second job would never arrive.
        QTRY_VERIFY(view->printButton()->isEnabled());
        till.stage.tap(view->printButton());
        QTRY_COMPARE(sink.jobs().size(), 2);
        // The bytes must equal the printer's own encoding of the same lines, so the window may not
        // alter them on the way to paper.
        QCOMPARE(sink.lastJob(), ReceiptPrinter::encode(lines, OfflineStore::instance().menu().get()));
        // The action ends with the window, not with a print, so it is still running after two
        // jobs.
        QVERIFY(!*done);
        till.stage.dismiss(Dismissal::CloseButton);
        QTRY_VERIFY(*done);

        PrinterSettings{.useWindows = true, .windowsPrinter = QString()}.save();
        done = runAction(showShiftReport(till.page(), u"Х-отчёт"_s, lines, 32));
        QTRY_VERIFY(till.stage.find<ShiftReportView>());
        // The first window has been closed, so the view has to be looked up again; the old pointer
        // belongs to that window.
        view = till.stage.find<ShiftReportView>();
        QCOMPARE(view->findChild<QLabel *>(u"printLabel"_s)->text(), u"Принтер не настроен"_s);
        // The button stays enabled without a printer on purpose, because the tap is what brings up
        // the explanation.
        QVERIFY(view->printButton()->isEnabled());
        till.stage.tap(view->printButton());
        QTRY_VERIFY(!till.toast().isEmpty());
        // Still the two jobs from the first window, so the tap without a printer sent nothing to
        // the address used before.
        QCOMPARE(sink.jobs().size(), 2);
        QVERIFY(till.stage.find<ShiftReportView>()); // still open
        till.stage.dismiss(Dismissal::CloseButton);
        QTRY_VERIFY(*done);
    }
};

VELK_TEST(CashShiftActionsTest)
#include "cash_shift_actions_test.moc"
