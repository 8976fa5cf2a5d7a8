/*
 * Runs the purchase order page, the dialogs it opens and two small expiry widgets against the
 * StandIn service. ShownDetail opens one order over an empty page, waits until it is loaded and
 * keeps what open() answers when the page is left, true after a step that changed the order. Cases
 * press the page's buttons, then compare the status shown, the last PATCH the service logged and
 * that answer. Cases that depend on today's date or on a time-out create a DetailClock first, so
 * that the page and its dialogs live wholly within it.
 */
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/month_grid.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_table_rows.h"
#include "kit/office_dialog_button_row.h"
#include "kit/press_ink.h"
#include "kit/toast_host.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/expiry_reason_chip.h"
#include "office/ui/invoice_fields.h"
#include "office/ui/purchase_invoice_dialog.h"
#include "office/ui/purchase_order_detail_screen.h"
#include "office/ui/purchase_orders_screen.h"
#include "office/ui/purchase_receive_dialog.h"
#include "platform/clock.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velk::platform;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

const QString kDetailLocation = u"loc-center"_s;
// The list, the page and its steps share this path. A GET count therefore mixes loads of the list
// with loads of the page, and only the method tells a step from a load.
const QString kDetailOrdersPath = u"/api/pos/loc-center/purchase-orders"_s;

// The id comes back as userId in the body of a step, so the receipt test expects the same u-owner.
RosterUser detailBuyer()
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза"_s,
            .role = u"owner"_s,
            .permissions = QStringList{u"suppliers.manage"_s}};
}

// The test clock for as long as it lives, whatever way the test ends.
struct DetailClock
{
    TestClock clock;
    DetailClock()
    {
        // The time is given as local and then turned into UTC, so that today is 10 June 2026 in
        // whatever zone the test runs.
        clock.setNow(QDateTime(QDate(2026, 6, 10), QTime(9, 0), Qt::LocalTime).toUTC());
        Clock::setInstance(&clock);
    }
    // The body of a destructor runs before the members go, so the global pointer is withdrawn
    // while the clock still exists. A DetailClock declared before the page also outlives it.
    ~DetailClock() { Clock::setInstance(nullptr); }
};

void tapBar(BarButton *button)
{
    // A failed QVERIFY returns from this helper only. The failure is recorded and the click is
    // skipped, but the calling test goes on.
    QVERIFY(button && button->isVisible() && button->isActive());
    QTest::mouseClick(button->ink(), Qt::LeftButton);
}

// The page opened over a page of its own as the list opens it; what open()
// answered once the page is left.
struct ShownDetail
{
    struct Outcome
    {
        // Empty while the page is open, so a test can tell a page not yet left from one left with
        // the answer false.
        std::optional<bool> changed;
    };
    // Shared with waitForEnd(), which may still be waiting when this fixture is destroyed.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<PurchaseOrderDetailScreen> page;

    explicit ShownDetail(const QString &id, QSize size = {1024, 760})
    {
        window.resize(size);
        // Refusals are told in a toast, and shownToastText() reads it back, so the window needs a
        // host before the page opens.
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        auto *base = new QWidget;
        navigator->push(base);
        // The page is pushed before open() first waits, which is why the next line can take it
        // from the top. The coroutine then stays behind until the page is left.
        waitForEnd(PurchaseOrderDetailScreen::open(base, ServiceClient(kDetailLocation), detailBuyer(), id),
                   outcome);
        page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->top());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(page);
        // The order is loaded from the service after the page appears. From here on the tests may
        // read order() and the buttons.
        QTRY_COMPARE(page->showing(), u"document"_s);
    }
    // Static, so that nothing in it refers to the fixture. The task and the shared outcome are
    // both held by the coroutine itself.
    static QCoro::Task<> waitForEnd(QCoro::Task<bool> open, std::shared_ptr<Outcome> into)
    {
        into->changed = co_await std::move(open);
    }
    QString status() const { return QString::fromStdString(page->order()->value("status", std::string())); }
    QStringList offered() const
    {
        // The labels are collected in a fixed order: send, receive, cancel, invoice. Expected
        // lists must keep to it, since QCOMPARE compares them in order.
        QStringList shown;
        for (BarButton *button :
             {page->sendButton(), page->receiveButton(), page->cancelButton(), page->invoiceButton()}) {
            if (button->isVisibleTo(page))
                shown.append(button->label());
        }
        return shown;
    }
    // Searches only what is on top and gives null until the dialog is there, so callers repeat it
    // inside QTRY_VERIFY.
    template <typename W> W *dialog() const { return navigator->top()->findChild<W *>(); }
    KitButton *topButton(const QString &text) const
    {
        // Keeping to the top route matters because the question's confirm button bears the same
        // text as the page's own cancel button. The text must match exactly, and null means no
        // such button.
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    void back() { QTest::mouseClick(page->backButton()->ink(), Qt::LeftButton); }
};

} // namespace

// The purchase order page and its steps against the stand-in over loopback.
class PurchaseOrderDetailScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    int patches() const { return m_service.count("PATCH", kDetailOrdersPath); }
    Json lastPatch() const
    {
        // Walks the log from its end, so loads made after the step do not hide it. Without any
        // PATCH the result is a null Json.
        const QList<standin::Request> log = m_service.log();
        for (qsizetype i = log.size() - 1; i >= 0; --i) {
            if (log[i].method == "PATCH")
                return log[i].json();
        }
        return Json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // The service is reset before the location starts, which clears the state and scripts a
        // previous case left.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDetailLocation);
    }
    void cleanup()
    {
        // The location goes first, while the service it talks to is still there.
        m_location.reset();
        settle();
    }

    // What each status offers.
    void buttonsByStatus_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("offered");
        // From a draft the goods can be received straight away, without the order having been
        // sent. After receipt only the invoice can still be changed, and a cancelled order offers
        // nothing.
        QTest::newRow("draft") << u"po-4"_s
                               << QStringList{u"Отправить поставщику"_s, u"Принять поставку"_s,
                                              u"Отменить заказ"_s};
        QTest::newRow("ordered") << u"po-3"_s << QStringList{u"Принять поставку"_s, u"Отменить заказ"_s};
        QTest::newRow("received") << u"po-2"_s << QStringList{u"Изменить накладную"_s};
        QTest::newRow("cancelled") << u"po-1"_s << QStringList();
    }
    void buttonsByStatus()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, offered);
        ShownDetail shown(id);
        QCOMPARE(shown.offered(), offered);
    }

    // Sent to the supplier: "Заказан" with its time, two steps left, and the
    // back button answers true. Opening and leaving answers false.
    void sendThenBackAnswersTrue()
    {
        ShownDetail shown(u"po-4"_s);
        tapBar(shown.page->sendButton());
        // The status follows the service's answer, so it is waited for. The page is then given
        // time to stop being busy before its buttons are read.
        QTRY_COMPARE(shown.status(), u"ordered"_s);
        QTRY_VERIFY(!shown.page->isBusy());
        QVERIFY(shown.page->order()->contains("orderedAt"));
        QCOMPARE(shown.offered(), (QStringList{u"Принять поставку"_s, u"Отменить заказ"_s}));
        // The action is compared as JSON text, hence the quotes inside the expected string.
        QCOMPARE(QString::fromStdString(lastPatch()["action"].dump()), QStringLiteral(R"("order")"));
        shown.back();
        QTRY_COMPARE(shown.outcome->changed, std::optional<bool>(true));
    }

    // The list reloads only after a step was taken on the page.
    void listReloadsOnlyAfterAStep()
    {
        QWidget window;
        window.resize(1024, 760);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        auto *list = new PurchaseOrdersScreen(ServiceClient(kDetailLocation), detailBuyer(), u"Закупки"_s);
        navigator->push(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(list->showing(), u"list"_s);
        // This first request is the list's own load and the base for the count at the end.
        QCOMPARE(m_service.count("GET", kDetailOrdersPath), 1);
        const int row = 2; // po-2, received: nothing to do there
        OfficeListPanel *panel = list->listBody()->findChild<OfficeListPanel *>();
        QVERIFY(panel);
        // The rows are areas of one panel rather than widgets, so the click goes to the middle of
        // the row's rectangle.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(row).center());
        PurchaseOrderDetailScreen *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<PurchaseOrderDetailScreen *>(navigator->top())) != nullptr);
        QTRY_COMPARE(page->showing(), u"document"_s);
        QCOMPARE(QString::fromStdString(page->order()->value("id", std::string())), u"po-2"_s);
        QTest::mouseClick(page->backButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(navigator->top(), list);
        // The list is on top again at this point, but a reload would only now be on its way.
        // Settling first lets it be counted: 1 for the list and 1 for the page make 2, a reload
        // would make 3.
        settle();
        // The list's load and the page's own: no reload of the list.
        QCOMPARE(m_service.count("GET", kDetailOrdersPath), 2);
    }

    // Cancelling asks first; "Отмена" or dismissing the question sends nothing.
    void cancelAsksFirst_data()
    {
        QTest::addColumn<QString>("answer"); // the button pressed, "" to dismiss
        QTest::newRow("confirmed") << u"Отменить заказ"_s;
        QTest::newRow("Отмена") << u"Отмена"_s;
        QTest::newRow("dismissed") << QString();
    }
    void cancelAsksFirst()
    {
        QFETCH(QString, answer);
        ShownDetail shown(u"po-3"_s);
        // The question is one more entry on the navigator, so its coming and going can be followed
        // by depth alone.
        const int depth = shown.navigator->depth();
        tapBar(shown.page->cancelButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QVERIFY(shown.topButton(u"Отменить заказ"_s));
        if (answer.isEmpty())
            QTest::keyClick(shown.navigator->top(), Qt::Key_Escape);
        else
            shown.topButton(answer)->click();
        // The question closes for each of the answers. Only after that does it matter which one
        // was given.
        QTRY_COMPARE(shown.navigator->depth(), depth);
        if (answer == u"Отменить заказ"_s) {
            QTRY_COMPARE(shown.status(), u"cancelled"_s);
            QCOMPARE(shown.offered(), QStringList());
            QCOMPARE(QString::fromStdString(lastPatch()["action"].dump()), QStringLiteral(R"("cancel")"));
        } else {
            // Nothing is expected to happen here, so there is no condition to wait for. Settling
            // gives a wrongly sent step the time to show up.
            settle();
            QCOMPARE(patches(), 0);
            QCOMPARE(shown.status(), u"ordered"_s);
        }
    }

    // A refused step shows the service's text and keeps the order.
    void refusedStepKeepsTheOrder()
    {
        // Only PATCH is scripted, so the page still loads its order normally and just the step is
        // refused.
        m_service.script(
            "PATCH", kDetailOrdersPath,
            {.status = 409, .body = R"({"message":"Заказ в статусе «Заказан»: это действие недоступно"})"});
        ShownDetail shown(u"po-4"_s);
        tapBar(shown.page->sendButton());
        QTRY_COMPARE(shownToastText(shown.page), u"Заказ в статусе «Заказан»: это действие недоступно"_s);
        QVERIFY(!shown.page->isBusy());
        // A refused step does not count as a change, and therefore the page answers false when it
        // is left.
        QVERIFY(!shown.page->hasChanged());
        QCOMPARE(shown.status(), u"draft"_s);
        QVERIFY(shown.page->sendButton()->isActive());
        shown.back();
        QTRY_COMPARE(shown.outcome->changed, std::optional<bool>(false));
    }

    // The received order's document: the received column in green, prices,
    // amounts from what came and the best-before day under its line.
    void receivedDocument()
    {
        ShownDetail shown(u"po-2"_s);
        const OfficeTableRows *rows = shown.page->linesPanel()->rows();
        // The cells of a row are name, ordered, received, price and amount, from 0 to 4.
        const OfficeTableRow &flour = rows->all()[0];
        QCOMPARE(flour.cells[0].text, u"Мука пшеничная"_s);
        QCOMPARE(flour.options.sub, std::optional<QString>(u"Годен до 30.09.2026"_s));
        QCOMPARE(flour.cells[1].text, u"100 kg"_s);
        QCOMPARE(flour.cells[2].text, u"98.5"_s);
        // Colours are kept by column number, and 2 is the received column.
        QCOMPARE(flour.options.colors.value(2), QRgb(0xFF30D158));
        QCOMPARE(flour.cells[3].text, u"6 500"_s);
        // The amount comes from what arrived: 98.5 * 6 500 = 640 250. The ordered 100 would have
        // given 650 000.
        QCOMPARE(flour.cells[4].text, u"640 250"_s);
        QCOMPARE(rows->all().last().cells[0].text, u"Итого"_s);
    }

    // Received from the draft as typed: 8 of the first line at 12,5 with a
    // best-before day, the second emptied of nothing; the page then shows
    // "Получен" with 8 in green.
    void receiveSendsWhatWasTyped()
    {
        DetailClock clock;
        ShownDetail shown(u"po-4"_s);
        tapBar(shown.page->receiveButton());
        PurchaseReceiveDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog<PurchaseReceiveDialog>()) != nullptr);
        // The dialog opens filled in from the order: the ordered quantities, and the cost where
        // the order has one. The second line has none and starts empty.
        QCOMPARE(dialog->quantityEdit(0)->text(), u"25"_s);
        QCOMPARE(dialog->costEdit(0)->text(), u"12 345.67"_s);
        QCOMPARE(dialog->quantityEdit(1)->text(), u"50.5"_s);
        QCOMPARE(dialog->costEdit(1)->text(), QString());
        QCOMPARE(dialog->invoiceFields()->dateField()->text(), u"10.06.2026"_s);
        // Selecting the old text first makes the typing replace it. Without that the 8 would be
        // added to the 25.
        dialog->quantityEdit(0)->selectAll();
        typeText(dialog->quantityEdit(0), u"8"_s);
        dialog->costEdit(0)->selectAll();
        typeText(dialog->costEdit(0), u"12,5"_s);
        typeText(dialog->invoiceFields()->numberEdit(), u" Н-77 "_s);

        // The best-before day from the picker, which opens on today.
        QTest::mouseClick(dialog->expiryField(0)->tapArea(), Qt::LeftButton);
        MonthGrid *grid = nullptr;
        QTRY_VERIFY((grid = shown.navigator->top()->findChild<MonthGrid *>()) != nullptr);
        // The line has no best-before day yet, so the calendar falls back on the test clock's day.
        QCOMPARE(grid->pages().date(), QDate(2026, 6, 10));
        QTest::mouseClick(grid->dayButton(QDate(2026, 6, 20)), Qt::LeftButton);
        QTRY_COMPARE(dialog->expiryField(0)->text(), u"20.06.2026"_s);

        dialog->saveButton()->click();
        QTRY_VERIFY(shown.navigator->top() == shown.page);
        QTRY_COMPARE(shown.status(), u"received"_s);
        const Json body = lastPatch();
        // The comma in 12,5 becomes the number 12.5, dates go out as year-month-day, and the
        // invoice number loses its outer spaces. The second line was not touched: it sends its
        // prefilled 50.5 and leaves unitCost and expiresAt out instead of sending null.
        const Json expected = Json::parse(
            R"({"userId":"u-owner","id":"po-4","action":"receive",)"
            R"("lines":[{"productId":"st-sugar","receivedQuantity":8,"unitCost":12.5,"expiresAt":"2026-06-20"},)"
            R"({"productId":"st-flour","receivedQuantity":50.5}],"invoiceNumber":"Н-77","invoiceDate":"2026-06-10"})");
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
        const OfficeTableRow &sugar = shown.page->linesPanel()->rows()->all()[0];
        QCOMPARE(sugar.cells[2].text, u"8"_s);
        QCOMPARE(sugar.options.colors.value(2), QRgb(0xFF30D158));
        QVERIFY(shown.page->hasChanged());
    }

    // A wrong line shows the error and sends nothing; the error stays after
    // the line is mended, and the dialog then sends.
    void wrongLineKeepsTheDialogOpen()
    {
        ShownDetail shown(u"po-3"_s);
        tapBar(shown.page->receiveButton());
        PurchaseReceiveDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog<PurchaseReceiveDialog>()) != nullptr);
        // An empty quantity is not read as zero. The user has to type 0 for goods that did not
        // come, as the error says.
        dialog->quantityEdit(0)->clear();
        dialog->saveButton()->click();
        settle();
        QVERIFY(dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->errorLabel()->text(), u"Укажите количество в каждой строке (0, если не привезли)"_s);
        QCOMPARE(patches(), 0);
        // Typing alone does not clear the error. The lines are judged again at the next press of
        // the save button.
        typeText(dialog->quantityEdit(0), u"0"_s);
        QVERIFY(dialog->errorLabel()->isVisible());
        dialog->saveButton()->click();
        QTRY_COMPARE(shown.status(), u"received"_s);
        // Zero is a valid quantity and is sent as a number, not left out.
        QCOMPARE(QString::fromStdString(lastPatch()["lines"][0]["receivedQuantity"].dump()),
                 QStringLiteral("0"));
    }

    // While the receipt is under way nothing closes the dialog; a refusal
    // or a time-out leaves every typed value there, and it can be sent again.
    void failedReceiptKeepsEverything_data()
    {
        QTest::addColumn<bool>("timeout");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << false << u"Склад закрыт"_s;
        QTest::newRow("time-out") << true << u"Нет связи с сервером"_s;
    }
    void failedReceiptKeepsEverything()
    {
        QFETCH(bool, timeout);
        QFETCH(QString, toast);
        DetailClock clock;
        // times = 1 uses the script up on the first attempt, so the second press of the save
        // button reaches the normal answer.
        if (timeout)
            m_service.script("PATCH", kDetailOrdersPath, {.hang = true, .times = 1});
        else
            m_service.script("PATCH", kDetailOrdersPath,
                             {.status = 409, .body = R"({"message":"Склад закрыт"})", .times = 1});
        ShownDetail shown(u"po-3"_s);
        tapBar(shown.page->receiveButton());
        PurchaseReceiveDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog<PurchaseReceiveDialog>()) != nullptr);
        // A closed dialog would be deleted. This pointer turns null then, and it is tested before
        // the fields are read again.
        QPointer<PurchaseReceiveDialog> live(dialog);
        dialog->quantityEdit(0)->selectAll();
        typeText(dialog->quantityEdit(0), u"20"_s);
        dialog->costEdit(0)->selectAll();
        typeText(dialog->costEdit(0), u"11000"_s);
        dialog->expiryField(0)->setValue(QDate(2026, 7, 1));
        typeText(dialog->invoiceFields()->numberEdit(), u"Б-5"_s);
        dialog->invoiceFields()->setDate(QDate(2026, 6, 9));
        dialog->saveButton()->click();
        QTRY_VERIFY(dialog->isBusy());
        QVERIFY(!dialog->saveButton()->isEnabled());
        QVERIFY(shown.page->isBusy());
        // Only the hanging row is sure to have its request still open here; in the other the
        // refusal may arrive at any moment.
        if (timeout) {
            // Nothing dismisses it meanwhile.
            QWidget *route = shown.navigator->top();
            QTest::keyClick(route, Qt::Key_Escape);
            // The point lies in the corner of the route, outside the dialog, where a click would
            // normally dismiss it.
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
            settle();
            QCOMPARE(shown.navigator->top(), route);
            // The time limit runs on the test clock, so moving it forward ends the request without
            // a real wait.
            clock.clock.advance(7000);
        }
        QTRY_COMPARE(shownToastText(shown.page), toast);
        QVERIFY(live);
        QVERIFY(!dialog->isBusy());
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(!shown.page->isBusy());
        QCOMPARE(dialog->quantityEdit(0)->text(), u"20"_s);
        // The typed 11000 is kept as a value and shown grouped.
        QCOMPARE(dialog->costEdit(0)->text(), u"11 000"_s);
        QCOMPARE(dialog->expiryField(0)->value(), std::optional<QDate>(QDate(2026, 7, 1)));
        QCOMPARE(dialog->invoiceFields()->numberEdit()->text(), u"Б-5"_s);
        QCOMPARE(dialog->invoiceFields()->date(), QDate(2026, 6, 9));
        QCOMPARE(shown.status(), u"ordered"_s);
        // Nothing is typed again. The day in the second request shows that the values of the
        // failed attempt are the ones sent.
        dialog->saveButton()->click();
        QTRY_COMPARE(shown.status(), u"received"_s);
        QCOMPARE(QString::fromStdString(lastPatch()["lines"][0]["expiresAt"].dump()),
                 QStringLiteral(R"("2026-07-01")"));
    }

    // Saving the invoice unchanged still sends it, the number trimmed and
    // the day shown; an over-long number cannot be typed.
    void invoiceUnchangedIsSent()
    {
        ShownDetail shown(u"po-2"_s);
        tapBar(shown.page->invoiceButton());
        PurchaseInvoiceDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog<PurchaseInvoiceDialog>()) != nullptr);
        QCOMPARE(dialog->invoiceFields()->numberEdit()->maxLength(), 64);
        // The day is stored as 2026-03-01. It is shown with the day first and goes back out in the
        // stored form below.
        QCOMPARE(dialog->invoiceFields()->dateField()->text(), u"01.03.2026"_s);
        dialog->saveButton()->click();
        QTRY_VERIFY(shown.navigator->top() == shown.page);
        QTRY_VERIFY(!shown.page->isBusy());
        const Json body = lastPatch();
        QCOMPARE(QString::fromStdString(body["action"].dump()), QStringLiteral(R"("invoice")"));
        QCOMPARE(QString::fromStdString(body["invoiceNumber"].dump()), QStringLiteral(R"("A-12")"));
        QCOMPARE(QString::fromStdString(body["invoiceDate"].dump()), QStringLiteral(R"("2026-03-01")"));
        // Saving counts as a change even though no value differs.
        QVERIFY(shown.page->hasChanged());
    }

    // The best-before field: its text, its clear button, and the picker's
    // span on the test clock's day; dismissing the picker calls nothing.
    void expiryField()
    {
        DetailClock clock;
        QWidget window;
        window.resize(600, 600);
        ToastHost::attach(&window);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        auto *base = new QWidget;
        navigator->push(base);
        QList<std::optional<QDate>> calls;
        // The callback only records the days it is given. It does not put them back into the
        // field, so the test calls setValue() itself.
        auto *field = new ExpiryDateField(
            QDate(2026, 3, 5), [&calls](std::optional<QDate> day) { calls.append(day); }, true, base);
        field->resize(300, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(field->objectName(), u"expiry-date-field"_s);
        QCOMPARE(field->text(), u"05.03.2026"_s);
        QCOMPARE(field->clearButton()->toolTip(), u"Очистить"_s);
        field->clearButton()->click();
        // Clearing reports an empty day through the same callback that reports a chosen one.
        QCOMPARE(calls, (QList<std::optional<QDate>>{std::nullopt}));
        field->setValue(std::nullopt);
        QCOMPARE(field->text(), u"Не указан"_s);
        QVERIFY(!field->clearButton()->isVisibleTo(field));

        QTest::mouseClick(field->tapArea(), Qt::LeftButton);
        MonthGrid *grid = nullptr;
        QTRY_VERIFY((grid = navigator->top()->findChild<MonthGrid *>()) != nullptr);
        // With today at 10 June 2026 the span runs from 1 January of the year before to 1 January
        // ten years ahead.
        QCOMPARE(grid->pages().firstDate(), QDate(2025, 1, 1));
        QCOMPARE(grid->pages().lastDate(), QDate(2036, 1, 1));
        QCOMPARE(grid->pages().date(), QDate(2026, 6, 10));
        QTest::keyClick(navigator->top(), Qt::Key_Escape);
        QTRY_COMPARE(navigator->top(), base);
        settle();
        // Still the one call from the clear button: neither setValue() nor the dismissed calendar
        // added another.
        QCOMPARE(calls.size(), 1);
        // A day before the span opens at its first day.
        field->setValue(QDate(2019, 5, 1));
        QTest::mouseClick(field->tapArea(), Qt::LeftButton);
        QTRY_VERIFY((grid = navigator->top()->findChild<MonthGrid *>()) != nullptr);
        QCOMPARE(grid->pages().date(), QDate(2025, 1, 1));
        // The calendar already stands in the first month of the span, so there is nothing to go
        // back to.
        QVERIFY(!grid->previousMonth()->isEnabled());
        QTest::mouseClick(grid->dayButton(QDate(2025, 1, 1)), Qt::LeftButton);
        QTRY_COMPARE(calls.size(), 2);
        QCOMPARE(calls.last(), std::optional<QDate>(QDate(2025, 1, 1)));
    }

    void reasonChip_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("enabled");
        // Left empty where the chip is disabled, as the test stops before it compares the text.
        QTest::addColumn<QString>("after");
        QTest::newRow("empty") << QString() << true << u"Истёк срок годности"_s;
        QTest::newRow("spaces only") << u"   "_s << true << u"Истёк срок годности"_s;
        QTest::newRow("ends in a space")
            << u"вздулись банки "_s << true << u"Истёк срок годности. вздулись банки"_s;
        // The chip is off once the note begins with the reason, whatever follows it.
        QTest::newRow("begins with the reason") << u"Истёк срок годности вчера"_s << false << QString();
        // The beginning is compared exactly as typed, so a leading space or another case does not
        // count as the reason. The chip then puts the reason in front, followed by a full stop, a
        // space and the trimmed note.
        QTest::newRow("the reason after a space")
            << u" Истёк срок годности"_s << true << u"Истёк срок годности. Истёк срок годности"_s;
        QTest::newRow("another case")
            << u"истёк срок годности"_s << true << u"Истёк срок годности. истёк срок годности"_s;
    }
    void reasonChip()
    {
        QFETCH(QString, note);
        QFETCH(bool, enabled);
        QFETCH(QString, after);
        QLineEdit line;
        QPlainTextEdit lines;
        // Both chips are made while the editors are empty and must follow the text set afterwards.
        // Being declared last, they are destroyed before the editors they watch.
        ExpiryReasonChip onLine(&line);
        ExpiryReasonChip onLines(&lines);
        QCOMPARE(onLine.objectName(), u"expiry-reason-chip"_s);
        line.setText(note);
        lines.setPlainText(note);
        // The two editors have different calls for reading their text, so each chip is paired with
        // a function that reads its own.
        for (auto [chip, text] :
             {std::pair<ExpiryReasonChip *, std::function<QString()>>{&onLine, [&] { return line.text(); }},
              {&onLines, [&] { return lines.toPlainText(); }}}) {
            QCOMPARE(chip->isEnabled(), enabled);
            if (!enabled)
                continue;
            chip->click();
            QCOMPARE(text(), after);
            // After the click the note begins with the reason, so by the same rule the chip turns
            // itself off and cannot add it twice.
            QVERIFY(!chip->isEnabled());
        }
    }
};

// As Q_OBJECT is used inside a .cpp file, the moc output is included below, after the class it
// belongs to.
VELK_TEST(PurchaseOrderDetailScreenTest)

#include "purchase_order_detail_screen_test.moc"
