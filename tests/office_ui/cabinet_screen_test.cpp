#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "app/app_office_home_seams.h"
#include "app/composition.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "core/signed_in_user.h"
#include "i18n/current_language.h"
#include "kit/keyboard/keyboard_toggle_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_refresh_action.h"
#include "kit/office/office_search_field.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/primary_button.h"
#include "office/ui/cabinet_screen.h"
#include "office/ui/column_grid.h"
#include "office/ui/group_tile_cell.h"
#include "office/ui/messages_envelope_button.h"
#include "office/ui/office_home_seams.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The paths and the state lookup further down spell this id out again and have to change with it.
const QString kCabinetLocation = u"loc-center"_s;

// The run's seams, but for the PIN screen, which gives the user the test
// names, and the way out of the program, which is counted.
class CabinetTestSeams : public AppOfficeHomeSeams
{
public:
    // Empty means the PIN screen was left without anyone signing in.
    std::optional<RosterUser> signsIn;
    int exits = 0;

    // Answers at once with what the test has set; no PIN page is pushed.
    QCoro::Task<std::optional<RosterUser>> signInAgain(QWidget *, QString) override { co_return signsIn; }
    void exitProgram() override { ++exits; }
};

// The name matters because it is the title of the first group; an id missing from the table serves
// as its own name.
RosterUser cabinetUser(const QString &id, const QString &role, const QStringList &permissions,
                       const QStringList &accessTypes = {})
{
    static const QHash<QString, QString> names{{u"u-owner"_s, u"Азиза Каримова"_s},
                                               {u"u-cashier"_s, u"Тимур Юсупов"_s},
                                               {u"u-waiter"_s, u"Нигора Саидова"_s}};
    return {.id = id,
            .name = names.value(id, id),
            .role = role,
            .permissions = permissions,
            .accessTypes = accessTypes};
}

// Keeps the order on screen, so comparing the list checks the order of the groups too.
QStringList cabinetTitles(const QList<TileGroup> &groups)
{
    QStringList titles;
    for (const TileGroup &group : groups)
        titles.append(group.title);
    return titles;
}

// One flat list, group after group; which group a tile belongs to is lost.
QStringList cabinetLabels(const QList<TileGroup> &groups)
{
    QStringList labels;
    for (const TileGroup &group : groups) {
        for (const GroupTile &tile : group.tiles)
            labels.append(tile.label);
    }
    return labels;
}

} // namespace

// The office home against the stand-in: the orders button's road through the
// cash shift and the personal shift, the exit, the search, the lock with
// another user, the refresh, and the tiles following the store.
class CabinetScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<Navigator> m_nav;
    // Its address is handed over once in initTestCase, so it has to live as long as the test
    // class, not one test.
    CabinetTestSeams m_seams;

    // Expects a log without summary requests, as it waits for the count to be exactly one. Scripts
    // for the summary and a clock-in have to be in place before the call.
    CabinetScreen *openCabinet(const RosterUser &user)
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        auto *home = new CabinetScreen(ServiceClient(kCabinetLocation), user);
        m_nav->push(home);
        // Children of a window that was never shown are not visible, and the click helpers check
        // for that.
        m_nav->show();
        // The personal status asked once, before the test goes on.
        QTest::qWaitFor([this] { return m_service.count("GET", u"/api/staff/summary"_s) == 1; });
        settle();
        return home;
    }

    // Null when the top page is an ordinary one.
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }
    // Gives null while no modal is open, so it can be polled until one appears. Without a name the
    // first child of the type is taken.
    template <typename W> W *inModal(const QString &name = {}) const
    {
        return modal() ? modal()->findChild<W *>(name) : nullptr;
    }
    static void press(QWidget *widget)
    {
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }
    static void tapBar(BarButton *button)
    {
        QVERIFY(button);
        QVERIFY(button->isVisible());
        // The press lands on what is drawn at the button's middle.
        const QPoint middle = button->rect().center();
        // Goes down from the button to the deepest child under its middle, converting the point at
        // each level. mouseClick delivers to the widget it is given, so clicking the button itself
        // would not show that a child lets the press through.
        QWidget *target = button;
        while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
            target = child;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
        settle();
    }
    // Looked up by object name; null when there is none. A cell found may still be hidden.
    GroupTileCell *cell(CabinetScreen *home, const QString &name) const
    {
        return home->grid()->findChild<GroupTileCell *>(name);
    }
    // The shift is opened on the service behind the store's back, so a sync has to bring it in
    // before the home opens.
    void openShiftOnService()
    {
        velktest::await(ShiftRequests(kCabinetLocation).openShift(100000, u"u-owner"_s));
        velktest::await(OfflineStore::instance().syncNow());
    }

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        QVERIFY(m_service.listen());
        installComposition();
        // Set after the composition, so nothing installed there can replace it.
        setOfficeHomeSeams(&m_seams);
    }
    void cleanupTestCase() { removeComposition(); }
    void init()
    {
        m_service.reset();
        // One seams object serves all tests, so what the last one left is cleared.
        m_seams.signsIn.reset();
        m_seams.exits = 0;
        m_location = std::make_unique<StartedLocation>(m_service, kCabinetLocation);
        // Awaited, so that the home opens over a filled store.
        velktest::await(OfflineStore::instance().sync());
    }
    void cleanup()
    {
        // The signed-in user belongs to the process and would otherwise reach the next test.
        setSignedInUserId(std::nullopt);
        // The page goes before the location it works with, and the events it leaves queued run in
        // between.
        m_nav.reset();
        settle();
        m_location.reset();
    }

    // The orders button: without a cash shift only a user who may open one
    // gets further (an owner too needs the permission listed); a cancelled
    // opening stops there; with the shift, a closed personal shift asks to
    // clock in first; with both, the till.
    void ordersButton_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<QString>("road"); // toast, cancel, open-then-clock-in, till
        // The rows that use this list get as far as the amount to enter; the first row differs
        // only in lacking shift.manage.
        const QStringList manages{u"shift.manage"_s, u"order.pay"_s};
        QTest::newRow("no shift, no shift.manage")
            << u"cashier"_s << QStringList{u"order.pay"_s} << false << true << u"toast"_s;
        QTest::newRow("owner without shift.manage")
            << u"owner"_s << QStringList() << false << true << u"toast"_s;
        QTest::newRow("opening cancelled") << u"cashier"_s << manages << false << true << u"cancel"_s;
        QTest::newRow("shift opened, personal shift closed")
            << u"cashier"_s << manages << false << false << u"open-then-clock-in"_s;
        // No permissions at all: with the cash shift open, shift.manage is not asked for.
        QTest::newRow("both open") << u"cashier"_s << QStringList() << true << true << u"till"_s;
    }
    void ordersButton()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, clockedIn);
        QFETCH(QString, road);
        if (shiftOpen)
            openShiftOnService();
        // Done before the home opens, so its one summary request already reports it. The clock-in
        // goes by id, which is the cashier's in every row, the owner's role included.
        if (clockedIn)
            velktest::await(ShiftRequests(kCabinetLocation).clockIn(u"u-cashier"_s));
        CabinetScreen *home = openCabinet(cabinetUser(u"u-cashier"_s, role, permissions, {u"till"_s}));
        // Waits until the home knows the personal status; a tap before that would go by the closed
        // state it starts with.
        QTRY_COMPARE(home->groups()[0].tiles[0].label,
                     clockedIn ? u"Закрыть личную смену"_s : u"Открыть личную смену"_s);
        // The counts below are then of what the tap caused, not of the opening.
        m_service.clearLog();
        tapBar(home->ordersButton());

        if (road == u"toast") {
            QCOMPARE(velktest::shownToastText(home),
                     u"Смена не открыта. Попросите менеджера открыть смену"_s);
            QCOMPARE(m_nav->top(), home);
        } else if (road == u"cancel") {
            QTRY_VERIFY(inModal<NumberPadPanel>());
            press(modal()->findChild<QAbstractButton *>(u"modalClose"_s));
            QTRY_COMPARE(m_nav->top(), home);
            // Cancelling leaves nothing behind, neither in the store nor on the service.
            QVERIFY(!OfflineStore::instance().shift().id());
            QCOMPARE(m_service.count("POST", u"/api/shifts"_s), 0);
        } else if (road == u"open-then-clock-in") {
            QTRY_VERIFY(inModal<NumberPadPanel>());
            // Enters 1000 one key at a time, finding the panel anew for each.
            for (QChar digit : u"1000"_s)
                press(inModal<NumberPadPanel>()->keypad()->key(QString(digit)));
            press(inModal<NumberPadPanel>()->confirm());
            QTRY_VERIFY(inModal<TextBlock>(u"confirmMessage"_s));
            // The cash shift is open by the time the question about the personal one appears, so
            // refusing that would not undo it.
            QVERIFY(OfflineStore::instance().shift().id());
            QCOMPARE(inModal<TextBlock>(u"confirmMessage"_s)->text(), u"Личная смена не открыта"_s);
            press(inModal<QAbstractButton>(u"confirmOk"_s));
            QTRY_COMPARE(m_service.count("POST", u"/api/staff/clock-in"_s), 1);
            QTRY_COMPARE(home->groups()[0].tiles[0].label, u"Закрыть личную смену"_s);
            QCOMPARE(m_nav->depth(), 1); // the user taps again for the till
        } else {
            // Compared by class name, so the till's header is not needed here.
            QTRY_COMPARE(QString::fromLatin1(m_nav->top()->metaObject()->className()),
                         u"velk::till::TillScreen"_s);
        }
    }

    // Where the orders button leads, shown or not, by the user and the menu.
    void ordersButtonShown_data()
    {
        QTest::addColumn<QStringList>("accessTypes");
        QTest::addColumn<bool>("shown");
        // The role is waiter in all rows, so only the access types decide.
        QTest::newRow("till") << QStringList{u"till"_s} << true;
        QTest::newRow("no access types: the till") << QStringList() << true;
        QTest::newRow("waiter at a location with tables") << QStringList{u"waiter"_s} << true;
        QTest::newRow("kitchen only") << QStringList{u"kds"_s} << false;
    }
    void ordersButtonShown()
    {
        QFETCH(QStringList, accessTypes);
        QFETCH(bool, shown);
        CabinetScreen *home = openCabinet(cabinetUser(u"u-waiter"_s, u"waiter"_s, {}, accessTypes));
        QCOMPARE(home->ordersButton()->isVisible(), shown);
    }

    // "Закрыть" only with device.exit in the list, the owner included; it
    // asks first and leaves the program only when confirmed.
    void exitButton_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("owner without device.exit") << u"owner"_s << QStringList() << false;
        QTest::newRow("owner with device.exit") << u"owner"_s << QStringList{u"device.exit"_s} << true;
        QTest::newRow("cashier with device.exit") << u"cashier"_s << QStringList{u"device.exit"_s} << true;
    }
    void exitButton()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, enabled);
        // The id is the owner's in every row; role and permissions alone make the difference.
        CabinetScreen *home = openCabinet(cabinetUser(u"u-owner"_s, role, permissions));
        QCOMPARE(home->exitButton()->isActive(), enabled);
        // A button that is not active can still be tapped, and the tap must lead nowhere.
        tapBar(home->exitButton());
        if (!enabled) {
            QCOMPARE(m_nav->top(), home);
            return;
        }
        QTRY_VERIFY(inModal<TextBlock>(u"confirmMessage"_s));
        QCOMPARE(inModal<TextBlock>(u"confirmMessage"_s)->text(),
                 u"Приложение полностью закроется, не только текущая смена/сессия."_s);
        QCOMPARE(inModal<QAbstractButton>(u"confirmOk"_s)->text(), u"Закрыть программу"_s);
        // Escape counts as a no: the question closes and the program stays.
        QTest::keyClick(modal(), Qt::Key_Escape);
        QTRY_COMPARE(m_nav->top(), home);
        QCOMPARE(m_seams.exits, 0);
        // Asked a second time, to show that the refusal did not use the button up.
        tapBar(home->exitButton());
        QTRY_VERIFY(inModal<QAbstractButton>(u"confirmOk"_s));
        press(inModal<QAbstractButton>(u"confirmOk"_s));
        QTRY_COMPARE(m_seams.exits, 1);
    }

    // The search field filters in place; the grid keeps its columns.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // Blanks count as no query, so all nine groups an owner sees stay, in their order.
        QTest::newRow("blanks") << u"   "_s << QStringList{u"Азиза Каримова"_s, u"Гости"_s,   u"Сервисы"_s,
                                                           u"Меню"_s,           u"Склад"_s,   u"Персонал"_s,
                                                           u"Аккаунт"_s,        u"Финансы"_s, u"Касса"_s};
        // Letter case is ignored: the typed word is in lower case, the title is not.
        QTest::newRow("a group's title") << u"касса"_s << QStringList{u"Касса"_s};
        // Matches anywhere in a label, and groups without a matching tile drop out.
        QTest::newRow("tiles") << u"чек"_s << QStringList{u"Сервисы"_s, u"Аккаунт"_s, u"Касса"_s};
        QTest::newRow("nothing") << u"ъъъ"_s << QStringList();
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        CabinetScreen *home = openCabinet(cabinetUser(u"u-owner"_s, u"owner"_s, {}));
        // Taken before typing, to compare with the grid after filtering.
        const int columns = home->grid()->currentLayout().columns;
        typeText(home->searchField()->editor(), query);
        settle();
        QCOMPARE(cabinetTitles(home->groups()), titles);
        QCOMPARE(home->grid()->isVisible(), !titles.isEmpty());
        QCOMPARE(home->nothingFound()->isVisible(), titles.isEmpty());
        QCOMPARE(home->nothingFound()->text(), u"Ничего не найдено"_s);
        // With nothing found the grid is hidden, so its columns are left out of the comparison.
        if (!titles.isEmpty())
            QCOMPARE(home->grid()->currentLayout().columns, columns);
        // Shows that a group kept for its tiles keeps only the matching ones, here one in each of
        // the three groups.
        if (query == u"чек")
            QCOMPARE(cabinetLabels(home->groups()),
                     (QStringList{u"Принтер чеков"_s, u"Чек"_s, u"Чеки и возвраты"_s}));
    }

    // The tiles that hang on the cash shift and the menu come and go in
    // place: "Кассир на чеке" and "Возврат товаров" with the shift (the
    // shift's tile relabelling), the waiters' cash with the capability.
    void tilesFollowTheStore()
    {
        CabinetScreen *home =
            openCabinet(cabinetUser(u"u-cashier"_s, u"cashier"_s,
                                    {u"shift.manage"_s, u"refund.unlinked"_s, u"order.pay"_s}, {u"till"_s}));
        // The pointer is kept to prove later that the cell is relabelled and not rebuilt.
        GroupTileCell *shift = cell(home, u"tileShift"_s);
        QVERIFY(shift);
        QCOMPARE(shift->label(), u"Открыть смену"_s);
        // Either is right before the shift opens: no such cell yet, or one that is hidden.
        QVERIFY(!cell(home, u"tileReceiptCashier"_s) || !cell(home, u"tileReceiptCashier"_s)->isVisible());
        QVERIFY(cabinetLabels(home->groups()).contains(u"Нал. от официантов"_s));

        // Opened through the store itself, so the home hears of it without a sync.
        velktest::await(OfflineStore::instance().shift().open(u"u-cashier"_s, 0));
        QTRY_COMPARE(shift->label(), u"Закрыть смену"_s);
        QCOMPARE(cell(home, u"tileShift"_s), shift); // the same cell, relabelled
        QVERIFY(cabinetLabels(home->groups()).contains(u"Кассир на чеке"_s));
        QVERIFY(cabinetLabels(home->groups()).contains(u"Возврат товаров"_s));
        // Polled separately, as the groups can list the tile before its cell is laid out.
        QTRY_VERIFY(cell(home, u"tileReturns"_s) && cell(home, u"tileReturns"_s)->isVisible());
        // The tile must also work, not only appear: it leads to the returns page.
        press(cell(home, u"tileReturns"_s));
        QTRY_COMPARE(QString::fromLatin1(m_nav->top()->metaObject()->className()),
                     u"velk::till::ReturnsScreen"_s);
        m_nav->pop();
        settle();

        OfflineStore::instance().shift().markClosed();
        QTRY_COMPARE(shift->label(), u"Открыть смену"_s);
        QVERIFY(!cabinetLabels(home->groups()).contains(u"Возврат товаров"_s));

        for (auto &location : m_service.state()["locations"]) {
            if (location.value("id", std::string()) == "loc-center")
                location["capabilities"]["waiterCashEnabled"] = false;
        }
        velktest::await(OfflineStore::instance().syncNow());
        QTRY_VERIFY(!cabinetLabels(home->groups()).contains(u"Нал. от официантов"_s));
    }

    // The personal group follows the service: closed until it says
    // otherwise, and a refused summary is not reported.
    void personalStatus_data()
    {
        QTest::addColumn<bool>("clockedIn");
        // 0 means the summary is not refused; any other value is the status sent.
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("tile");
        QTest::newRow("not clocked in") << false << 0 << u"Открыть личную смену"_s;
        QTest::newRow("clocked in") << true << 0 << u"Закрыть личную смену"_s;
        // The service has the user clocked in, yet the tile stays at the closed state it starts
        // with, since the answer never says so.
        QTest::newRow("summary refused") << true << 403 << u"Открыть личную смену"_s;
    }
    void personalStatus()
    {
        QFETCH(bool, clockedIn);
        QFETCH(int, refusal);
        QFETCH(QString, tile);
        if (clockedIn)
            velktest::await(ShiftRequests(kCabinetLocation).clockIn(u"u-cashier"_s));
        if (refusal)
            m_service.script("GET", u"/api/staff/summary"_s,
                             {.status = refusal, .body = R"({"message":"Нет"})"});
        CabinetScreen *home = openCabinet(cabinetUser(u"u-cashier"_s, u"cashier"_s, {}, {u"till"_s}));
        QTRY_COMPARE(home->groups()[0].tiles[0].label, tile);
        // Open or closed has to agree between the tile and the text under the name.
        QCOMPARE(home->groups()[0].subtitle->startsWith(u"Смена открыта\n"_s),
                 tile == u"Закрыть личную смену"_s);
        // A dialog about the refusal would be on top here.
        QCOMPARE(m_nav->top(), home);
    }

    // The lock: a PIN screen left changes nothing; another user's sign-in
    // makes the home theirs (name, messages, tiles, personal shift), and the
    // answer about the user before that comes late is dropped.
    void lock()
    {
        // Read by the owner alone, so the unread count tells the two users apart: 0 for the owner,
        // 3 for the cashier.
        for (auto &message : m_service.state()["tillMessages"])
            message["readBy"] = standin::Json::array({"u-owner"});
        // Makes the held answer differ from the cashier's: the owner is clocked in, the cashier is
        // not.
        velktest::await(ShiftRequests(kCabinetLocation).clockIn(u"u-owner"_s));
        // The owner's summary is held until the cashier has signed in.
        m_service.script("GET", u"/api/staff/summary"_s, {.times = 1, .applyFirst = true, .held = true});
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        auto *home = new CabinetScreen(ServiceClient(kCabinetLocation),
                                       cabinetUser(u"u-owner"_s, u"owner"_s, {}, {u"office"_s}));
        m_nav->push(home);
        m_nav->show();
        // The owner's request has to have arrived before the lock; otherwise the cashier's would
        // take the held script.
        QTRY_COMPARE(m_service.count("GET", u"/api/staff/summary"_s), 1);
        QTRY_COMPARE(OfflineStore::instance().messages().user(), std::optional(u"u-owner"_s));
        QTRY_COMPARE(home->envelope()->unread(), 0);
        QVERIFY(cabinetTitles(home->groups()).contains(u"Касса"_s));

        // init left `signsIn` empty, so this is a PIN screen someone walked away from.
        home->lock(); // left: nobody signs in
        settle();
        QCOMPARE(home->user().id, u"u-owner"_s);
        QCOMPARE(home->groups()[0].title, u"Азиза Каримова"_s);

        // What the owner searched for goes with the owner: "персонал" would
        // leave the cashier nothing.
        typeText(home->searchField()->editor(), u"персонал"_s);
        settle();
        QCOMPARE(cabinetTitles(home->groups()), QStringList{u"Персонал"_s});
        m_seams.signsIn = cabinetUser(u"u-cashier"_s, u"cashier"_s, {}, {u"till"_s});
        home->lock();
        // value(0) bears an empty list, which the old search may leave for a moment.
        QTRY_COMPARE(home->groups().value(0).title, u"Тимур Юсупов"_s);
        QCOMPARE(home->searchField()->text(), QString());
        QVERIFY(!home->nothingFound()->isVisible());
        // The second request is the cashier's own; the first is still held.
        QTRY_COMPARE(m_service.count("GET", u"/api/staff/summary"_s), 2);
        QTRY_COMPARE(home->envelope()->unread(), 3);
        QTRY_COMPARE(home->groups()[0].tiles[2].label, u"Сообщения · 3"_s);
        // The groups shrink to the cashier's: the owner's "Касса", checked above, is gone.
        QCOMPARE(cabinetTitles(home->groups()),
                 (QStringList{u"Тимур Юсупов"_s, u"Гости"_s, u"Сервисы"_s, u"Аккаунт"_s}));
        settle();
        // Checked before the release too, so a change afterwards could only come from the owner's
        // answer.
        QCOMPARE(home->groups()[0].tiles[0].label, u"Открыть личную смену"_s);

        QCOMPARE(m_service.releaseHeld(), 1); // the owner's: clocked in
        settle();
        // Had the late answer been taken, the tile would offer to close the shift.
        QCOMPARE(home->groups()[0].tiles[0].label, u"Открыть личную смену"_s);
        QCOMPARE(home->groups()[0].subtitle, std::optional(u"Личная смена не открыта"_s));
    }

    // Another user signed in at a lock above the home (the till's takes
    // anyone): the home revealed when that page closes is theirs, and the
    // messages fetched are theirs. A page closed under the same user changes
    // nothing.
    void takesOverTheUserSignedInAbove()
    {
        const RosterUser cashier = cabinetUser(u"u-cashier"_s, u"cashier"_s, {}, {u"till"_s});
        // The signed-in user is set for the process as well, since the home compares itself with
        // that when it is revealed.
        setSignedInUser(cashier);
        CabinetScreen *home = openCabinet(cashier);
        QTRY_COMPARE(OfflineStore::instance().messages().user(), std::optional(u"u-cashier"_s));

        // A plain page stands for whatever covers the home; taking it off is what reveals the
        // home.
        m_nav->push(new QWidget);
        settle();
        QVERIFY(m_nav->pop());
        settle();
        QCOMPARE(home->user().id, u"u-cashier"_s);

        // A search without results, so the new user would see no tiles unless it is cleared.
        typeText(home->searchField()->editor(), u"ъъъ"_s);
        m_nav->push(new QWidget);
        settle();
        // Drops the cashier's requests, so what is logged from here on must be the owner's.
        m_service.clearLog();
        // Changed while the home is covered, before the pop; the home takes the user over when it
        // is revealed.
        setSignedInUser(cabinetUser(u"u-owner"_s, u"owner"_s, {}, {u"office"_s}));
        QVERIFY(m_nav->pop());
        QTRY_COMPARE(home->groups().value(0).title, u"Азиза Каримова"_s);
        QCOMPARE(home->searchField()->text(), QString());
        QCOMPARE(home->user().id, u"u-owner"_s);
        QCOMPARE(OfflineStore::instance().messages().user(), std::optional(u"u-owner"_s));
        QTRY_VERIFY(m_service.count("GET", u"/api/pos/loc-center/messages"_s) > 0);
        // The loop proves something only because at least one fetch was awaited just before.
        for (const standin::Request &fetch : m_service.logFor("GET", u"/api/pos/loc-center/messages"_s))
            QCOMPARE(fetch.queryValue(u"userId"_s), u"u-owner"_s);
        QTRY_COMPARE(m_service.count("GET", u"/api/staff/summary"_s), 1);
        QVERIFY(cabinetTitles(home->groups()).contains(u"Касса"_s));
    }

    // The refresh shows its progress until the store's sync ends.
    void refresh()
    {
        CabinetScreen *home = openCabinet(cabinetUser(u"u-owner"_s, u"owner"_s, {}));
        // Holding the menu's answer keeps the sync from ending, so the spinner can be seen.
        m_service.script("GET", u"/api/pos/loc-center/menu"_s,
                         {.times = 1, .applyFirst = true, .held = true});
        press(home->refreshAction()->button());
        QVERIFY(home->refreshAction()->spinner()->isVisible());
        QVERIFY(!home->refreshAction()->button()->isVisible());
        // A release gives 0 until the request has arrived, and 0 again once nothing is held.
        // Adding up keeps the condition true when the macro evaluates it once more after the first
        // success.
        int released = 0;
        QTRY_VERIFY((released += m_service.releaseHeld()) > 0);
        QTRY_VERIFY(home->refreshAction()->button()->isVisible());
        QVERIFY(!home->refreshAction()->spinner()->isVisible());
    }

    // The system's back leaves the home where it is.
    // The footer speaks the language chosen while the home is open, every
    // command and the keyboard's toggle with it.
    void footerFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("uz") << u"uz"_s;
        QTest::newRow("ar") << u"ar"_s;
    }
    void footerFollowsTheLanguage()
    {
        QFETCH(QString, language);
        // The home has to open in Russian, so that leftover Russian text afterwards means a label
        // that did not follow.
        CurrentLanguage::instance().setCode(u"ru"_s);
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        CabinetScreen *home = openCabinet(cabinetUser(u"u-owner"_s, u"owner"_s, {}));
        auto *footer = home->findChild<OfficeFooterBar *>();
        QVERIFY(footer);
        CurrentLanguage::instance().setCode(language);
        settle();
        QStringList texts;
        // Labels and toggle captions go into one list, which the failure message prints whole.
        for (const BarButton *button : footer->findChildren<BarButton *>())
            texts << button->label();
        for (const KeyboardToggleButton *toggle : footer->findChildren<KeyboardToggleButton *>())
            texts << toggle->caption();
        // Without a minimum, a footer with no texts would pass the loop below.
        QVERIFY(texts.size() >= 4);
        for (const QString &text : std::as_const(texts)) {
            // Any character of the Cyrillic block, U+0400 to U+04FF, counts as Russian; neither
            // language tested here is expected to use one.
            const bool russian = std::any_of(text.begin(), text.end(), [](QChar c) {
                return c.unicode() >= 0x400 && c.unicode() <= 0x4FF;
            });
            QVERIFY2(!russian, qPrintable(texts.join(u" | "_s)));
        }
    }

    void backDoesNothing()
    {
        m_nav = std::make_unique<Navigator>();
        // A page underneath gives the back something to return to, so the refusal can be put down
        // to the home and not to an empty stack.
        m_nav->push(new QWidget);
        auto *home =
            new CabinetScreen(ServiceClient(kCabinetLocation), cabinetUser(u"u-owner"_s, u"owner"_s, {}));
        m_nav->push(home);
        // False means nothing was popped; the home is still on top.
        QVERIFY(!m_nav->maybePop());
        QCOMPARE(m_nav->top(), home);
    }
};

VELK_TEST(CabinetScreenTest)
#include "cabinet_screen_test.moc"
