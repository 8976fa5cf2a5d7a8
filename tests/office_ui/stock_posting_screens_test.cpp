#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_form_page.h"
#include "kit/press_ink.h"
#include "kit/unsaved_guard.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/expiry_reason_chip.h"
#include "office/ui/stock_action_button.h"
#include "office/ui/stock_document_screen.h"
#include "office/ui/stock_levels_screen.h"
#include "office/ui/stock_movement_dialog.h"
#include "office/ui/stock_type_button.h"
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

const QString kPostingLocation = u"loc-center"_s;
const QString kStock = u"/api/pos/loc-center/stock"_s;
const QString kMenu = u"/api/pos/loc-center/menu"_s;

RosterUser postingKeeper()
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза"_s,
            .role = u"manager"_s,
            .permissions = {u"stock.manage"_s, u"reports.view"_s}};
}

struct ShownStock : velktest::ShownPage<StockLevelsScreen>
{
    ShownStock()
        : ShownPage(new StockLevelsScreen(ServiceClient(kPostingLocation), postingKeeper(), u"Остатки"_s),
                    QSize(1024, 760))
    {}
    // The result is a position in levels(), which is what openActions() takes. It is looked up
    // afresh at each use, as a reload may replace the list; an id that is not there gives -1.
    int rowOf(const QString &id) const
    {
        for (int i = 0; i < page->levels().size(); ++i)
            if (page->levels()[i].id == id)
                return i;
        return -1;
    }
    // The sheet of the item, then its action.
    StockMovementDialog *open(const QString &id, const QString &action) const
    {
        // Needs a loaded list that holds the item, so callers wait for "list" first. Any action
        // button on top is the sign that the sheet is up. The wanted one is then looked up by
        // name, so an action the sheet does not offer gives null at once instead of after a
        // timeout.
        page->openActions(rowOf(id));
        StockActionButton *button = nullptr;
        // The QTRY macros leave a function with a bare return, which does not fit one that returns
        // a pointer. So the wait is done with qWaitFor, a failure comes back as null, and the
        // callers check it with QVERIFY.
        if (!QTest::qWaitFor([&] { return (button = onTop<StockActionButton>()) != nullptr; }))
            return nullptr;
        button = navigator->top()->findChild<StockActionButton *>(u"stockAction_"_s + action);
        if (!button)
            return nullptr;
        button->click();
        StockMovementDialog *dialog = nullptr;
        QTest::qWaitFor([&] { return (dialog = onTop<StockMovementDialog>()) != nullptr; });
        return dialog;
    }
    QString toast() const { return velktest::shownToastText(navigator); }
};

// Types over a line edit's whole text.
void typeOver(QLineEdit *edit, const QString &text)
{
    // With the whole text selected, the first key replaces it. Key events also pass through the
    // edit's validator, if it has one, which setText() would bypass.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void clearWithButton(QLineEdit *edit)
{
    // Takes the first button found under the edit's parent, so the clear button has to come before
    // any other button there.
    edit->parentWidget()->findChild<QAbstractButton *>()->click();
}

} // namespace

// Posting stock from the levels list over the stand-in on loopback: the
// movement and production dialogs, and the multi-line document.
class StockPostingScreensTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    double balanceOf(const char *id)
    {
        // An id that is not in stock gives -1. That differs from the balances expected below, so a
        // mistyped id fails the comparison instead of passing.
        for (const Json &item : m_service.state()["store"]["loc-center"]["stock"])
            if (item["id"] == id)
                return item["balance"].get<double>();
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Nothing is seeded here: ids such as st-dough and st-sugar have to exist in the state
        // that reset() leaves. The reset also keeps one test's refusals and changed balances out
        // of the next.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPostingLocation);
    }
    void cleanup() { m_location.reset(); }

    // Save follows the quantity on every edit: a correction saves at 0, a
    // supply or write-off does not; clearing disables it at once.
    void saveFollowsQuantity_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("zeroSaves");
        QTest::newRow("supply") << u"supply"_s << u"Количество"_s << false;
        QTest::newRow("write-off") << u"writeoff"_s << u"Количество"_s << false;
        // The quantity of a correction is the new balance itself, so 0 is a real answer. In the
        // other rows it is an amount to move or make, and 0 would change nothing.
        QTest::newRow("correction") << u"inventory_adjust"_s << u"Новый остаток"_s << true;
        QTest::newRow("production") << u"production"_s << u"Количество"_s << false;
    }
    void saveFollowsQuantity()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(bool, zeroSaves);
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        // One item serves all four rows, so its sheet has to offer production as well; open()
        // gives null otherwise.
        StockMovementDialog *dialog = shown.open(u"st-dough"_s, action);
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel *>() != nullptr);
        bool captioned = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            captioned = captioned || label->text() == caption;
        QVERIFY(captioned);
        // The dialog has to focus the quantity by itself. This is checked before typeOver(), which
        // sets the focus and would hide a failure.
        QTRY_VERIFY(dialog->quantityEdit()->hasFocus());
        QVERIFY(!dialog->saveButton()->isEnabled());
        typeOver(dialog->quantityEdit(), u"0"_s);
        QCOMPARE(dialog->saveButton()->isEnabled(), zeroSaves);
        // The comma is taken as a decimal sign, so 2,5 is a valid quantity of two and a half.
        typeOver(dialog->quantityEdit(), u"2,5"_s);
        QVERIFY(dialog->saveButton()->isEnabled());
        clearWithButton(dialog->quantityEdit());
        QVERIFY(!dialog->saveButton()->isEnabled());
        // Only a supply asks a price and a day, only a write-off offers the reason.
        QCOMPARE(dialog->priceEdit() != nullptr, action == u"supply");
        QCOMPARE(dialog->expiryField() != nullptr, action == u"supply");
        QCOMPARE(dialog->reasonChip() != nullptr, action == u"writeoff");
        QCOMPARE(dialog->noteEdit() != nullptr, action != u"production");
    }

    // A saved supply goes out as typed, the list reloads with the new
    // balance and the till's menu is synced after it.
    void supplyReloadsThenSyncs()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        // Both counts are taken after the list is shown, because the page's first load is already
        // in the log. The checks below are made against these figures, not against 0.
        const int loads = m_service.count("GET", kStock);
        const int menus = m_service.count("GET", kMenu);
        StockMovementDialog *dialog = shown.open(u"st-greens"_s, u"supply"_s);
        QVERIFY(dialog);
        typeOver(dialog->quantityEdit(), u"5"_s);
        // The price is typed with a space between the thousands and a decimal comma, and goes out
        // in minor units: 1234.5 × 100 = 123450.
        typeOver(dialog->priceEdit(), u"1 234,5"_s);
        // A note made of spaces alone counts as no note, and the body below has no "note" field.
        typeOver(dialog->noteEdit(), u"   "_s);
        dialog->setExpiry(QDate(2026, 3, 5));
        QCOMPARE(dialog->expiryField()->text(), u"05.03.2026"_s);
        dialog->saveButton()->click();
        QTRY_COMPARE(m_service.count("POST", kStock), 1);
        QTRY_COMPARE(m_service.count("GET", kStock), loads + 1);
        // A request in the log does not mean that its answer has reached levels(), so the new
        // balance is read after the page is idle again.
        QTRY_VERIFY(!shown.page->busy());
        const Json sent = m_service.logFor("POST", kStock).first().json();
        // The body is compared as text, so the order of its fields counts, and a field left blank
        // has to be absent, not null or empty.
        QCOMPARE(
            QString::fromStdString(sent.dump()),
            uR"({"userId":"u-owner","action":"movement","productId":"st-greens","type":"supply","quantity":5,"costPerUnit":123450,"expiresAt":"2026-03-05"})"_s);
        QCOMPARE(shown.page->levels()[shown.rowOf(u"st-greens"_s)].balanceText(), u"5 kg"_s);
        // Just a rise is asked for, so the test does not depend on how many times a sync reads the
        // menu.
        QTRY_VERIFY(m_service.count("GET", kMenu) > menus);
    }

    // The reason goes before the note on a write-off, and the note is sent
    // trimmed as the field then holds it.
    void writeOffReasonChip()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        StockMovementDialog *dialog = shown.open(u"st-milk"_s, u"writeoff"_s);
        QVERIFY(dialog);
        typeOver(dialog->quantityEdit(), u"0,125"_s);
        dialog->noteEdit()->setText(u"пакет порвался "_s);
        // The chip puts the reason, a full stop and a space before the note and drops the note's
        // trailing space. It then switches itself off, so the same reason cannot be put in twice.
        dialog->reasonChip()->click();
        QCOMPARE(dialog->noteEdit()->text(), u"Истёк срок годности. пакет порвался"_s);
        QVERIFY(!dialog->reasonChip()->isEnabled());
        dialog->saveButton()->click();
        QTRY_COMPARE(m_service.count("POST", kStock), 1);
        QCOMPARE(
            QString::fromStdString(m_service.logFor("POST", kStock).first().json().dump()),
            uR"({"userId":"u-owner","action":"movement","productId":"st-milk","type":"writeoff","quantity":0.125,"note":"Истёк срок годности. пакет порвался"})"_s);
    }

    // Production makes the item from its recipe and reloads; no sync follows.
    void productionReloadsWithoutSync()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        const int loads = m_service.count("GET", kStock);
        const int menus = m_service.count("GET", kMenu);
        StockMovementDialog *dialog = shown.open(u"st-dough"_s, u"production"_s);
        QVERIFY(dialog);
        typeOver(dialog->quantityEdit(), u"2"_s);
        dialog->saveButton()->click();
        QTRY_COMPARE(m_service.count("GET", kStock), loads + 1);
        QTRY_VERIFY(!shown.page->busy());
        // QCOMPARE allows doubles a tiny relative difference, which fractions such as 5.2 and 41.3
        // may need after adding and subtracting. Two stocks are checked because production changes
        // both: the dough that is made and the flour it uses up.
        QCOMPARE(balanceOf("st-dough"), 5.2);
        QCOMPARE(balanceOf("st-flour"), 41.3);
        QCOMPARE(m_service.count("GET", kMenu), menus);
    }

    // A refusal: its text in a toast, busy off, no reload and no sync.
    void refusalToastsWithoutReload()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        // The key is the item's id and the value is the text the service refuses with, which the
        // toast has to repeat word for word.
        m_service.state()["stockRefusals"]["st-sugar"] = "Склад закрыт на учёт";
        const int loads = m_service.count("GET", kStock);
        const int menus = m_service.count("GET", kMenu);
        StockMovementDialog *dialog = shown.open(u"st-sugar"_s, u"writeoff"_s);
        QVERIFY(dialog);
        typeOver(dialog->quantityEdit(), u"1"_s);
        dialog->saveButton()->click();
        // The toast is the sign that the refusal has been dealt with, so busy() and the counts are
        // checked after it without a wait.
        QTRY_COMPARE(shown.toast(), u"Склад закрыт на учёт"_s);
        QVERIFY(!shown.page->busy());
        QCOMPARE(m_service.count("GET", kStock), loads);
        QCOMPARE(m_service.count("GET", kMenu), menus);
    }

    // Leaving a dialog with something typed asks first; an untouched one closes.
    void dialogAsksBeforeLeaving()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        StockMovementDialog *dialog = shown.open(u"st-sugar"_s, u"supply"_s);
        QVERIFY(dialog);
        dialog->cancelButton()->click();
        QTRY_VERIFY(!shown.onTop<StockMovementDialog>());
        dialog = shown.open(u"st-sugar"_s, u"supply"_s);
        QVERIFY(dialog);
        // A price without a quantity cannot be saved, as Save follows the quantity, yet it counts
        // as something typed and cancelling has to ask.
        typeOver(dialog->priceEdit(), u"100"_s);
        dialog->cancelButton()->click();
        // Either button is enough to show that the question is up; neither is pressed, and nothing
        // has been posted.
        QTRY_VERIFY(shown.topButton(u"Остаться"_s) || shown.topButton(u"Не сохранять"_s));
        QCOMPARE(m_service.count("POST", kStock), 0);
    }

    // The document: only once rows are loaded; the type locks with a line
    // and unlocks without; three lines with the second refused leave two
    // and say so; posting again closes it and the list reloads.
    void documentPostsLineByLine()
    {
        ShownStock shown;
        QVERIFY(!shown.page->documentButton()->isVisible());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QVERIFY(shown.page->documentButton()->isVisible());
        shown.page->openDocument();
        StockDocumentScreen *document = nullptr;
        QTRY_VERIFY((document = qobject_cast<StockDocumentScreen *>(shown.navigator->top())));
        // A new document starts as a write-off. The type buttons stand in the order supply,
        // write-off, correction, and the tests reach them by the indexes 0, 1 and 2.
        QCOMPARE(document->document().type(), u"writeoff"_s);
        QVERIFY(document->noLinesLabel()->isVisible());
        QVERIFY(!document->saveButton()->isActive());
        document->typeButtons()[0]->click();
        QCOMPARE(document->document().type(), u"supply"_s);
        QVERIFY(document->typeButtons()[0]->isSelected());
        const QList<StockLevel> &levels = shown.page->levels();
        // This level and the next are copied out of the page's list, so they stay usable whatever
        // a later reload does to it.
        const StockLevel flour = levels[shown.rowOf(u"st-flour"_s)];
        const StockLevel sugar = levels[shown.rowOf(u"st-sugar"_s)];
        document->addLine(flour, {.type = u"supply"_s, .quantityText = u"1"_s, .priceText = u""_s});
        // The click is ignored because the line already there was entered as a supply; a change of
        // type would leave the two at odds. Once the line is removed, the same click works.
        document->typeButtons()[1]->click();
        QCOMPARE(document->document().type(), u"supply"_s);
        QVERIFY(document->typeButtons()[0]->isSelected());
        document->removeButtons()[0]->click();
        document->typeButtons()[1]->click();
        QCOMPARE(document->document().type(), u"writeoff"_s);
        document->typeButtons()[0]->click();
        // Flour is entered twice, once with an expiry day and once with a price. Lines for the
        // same item stay apart and are not added up, so three remain.
        document->addLine(flour,
                          {.type = u"supply"_s, .quantityText = u"1"_s, .expiresAt = QDate(2026, 3, 5)});
        document->addLine(sugar, {.type = u"supply"_s, .quantityText = u"2"_s});
        document->addLine(flour, {.type = u"supply"_s, .quantityText = u"3"_s, .priceText = u"12,5"_s});
        QCOMPARE(document->removeButtons().size(), 3);
        QVERIFY(document->saveButton()->isActive());

        m_service.state()["stockRefusals"]["st-sugar"] = "Товар в инвентаризации";
        const int loads = m_service.count("GET", kStock);
        // The first flour line goes through, sugar is refused, and posting stops there. That
        // leaves two lines, sugar and the second flour line, which was not tried; had posting gone
        // on past the refusal, one line would be left.
        QTest::mouseClick(document->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(shown.toast(), u"Проведено 1 из 3, повторите оставшиеся"_s);
        QCOMPARE(document->document().lines().size(), 2);
        // The document's lines are right as soon as the toast shows, while the remove buttons may
        // follow later, so their count is polled.
        QTRY_COMPARE(document->removeButtons().size(), 2);
        QVERIFY(document->saveButton()->isActive());
        m_service.state().erase("stockRefusals");
        QTest::mouseClick(document->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(shown.navigator->top(), shown.page.data());
        // The toast counts the two lines of this second round, not the three the document began
        // with.
        QTRY_COMPARE(shown.toast(), u"Документ проведён: 2 поз."_s);
        // One load more than before the first round: the partial posting brought no reload of its
        // own while the document stayed open.
        QTRY_COMPARE(m_service.count("GET", kStock), loads + 1);
        const QList<standin::Request> sent = m_service.logFor("POST", kStock);
        // The two rounds sent two requests each: flour, the refused sugar, sugar again, then the
        // second flour line. So sent[3] is the line of 3, with the price 12,5 sent as 1250 minor
        // units; sent[0] had no price and carries no cost.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(
            QString::fromStdString(sent[0].json().dump()),
            uR"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"supply","quantity":1,"expiresAt":"2026-03-05"})"_s);
        QCOMPARE(
            QString::fromStdString(sent[3].json().dump()),
            uR"({"userId":"u-owner","action":"movement","productId":"st-flour","type":"supply","quantity":3,"costPerUnit":1250})"_s);
    }

    // Leaving after a partial posting still reloads the levels: their
    // balances changed.
    void leavingAfterPartialPostingReloads()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.page->openDocument();
        StockDocumentScreen *document = nullptr;
        QTRY_VERIFY((document = qobject_cast<StockDocumentScreen *>(shown.navigator->top())));
        const StockLevel flour = shown.page->levels()[shown.rowOf(u"st-flour"_s)];
        const StockLevel sugar = shown.page->levels()[shown.rowOf(u"st-sugar"_s)];
        // Both lines are entered as write-offs, the type a new document starts with, so no type
        // button has to be pressed.
        document->addLine(flour, {.type = u"writeoff"_s, .quantityText = u"1"_s});
        document->addLine(sugar, {.type = u"writeoff"_s, .quantityText = u"1"_s});
        m_service.state()["stockRefusals"]["st-sugar"] = "Нельзя";
        QTest::mouseClick(document->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(shown.toast(), u"Проведено 1 из 2, повторите оставшиеся"_s);
        // Taken after the partial posting, so the one further load expected at the end comes from
        // leaving the page.
        const int loads = m_service.count("GET", kStock);
        // The line left asks; discarding leaves.
        QTest::mouseClick(document->backButton()->ink(), Qt::LeftButton);
        KitButton *discard = nullptr;
        QTRY_VERIFY((discard = shown.topButton(u"Не сохранять"_s)));
        discard->click();
        QTRY_COMPARE(shown.navigator->top(), shown.page.data());
        QTRY_COMPARE(m_service.count("GET", kStock), loads + 1);
    }

    // A page whose type changed asks to stay or discard; with lines it also
    // offers to post.
    void documentGuard()
    {
        ShownStock shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.page->openDocument();
        StockDocumentScreen *document = nullptr;
        QTRY_VERIFY((document = qobject_cast<StockDocumentScreen *>(shown.navigator->top())));
        QVERIFY(!document->guard()->isDirty());
        document->typeButtons()[2]->click();
        QVERIFY(document->guard()->isDirty());
        // A changed type is something to lose but nothing to post, so the guard is dirty and still
        // cannot save. The first line is what makes posting possible.
        QVERIFY(!document->guard()->canSave());
        document->addLine(shown.page->levels()[0], {.type = u"inventory_adjust"_s, .quantityText = u"4"_s});
        QVERIFY(document->guard()->canSave());
        // A correction line of 0 cannot be entered.
        document->addLine(shown.page->levels()[0], {.type = u"inventory_adjust"_s, .quantityText = u"0"_s});
        // Still one line: the 0 was turned away, although the dialog for a single correction does
        // save at 0. The repeated item is not the cause, as documentPostsLineByLine() enters flour
        // twice.
        QCOMPARE(document->document().lines().size(), 1);
    }
};

VELK_TEST(StockPostingScreensTest)

#include "stock_posting_screens_test.moc"
