#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_load_error.h"
#include "kit/theme.h"
#include "office/ui/expiry_batch_row.h"
#include "office/ui/stock_expiry_screen.h"
#include "office/ui/stock_movement_dialog.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kExpiryLocation = u"loc-center"_s;
const QString kExpiryPath = u"/api/pos/loc-center/stock/expiry"_s;
const QString kExpiryStock = u"/api/pos/loc-center/stock"_s;

RosterUser expiryUser(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser expiryUser()
{
    // This right is what lets the page load; noAccess() passes another one instead.
    return expiryUser({u"stock.manage"_s});
}

// Builds the page directly with its client, user and title, and leaves showing it to ShownPage.
// The default width is one at which a batch fits in one line; rows() passes a smaller size to get
// the other layout.
struct ShownExpiry : velktest::ShownPage<StockExpiryScreen>
{
    explicit ShownExpiry(RosterUser user = expiryUser(), QSize size = QSize(1024, 760))
        : ShownPage(
              new StockExpiryScreen(ServiceClient(kExpiryLocation), std::move(user), u"Срок годности"_s),
              size)
    {}
    // Looks the chip up by the object name made from its number of days, so chip(30) finds
    // "expiry-horizon-30"; a horizon the page does not offer gives null.
    QAbstractButton *chip(int days) const
    {
        return page->findChild<QAbstractButton *>(u"expiry-horizon-%1"_s.arg(days));
    }
    // The dialog of the batch's write-off.
    StockMovementDialog *openWriteOff(int index) const
    {
        // A click on a disabled button does nothing, so the page must have finished loading before
        // this is called.
        page->rows()[index]->writeOffButton()->click();
        StockMovementDialog *dialog = nullptr;
        // The condition stores the dialog as well as testing for it. If none appears before the
        // wait runs out the result is null, so callers check it first.
        QTest::qWaitFor([&] { return (dialog = onTop<StockMovementDialog>()) != nullptr; });
        return dialog;
    }
};

} // namespace

// The expiring batches over the stand-in on loopback: who may see them, the
// rows' wording by days left, the horizon and the write-off.
class StockExpiryScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Set without a number of times, so it serves later loads too: rows() opens two pages on one
    // answer.
    void answer(const char *lots) { m_service.script("GET", kExpiryPath, {.body = QByteArray(lots)}); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kExpiryLocation);
    }
    void cleanup() { m_location.reset(); }

    // Without the right: the text alone, no chips, no retry, no request.
    void noAccess()
    {
        ShownExpiry shown(expiryUser({u"reports.view"_s}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"У вашей роли нет доступа к складу"_s);
        QVERIFY(!shown.page->loadError()->retryButton());
        QVERIFY(!shown.page->horizonChips()->isVisible());
        // Counted after the error is showing, which proves the refusal comes from the user's
        // rights and not from an answer of the service.
        QCOMPARE(m_service.count("GET", kExpiryPath), 0);
    }

    // Red once the whole days fall below 0, amber otherwise; the received
    // day only with ten characters of it.
    void rows()
    {
        // -3 reads as three days overdue in red. -0.5 has 0 whole days and so expires today in
        // amber; rounding down to -1 would turn it red. The first received date is cut to its ten
        // characters and shown as 20.02.2026, while "2026-03" has seven and stays hidden.
        answer(R"({"lots":[
            {"id":"a","productId":"st-milk","name":"Молоко","unit":"l","expiresAt":"2026-03-02","receivedAt":"2026-02-20T09:00:00.000Z","daysLeft":-3,"remaining":4.5,"qtyReceived":10},
            {"id":"b","productId":"st-beef","name":"Говядина","unit":"kg","expiresAt":"2026-03-05","receivedAt":"2026-03","daysLeft":-0.5,"remaining":2,"qtyReceived":8},
            {"id":"c","productId":"st-beef","name":"Говядина","unit":"kg","expiresAt":"2026-03-10","daysLeft":5,"remaining":10,"qtyReceived":10}]})");
        ShownExpiry shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        // The first load already asks for a horizon, 7 days, with no chip clicked.
        QCOMPARE(m_service.logFor("GET", kExpiryPath).first().queryValue(u"days"_s), u"7"_s);
        const QList<ExpiryBatchRow *> &rows = shown.page->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->statusLabel()->text(), u"просрочено 3 дн."_s);
        QCOMPARE(rows[0]->accent(), palette::error);
        QCOMPARE(rows[0]->receivedLabel()->text(), u"приход 20.02.2026"_s);
        QCOMPARE(rows[1]->statusLabel()->text(), u"истекает сегодня"_s);
        QCOMPARE(rows[1]->accent(), palette::warning);
        QVERIFY(rows[1]->receivedLabel()->isHidden());
        QCOMPARE(rows[2]->statusLabel()->text(), u"через 5 дн."_s);
        QCOMPARE(rows[2]->accent(), palette::warning);
        // The button is named after the batch, not the product, as two of these batches share one
        // product.
        QVERIFY(shown.page->findChild<QAbstractButton *>(u"expiry-writeoff-c"_s));
        QVERIFY(rows[0]->inOneLine());

        // The same answer in a window 480 wide must break the row into more than one line.
        ShownExpiry narrow(expiryUser(), QSize(480, 800));
        QTRY_COMPARE(narrow.page->rows().size(), 3);
        QVERIFY(!narrow.page->rows()[0]->inOneLine());
    }

    // A new horizon asks again; while it loads the chips and write-offs
    // rest and the rows stay.
    void horizonWaitsForItsLoad()
    {
        ShownExpiry shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        QVERIFY(static_cast<OfficeChip *>(shown.chip(7))->isSelected());
        // Scripted after the first load, so it catches the one the click causes and keeps it under
        // way until releaseHeld().
        m_service.script("GET", kExpiryPath, {.times = 1, .applyFirst = true, .held = true});
        shown.chip(30)->click();
        // Waits for the request to arrive, so the checks below see the page in the middle of its
        // load.
        QTRY_COMPARE(m_service.count("GET", kExpiryPath), 2);
        QVERIFY(shown.page->isLoading());
        QVERIFY(!shown.chip(3)->isEnabled());
        QVERIFY(!shown.page->rows()[0]->writeOffButton()->isEnabled());
        QCOMPARE(shown.page->rows().size(), 3);
        QCOMPARE(m_service.logFor("GET", kExpiryPath).last().queryValue(u"days"_s), u"30"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->isLoading());
        QVERIFY(shown.chip(3)->isEnabled());
        QCOMPARE(shown.page->horizon(), 30);
        // The seed's batch in 40 days is still beyond it.
        QCOMPARE(shown.page->rows().size(), 3);
    }

    // The write-off starts at what is left with the reason as its note;
    // nothing or 0 cannot be written off, more than is left can.
    void writeOffDialog()
    {
        ShownExpiry shown;
        QTRY_COMPARE(shown.page->rows().size(), 3);
        // Rows alone are not enough to go on: their write-off buttons rest while the page loads.
        QTRY_VERIFY(!shown.page->isLoading());
        StockMovementDialog *dialog = shown.openWriteOff(1);
        QVERIFY(dialog);
        QLineEdit *quantity = dialog->findChild<QLineEdit *>(u"expiry-writeoff-qty"_s);
        QCOMPARE(quantity, dialog->quantityEdit());
        // 5.75 is what remains of the second batch. Typing 99 below goes far beyond it and still
        // leaves the button enabled.
        QCOMPARE(quantity->text(), u"5.75"_s);
        QCOMPARE(dialog->noteEdit()->text(), u"Истёк срок годности"_s);
        QCOMPARE(dialog->saveButton()->text(), u"Списать"_s);
        quantity->clear();
        QVERIFY(!dialog->saveButton()->isEnabled());
        quantity->setText(u"0"_s);
        QVERIFY(!dialog->saveButton()->isEnabled());
        quantity->setText(u"99"_s);
        QVERIFY(dialog->saveButton()->isEnabled());
        // A note of blanks counts as none, so the request below has no note in it at all.
        dialog->noteEdit()->setText(u"  "_s);
        // Taken before the save, so the comparisons afterwards measure what the write-off itself
        // set off.
        const int menus = m_service.count("GET", u"/api/pos/loc-center/menu"_s);
        const int loads = m_service.count("GET", kExpiryPath);
        dialog->saveButton()->click();
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Списано"_s);
        // Compares the whole body as text, which fixes the order of its keys as well and shows
        // that no further field is sent.
        QCOMPARE(
            QString::fromStdString(m_service.logFor("POST", kExpiryStock).first().json().dump()),
            uR"({"userId":"u-owner","action":"movement","productId":"st-beef","type":"writeoff","quantity":99})"_s);
        // One more load follows the write-off, with the horizon unchanged at 7 days. The menu is
        // fetched again too, but how many times is left open.
        QTRY_COMPARE(m_service.count("GET", kExpiryPath), loads + 1);
        QCOMPARE(m_service.logFor("GET", kExpiryPath).last().queryValue(u"days"_s), u"7"_s);
        QTRY_VERIFY(m_service.count("GET", u"/api/pos/loc-center/menu"_s) > menus);
        QTRY_VERIFY(!shown.page->isLoading());
    }

    // A refused write-off toasts its text; the list stays and works again.
    void refusedWriteOff()
    {
        ShownExpiry shown;
        QTRY_COMPARE(shown.page->rows().size(), 3);
        QTRY_VERIFY(!shown.page->isLoading());
        m_service.state()["stockRefusals"]["st-milk"] = "Склад закрыт на учёт";
        StockMovementDialog *dialog = shown.openWriteOff(0);
        QVERIFY(dialog);
        const int loads = m_service.count("GET", kExpiryPath);
        dialog->saveButton()->click();
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Склад закрыт на учёт"_s);
        QVERIFY(!shown.page->isLoading());
        QVERIFY(shown.page->rows()[0]->writeOffButton()->isEnabled());
        // A refusal changes no stock, so the list is not asked for again.
        QCOMPARE(m_service.count("GET", kExpiryPath), loads);
    }

    // Nothing in the period; a failed load with its retry.
    void emptyAndError()
    {
        answer(R"({"lots":[]})");
        ShownExpiry shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        // No batches is still the list state, with a label in place of the rows, and not an error.
        QTRY_VERIFY(shown.page->emptyLabel()->isVisible());
        QCOMPARE(shown.page->emptyLabel()->text(), u"Ничего не истекает в выбранный период."_s);

        m_service.clearScripts();
        // The answer carries a message of its own, yet a failed load shows the page's fixed text;
        // a refused write-off, by contrast, shows what the service said.
        m_service.script("GET", kExpiryPath, {.status = 422, .body = R"({"message":"Нет"})"});
        ShownExpiry failed;
        QTRY_COMPARE(failed.page->showing(), u"error"_s);
        QCOMPARE(failed.page->loadError()->message(), u"Нет связи с сервером"_s);
        m_service.clearScripts();
        auto *retry = qobject_cast<QAbstractButton *>(failed.page->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(failed.page->showing(), u"list"_s);
    }
};

VELK_TEST(StockExpiryScreenTest)

#include "stock_expiry_screen_test.moc"
