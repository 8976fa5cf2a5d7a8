#include "../shell_ui/shell_ui_fixture.h"
#include "await.h"
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/service/shift_requests.h"
#include "kit/kit_button.h"
#include "kit/text_block.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "till/ui/shift/interim_tools_page.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kToolsLocation = u"loc-center"_s;

RosterUser toolsUser()
{
    RosterUser user;
    user.id = u"u-cashier"_s;
    user.name = u"Тимур Юсупов"_s;
    user.role = u"cashier"_s;
    user.permissions = {u"order.pay"_s, u"shift.manage"_s, u"cash.manage"_s};
    return user;
}

// The tools page over a started store of the demo location, in a window
// whose dialogs the test taps.
struct ToolsPageStage
{
    TestDevice device;
    DialogStage stage;
    InterimToolsPage *page = nullptr;

    ToolsPageStage()
    {
        velkHttp().identity().setToken(device.service.issueToken(kToolsLocation));
        velktest::await(OfflineStore::instance().start(kToolsLocation));
    }
    ~ToolsPageStage() { OfflineStore::instance().clear(); }

    void open()
    {
        page = new InterimToolsPage(ServiceClient(kToolsLocation), toolsUser());
        stage.navigator()->push(page);
    }

    QString title(const char *entry) const { return page->entry(QString::fromLatin1(entry))->text(); }

    qsizetype asked(const QString &path) const { return device.service.logFor("GET", path).size(); }
};

} // namespace

// The interim tools page: the shift entry follows the store's shift, the
// personal shift entry the service's answer, and both act.
class InterimToolsPageTest : public QObject
{
    Q_OBJECT
private slots:
    // What the page shows once the service has answered: a personal shift
    // opened earlier offers closing; without an answer, opening.
    void personalStatus_data()
    {
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("title");
        QTest::newRow("not clocked in") << false << false << u"Открыть личную смену"_s;
        QTest::newRow("clocked in") << true << false << u"Закрыть личную смену"_s;
        QTest::newRow("no answer") << true << true << u"Открыть личную смену"_s;
    }
    void personalStatus()
    {
        QFETCH(bool, clockedIn);
        QFETCH(bool, down);
        QFETCH(QString, title);
        ToolsPageStage tools;
        if (clockedIn)
            velktest::await(ShiftRequests(kToolsLocation).clockIn(u"u-cashier"_s));
        tools.device.service.setDown(down);
        tools.open();
        // The page's own load may still run; this one ends for certain.
        velktest::await(tools.page->loadPersonalStatus());
        QCOMPARE(tools.title("toolPersonalShift"), title);
        QCOMPARE(tools.stage.modal(), nullptr); // nothing said about a failure
    }

    // Clock in from the page, then out: each after its question, the entry
    // turning with the service's state.
    void personalShiftRoundTrip()
    {
        ToolsPageStage tools;
        tools.open();
        QTRY_COMPARE(tools.asked(u"/api/staff/summary"_s), 1);
        tools.stage.tap(tools.page->entry(u"toolPersonalShift"_s));
        QTRY_VERIFY(tools.stage.find<QAbstractButton>(u"confirmOk"_s));
        QCOMPARE(tools.stage.find<TextBlock>(u"confirmMessage"_s)->text(), u"Личная смена не открыта"_s);
        tools.stage.tap(tools.stage.find<QAbstractButton>(u"confirmOk"_s));
        QTRY_COMPARE(tools.title("toolPersonalShift"), u"Закрыть личную смену"_s);
        QCOMPARE(tools.device.service.count("POST", u"/api/staff/clock-in"_s), 1);

        tools.stage.tap(tools.page->entry(u"toolPersonalShift"_s));
        QTRY_VERIFY(tools.stage.find<QAbstractButton>(u"confirmOk"_s));
        QVERIFY(tools.stage.find<TextBlock>(u"confirmMessage"_s)->text().startsWith(u"Отработано: "_s));
        tools.stage.tap(tools.stage.find<QAbstractButton>(u"confirmOk"_s));
        QTRY_COMPARE(tools.title("toolPersonalShift"), u"Открыть личную смену"_s);
        QCOMPARE(tools.device.service.count("POST", u"/api/staff/clock-out"_s), 1);
    }

    // Entries added to the service group come before the personal shift's,
    // which keeps the end.
    void serviceEntriesBeforeThePersonalShift()
    {
        ToolsPageStage tools;
        tools.open();
        tools.page->addServiceEntry(
            u"toolFirst"_s, [] { return u"Первая"_s; }, [](QWidget *) {});
        tools.page->addServiceEntry(
            u"toolSecond"_s, [] { return u"Вторая"_s; }, [](QWidget *) {});
        const auto x = [&](const char *name) { return tools.page->entry(QString::fromLatin1(name))->x(); };
        QTRY_VERIFY(x("toolFirst") < x("toolSecond") && x("toolSecond") < x("toolPersonalShift"));
        QCOMPARE(tools.title("toolSecond"), u"Вторая"_s);
    }

    // The shift entry opens or closes as the store's shift stands, and
    // changes in place when it changes.
    void shiftEntryFollowsTheStore()
    {
        ToolsPageStage tools;
        tools.open();
        QCOMPARE(tools.title("toolShift"), u"Открыть смену"_s);
        velktest::await(ShiftRequests(kToolsLocation).openShift(100000, u"u-cashier"_s));
        velktest::await(OfflineStore::instance().syncNow());
        QVERIFY(OfflineStore::instance().shift().id());
        QCOMPARE(tools.title("toolShift"), u"Закрыть смену"_s);
        OfflineStore::instance().shift().markClosed();
        QCOMPARE(tools.title("toolShift"), u"Открыть смену"_s);
    }
};

VELK_TEST(InterimToolsPageTest)
#include "interim_tools_page_test.moc"
