#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/toast_host.h"
#include "office/ui/inventory_screen.h"
#include "office/ui/stock_count_detail_screen.h"
#include "standin.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

const QString kCountsHere = u"loc-center"_s;
// Contains the location id from the line above, so the two have to change together; otherwise
// scripts and counts would miss the page's requests.
const QString kCountsPath = u"/api/pos/loc-center/stock-counts"_s;

// The role is owner whatever the permissions, which lets a test show that the role alone opens
// nothing.
RosterUser counter(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser counter()
{
    return counter({u"stock.manage"_s});
}

// The window is the navigator's parent and so deletes it. Checks inside these helpers return only
// from the helper: after a failed one the calling test still runs on.
struct ShownCounts
{
    QWidget window;
    Navigator *navigator = nullptr;
    // A QPointer turns null if the page is deleted, instead of dangling.
    QPointer<InventoryScreen> screen;

    explicit ShownCounts(RosterUser user)
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new InventoryScreen(ServiceClient(kCountsHere), std::move(user), u"Инвентаризация"_s);
        navigator->push(screen);
        window.show();
        // Clicks need a window that is really on screen, so construction waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ShownCounts()
        : ShownCounts(counter())
    {}
    void tapRow(int index)
    {
        auto *panel = screen->findChild<OfficeListPanel *>(u"stockCountsPanel"_s);
        QVERIFY(panel && panel->isVisible());
        // The click goes to the panel itself, at the middle of the row's rectangle, since the row
        // is addressed by geometry and not as a widget. The index is not checked here.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rowRect(index).center());
    }
    void tapStart()
    {
        // A tap on a hidden or inactive button fails here, rather than later as a request that
        // never came.
        QVERIFY(screen->addButton()->isVisible() && screen->addButton()->isActive());
        // The press is aimed at the button's ink widget, not at the button around it.
        QTest::mouseClick(screen->addButton()->ink(), Qt::LeftButton);
    }
    // The sheet on top once it shows; its id.
    QString openedSheet() const
    {
        // Any other page on top gives an empty string, so callers can poll this while the sheet is
        // still on its way.
        auto *sheet = qobject_cast<StockCountDetailScreen *>(navigator->top());
        return sheet ? sheet->id() : QString();
    }
    void closeSheet()
    {
        auto *sheet = qobject_cast<StockCountDetailScreen *>(navigator->top());
        QVERIFY(sheet);
        // Going back waits until the sheet has its document, and the helper ends only when the
        // list is on top again.
        QTRY_COMPARE(sheet->showing(), u"document"_s);
        QTest::mouseClick(sheet->backButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(navigator->top(), screen.data());
    }
};

} // namespace

// The stock counts list against the stand-in over loopback.
class InventoryScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Counts only loads of the list. A request with an id uses the same path but asks for one
    // count, so it is left out. Each match adds one, because the condition converts to 0 or 1.
    int lists() const
    {
        int n = 0;
        for (const standin::Request &request : m_service.log())
            n += request.method == "GET" && request.path == kCountsPath &&
                 !request.query.hasQueryItem(u"id"_s);
        return n;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kCountsHere);
    }
    void cleanup()
    {
        // The test's window is a local and is already gone by now, so the location is never taken
        // from under a live page.
        m_location.reset();
        settle();
    }

    // What a row says: who started, when (date and time held together), the
    // progress and the status.
    void rowsSayWhoWhenAndHowFar()
    {
        m_service.script(
            "GET", kCountsPath,
            {.body =
                 R"({"stockCounts":[{"id":"a","status":"open","startedByName":"Анна",)"
                 R"("startedAt":"2026-03-05T04:07:00.000Z","linesCounted":2,"linesTotal":12},)"
                 R"({"id":"b","status":"archived","startedAt":"soon","linesCounted":0,"linesTotal":3}]})"});
        ShownCounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const QList<OfficeTableRow> &rows = shown.screen->rows()->all();
        QCOMPARE(rows.size(), 2);
        // 04:07 UTC is expected as 09:07, five hours ahead. The no-break space between date and
        // time keeps a line break from splitting them.
        QCOMPARE(rows[0].cells[0].text, u"Начал Анна от 05.03.2026"_s + QChar(0x00A0) + u"09:07"_s);
        QCOMPARE(*rows[0].options.sub, u"2 из 12 посчитано"_s);
        QCOMPARE(rows[0].options.badge->text, u"Идёт"_s);
        // Without a name and with "soon" for a date both parts drop out, and only the first word
        // with its trailing space remains.
        QCOMPARE(rows[1].cells[0].text, u"Начал "_s);
        QCOMPARE(rows[1].options.badge->text, u"Завершена"_s);
        // One open count in the list is enough to turn the button from starting to continuing.
        QCOMPARE(shown.screen->addButton()->label(), u"Продолжить инвентаризацию"_s);
    }

    void emptyListStartsACount()
    {
        m_service.script("GET", kCountsPath, {.body = R"({"stockCounts":[]})", .times = 1});
        ShownCounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Инвентаризаций пока не было"_s);
        QCOMPARE(shown.screen->addButton()->label(), u"Начать инвентаризацию"_s);
    }

    // The open row and the button send the same start and open the same
    // count; a completed row opens by its id with no request of the list's;
    // every close loads the list again.
    void rowsAndButtonOpenTheirSheets()
    {
        ShownCounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->addButton()->label(), u"Начать инвентаризацию"_s);
        shown.tapStart();
        QTRY_VERIFY(!shown.openedSheet().isEmpty());
        const QString started = shown.openedSheet();
        QCOMPARE(m_service.count("POST", kCountsPath), 1);
        // Taken before the sheet closes, so that exactly one further load can be put down to the
        // closing.
        int loads = lists();
        shown.closeSheet();
        QTRY_COMPARE(lists(), loads + 1);
        QTRY_COMPARE(shown.screen->addButton()->label(), u"Продолжить инвентаризацию"_s);

        // A reference to the page's own rows, read after the reload has brought in the started
        // count.
        const QList<OfficeTableRow> &rows = shown.screen->rows()->all();
        int open = -1;
        int completed = -1;
        // The conditional picks which variable receives the index. Any badge other than «Идёт»
        // counts as completed, and the last match wins.
        for (int i = 0; i < rows.size(); ++i)
            (rows[i].options.badge->text == u"Идёт"_s ? open : completed) = i;
        QVERIFY(open >= 0 && completed >= 0);
        shown.tapRow(open);
        QTRY_COMPARE(shown.openedSheet(), started);
        // Tapping the open row posts a start too, the second in this test, yet the sheet has the
        // id from the first.
        QCOMPARE(m_service.count("POST", kCountsPath), 2);
        loads = lists();
        shown.closeSheet();
        QTRY_COMPARE(lists(), loads + 1);

        // This index was found before the last reload, so it relies on the list keeping its order.
        shown.tapRow(completed);
        QTRY_COMPARE(shown.openedSheet(), u"sc-1"_s);
        QCOMPARE(m_service.count("POST", kCountsPath), 2);
        loads = lists();
        shown.closeSheet();
        QTRY_COMPARE(lists(), loads + 1);
    }

    void failedStartToastsAndKeepsTheList()
    {
        ShownCounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // Scripted once the list is up; the refusal's message is what the toast must show word for
        // word.
        m_service.script("POST", kCountsPath, {.status = 409, .body = R"({"message":"Склад закрыт"})"});
        shown.tapStart();
        QTRY_COMPARE(shownToastText(shown.screen), u"Склад закрыт"_s);
        // The button has to come back to life after the failure, or the user could not try again.
        QTRY_VERIFY(shown.screen->addButton()->isActive());
        QCOMPARE(shown.navigator->top(), shown.screen.data());
        QCOMPARE(shown.screen->showing(), u"list"_s);
    }

    void withoutStockAccessNothingIsAsked()
    {
        ShownCounts shown(counter({u"menu.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к складу"_s);
        // Either form will do: no retry button at all, or one that is hidden.
        QVERIFY(!shown.screen->loadError()->retryButton() ||
                !shown.screen->loadError()->retryButton()->isVisible());
        QVERIFY(!shown.screen->addButton()->isVisible());
        // A count of zero proves little if read too early, so pending work gets its turn first.
        settle();
        QCOMPARE(m_service.count("GET", kCountsPath), 0);
    }
};

VELK_TEST(InventoryScreenTest)

#include "inventory_screen_test.moc"
