/*
 * Drives the payment dialog as a cashier would, through keypad, method chips, quick-cash tiles and
 * the accept button, and checks both what the widgets show and what the awaited payment finally
 * gives back. A test sets the menu source if it needs service, tips or rounding, starts
 * takePayment on a fresh stage, taps, and waits for the payment to be done. Amounts passed in and
 * handed back are in hundredths, while keys and labels work in whole units, so typing 50 means
 * 5000. The stage and the menu source are reset after each test, since the source outlives a
 * single one.
 */
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"
#include "kit/toggle_switch.h"
#include "till/ui/payment/cash_amount.h"
#include "till/ui/payment/payment_dialog.h"
#include "till/ui/payment/payment_panel_view.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// A location that adds 12.5 % service, takes tips and rounds totals.
std::shared_ptr<const Menu> cafeMenu()
{
    auto menu = std::make_shared<Menu>();
    menu->serviceChargePercent = 12.5;
    menu->capabilities.tipsEnabled = true;
    menu->capabilities.roundTotals = true;
    // The wolt entry has the same key as the aggregator in aggregatorLeads, which counts on it to
    // show that one key gives one chip.
    menu->paymentMethods = {
        {u"cash"_s, u"Наличные"_s}, {u"card_terminal"_s, u"Карта"_s}, {u"wolt"_s, u"Wolt"_s}};
    return menu;
}

// Reads as charge, entered, method, paid, remaining, with amounts in hundredths: "12345 500 cash 0
// 12345" is 5 units typed against 123.45 due with nothing paid yet.
QString progressLine(const PaymentProgress &p)
{
    return u"%1 %2 %3 %4 %5"_s.arg(p.charge).arg(p.entered).arg(p.method).arg(p.paid).arg(p.remaining);
}

// Parsed first, so the comparison is of values, not of spacing.
QString dumped(const Json &j)
{
    return QString::fromStdString(j.dump());
}

// Takes the text of each tile it is handed, in order, without looking at whether the tile is
// shown.
QStringList visibleTexts(const QList<CashAmount *> &tiles)
{
    QStringList out;
    for (CashAmount *tile : tiles)
        out.append(tile->text());
    return out;
}

} // namespace

// A test that needs the cafe menu must call setProvider before takePayment, because
// MenuSource::current() is evaluated as one of its arguments. Tests that set no provider see the
// due amount charged as it stands.
class PaymentDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogStage> m_stage;
    DialogStage &stage() { return *m_stage; }

    // Looked up afresh on each call, because a test may close one dialog and open another. The
    // helpers below dereference it, so they need an open dialog.
    PaymentPanelView *view() const { return m_stage->find<PaymentPanelView>(); }
    QString label(const QString &name) const { return view()->findChild<QLabel *>(name)->text(); }
    // isVisibleTo asks whether anything up to the panel hides the label, so the answer doesn't
    // depend on the window itself being on screen.
    bool shown(const QString &name) const { return view()->findChild<QLabel *>(name)->isVisibleTo(view()); }

    // One tap per character, so "6813" is four key presses and "C" is the clear key. The first
    // digit replaces the amount the dialog fills in by itself: after "5" the entry is 500, not
    // 123455.
    void pressKeys(const QString &keys)
    {
        for (QChar key : keys)
            stage().tap(view()->keypad()->key(QString(key)));
    }

private slots:
    void init() { m_stage = std::make_unique<DialogStage>(); }
    void cleanup()
    {
        // The stage goes before the provider is cleared, so the menu source doesn't change under a
        // dialog that a test left open.
        m_stage.reset();
        MenuSource::setProvider({});
        settle();
    }

    void nothingToPayGivesAtOnce_data()
    {
        QTest::addColumn<qint64>("due");
        // The LL suffix matters: QTest checks a cell's type against its column, and a plain int
        // would not match qint64.
        QTest::newRow("zero") << 0LL;
        QTest::newRow("negative") << -500LL;
    }
    void nothingToPayGivesAtOnce()
    {
        QFETCH(qint64, due);
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, due));
        // Checked with no settling in between: with nothing due the task has to finish inside
        // start(), without a dialog ever reaching the navigator. The result still carries one cash
        // payment of 0, also for a negative due.
        QVERIFY(payment->done);
        QCOMPARE(stage().navigator()->top(), stage().page());
        QVERIFY(payment->value);
        QCOMPARE(dumped(payment->value->toJson()),
                 dumped(Json::parse(R"({"change":0,"payments":[{"method":"cash","amount":0}],"rounding":0,)"
                                    R"("serviceCharge":0,"tip":0})")));
    }

    // A double tap on the button pays once and leaves the page below alone.
    void doubleTapPaysOnce()
    {
        int reports = 0;
        auto payment =
            start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345, std::nullopt, true,
                              [&reports](const PaymentProgress &) { ++reports; }));
        QVERIFY(view());
        PrimaryButton *pay = view()->acceptButton();
        QCOMPARE(pay->text(), u"Оплатить"_s);
        QTest::mouseDClick(pay, Qt::LeftButton);
        // A further click sent before settle(), while the dialog may still be closing; that is the
        // moment when a second payment could slip in.
        QTest::mouseClick(pay, Qt::LeftButton);
        settle();
        QTRY_VERIFY(payment->done);
        QVERIFY(payment->value);
        QCOMPARE(dumped(payment->value->payments),
                 dumped(Json::parse(R"([{"method":"cash","amount":12345}])")));
        QCOMPARE(reports, 2); // the start and the one payment: the later taps were not taken
        QCOMPARE(stage().navigator()->depth(), 1);
        QCOMPARE(stage().navigator()->top(), stage().page());
    }

    // Leaving before any money was taken closes at once (a tap beside the
    // card only once nothing is entered); after a partial payment it asks,
    // and only leaving drops the dialog (with nothing).
    void leavingAfterMoneyAsks_data()
    {
        QTest::addColumn<Dismissal>("how");
        QTest::newRow("close button") << Dismissal::CloseButton;
        QTest::newRow("barrier tap") << Dismissal::BarrierTap;
        QTest::newRow("escape") << Dismissal::Escape;
    }
    void leavingAfterMoneyAsks()
    {
        QFETCH(Dismissal, how);
        auto untouched = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345));
        pressKeys(u"50"_s);
        // Only the barrier tap is held back by a typed amount; the close button and escape leave
        // at once with 50 still entered. So this case taps twice: the first tap is ignored, then C
        // empties the entry and the tap below closes the dialog.
        if (how == Dismissal::BarrierTap) {
            stage().dismiss(how);
            settle();
            QVERIFY(!untouched->done);
            pressKeys(u"C"_s);
        }
        stage().dismiss(how);
        QTRY_VERIFY(untouched->done);
        QCOMPARE(untouched->value, std::nullopt);

        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345));
        // Kept to tell the payment dialog from the question laid over it: modal() gives the
        // topmost one, so a different pointer means the question is open.
        QWidget *route = stage().modal();
        pressKeys(u"50"_s);
        stage().tap(view()->acceptButton());
        QCOMPARE(view()->panel().paid(), 5000);
        if (how == Dismissal::BarrierTap) {
            // Money taken: a tap beside the card neither leaves nor asks.
            stage().dismiss(how);
            settle();
            QCOMPARE(stage().modal(), route);
            QVERIFY(!stage().find<QAbstractButton>(u"unsavedStay"_s));
            // A barrier tap never raises the question once money is taken, so this row goes on
            // with the close button to check the rest.
            how = Dismissal::CloseButton;
        }
        stage().dismiss(how);
        QVERIFY(stage().modal() != route); // the question
        // The question offers staying or leaving only; a part-paid order has nothing to save.
        QVERIFY(!stage().find<QAbstractButton>(u"unsavedSave"_s));
        stage().tap(stage().find<QAbstractButton>(u"unsavedStay"_s));
        QCOMPARE(stage().modal(), route);
        QVERIFY(!payment->done);
        QCOMPARE(view()->panel().paid(), 5000);

        stage().dismiss(how);
        stage().tap(stage().find<QAbstractButton>(u"unsavedLeave"_s));
        QTRY_VERIFY(payment->done);
        QCOMPARE(payment->value, std::nullopt);
        QCOMPARE(stage().navigator()->top(), stage().page());
    }

    // The accept button stays where the finger is whatever the method, the
    // quick-cash amounts (three, then one after a partial payment) and the
    // change; a tap beside the card after a change of method keeps the
    // dialog and what was entered.
    void acceptKeepsItsPlace()
    {
        MenuSource::setProvider([] { return cafeMenu(); });
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 5050000));
        PrimaryButton *pay = view()->acceptButton();
        // Settles first so that pending layout work is done, then takes position and size
        // together: a button that grows or shrinks fails the comparison just as one that moves.
        const auto place = [&] {
            settle();
            return QRect(pay->mapTo(pay->window(), QPoint()), pay->size());
        };
        const QRect first = place();
        // 50 500 and the service charge: 56 813 due, so 57 000, 60 000 and 100 000.
        QCOMPARE(view()->cashTiles().size(), 4);

        stage().tap(view()->methodChip(u"card_terminal"_s));
        // Another method hides the tiles but leaves them in the list, to be shown again when cash
        // returns.
        QVERIFY(!view()->cashTiles().first()->isVisible());
        QCOMPARE(place(), first);

        stage().dismiss(Dismissal::BarrierTap);
        settle();
        QVERIFY(!payment->done);
        QCOMPARE(view()->panel().method(), u"card_terminal"_s);

        stage().tap(view()->methodChip(u"cash"_s));
        pressKeys(u"6813"_s); // 50 000 left: 100 000 alone
        stage().tap(pay);
        // The exact amount and 100 000. Fewer tiles and, further down, the change label are what
        // could shift the button.
        QCOMPARE(view()->cashTiles().size(), 2);
        QCOMPARE(place(), first);

        pressKeys(u"100000"_s);
        QVERIFY(shown(u"changeAmount"_s));
        QCOMPARE(place(), first);
        stage().tap(pay);
        QTRY_VERIFY(payment->done);
        QVERIFY(payment->value);
    }

    // The customer display hears the start and every change.
    void progressFollowsTaps()
    {
        QStringList heard;
        auto payment =
            start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345, std::nullopt, true,
                              [&heard](const PaymentProgress &p) { heard.append(progressLine(p)); }));
        // Heard before any tap: the dialog opens with the whole charge already entered as cash.
        QCOMPARE(heard, QStringList{u"12345 12345 cash 0 12345"_s});
        pressKeys(u"5"_s);
        stage().tap(view()->methodChip(u"card_terminal"_s));
        stage().tap(view()->acceptButton());
        stage().tap(view()->methodChip(u"cash"_s));
        // Index 0 is the exact amount, so this is the first round one, 1 000 units or 100000.
        stage().tap(view()->cashTiles()[1]);
        stage().tap(view()->acceptButton());
        QTRY_VERIFY(payment->done);
        // One report per tap. A change of method keeps the entry at 500; accepting it leaves 12345
        // - 500 = 11845, which becomes the new entry. The last report has paid at 12345, not
        // 100500, because the surplus is change and not payment.
        QCOMPARE(heard,
                 (QStringList{u"12345 12345 cash 0 12345"_s, u"12345 500 cash 0 12345"_s,
                              u"12345 500 card_terminal 0 12345"_s, u"12345 11845 card_terminal 500 11845"_s,
                              u"12345 11845 cash 500 11845"_s, u"12345 100000 cash 500 11845"_s,
                              u"12345 0 cash 12345 0"_s}));
        // 100000 handed over against 11845 remaining.
        QCOMPARE(payment->value->change, 88155);
    }

    // What the cashier reads as the payment goes on.
    void widgetsFollowThePayment()
    {
        const auto menu = cafeMenu();
        MenuSource::setProvider([menu] { return menu; });
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345));
        PaymentPanelView *v = view();
        QVERIFY(v->isTwoColumns());
        // 12.5 % of 123.45 is 15.43 units: 15. Rounding takes 0.45 of 138.45.
        QStringList texts;
        // These amounts are searched for among all the labels, so the checks don't depend on where
        // in the panel they stand.
        for (QLabel *l : v->findChildren<QLabel *>())
            texts.append(l->text());
        QVERIFY(texts.contains(u"Обслуживание 12.5%"_s));
        QVERIFY(texts.contains(u"+15"_s));
        QVERIFY(texts.contains(u"−0.45"_s));
        QCOMPARE(label(u"totalAmount"_s), u"138 сум"_s);
        QVERIFY(!shown(u"remainingAmount"_s));
        QVERIFY(!shown(u"changeAmount"_s));
        QCOMPARE(visibleTexts(v->cashTiles()),
                 (QStringList{u"Без сдачи"_s, u"1 000"_s, u"5 000"_s, u"10 000"_s, u"50 000"_s}));
        QVERIFY(v->cashTiles()[0]->isSelected());

        stage().tap(v->tipChip(10));
        QVERIFY(v->tipChip(10)->isSelected());
        // The tip is 10 % of the 123.45 due, without the service charge: 12.345, taken as 12. The
        // sum of 150.45 is then rounded to 150, so the rounding stays at 0.45.
        QCOMPARE(label(u"totalAmount"_s), u"150 сум"_s); // 123.45 + 15 + 12, less 0.45

        pressKeys(u"50"_s);
        QCOMPARE(v->acceptButton()->text(), u"Принять 50 (частично)"_s);
        stage().tap(v->acceptButton());
        QVERIFY(shown(u"remainingAmount"_s));
        QCOMPARE(label(u"remainingAmount"_s), u"100 сум"_s);
        // Service and tips lock with the first payment, since changing them would alter a total
        // that is already partly paid. The tap on the 5 % chip must therefore leave 10 % selected.
        QVERIFY(!v->serviceSwitch()->isEnabled());
        QVERIFY(!v->tipChip(5)->isEnabled());
        stage().tap(v->tipChip(5));
        QVERIFY(v->tipChip(10)->isSelected());
        // The entry is now the remaining 100, which covers the rest, so the button no longer says
        // partial.
        QCOMPARE(v->acceptButton()->text(), u"Оплатить"_s);

        pressKeys(u"200"_s);
        QVERIFY(shown(u"changeAmount"_s));
        QCOMPARE(label(u"changeAmount"_s), u"100 сум"_s);
        QCOMPARE(label(u"enteredAmount"_s), u"200"_s);
        stage().tap(v->acceptButton());
        QTRY_VERIFY(payment->done);
        // The second payment is recorded as the 10000 still due, not the 20000 handed over; the
        // other 10000 is change. The payments add up to the total: 12345 + 1500 + 1200 - 45 =
        // 15000.
        QCOMPARE(dumped(payment->value->toJson()),
                 dumped(Json::parse(
                     R"({"change":10000,"payments":[{"method":"cash","amount":5000},)"
                     R"({"method":"cash","amount":10000}],"rounding":45,"serviceCharge":1500,"tip":1200})")));
    }

    // A typed zero replaces the amount filled in at the start and leaves nothing to accept. A tap
    // on the button must then neither end the dialog nor record a payment.
    void lonelyZeroKeepsTheButtonOff()
    {
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345));
        pressKeys(u"0"_s);
        QVERIFY(!view()->acceptButton()->isEnabled());
        stage().tap(view()->acceptButton());
        QVERIFY(!payment->done);
        QVERIFY(view()->panel().payments().isEmpty());
    }

    // An aggregator's chip leads and stands for its key, which is not offered twice.
    void aggregatorLeads()
    {
        const auto menu = cafeMenu();
        MenuSource::setProvider([menu] { return menu; });
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345,
                                         SalesAggregator{u"wolt"_s, u"Wolt"_s}));
        // The cafe menu has both service and tips, yet with an aggregator neither control is
        // created: the lookups give null, not a hidden widget.
        QVERIFY(!view()->serviceSwitch());
        QVERIFY(!view()->tipChip(0));
        QVERIFY(view()->methodChip(u"wolt"_s)->isSelected());
        // Passes whether the tiles are missing or just hidden; the empty check comes first to
        // guard the index.
        QVERIFY(view()->cashTiles().isEmpty() || !view()->cashTiles()[0]->isVisibleTo(view()));
        // Wolt, cash and card. The menu's own wolt entry would make a fourth.
        QCOMPARE(view()->findChildren<Chip *>().size(), 3);
    }

    void narrowStacks()
    {
        // Resized before opening, so the dialog starts out narrow; the second resize checks that
        // an open one rearranges itself.
        stage().navigator()->resize(520, 900);
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"сум"_s, 12345));
        QTRY_VERIFY(!view()->isTwoColumns());
        stage().navigator()->resize(1280, 800);
        QTRY_VERIFY(view()->isTwoColumns());
    }

    // In Arabic the keypad keeps a phone's order (7 8 9 from the left) and
    // the button reads the amount before its currency.
    void arabicKeepsFigureOrder()
    {
        CurrentLanguage::instance().setCode(u"ar"_s);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // Language and layout direction are global to the application. The guard puts them back
        // even when a failed check returns early, as the other tests compare Russian texts.
        const auto back = qScopeGuard([] {
            CurrentLanguage::instance().setCode(u"ru"_s);
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        auto payment = start(takePayment(stage().navigator(), MenuSource::current(), u"UZS"_s, 3700000));
        settle();
        // Measured in window coordinates, so keys compare by where they appear on screen and not
        // by their order in a mirrored layout.
        const auto left = [this](const QString &key) {
            QWidget *button = view()->keypad()->key(key);
            return button->mapTo(button->window(), QPoint()).x();
        };
        QVERIFY(left(u"7"_s) < left(u"8"_s));
        QVERIFY(left(u"8"_s) < left(u"9"_s));
        QVERIFY(left(u"C"_s) < left(u"0"_s));
        // U+2066 and U+2069 open and close a left-to-right isolate, which keeps the figures ahead
        // of the currency inside right-to-left text.
        QCOMPARE(label(u"totalAmount"_s), QChar(0x2066) + u"37 000 UZS"_s + QChar(0x2069));
    }
};

VELK_TEST(PaymentDialogTest)
#include "payment_dialog_test.moc"
