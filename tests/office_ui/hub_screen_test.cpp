#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "app/composition.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "office/ui/column_grid.h"
#include "office/ui/group_column_card.h"
#include "office/ui/group_tile_cell.h"
#include "office/ui/hub_screen.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The id and name stay fixed so that tests vary only role and permissions. The name is also
// expected back on the page, as the personal group's title and as the fallback cashier in the
// shift status.
RosterUser hubUser(const QString &role, const QStringList &permissions)
{
    return {.id = u"u-cashier"_s, .name = u"Тимур Юсупов"_s, .role = role, .permissions = permissions};
}

// Keeps the tiles' order, so comparing the result with a list checks positions as well as texts.
QStringList labels(const TileGroup &group)
{
    QStringList out;
    for (const GroupTile &tile : group.tiles)
        out.append(tile.label);
    return out;
}

} // namespace

// The till's tools against the stand-in: the groups from the store at each
// repaint, the waiters' cash by permission and capability, the personal
// status from the service, and the switch of cashier as the page's result.
class HubScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built on m_service and declared after it, so it is also destroyed before it.
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<Navigator> m_nav;

    // What the hub closed with, shared with the wait for it: a navigator reset
    // in cleanup resumes that wait after a failed test's frame is gone.
    struct HubResult
    {
        // Stays empty both before the page closes and after a plain back, which is why done exists
        // beside it.
        std::optional<QString> answer;
        bool done = false;
    };

    // The returned pointer belongs to the page inside m_nav and is usable only while that page is
    // open. Callers that don't care about the result leave out the second argument and get a
    // throwaway one.
    HubScreen *openHub(const RosterUser &user,
                       std::shared_ptr<HubResult> into = std::make_shared<HubResult>())
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        // A plain page lies underneath, so closing the hub still leaves the navigator with
        // something on top.
        m_nav->push(new QWidget);
        m_nav->show();
        auto *hub = new HubScreen(ServiceClient(u"loc-center"_s), user);
        // The lambda captures nothing and takes both values as parameters: a coroutine keeps its
        // parameters in its own frame, while captures would die with the temporary lambda at the
        // end of this statement.
        [](QCoro::Task<std::optional<QString>> running, std::shared_ptr<HubResult> result) -> QCoro::Task<> {
            // The answer is stored before done is set, so whoever sees done can read the answer.
            result->answer = co_await std::move(running);
            result->done = true;
        }(m_nav->push<QString>(hub), std::move(into));
        settle();
        return hub;
    }

    // Looks among the cells actually on the grid, not in groups(). The group index isn't checked:
    // 0 is personal, 1 the till, 2 the rest. A label that isn't there gives nullptr.
    GroupTileCell *tile(HubScreen *hub, int group, const QString &label)
    {
        for (GroupTileCell *cell : hub->grid()->cards()[group]->cells()) {
            if (cell->label() == label)
                return cell;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        // The service must be listening before init() builds a location on it. If this check
        // fails, the function returns and the composition is not installed.
        QVERIFY(m_service.listen());
        installComposition();
    }
    void cleanupTestCase() { removeComposition(); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup()
    {
        // The page goes before the location it works with, and pending work gets a turn in
        // between.
        m_nav.reset();
        settle();
        m_location.reset();
    }

    // Six till tiles, or seven with the waiters' cash last: only for a user
    // who holds order.pay (no owner exception) where the location takes
    // waiters' cash; without a menu it counts as off.
    void tillTiles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("waiterCash"); // the location's capability
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<bool>("tile");
        const QStringList pays{u"order.pay"_s, u"cash.manage"_s};
        QTest::newRow("cashier, capability on, shift open") << u"cashier"_s << pays << true << true << true;
        // Together with the row above this shows that an open shift has no say in the seventh
        // tile; it only changes the fourth label.
        QTest::newRow("cashier, capability on, no shift") << u"cashier"_s << pays << true << false << true;
        QTest::newRow("cashier, capability off") << u"cashier"_s << pays << false << true << false;
        QTest::newRow("without order.pay")
            << u"cashier"_s << QStringList{u"cash.manage"_s} << true << true << false;
        // The owner's role alone gives no waiters' cash, even with the capability on; the next row
        // adds order.pay and the tile appears.
        QTest::newRow("owner without order.pay") << u"owner"_s << QStringList() << true << false << false;
        QTest::newRow("owner with order.pay")
            << u"owner"_s << QStringList{u"order.pay"_s} << true << false << true;
    }
    void tillTiles()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, waiterCash);
        QFETCH(bool, shiftOpen);
        QFETCH(bool, tile);
        if (!waiterCash) {
            // The loop needs a reference: a copy would be changed and dropped, leaving the
            // service's state as it was.
            for (auto &location : m_service.state()["locations"]) {
                if (location.value("id", std::string()) == "loc-center")
                    location["capabilities"]["waiterCashEnabled"] = false;
            }
        }
        // Comes after the capability edit, so that the store takes in the changed location before
        // the page reads it.
        velktest::await(OfflineStore::instance().sync());
        if (shiftOpen)
            velktest::await(OfflineStore::instance().shift().open(u"u-cashier"_s, 0));
        HubScreen *hub = openHub(hubUser(role, permissions));

        const QList<TileGroup> groups = hub->groups();
        QCOMPARE(groups.size(), 3);
        // The order is part of the expectation. With an open shift the fourth label is «Закрыть
        // смену», and the waiters' cash, when due, makes seven entries instead of six.
        QStringList till{u"Внести деньги"_s,
                         u"Изъять деньги"_s,
                         u"Х-отчёт"_s,
                         shiftOpen ? u"Закрыть смену"_s : u"Открыть смену"_s,
                         u"Сменить пользователя"_s,
                         u"Открыть денежный ящик"_s};
        if (tile)
            till.append(u"Нал. от официантов"_s);
        QCOMPARE(labels(groups[1]), till);
        QCOMPARE(groups[1].title, u"Касса"_s);
        QVERIFY(groups[1].wide);
        QCOMPARE(labels(groups[2]), (QStringList{u"Чеки и возвраты"_s, u"Стоп-лист"_s, u"Принтер чеков"_s,
                                                 u"Дисплей покупателя"_s}));
        QCOMPARE(groups[0].title, u"Тимур Юсупов"_s);
        // groups() is only the description; this checks that the grid built as many cells from it.
        QCOMPARE(hub->grid()->cards()[1]->cells().size(), till.size());
    }

    // The till group's status line, read from the store's shift.
    void shiftStatus_data()
    {
        QTest::addColumn<QString>("shift"); // the stored shift object, JSON
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tile");
        QTest::newRow("none") << u""_s << u"Смена не открыта"_s << u"Открыть смену"_s;
        // The two texts follow different facts: the status needs a readable opening time, while
        // the tile needs only a stored shift. Hence a shift reported as not open beside an offer
        // to close it.
        QTest::newRow("an id without a readable opening time")
            << uR"({"id":"s-1","openedAt":"вчера"})"_s << u"Смена не открыта"_s << u"Закрыть смену"_s;
        // The stored 04:05 UTC is expected as 09:05, so this row holds only with local time five
        // hours ahead of UTC.
        QTest::newRow("manager and receipt cashier")
            << uR"({"id":"s-1","openedAt":"2026-03-01T04:05:00.000Z","openedByName":"Азиза","receiptCashierName":"Нодира"})"_s
            << u"Смена открыта 01.03.2026 09:05\nМенеджер: Азиза\nКассир: Нодира"_s << u"Закрыть смену"_s;
        // An empty receipt cashier counts as absent and gives way to the hub user's name, while a
        // missing manager drops its whole line.
        QTest::newRow("no manager, an empty receipt cashier: the hub's user")
            << uR"({"id":"s-1","openedAt":"2026-03-01T04:05:00.000Z","receiptCashierName":""})"_s
            << u"Смена открыта 01.03.2026 09:05\nКассир: Тимур Юсупов"_s << u"Закрыть смену"_s;
    }
    void shiftStatus()
    {
        QFETCH(QString, shift);
        QFETCH(QString, status);
        QFETCH(QString, tile);
        HubScreen *hub = openHub(hubUser(u"cashier"_s, {u"order.pay"_s}));
        // The shift is replaced after the page has opened, so groups() has to read the store again
        // rather than keep what it saw at the start.
        OfflineStore::instance().shift().set(
            shift.isEmpty() ? std::nullopt : std::optional<Json>(Json::parse(shift.toStdString())));
        settle();
        const TileGroup till = hub->groups()[1];
        QCOMPARE(till.subtitle.value_or(QString()), status);
        QCOMPARE(till.tiles[3].label, tile);
        QVERIFY(!till.centredSubtitle);
    }

    // The personal group: closed until the service says otherwise; a
    // refused summary leaves it closed, and nothing is said.
    void personalStatus_data()
    {
        QTest::addColumn<bool>("clockedIn");
        QTest::addColumn<int>("refusal"); // 0: the stand-in's own answer
        QTest::addColumn<QString>("tile");
        QTest::newRow("not clocked in") << false << 0 << u"Открыть личную смену"_s;
        QTest::newRow("clocked in") << true << 0 << u"Закрыть личную смену"_s;
        // The user really is clocked in here, so the closed label can only come from the refusal.
        QTest::newRow("summary refused") << true << 403 << u"Открыть личную смену"_s;
    }
    void personalStatus()
    {
        QFETCH(bool, clockedIn);
        QFETCH(int, refusal);
        QFETCH(QString, tile);
        // Clocking in precedes the page, because the page's single summary request must already
        // find it.
        if (clockedIn)
            velktest::await(ShiftRequests(u"loc-center"_s).clockIn(u"u-cashier"_s));
        if (refusal)
            m_service.script("GET", u"/api/staff/summary"_s,
                             {.status = refusal, .body = R"({"message":"Нет"})"});
        HubScreen *hub = openHub(hubUser(u"cashier"_s, {}));
        QTRY_COMPARE(m_service.count("GET", u"/api/staff/summary"_s), 1);
        // Where the expected label is also the starting one, this passes before the answer is
        // handled. The second comparison after settle() catches a label that changes late.
        QTRY_COMPARE(hub->groups()[0].tiles[0].label, tile);
        settle();
        QCOMPARE(hub->groups()[0].tiles[0].label, tile);
        QCOMPARE(hub->groups()[0].subtitle->startsWith(u"Смена открыта\n"_s),
                 tile == u"Закрыть личную смену"_s);
        QVERIFY(hub->groups()[0].centredSubtitle);
        QCOMPARE(m_nav->top(), hub); // no error modal
    }

    // Opening the shift elsewhere relabels the tile in place when the store
    // notifies, without reopening the page.
    void shiftTileFollowsTheStore()
    {
        HubScreen *hub = openHub(hubUser(u"cashier"_s, {u"shift.manage"_s}));
        // The cell is kept by pointer to prove later that the same widget was relabelled and not
        // replaced.
        GroupTileCell *cell = tile(hub, 1, u"Открыть смену"_s);
        QVERIFY(cell);
        velktest::await(OfflineStore::instance().shift().open(u"u-cashier"_s, 0));
        QTRY_COMPARE(cell->label(), u"Закрыть смену"_s);
        QCOMPARE(hub->grid()->cards()[1]->cells()[3], cell);
    }

    // "Сменить пользователя" closes the page with exactly "switch-cashier";
    // the footer's back with nothing.
    void result_data()
    {
        QTest::addColumn<bool>("switchUser");
        QTest::newRow("switch user") << true;
        QTest::newRow("back") << false;
    }
    void result()
    {
        QFETCH(bool, switchUser);
        const auto closed = std::make_shared<HubResult>();
        HubScreen *hub = openHub(hubUser(u"cashier"_s, {}), closed);
        if (switchUser) {
            QTest::mouseClick(tile(hub, 1, u"Сменить пользователя"_s), Qt::LeftButton);
        } else {
            hub->leave();
        }
        // Waits on done because after a plain back the answer is still nullopt, just as it was
        // before closing.
        QTRY_VERIFY(closed->done);
        QCOMPARE(closed->answer, switchUser ? std::optional<QString>(u"switch-cashier"_s) : std::nullopt);
    }
};

// The include below brings in moc's output, which a Q_OBJECT class declared in a .cpp file needs
// in order to link.
VELK_TEST(HubScreenTest)
#include "hub_screen_test.moc"
