#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "i18n/current_language.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/till/chip.h"
#include "kit/till/form_field.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/option_chooser.h"
#include "kit/till/primary_button.h"
#include "kit/till/text_entry_panel.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"
#include "printer_paper.h"
#include "printer_sink.h"
#include "printing/printer_settings.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_entries.h"
#include "sync/outbox_journal.h"
#include "till/receipts/receipt_copy_lines.h"
#include "till/receipts/receipt_row_list.h"
#include "till/ui/receipts/receipt_copy_view.h"
#include "till/ui/receipts/receipt_row_delegate.h"
#include "till/ui/receipts/receipts_screen.h"
#include "till/ui/receipts/shift_card.h"

#include <QDateTime>
#include <QLabel>
#include <QListView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The started location, the screen's client and the sale made in sell() all name this location and
// have to agree.
const QString kReceiptsLocation = u"loc-center"_s;
// The clientUuid of a refund another till made.
const QString kOtherTill = u"another-till"_s;
// The id is the one shifts are opened with and the one a refund request carries as userId. Without
// order.refund the refund ends in a toast, as noRefund() checks.
const RosterUser kReceiptsCashier{.id = u"u-owner"_s,
                                  .name = u"Азиза"_s,
                                  .role = u"owner"_s,
                                  .permissions = {u"order.pay"_s, u"order.refund"_s}};

QString ordersPath(const QString &shiftId)
{
    return u"/api/shifts/"_s + shiftId + u"/orders"_s;
}

QByteArray listOf(const QList<Json> &rows)
{
    // Starting from an array makes an empty list dump as [] and not as null.
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return QByteArray::fromStdString(list.dump());
}

Json row(const char *id, int number, qint64 total)
{
    // Carries no fiscalStatus, so such a row has no fiscal chip. The total is in hundredths and
    // the time in UTC.
    return Json{{"id", id}, {"number", number}, {"createdAt", "2026-03-02T05:07:00.000Z"}, {"total", total}};
}

// The screen pushed in a window of its own with a toast host.
struct ShownReceipts
{
    QWidget window;
    Navigator *navigator = nullptr;
    // Guarded, because the screen can be destroyed once the navigator takes it off; data() is then
    // null and can still be compared with the top page.
    QPointer<ReceiptsScreen> screen;

    ShownReceipts()
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // An empty page under the screen, so that going back from the screen has a page to return
        // to.
        navigator->push(new QWidget);
        screen = new ReceiptsScreen(ServiceClient(kReceiptsLocation), kReceiptsCashier);
        navigator->push(screen);
        window.show();
        // A failed check in a helper leaves the helper and not the case: the failure is recorded,
        // and the case runs on unless it asks currentTestFailed(). The same holds for tap(),
        // openCopy() and answerRefund().
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // A closed toast counts as none, so a message that has gone reads as empty.
    QString toast() const
    {
        VelkToast *toast = navigator->toastHost()->current();
        return toast && !toast->isClosed() ? toast->message() : QString();
    }
    // Empty unless the page shows its list. A wait on the expected numbers therefore waits for the
    // list as well, and rows held by the model behind a message or an error are not reported.
    QStringList numbers() const
    {
        QStringList shown;
        if (screen->showing() != u"list")
            return shown;
        const ReceiptRowList *rows = screen->rowList();
        for (int i = 0; i < rows->rowCount(); ++i)
            shown.append(rows->index(i).data(ReceiptRowList::NumberRole).toString());
        return shown;
    }
    // Null when a plain page is on top, which is how the cases tell that the dialogs have closed.
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(navigator->top()); }
    // Looks in the top modal alone, so a widget of the page or of a dialog beneath is not found.
    // With no modal it gives null, so a QTRY_VERIFY on it waits for the next dialog to open.
    template <typename W> W *find(const QString &name = {}) const
    {
        return modal() ? modal()->findChild<W *>(name) : nullptr;
    }
    QString modalTitle() const
    {
        auto *title = modal() ? modal()->findChild<QLabel *>(u"modalTitle"_s) : nullptr;
        return title ? title->text() : QString();
    }
    void tap(QWidget *widget) const
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }
    void tapRow(int row) const
    {
        // The list takes its clicks on the viewport, so the row's place is worked out in viewport
        // coordinates. Rows count from the newest at 0. This does not settle afterwards: callers
        // wait for what the tap brings.
        QListView *list = screen->listView();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(screen->rowList()->index(row)).center());
    }
    // The row's copy in its modal.
    void openCopy(int row) const
    {
        tapRow(row);
        QTRY_VERIFY(find<ReceiptCopyView>());
    }
    // The refund's dialogs: the amount in whole units, the method by its
    // label, the reason, then the question's confirm.
    void answerRefund(qint64 units, const QString &method, const QString &reason) const
    {
        // Each dialog opens after the one before it is answered, so every step first waits for its
        // own panel and takes it from the modal then on top.
        QTRY_VERIFY(find<NumberPadPanel>());
        auto *pad = find<NumberPadPanel>();
        // The pad opens with an amount already in it, and the first digit replaces that: after
        // "124", tapping 5 and 0 gives 50, sent as 5000.
        for (QChar digit : QString::number(units))
            tap(pad->keypad()->key(QString(digit)));
        tap(pad->confirm());
        QTRY_VERIFY(find<OptionChooser>());
        // Stays null when no chip has the label, and tap() then records the failure.
        Chip *chosen = nullptr;
        for (Chip *chip : find<OptionChooser>()->chips()) {
            if (chip->text() == method)
                chosen = chip;
        }
        tap(chosen);
        QTRY_VERIFY(find<TextEntryPanel>());
        auto *text = find<TextEntryPanel>();
        text->field()->editor()->setFocus();
        typeText(text->field()->editor(), reason);
        tap(text->confirm());
        QTRY_VERIFY(find<QAbstractButton>(u"confirmOk"_s));
        tap(find<QAbstractButton>(u"confirmOk"_s));
    }
    // Searches the page or modal on top, so the cards are found while the chooser is open and the
    // result is empty otherwise.
    QList<ShiftCard *> shiftCards() const { return navigator->top()->findChildren<ShiftCard *>(); }
    QString chooserText() const
    {
        auto *text = navigator->top()->findChild<QLabel *>(u"shiftChoicesText"_s);
        return text ? text->text() : QString();
    }
};

} // namespace

// The demo location's till against the stand-in over loopback, started
// afresh for every case with its store synced; the shift a case opens.
class ReceiptsLocationFixture : public QObject
{
protected:
    // Declared before the location, so it outlives it when the members are destroyed. It listens
    // once for the whole class and is reset for each case.
    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    // Empty until openShift() and cleared by stopLocation(). Paths and cache names built from it
    // before the shift is open would name no shift.
    QString m_shift;

private:
    std::unique_ptr<QTemporaryDir> m_journal;
    QString m_journalBefore;

protected:
    void startLocation()
    {
        m_service.reset();
        // An outbox of the case's own: nothing queued in one reaches the next.
        m_journal = std::make_unique<QTemporaryDir>();
        m_journalBefore = OutboxJournal::folder();
        // The folder is switched before the location starts and switched back after it is
        // destroyed, so no running location sees its outbox folder change.
        OutboxJournal::setFolder(m_journal->path());
        m_location = std::make_unique<StartedLocation>(m_service, kReceiptsLocation);
        velktest::await(OfflineStore::instance().sync());
    }

    void openShift()
    {
        velktest::await(OfflineStore::instance().shift().open(u"u-owner"_s, 0));
        // The id is optional: the check leaves the method before the next line would read an id
        // that is not there.
        QVERIFY(OfflineStore::instance().shift().id());
        m_shift = *OfflineStore::instance().shift().id();
    }

    void stopLocation()
    {
        // The order matters: pending work settles while the location still exists, then the
        // location goes, and the folder its outbox was kept in is removed after that.
        settle();
        // A case that stopped on a failure may still have its own clock installed, and it must not
        // carry over to the next case.
        Clock::setInstance(nullptr);
        m_location.reset();
        OutboxJournal::setFolder(m_journalBefore);
        m_journal.reset();
        m_shift.clear();
    }
};

// The shift receipts screen against the stand-in over loopback: the rows as
// they are shown, what the page shows without them, the shift chooser and
// the way back, and loads overtaken by a choice.
class ReceiptsScreenTest : public ReceiptsLocationFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init() { startLocation(); }

    void cleanup()
    {
        // page() switches to English and can leave early on a failed check, while the expected
        // texts of the other cases are Russian.
        CurrentLanguage::instance().setCode(u"ru"_s);
        stopLocation();
    }

    // Newest first; each row's number, local time, rounded amount with the
    // currency and its fiscal chip.
    void rows_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("fiscal"); // -1: no chip
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("chip");
        // Amounts round to whole units with halves away from zero: 50050 is 500.5 and reads 501,
        // and in the oldest row −250 is −2.5 and reads −3.
        QTest::newRow("newest: no time without createdAt, a status word of its own")
            << u"№ A-17"_s << u""_s << u"501 UZS"_s << int(ReceiptRowList::Fiscal::Other) << QRgb(0xFFAEAEB2)
            << u"ОФД: manual"_s;
        QTest::newRow("unreadable time, failed")
            << u"№ 16"_s << u""_s << u"1 UZS"_s << int(ReceiptRowList::Fiscal::Failed) << QRgb(0xFFFF453A)
            << u"ОФД: ошибка"_s;
        // The till's local time is five hours ahead of UTC: 05:07 reads 10:07, and 18:59:30 in the
        // oldest row reads 23:59, its seconds dropped. This order has no total, which reads as 0.
        QTest::newRow("pending") << u"№ 15"_s << u"10:07"_s << u"0 UZS"_s
                                 << int(ReceiptRowList::Fiscal::Pending) << QRgb(0xFFFFD60A)
                                 << u"ОФД: в очереди"_s;
        QTest::newRow("sent") << u"№ 14"_s << u"10:07"_s << u"12 345 UZS"_s
                              << int(ReceiptRowList::Fiscal::Sent) << QRgb(0xFF30D158) << u"ОФД: отправлен"_s;
        QTest::newRow("oldest: no status, no chip")
            << u"№ 13"_s << u"23:59"_s << u"-3 UZS"_s << -1 << QRgb(0) << u""_s;
    }

    void rows()
    {
        QFETCH(QString, number);
        QFETCH(QString, time);
        QFETCH(QString, amount);
        QFETCH(int, fiscal);
        QFETCH(QRgb, colour);
        QFETCH(QString, chip);
        openShift();
        // Given oldest first; the screen turns the list round. It does not sort by time, since o17
        // has no createdAt and still comes first. A number may be text, or a fraction such as
        // 15.0, which reads "№ 15".
        const QList<Json> serviceOrder{
            Json{{"id", "o13"}, {"number", 13}, {"createdAt", "2026-03-02T18:59:30.000Z"}, {"total", -250}},
            Json{{"id", "o14"},
                 {"number", 14},
                 {"createdAt", "2026-03-02T05:07:00.000Z"},
                 {"total", 1234500},
                 {"fiscalStatus", "sent"}},
            Json{{"id", "o15"},
                 {"number", 15.0},
                 {"createdAt", "2026-03-02T05:07:00Z"},
                 {"fiscalStatus", "pending"}},
            Json{{"id", "o16"},
                 {"number", 16},
                 {"createdAt", "вчера"},
                 {"total", 99.6},
                 {"fiscalStatus", "failed"}},
            Json{{"id", "o17"}, {"number", "A-17"}, {"total", 50050}, {"fiscalStatus", "manual"}},
        };
        m_service.script("GET", ordersPath(m_shift), {.body = listOf(serviceOrder)});
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const QStringList numbers = shown.numbers();
        QCOMPARE(numbers, (QStringList{u"№ A-17"_s, u"№ 16"_s, u"№ 15"_s, u"№ 14"_s, u"№ 13"_s}));
        // The comparison above has made sure that the number is in the list, so indexOf() finds a
        // row.
        const QModelIndex at = shown.screen->rowList()->index(int(numbers.indexOf(number)));
        QCOMPARE(at.data(ReceiptRowList::TimeRole).toString(), time);
        QCOMPARE(at.data(ReceiptRowList::AmountRole).toString(), amount);
        // A row without a status has no value for this role, which the table writes as −1; its
        // colour is then not checked.
        QCOMPARE(at.data(ReceiptRowList::FiscalRole).isValid() ? at.data(ReceiptRowList::FiscalRole).toInt()
                                                               : -1,
                 fiscal);
        QCOMPARE(at.data(ReceiptRowList::FiscalTextRole).toString(), chip);
        if (fiscal >= 0)
            QCOMPARE(ReceiptRowDelegate::fiscalColour(fiscal), colour);
    }

    // What the page shows when there are no rows to list.
    void page_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("showing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no shift") << false << false << false << QByteArray() << u"message"_s
                                  << u"Смена не открыта"_s << false;
        QTest::newRow("no receipts yet") << true << false << false << QByteArray("[]") << u"message"_s
                                         << u"В этой смене пока нет оплаченных чеков"_s << false;
        QTest::newRow("unreachable, nothing cached")
            << true << false << true << QByteArray() << u"error"_s
            << u"Нет связи с сервером: чеки видны только онлайн"_s << true;
        // Valid JSON that is not an array is treated as a failed load, with the same text and
        // retry as an unreachable service.
        QTest::newRow("not a list of receipts")
            << true << false << false << QByteArray(R"({"orders": 3})") << u"error"_s
            << u"Нет связи с сервером: чеки видны только онлайн"_s << true;
        // Rows kept from before win over the failure: the list is shown without an error, so the
        // text column is not read.
        QTest::newRow("unreachable, cached: the cached rows, silently")
            << true << true << true << QByteArray() << u"list"_s << u""_s << false;
    }

    void page()
    {
        QFETCH(bool, shift);
        QFETCH(bool, cached);
        QFETCH(bool, down);
        QFETCH(QByteArray, answer);
        QFETCH(QString, showing);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        if (shift)
            openShift();
        if (cached)
            OfflineStore::instance().lists().patch(
                u"receipts."_s + m_shift, [](QList<Json>) { return QList<Json>{row("o1", 1, 100)}; });
        if (!answer.isEmpty())
            m_service.script("GET", ordersPath(m_shift), {.body = answer});
        // Taken down after the shift is open and before the screen's first load, so the load is
        // what meets the failure.
        m_service.setDown(down);
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), showing);
        if (showing == u"list") {
            // Cached rows appear before the refresh has ended. Waiting for its end and looking
            // again shows that the failed refresh did not replace the list with an error.
            QTRY_VERIFY(!OfflineStore::instance().lists().isRefreshing(u"receipts."_s + m_shift));
            QCOMPARE(shown.screen->showing(), showing);
            QCOMPARE(shown.numbers(), QStringList{u"№ 1"_s});
            return;
        }
        // Two panels: a failure has a retry button, while a plain message such as "no shift" has
        // none.
        OfficeLoadError *panel = retry ? shown.screen->failurePanel() : shown.screen->messagePanel();
        QCOMPARE(panel->message(), text);
        QCOMPARE(panel->retryButton() != nullptr, retry);
        if (!retry)
            return;
        // The failure follows the language; its retry loads again.
        CurrentLanguage::instance().setCode(u"en"_s);
        panel = shown.screen->failurePanel();
        QCOMPARE(panel->message(), u"No connection to the server, receipts are only available online"_s);
        QCOMPARE(shown.screen->showing(), u"error"_s);
        m_service.setDown(false);
        // The malformed case still has its bad answer scripted, and the retry would be given it
        // again. The good list has to stand before the button is clicked.
        m_service.clearScripts();
        m_service.script("GET", ordersPath(m_shift),
                         {.body = listOf({row("o1", 1, 100), row("o2", 2, 100)})});
        QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.numbers(), (QStringList{u"№ 2"_s, u"№ 1"_s}));
    }

    // The chooser lists the history in the service's order; a closed shift
    // tapped there is shown, back returns to the open one, back again closes.
    void chooseAndReturn()
    {
        openShift();
        m_service.script("GET", ordersPath(m_shift), {.body = listOf({row("o1", 1, 100)})});
        m_service.script("GET", ordersPath(u"s-old"_s), {.body = "[]"});
        // A shift without closedAt is the current one and shows a start alone; a closed one shows
        // both ends. Times move five hours: 03:30 to 08:30, 17:05 to 22:05.
        const Json history = Json::array(
            {Json{{"id", m_shift.toStdString()}, {"openedAt", "2026-03-02T04:00:00.000Z"}, {"orderCount", 1}},
             Json{{"id", "s-old"},
                  {"openedAt", "2026-03-01T03:30:00.000Z"},
                  {"closedAt", "2026-03-01T17:05:00.000Z"},
                  {"orderCount", 0}}});
        m_service.script("GET", u"/api/shifts/history"_s,
                         {.body = QByteArray::fromStdString(history.dump())});
        ShownReceipts shown;
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 1"_s});

        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.shiftCards().size(), 2);
        const QList<ShiftCard *> cards = shown.shiftCards();
        QCOMPARE(cards[0]->data().period, u"02.03.2026 09:00"_s);
        QCOMPARE(cards[0]->data().count, u"1 чек(ов)"_s);
        QCOMPARE(cards[0]->data().pill, u"Текущая"_s);
        QCOMPARE(cards[1]->data().period, u"01.03.2026 08:30 – 01.03.2026 22:05"_s);
        QCOMPARE(cards[1]->data().count, u"0 чек(ов)"_s);
        QCOMPARE(cards[1]->data().pill, u""_s);
        QTest::mouseClick(cards[1], Qt::LeftButton);
        QTRY_COMPARE(shown.screen->state().chosenShift(), std::optional<QString>(u"s-old"_s));
        QTRY_COMPARE(shown.screen->showing(), u"message"_s);
        // A closed shift has a text of its own: the open one says there are no receipts "yet".
        QCOMPARE(shown.screen->messagePanel()->message(), u"В этой смене нет оплаченных чеков"_s);

        // The chooser has to be off the top before the screen's back button is clicked.
        QTRY_COMPARE(shown.navigator->top(), shown.screen.data());
        QTest::mouseClick(shown.screen->backButton()->ink(), Qt::LeftButton);
        // No chosen shift means that the open one is shown. The first back clears the choice at
        // once and stays on the screen, so the check needs no wait; the list that follows does.
        QCOMPARE(shown.screen->state().chosenShift(), std::nullopt);
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 1"_s});
        QCOMPARE(shown.navigator->top(), shown.screen.data());
        QTest::mouseClick(shown.screen->backButton()->ink(), Qt::LeftButton);
        QTRY_VERIFY(shown.navigator->top() != shown.screen.data());
    }

    void chooserWithoutShifts_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("text");
        QTest::newRow("no shifts yet") << false << u"Смен ещё не было"_s;
        QTest::newRow("unreachable") << true << u"Нет связи с сервером: чеки видны только онлайн"_s;
    }

    void chooserWithoutShifts()
    {
        QFETCH(bool, down);
        QFETCH(QString, text);
        openShift();
        m_service.script("GET", u"/api/shifts/history"_s, {.body = "[]"});
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"message"_s);
        // The page has loaded its own list by now, so it is the chooser's request that meets the
        // service down. Being down goes before the scripted empty history.
        m_service.setDown(down);
        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.chooserText(), text);
        QVERIFY(shown.shiftCards().isEmpty());
    }

    // The open shift's list answers only after another shift was chosen and
    // shown: the late answer fills nothing.
    void lateLoadOfAnotherShift()
    {
        openShift();
        m_service.script("GET", ordersPath(m_shift), {.body = listOf({row("o1", 1, 100)}), .held = true});
        m_service.script("GET", ordersPath(u"s-old"_s), {.body = listOf({row("old", 7, 100)})});
        m_service.script("GET", u"/api/shifts/history"_s,
                         {.body = R"([{"id": "s-old", "openedAt": "2026-03-01T03:30:00.000Z",
                                      "closedAt": "2026-03-01T17:05:00.000Z", "orderCount": 1}])"});
        ShownReceipts shown;
        // The request has to have arrived before another shift is chosen; otherwise there would be
        // no late answer to release.
        QTRY_COMPARE(m_service.count("GET", ordersPath(m_shift)), 1);
        QCOMPARE(shown.screen->showing(), u"loading"_s);
        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.shiftCards().size(), 1);
        QTest::mouseClick(shown.shiftCards()[0], Qt::LeftButton);
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 7"_s});
        QCOMPARE(m_service.releaseHeld(), 1);
        // The end of the refresh shows that the store has dealt with the late answer. Only then
        // does an unchanged list prove that the screen ignored it.
        QTRY_VERIFY(!OfflineStore::instance().lists().isRefreshing(u"receipts."_s + m_shift));
        settle();
        QCOMPARE(shown.numbers(), QStringList{u"№ 7"_s});
    }
};

VELK_TEST(ReceiptsScreenTest)

namespace {

// A paid order's receipt data: one line, paid in cash, `total` left to refund.
Json receiptData(qint64 total)
{
    // Just `total` varies while the line, the payment and the subtotal stay at 12345, so
    // receiptData(7345) is the same sale after 5000 of it was refunded.
    return Json{{"items", Json::array({Json{{"name", "Плов"}, {"quantity", 1}, {"unitPrice", 12345}}})},
                {"payments", Json::array({Json{{"method", "cash"}, {"amount", 12345}}})},
                {"createdAt", "2026-03-02T05:07:00.000Z"},
                {"subtotal", 12345},
                {"total", total},
                {"orderNumber", 21}};
}

// The outbox's refunds of one order, waiting or refused.
QList<Json> refundEntries(const QString &orderId)
{
    // Entries are copied out, so they can still be read after the outbox has sent or dropped them.
    QList<Json> found;
    const Outbox &outbox = OfflineStore::instance().outbox();
    for (const QList<Json> *entries : {&outbox.entries(), &outbox.rejected()}) {
        for (const Json &entry : *entries) {
            if (outbox::kindOf(entry) == QStringLiteral("refund") &&
                json::toText(entry.value("_path", Json())).contains(orderId))
                found.append(entry);
        }
    }
    return found;
}

} // namespace

// A receipt's copy and its refund from the shift receipts screen, against the
// stand-in over loopback: the copy from the service or the cache, printed on
// the loopback printer; what opening shows without the service; the refund
// sent, refused, queued with the clientUuid it was sent with, or not done.
class ReceiptCopyRefundTest : public ReceiptsLocationFixture
{
    Q_OBJECT

    std::unique_ptr<standin::PrinterSink> m_sink;
    // The service's answers that come after the till's time-out.
    TestClock m_clock;
    // The case's order: an id of its own that scripted answers speak for,
    // or a sale the service holds (sell).
    QString m_order;
    // Counts the cases run, one part of the order id that init() makes.
    int m_orders = 0;

    // The paths and cache names are put together at each call, so they follow m_order when sell()
    // replaces it with the service's id.
    QString dataPath() const { return u"/api/orders/"_s + m_order + u"/receipt-data"_s; }
    QString refundPath() const { return u"/api/orders/"_s + m_order + u"/refund"_s; }
    QString receiptsCache() const { return u"receipts."_s + m_shift; }
    QString copyCache() const { return u"receipt."_s + m_order; }

    void offlineOps(bool on)
    {
        // Changed at the service and brought to the till by a sync, since the till reads the
        // capability from its synced menu. The comparison confirms that it arrived and that the
        // first location is the till's own.
        m_service.state()["locations"][0]["capabilities"]["offlineOps"] = on;
        velktest::await(OfflineStore::instance().syncNow());
        QCOMPARE(OfflineStore::instance().menu()->capabilities.offlineOps, on);
    }

    // The open shift lists the one receipt with `total` left to refund.
    void listed(qint64 total)
    {
        m_service.script("GET", ordersPath(m_shift),
                         {.body = listOf({Json{{"id", m_order.toStdString()},
                                               {"number", 21},
                                               {"createdAt", "2026-03-02T05:07:00.000Z"},
                                               {"total", total},
                                               {"fiscalStatus", "sent"}}})});
    }

    // The one receipt listed, and the service's data of it, `total` left.
    void served(qint64 total)
    {
        // Row and receipt data get the same total here. openWithoutData() uses listed() alone, to
        // let the two differ.
        listed(total);
        m_service.script("GET", dataPath(), {.body = QByteArray::fromStdString(receiptData(total).dump())});
    }

    // A paid receipt of `total` in the open shift at the service, sold as a
    // till sends it: the case's order.
    void sell(qint64 total)
    {
        const Json sale = {
            {"clientUuid", newUuid().toStdString()},
            {"locationId", kReceiptsLocation.toStdString()},
            {"shiftId", m_shift.toStdString()},
            {"cashierId", "u-owner"},
            {"lines", Json::array({Json{{"productId", "p-tea"}, {"quantity", 1}, {"unitPrice", total}}})},
            {"subtotal", total},
            {"discount", 0},
            {"total", total},
            {"payments", Json::array({Json{{"method", "cash"}, {"amount", total}}})}};
        m_order = json::toText(velktest::await(OrderRequests().postOrder(sale))["id"]);
        QVERIFY(!m_order.isEmpty());
    }

    // The case's order's refunds at the service, but another till's.
    int refundsHeld()
    {
        // Counts what the service has made, not what it was asked: a request answered with an
        // error, or one repeating a known clientUuid, adds nothing here.
        int held = 0;
        for (const Json &order : m_service.state()["orders"]) {
            if (json::toText(order.value("id", Json())) != m_order)
                continue;
            for (const Json &refund : order.value("refunds", Json::array()))
                held += json::toText(refund.value("clientUuid", Json())) != kOtherTill ? 1 : 0;
        }
        return held;
    }

    // The clientUuids this till's refund requests of the case's order carried.
    QSet<QString> sentClientUuids() const
    {
        // A set, so repeated requests with one clientUuid count once, and a size of 1 means that
        // they were all the same refund. A request sent while the service is down does not appear
        // in the log.
        QSet<QString> sent;
        for (const standin::Request &request : m_service.logFor("POST", refundPath()))
            sent.insert(json::toText(request.json().value("clientUuid", Json())));
        sent.remove(kOtherTill);
        return sent;
    }

    // The total of the first cached row, or −1 when there is no cache, no row or no total, a value
    // none of the cases expects.
    static qint64 cachedTotal(const QString &name)
    {
        const auto list = OfflineStore::instance().lists().cached(name);
        return list && !list->isEmpty() ? (*list)[0].value("total", qint64(-1)) : -1;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        startLocation();
        openShift();
        // openShift() can fail without ending init(), and without a shift there is nothing to set
        // up.
        if (QTest::currentTestFailed())
            return;
        // The counter and the time keep ids apart between cases and runs, so a copy cached for one
        // case's order is not found under another's name.
        m_order = u"o-%1-"_s.arg(++m_orders) + QString::number(QDateTime::currentMSecsSinceEpoch());
        m_sink = std::make_unique<standin::PrinterSink>();
        // Saved after the sink is made, because the sink's port is known only then.
        PrinterSettings{.useWindows = false, .host = u"127.0.0.1"_s, .port = m_sink->port()}.save();
    }

    void cleanup()
    {
        stopLocation();
        m_sink.reset();
    }

    // The service's data: kept, shown at the printer's width, and printed.
    void copyPrinted()
    {
        served(12345);
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openCopy(0);
        QCOMPARE(shown.modalTitle(), u"Чек № 21"_s);
        const auto menu = OfflineStore::instance().menu();
        QCOMPARE(shown.find<ReceiptCopyView>()->lines(),
                 *receiptCopyLines(receiptData(12345), 48, menu.get()));
        QCOMPARE(OfflineStore::instance().lists().cached(copyCache()), QList<Json>{receiptData(12345)});
        QCOMPARE(shown.find<ReceiptCopyView>()->printButton()->text(), u"Печать копии"_s);
        QCOMPARE(shown.find<ReceiptCopyView>()->refundButton()->text(), u"Возврат"_s);

        shown.tap(shown.find<ReceiptCopyView>()->printButton());
        QTRY_COMPARE(m_sink->jobs().size(), 1);
        const QString paper = m_sink->paper().texts().join(u'\n');
        QVERIFY2(paper.contains(u"КОПИЯ ЧЕКА"_s), qPrintable(paper));
        QVERIFY2(paper.contains(u"Плов"_s), qPrintable(paper));
        // Printing closes the copy, so the next print has to open it again.
        QCOMPARE(shown.modal(), nullptr);

        // A printer that does not answer: its error as a toast.
        m_sink->setMode(standin::PrinterSink::Mode::Refuse);
        shown.openCopy(0);
        shown.tap(shown.find<ReceiptCopyView>()->printButton());
        QTRY_VERIFY2(shown.toast().startsWith(u"Принтер 127.0.0.1"_s), qPrintable(shown.toast()));
    }

    // Opening a receipt the service does not give.
    void openWithoutData_data()
    {
        QTest::addColumn<QString>("answer"); // "refused", "down", "malformed"
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("offline");    // the location works offline
        QTest::addColumn<QString>("outcome"); // "copy", "refund" or a toast
        // A refusal is an answer, so it goes before the kept copy, and being allowed to work
        // offline makes no difference.
        QTest::newRow("refused: its text, the cached copy unused")
            << u"refused"_s << true << true << u"Чек другой точки"_s;
        QTest::newRow("unreachable, cached: the copy") << u"down"_s << true << false << u"copy"_s;
        QTest::newRow("unreachable, nothing cached, offline: the refund at once")
            << u"down"_s << false << true << u"refund"_s;
        // Without a kept copy or offline operations there is nothing to show or to queue, so the
        // tap ends in a toast.
        QTest::newRow("unreachable, nothing cached, online only")
            << u"down"_s << false << false << u"Нет связи с сервером"_s;
        QTest::newRow("malformed: no copy, nothing kept")
            << u"malformed"_s << false << true << u"Не удалось прочитать данные чека"_s;
    }

    void openWithoutData()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cached);
        QFETCH(bool, offline);
        QFETCH(QString, outcome);
        offlineOps(offline);
        listed(7345);
        // The copy was kept before a refund of 5 000 lowered the row.
        if (cached)
            OfflineStore::instance().lists().patch(
                copyCache(), [](QList<Json>) { return QList<Json>{receiptData(12345)}; });
        if (answer == u"refused")
            m_service.script("GET", dataPath(),
                             {.status = 403, .body = R"({"message": "Чек другой точки"})"});
        if (answer == u"malformed") {
            Json data = receiptData(12345);
            // A line without a price makes the data unreadable as a whole: no copy is shown with
            // the line left out.
            data["items"][0].erase("unitPrice");
            m_service.script("GET", dataPath(), {.body = QByteArray::fromStdString(data.dump())});
        }
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // The rows have to come from the service before it goes down, so that the tap alone meets
        // the failure.
        QTRY_VERIFY(!OfflineStore::instance().lists().isRefreshing(receiptsCache()));
        m_service.setDown(answer == u"down");
        shown.tapRow(0);
        if (outcome == u"copy") {
            QTRY_VERIFY(shown.find<ReceiptCopyView>());
            // The kept copy says 12345 but the row says 7345, and the copy is shown with the row's
            // total: what is left to refund comes from the newer of the two.
            Json expected = receiptData(7345);
            const auto menu = OfflineStore::instance().menu();
            QCOMPARE(shown.find<ReceiptCopyView>()->lines(), *receiptCopyLines(expected, 48, menu.get()));
        } else if (outcome == u"refund") {
            QTRY_VERIFY(shown.find<NumberPadPanel>());
            QCOMPARE(shown.modalTitle(), u"Сумма возврата (до 73)"_s);
            // 7345 is 73.45: the title rounds it to 73, while the pad opens at 74, the whole units
            // that cover all of it.
            QCOMPARE(shown.find<NumberPadPanel>()->display()->text(), u"74"_s);
        } else {
            QTRY_COMPARE(shown.toast(), outcome);
            QCOMPARE(shown.modal(), nullptr);
        }
        // Opening changes nothing in the cache in these cases: a copy kept before is still there,
        // and none is added by a failed or malformed answer.
        QCOMPARE(OfflineStore::instance().lists().cached(copyCache()).has_value(), cached);
    }

    // The refund of a receipt the service holds, by the service's answer and
    // the location's offline operations: the toast, what waits in the outbox
    // (with the clientUuid the direct request carried), the row in list and
    // cache; then, once the service is back and the outbox has gone out or
    // the cashier has tried the same refund again, the refunds the service
    // holds: never two.
    void refund_data()
    {
        QTest::addColumn<QString>("answer"); // "ok", "409", "500", "down", "late"
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<qint64>("left"); // the row's total once the cashier was told
        QTest::addColumn<int>("made");    // this till's refunds at the service in the end
        const QString refunded = u"Возврат 50 UZS проведён"_s;
        const QString refused = u"Сумма возврата больше остатка по чеку"_s;
        const QString online = u"Нет связи с сервером: возврат проводится онлайн"_s;
        const QString queued = u"Без связи: возврат 50 UZS оформлен. Сервер узнает, как появится связь"_s;
        // An accepted or refused refund ends alike in both modes. An unanswered one is queued
        // where offline operations are on and left to the cashier where they are not.
        for (bool offline : {true, false}) {
            const char *where = offline ? "offline operations" : "online only";
            const QString unanswered = offline ? queued : online;
            // A queued refund is taken off the row at once, 12345 − 5000 = 7345. One that is not
            // queued leaves the row as it was.
            const qint64 unansweredLeft = offline ? 7345 : 12345;
            QTest::addRow("accepted, %s", where)
                << u"ok"_s << offline << refunded << false << qint64(7345) << 1;
            // A refusal is final: nothing is queued or tried again, and this till has no refund at
            // the service in the end.
            QTest::addRow("refused, %s", where)
                << u"409"_s << offline << refused << false << qint64(12345) << 0;
            QTest::addRow("server error, %s", where)
                << u"500"_s << offline << unanswered << offline << unansweredLeft << 1;
            QTest::addRow("unreachable, %s", where)
                << u"down"_s << offline << unanswered << offline << unansweredLeft << 1;
            // The service has made the refund although the till was told nothing. The later
            // sending has to be recognised as the same one, which keeps the count at 1.
            QTest::addRow("applied, answered after the time-out, %s", where)
                << u"late"_s << offline << unanswered << offline << unansweredLeft << 1;
        }
    }

    void refund()
    {
        QFETCH(QString, answer);
        QFETCH(bool, offline);
        QFETCH(QString, toast);
        QFETCH(bool, queued);
        QFETCH(qint64, left);
        QFETCH(int, made);
        offlineOps(offline);
        sell(12345);
        ShownReceipts shown;
        QTRY_COMPARE(shown.numbers().size(), 1);
        shown.openCopy(0);
        // The till's row still says 12345, so its dialog lets 50 through; it is the service that
        // finds 5000 above the 2345 left and refuses.
        if (answer == u"409") {
            // Another till refunds 100 of it meanwhile: 23,45 are left.
            velktest::await(ShiftRequests(ServiceClient(kReceiptsLocation))
                                .refund(m_order, 10000, kOtherTill, u"cash"_s, QString(), u"u-owner"_s));
        }
        if (answer == u"500")
            m_service.script("POST", refundPath(), {.status = 500});
        if (answer == u"late") {
            // Installed before the refund is sent, so that its time-out runs on the case's clock.
            Clock::setInstance(&m_clock);
            // applyFirst makes the refund and hang then withholds the answer. With times at 1, the
            // script holds for the first request alone.
            m_service.script("POST", refundPath(), {.hang = true, .times = 1, .applyFirst = true});
        }
        // The copy is already open, so going down affects the refund and not the opening.
        m_service.setDown(answer == u"down");
        shown.tap(shown.find<ReceiptCopyView>()->refundButton());
        QTRY_VERIFY(shown.find<NumberPadPanel>());
        QCOMPARE(shown.modalTitle(), u"Сумма возврата (до 123)"_s);
        QCOMPARE(shown.find<NumberPadPanel>()->display()->text(), u"124"_s);
        shown.answerRefund(50, u"Наличные"_s, u"Гость передумал"_s);
        if (answer == u"late") {
            // Made at the service, the answer held; nothing answers after it
            // until the service is back.
            QTRY_COMPARE(sentClientUuids().size(), 1);
            QTRY_COMPARE(refundsHeld(), 1);
            // Only after the refund is seen at the service: going down earlier could stop the
            // request before it was applied. Moving the clock on by 6000 then brings the time-out
            // without a wait.
            m_service.setDown(true);
            m_clock.advance(6000);
        }
        QTRY_COMPARE(shown.toast(), toast);

        const QList<standin::Request> sent = m_service.logFor("POST", refundPath());
        // Checks both ways: nothing reached the service while it was down, and in the other cases
        // the till did send its request directly.
        QCOMPARE(sentClientUuids().isEmpty(), answer == u"down");
        for (const standin::Request &request : sent) {
            const Json body = request.json();
            if (json::toText(body["clientUuid"]) == kOtherTill)
                continue;
            QCOMPARE(json::toText(body["amount"]), u"5000"_s);
            QCOMPARE(json::toText(body["method"]), u"cash"_s);
            QCOMPARE(json::toText(body["reason"]), u"Гость передумал"_s);
            QCOMPARE(json::toText(body["userId"]), u"u-owner"_s);
        }
        const QList<Json> entries = refundEntries(m_order);
        QCOMPARE(entries.size(), queued ? 1 : 0);
        // With the service down no direct request was logged, so there is no clientUuid to compare
        // the queued one with.
        if (queued && answer != u"down")
            QCOMPARE(sentClientUuids(), QSet<QString>{outbox::clientUuidOf(entries[0]).value_or(QString())});
        QTRY_COMPARE(cachedTotal(receiptsCache()), left);
        QTRY_COMPARE(shown.screen->rowList()->row(0).value("total", qint64(-1)), left);

        // The service back: the outbox goes out, and a cashier told to try
        // again tries the same refund again.
        Clock::setInstance(nullptr);
        m_service.setDown(false);
        m_service.clearScripts();
        // A run the failure started may still be under way: the one after it
        // sends what waits.
        for (int run = 0; run < 2 && !OfflineStore::instance().outbox().entries().isEmpty(); ++run)
            velktest::await(OfflineStore::instance().outbox().replay());
        QCOMPARE(OfflineStore::instance().outbox().entries().size(), 0);
        // Nothing is refused on replay, not even a refund the service had already made before the
        // time-out.
        QVERIFY(OfflineStore::instance().outbox().rejected().isEmpty());
        // Only the unanswered refunds of an online-only till come here; the queued ones were sent
        // by the replay above.
        if (toast == u"Нет связи с сервером: возврат проводится онлайн"_s) {
            QTRY_COMPARE(shown.modal(), nullptr);
            shown.openCopy(0);
            shown.tap(shown.find<ReceiptCopyView>()->refundButton());
            shown.answerRefund(50, u"Наличные"_s, u"Гость передумал"_s);
            QTRY_COMPARE(shown.toast(), u"Возврат 50 UZS проведён"_s);
        }
        // Two ways lead to one refund, the outbox and the second try, and both have to find a
        // refund made earlier. The one another till made in the refused case is not counted.
        QCOMPARE(refundsHeld(), made);
        // Direct, queued or tried again, the refund went under one clientUuid.
        QCOMPARE(sentClientUuids().size(), 1);
    }

    // An unanswered refund that could not be queued is tried again as the
    // same refund: the same clientUuid, so the service makes it once.
    void retryAfterNoAnswer()
    {
        offlineOps(false);
        served(12345);
        m_service.script("POST", refundPath(), {.status = 500});
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // The second attempt goes through the copy and all the dialogs again, so the clientUuid
        // has to outlive them rather than be made anew with each refund.
        for (int attempt = 0; attempt < 2; ++attempt) {
            shown.openCopy(0);
            shown.tap(shown.find<ReceiptCopyView>()->refundButton());
            shown.answerRefund(50, u"Наличные"_s, u"Гость передумал"_s);
            // Waited for before the toast, because the first attempt's toast has the same text and
            // could still be up during the second.
            QTRY_COMPARE(m_service.count("POST", refundPath()), attempt + 1);
            QTRY_COMPARE(shown.toast(), u"Нет связи с сервером: возврат проводится онлайн"_s);
            QTRY_COMPARE(shown.modal(), nullptr);
        }
        const QList<standin::Request> sent = m_service.logFor("POST", refundPath());
        QCOMPARE(json::toText(sent[1].json()["clientUuid"]), json::toText(sent[0].json()["clientUuid"]));
    }

    // A queued 5 000 of 12 345 leaves 7 345, and the next refund offline
    // offers at most 74; without the right or with nothing left, no dialog.
    void afterQueuedRefund()
    {
        offlineOps(true);
        served(12345);
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openCopy(0);
        // The copy was opened while the service answered, which also kept it in the cache; the
        // second opening below depends on that.
        m_service.setDown(true);
        shown.tap(shown.find<ReceiptCopyView>()->refundButton());
        shown.answerRefund(50, u"Наличные"_s, QString());
        QTRY_COMPARE(refundEntries(m_order).size(), 1);
        // A reason left empty is sent as null, not as an empty text.
        QVERIFY(refundEntries(m_order)[0]["body"]["reason"].is_null());
        QCOMPARE(shown.screen->rowList()->index(0).data(ReceiptRowList::AmountRole).toString(), u"73 UZS"_s);
        QTRY_COMPARE(shown.modal(), nullptr);

        shown.openCopy(0);
        shown.tap(shown.find<ReceiptCopyView>()->refundButton());
        QTRY_VERIFY(shown.find<NumberPadPanel>());
        // The pad follows the queued refund and not the service's 12345: 7345 is left, 73.45 in
        // units, and 74 covers it.
        QCOMPARE(shown.find<NumberPadPanel>()->display()->text(), u"74"_s);
    }

    void noRefund_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("toast");
        QTest::newRow("without the refund right")
            << QStringList{u"order.pay"_s} << qint64(12345) << u"У вашей роли нет прав на возврат"_s;
        // This user has the refund right, so the toast can come only from the total of 0.
        QTest::newRow("all refunded")
            << QStringList{u"order.refund"_s} << qint64(0) << u"По этому чеку всё уже возвращено"_s;
    }

    void noRefund()
    {
        QFETCH(QStringList, permissions);
        QFETCH(qint64, total);
        QFETCH(QString, toast);
        ShownReceipts shown;
        const RosterUser user{.id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = permissions};
        // A second screen on top of the helper's own, as the permissions are handed over when a
        // screen is built.
        auto *screen = new ReceiptsScreen(ServiceClient(kReceiptsLocation), user);
        shown.navigator->push(screen);
        // Calls the refund directly, without the copy view. Nobody answers dialogs here, so the
        // refund has to finish by itself with its toast. The row carries no total, so what is left
        // comes from the receipt data.
        velktest::await(
            screen->refund(Json{{"id", m_order.toStdString()}, {"number", 21}}, Json{{"total", total}}));
        QCOMPARE(shown.toast(), toast);
        QVERIFY(shown.modal() == nullptr);
        QCOMPARE(m_service.count("POST", refundPath()), 0);
    }
};

VELK_TEST(ReceiptCopyRefundTest)

#include "receipts_screen_test.moc"
