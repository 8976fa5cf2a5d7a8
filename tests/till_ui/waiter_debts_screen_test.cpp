/*
 * Shows the waiter debts screen in a real window and checks its list, empty and error states, the
 * settling of debts and the refresh, all against an HTTP service in the same process. One service
 * listens for the whole class; init() resets its data and starts and syncs a location on it before
 * each case. A case first scripts or edits the service where it needs to, then builds ShownDebts,
 * and waits with QTRY for the state to change, because answers arrive through the event loop.
 * Cards are looked up by the waiter's name on every use, since a reload may replace them.
 */
#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_load_error.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/debts/waiter_debts.h"
#include "till/ui/debts/waiter_debt_card.h"
#include "till/ui/debts/waiter_debts_screen.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kDebtsScreenLocation = u"loc-center"_s;
// The path has to name the same location as the constant above. Settling a debt posts to this path
// followed by the debt's id and /settle.
const QString kDebtsList = u"/api/pos/loc-center/waiter-debts"_s;
const RosterUser kDebtsCashier{.id = u"u-cashier"_s, .name = u"Тимур"_s, .permissions = {u"order.pay"_s}};

// The screen pushed in a window of its own with a toast host.
struct ShownDebts
{
    // Held by value while the widgets in it are created with new: the navigator is its child and
    // is deleted with it when the case ends.
    QWidget window;
    Navigator *navigator = nullptr;
    // Turns null if the screen is destroyed, where a plain pointer would dangle.
    QPointer<WaiterDebtsScreen> screen;

    ShownDebts()
    {
        window.resize(1024, 700);
        // The host has to be there before a debt is settled, as the toasts are part of what is
        // checked.
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // An empty page below, so the screen is not the navigator's root page.
        navigator->push(new QWidget);
        screen = new WaiterDebtsScreen(ServiceClient(kDebtsScreenLocation), kDebtsCashier);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    QStringList waiters() const
    {
        QStringList names;
        for (WaiterDebtCard *card : screen->cards())
            names.append(card->waiterText());
        return names;
    }
    // Gives null when no card bears the name, so a case first waits until the list shows the
    // waiter and then asks for the card.
    WaiterDebtCard *card(const QString &waiter) const
    {
        for (WaiterDebtCard *card : screen->cards()) {
            if (card->waiterText() == waiter)
                return card;
        }
        return nullptr;
    }
};

} // namespace

// The waiter debts screen as the cashier sees it, against the stand-in over
// loopback.
class WaiterDebtsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after the service it refers to, so it is destroyed before it.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDebtsScreenLocation);
        // Waits for the first sync to finish, so that its requests do not run into what the case
        // scripts next.
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanup()
    {
        // Lets pending work finish while the location still exists.
        settle();
        m_location.reset();
    }

    // The cards as the service lists them, with the table or "-", the
    // rounded amount and the currency.
    void cards()
    {
        ShownDebts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.waiters(), (QStringList{u"Шахзод Алиев"_s, u"Малика Турсунова"_s}));
        // The first debt has a table and the second has none, which gives the dash in its row.
        WaiterDebtCard *first = shown.card(u"Шахзод Алиев"_s);
        QCOMPARE(first->rowText(), u"Стол 3 · заказ №41"_s);
        QCOMPARE(first->amountText(), u"185 000 UZS"_s);
        WaiterDebtCard *second = shown.card(u"Малика Турсунова"_s);
        QCOMPARE(second->rowText(), u"Стол - · заказ №44"_s);
        QCOMPARE(second->amountText(), u"42 501 UZS"_s);
        QCOMPARE(second->acceptButton()->text(), u"Принял"_s);
    }

    void empty_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The list may come wrapped in an object or as a bare array; both forms without entries
        // must lead to the empty state and not to the error panel.
        QTest::newRow("{debts: []}") << QByteArray(R"({"debts": []})");
        QTest::newRow("[]") << QByteArray("[]");
    }

    void empty()
    {
        QFETCH(QByteArray, answer);
        // Scripted before the screen is built, so that its first load already gets this answer.
        m_service.script("GET", kDebtsList, {.body = answer});
        ShownDebts shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Долгов нет"_s);
    }

    // Without the service and without a cached list: the failure panel,
    // whose retry loads again.
    void failedThenRetried()
    {
        // Goes down after init() has started and synced the location, so what fails here is the
        // load of the debts.
        m_service.setDown(true);
        ShownDebts shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        m_service.setDown(false);
        QTest::mouseClick(shown.screen->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->cards().size(), 2);
    }

    // A settled debt leaves after the reload with the toast; a failed one
    // stays with its button free; two at once, each button for itself.
    void accept()
    {
        ShownDebts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // Refuses one settlement of the second debt. As times is 1 the refusal is used up by the
        // first attempt, and the later click on the same button goes through.
        m_service.script("POST", kDebtsList + u"/debt-seed-2/settle"_s,
                         {.status = 409, .body = R"({"message":"Долг уже принят"})", .times = 1});
        QTest::mouseClick(shown.card(u"Шахзод Алиев"_s)->acceptButton(), Qt::LeftButton);
        QTest::mouseClick(shown.card(u"Малика Турсунова"_s)->acceptButton(), Qt::LeftButton);
        // Checked at once instead of with QTRY: a button must be off as soon as its click returns,
        // before an answer can arrive, so that a second click cannot post the same debt again.
        QVERIFY(!shown.card(u"Шахзод Алиев"_s)->acceptButton()->isEnabled());
        QVERIFY(!shown.card(u"Малика Турсунова"_s)->acceptButton()->isEnabled());
        QTRY_COMPARE(shown.waiters(), QStringList{u"Малика Турсунова"_s});
        // Waited for separately, since the refusal that frees this button may arrive after the
        // reload that removed the other card.
        QTRY_VERIFY(shown.card(u"Малика Турсунова"_s)->acceptButton()->isEnabled());
        // The two answers may come in either order; the later toast stays.
        QVERIFY2(shown.toast() == u"Долг уже принят" || shown.toast() == u"Принято от Шахзод Алиев",
                 qPrintable(shown.toast()));

        QTest::mouseClick(shown.card(u"Малика Турсунова"_s)->acceptButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.toast(), u"Принято от Малика Турсунова"_s);
    }

    // The refresh button loads again: a debt settled elsewhere is gone.
    void refresh()
    {
        ShownDebts shown;
        QTRY_COMPARE(shown.screen->cards().size(), 2);
        // Changes the service's data behind the screen's back. Entry 0 is the debt of the first
        // card, so the second waiter is the one left after the reload.
        m_service.state()["waiterDebts"][0]["settled"] = true;
        QTest::mouseClick(shown.screen->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.waiters(), QStringList{u"Малика Турсунова"_s});
    }
};

VELK_TEST(WaiterDebtsScreenTest)

#include "waiter_debts_screen_test.moc"
