#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "till/ui/debts/waiter_debts_screen.h"
#include "till/ui/receipts/receipts_screen.h"
#include "till/ui/returns/return_tool_entries.h"
#include "till/ui/returns/returns_screen.h"
#include "till/ui/shift/interim_tools_page.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

// The tools page's entries for receipts, returns and waiters' cash: who gets them, and
// that they follow the cash shift and the location's capability in place.
class ReturnToolEntriesTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Kept as a member so that it outlives the window, a local of entries(), and is still released
    // when a failed check returns early.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void cleanup()
    {
        // Runs while the location still exists; the row's window is already destroyed by now.
        settle();
        m_location.reset();
    }

    void entries_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("returns");    // the entry is there
        QTest::addColumn<bool>("debts");      // the entry is there
        QTest::addColumn<bool>("debtsShown"); // and shown at this location
        QTest::addColumn<bool>("receipts");   // the entry is there, shown with or without a shift
        // Taken singly in the rows below, refund.unlinked gives the returns entry, and order.pay
        // gives both debts and receipts.
        const QStringList both{u"refund.unlinked"_s, u"order.pay"_s};
        // The permission list is empty here, so the role alone has to bring the entries.
        QTest::newRow("owner passes every test")
            << u"loc-center"_s << u"owner"_s << QStringList() << true << true << true << true;
        QTest::newRow("both permissions")
            << u"loc-center"_s << u"cashier"_s << both << true << true << true << true;
        QTest::newRow("returns only") << u"loc-center"_s << u"cashier"_s << QStringList{u"refund.unlinked"_s}
                                      << true << false << false << false;
        QTest::newRow("payments only") << u"loc-center"_s << u"cashier"_s << QStringList{u"order.pay"_s}
                                       << false << true << true << true;
        QTest::newRow("neither") << u"loc-center"_s << u"cook"_s << QStringList() << false << false << false
                                 << false;
        // The debts entry is expected to exist but stay hidden: permissions decide whether it is
        // made, the location whether it shows.
        QTest::newRow("no waiters' cash at this location")
            << u"loc-park"_s << u"cashier"_s << both << true << true << false << true;
    }

    void entries()
    {
        QFETCH(QString, location);
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, returns);
        QFETCH(bool, debts);
        QFETCH(bool, debtsShown);
        QFETCH(bool, receipts);
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, location);
        velktest::await(OfflineStore::instance().sync());
        const RosterUser user{
            .id = u"u-owner"_s, .name = u"Азиза"_s, .role = role, .permissions = permissions};

        QWidget window;
        window.resize(1280, 800);
        auto *navigator = new Navigator(&window);
        // The window has no layout, so the navigator would not take its size by itself.
        navigator->resize(window.size());
        auto *page = new InterimToolsPage(ServiceClient(location), user);
        addReturnToolEntries(page, ServiceClient(location), user);
        navigator->push(page);
        window.show();
        // isVisible() is true only once the ancestors are shown too, so the checks below need the
        // window up first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        KitButton *returnsEntry = page->entry(u"toolReturns"_s);
        KitButton *debtsEntry = page->entry(u"toolWaiterDebts"_s);
        KitButton *receiptsEntry = page->entry(u"toolReceipts"_s);
        QCOMPARE(returnsEntry != nullptr, returns);
        QCOMPARE(receiptsEntry != nullptr, receipts);
        if (receiptsEntry) {
            QVERIFY(receiptsEntry->isVisible());
            QCOMPARE(receiptsEntry->text(), u"Чеки и возвраты"_s);
            QTest::mouseClick(receiptsEntry, Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<ReceiptsScreen *>(navigator->top()));
            navigator->pop();
            settle();
        }
        QCOMPARE(debtsEntry != nullptr, debts);
        if (debtsEntry) {
            QCOMPARE(debtsEntry->isVisible(), debtsShown);
            QCOMPARE(debtsEntry->text(), u"Нал. от официантов"_s);
        }
        // Rows without the returns entry end here, so "payments only" never reaches the debts
        // click at the end.
        if (!returnsEntry)
            return;
        // Only while a cash shift is open, changing in place.
        QCOMPARE(returnsEntry->text(), u"Возврат товаров"_s);
        QVERIFY(!returnsEntry->isVisible());
        velktest::await(OfflineStore::instance().shift().open(u"u-owner"_s, 0));
        // The same button pointer is polled, not looked up again, which proves the entry changes
        // without the page being rebuilt.
        QTRY_VERIFY(returnsEntry->isVisible());
        QTest::mouseClick(returnsEntry, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReturnsScreen *>(navigator->top()));
        navigator->pop();
        settle();
        OfflineStore::instance().shift().markClosed();
        QTRY_VERIFY(!returnsEntry->isVisible());
        // The shift is closed again by now, so this click also shows that the debts screen opens
        // without one.
        if (debtsEntry && debtsShown) {
            QTest::mouseClick(debtsEntry, Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<WaiterDebtsScreen *>(navigator->top()));
        }
    }
};

VELK_TEST(ReturnToolEntriesTest)

#include "return_tool_entries_test.moc"
