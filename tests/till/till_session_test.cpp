#include "await.h"
#include "demo_till.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/service/shift_requests.h"
#include "core/service/sign_in_requests.h"
#include "core/workplace_prefs.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/till_messages.h"
#include "till/session/customer_display_seam.h"
#include "till/session/till_session.h"
#include "watched_display.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// The sign-in, the sessions' service clients and the seeded round share this id, so they all speak
// of the same location.
const QString kLocation = u"loc-center"_s;

RosterUser staff(const QString &id)
{
    return RosterUser{.id = id, .name = id};
}

MenuTable table(const QString &id)
{
    return MenuTable{.id = id, .name = id};
}

} // namespace

// The till's state against the stand-in: how it opens, numbers its orders,
// changes cashier, reads a table's earlier rounds and the cashier's own
// shift, and that every change takes one pass of promotions, revision and
// display.
class TillSessionTest : public QObject
{
    Q_OBJECT

private:
    // Listens once for the whole class; its state is reset before each test.
    standin::StandIn m_service;
    std::unique_ptr<InstalledStores> m_stores;
    std::shared_ptr<const Menu> m_menu;
    QList<int> m_shown;                        // the number of each order shown on the guests' display
    std::optional<PaymentProgress> m_progress; // the last payment progress shown with it
    std::unique_ptr<WatchedDisplay> m_watched;
    // Failures count as well, so a test can wait until no question is left open even when one of
    // them is refused.
    int m_answers = 0; // personal-shift questions answered or failed

    // Looks the product up in m_menu, so it works only after init() has signed in.
    OrderLine line(const QString &productId) const { return menuLine(*m_menu, productId); }

    // The real question about a user's shift, counted once it is answered.
    PersonalShiftPort port()
    {
        // runFlow stays unset here; the test that needs a clock-in flow adds its own to the
        // returned port.
        return {
            .openSince = [this](ServiceClient api, RosterUser user) -> QCoro::Task<std::optional<QDateTime>> {
                // Both paths count the answer before handing it on, and a failure is rethrown so
                // that the session sees it as a failure and not as a closed shift.
                try {
                    const Json summary = co_await ShiftRequests(api).personalSummary(user.id);
                    ++m_answers;
                    // A summary without openSince means no open shift and becomes an empty
                    // optional. That is an answer, unlike an exception, which leaves the state
                    // undetermined.
                    const auto since = json::opt<QString>(summary, "openSince");
                    co_return since ? std::optional(QDateTime::fromString(*since, Qt::ISODateWithMs))
                                    : std::nullopt;
                } catch (...) {
                    ++m_answers;
                    throw;
                }
            }};
    }

    // Waits for the service to reply, so the shift is already open when the test goes on to ask
    // about it.
    void clockIn(const QString &userId)
    {
        velktest::await(ShiftRequests(ServiceClient(kLocation)).clockIn(userId));
    }

    // An unpaid round at the table, as the service keeps it.
    void seedRound(const QString &tableId, qint64 total, const QString &promotionId)
    {
        // A reference into the service's own state: the round pushed below is what later requests
        // read. Anything but an array is replaced first, since push_back needs one.
        Json &orders = m_service.state()["orders"];
        if (!orders.is_array())
            orders = Json::array();
        // Only the second line carries a promotion, so one id is expected from the two lines. The
        // total is set on its own and is not the sum of the lines.
        orders.push_back({{"id", "o-prior"},
                          {"locationId", kLocation.toStdString()},
                          {"tableId", tableId.toStdString()},
                          {"total", total},
                          {"lines", Json::array({{{"id", "l-1"}, {"productId", "p-latte"}, {"quantity", 1}},
                                                 {{"id", "l-2"},
                                                  {"productId", "p-croissant"},
                                                  {"quantity", 1},
                                                  {"promotionId", promotionId.toStdString()}}})}});
    }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        // The service is reset before anything talks to it, and the stores are installed before
        // the sign-in, which returns the menu that the provider below hands out.
        m_service.reset();
        m_stores = std::make_unique<InstalledStores>();
        m_menu = signInDemoTill(m_service, kLocation);
        MenuSource::setProvider([this] { return m_menu; });
        m_shown.clear();
        m_progress.reset();
        m_answers = 0;
        m_watched = std::make_unique<WatchedDisplay>();
        // Each order shown is recorded as its number, so the length of m_shown counts the display
        // passes and its values tell which order was shown.
        m_watched->onOrder = [this](const TillOrder &order, const std::optional<PaymentProgress> &progress) {
            m_shown.append(order.number);
            m_progress = progress;
        };
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the display first, the stores last.
        m_watched.reset();
        MenuSource::setProvider({});
        m_stores.reset();
    }

    void opening_data()
    {
        QTest::addColumn<std::optional<QString>>("reservation");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<bool>("tied");

        QTest::newRow("reservation with a deposit") << std::optional(u"r-1"_s) << qint64(150'000) << true;
        // The same reservation with nothing prepaid is not tied to the order: the deposit decides,
        // not the id.
        QTest::newRow("reservation without one") << std::optional(u"r-1"_s) << qint64(0) << false;
        QTest::newRow("no reservation") << std::optional<QString>() << qint64(0) << false;
    }

    void opening()
    {
        QFETCH(std::optional<QString>, reservation);
        QFETCH(qint64, prepaid);
        QFETCH(bool, tied);

        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s),
                            {.table = table(u"t-3"_s),
                             .guests = 4,
                             .reservationId = reservation,
                             .guestName = u"Гость"_s,
                             .prepaid = prepaid});
        // The table and the guest count are taken over in all three rows; the reservation id, the
        // guest name and the prepaid sum come together or not at all.
        const TillOrder &order = session.active();
        QCOMPARE(order.number, 1);
        QCOMPARE(order.table ? order.table->id : QString(), u"t-3"_s);
        QCOMPARE(order.guests, 4);
        QCOMPARE(order.banquetId, tied ? reservation : std::nullopt);
        QCOMPARE(order.guestName, tied ? std::optional(u"Гость"_s) : std::nullopt);
        QCOMPARE(order.prepaid, tied ? prepaid : 0);
    }

    void ordersAreNumberedPerTill()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        const QString first = session.active().clientUuid;
        // The reset runs inside update(), so the new order goes through the same pass as any other
        // change.
        session.update([&] { session.resetAfterSend(); });
        QCOMPARE(session.active().number, 2);
        QVERIFY(session.active().clientUuid != first);
        // The first session is still alive and already at number 2, so a 1 here shows that the
        // counter belongs to the session. The client UUID, by contrast, has to differ from order
        // to order.
        TillSession reopened(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        QCOMPARE(reopened.active().number, 1);
    }

    void oneUpdateOnePass()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        QSignalSpy changed(&session, &TillSession::changed);
        const quint64 before = session.revision();
        // Both lines are set in one call, so the promotion pass first sees them together and can
        // apply the combo at once.
        session.update([&] { session.active().lines = {line(u"p-latte"_s), line(u"p-croissant"_s)}; });
        // The breakfast combo took both pieces in that same update.
        QCOMPARE(session.active().lines.size(), 2);
        for (const OrderLine &l : session.active().lines)
            QCOMPARE(l.promotionId, std::optional(u"promo-breakfast"_s));
        QCOMPARE(session.revision(), before + 1);
        QCOMPARE(changed.count(), 1);
        // A single entry also shows that building the session put nothing on the display.
        QCOMPARE(m_shown, QList<int>{1});

        session.update(); // a store notification: the same pass, nothing else
        QCOMPARE(session.revision(), before + 2);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_shown, (QList<int>{1, 1}));

        // The payment dialog's reports reach the display without a state step.
        session.setPaymentProgress(PaymentProgress{.method = u"cash"_s, .remaining = 100});
        QCOMPARE(m_shown, (QList<int>{1, 1, 1}));
        // The -1 stands for no progress at all, so a missing report cannot pass for a remaining
        // sum.
        QCOMPARE(m_progress ? m_progress->remaining : -1, qint64(100));
        QCOMPARE(session.revision(), before + 2);
    }

    // What the store, the shift, the feed, the messages and the workplace
    // preferences say within one turn of the event loop is taken in one
    // update after it (one promotion pass, one repaint), and in none when the
    // cashier's own change already read the store in that turn.
    void storeNotificationsComeTogether()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        // Called before the signals are emitted, so that the session is already listening to these
        // sources.
        session.start();
        QSignalSpy changed(&session, &TillSession::changed);
        const quint64 before = session.revision();
        OfflineStore &store = OfflineStore::instance();
        Q_EMIT store.changed();
        Q_EMIT store.shift().changed();
        Q_EMIT store.feed().changed();
        Q_EMIT store.messages().changed();
        Q_EMIT WorkplacePrefs::instance().changed();
        // Still the old revision: the signals have only queued work, none of it has run.
        QCOMPARE(session.revision(), before);
        // Delivers just the queued calls addressed to this session, which ends the turn at a known
        // point without running the whole event loop.
        QCoreApplication::sendPostedEvents(&session, QEvent::MetaCall);
        QCOMPARE(session.revision(), before + 1);
        QCOMPARE(changed.count(), 1);

        // The notification is queued first, then add() makes its own update and reads the store.
        // The queued call still arrives below, but finds nothing left to take, so the revision
        // rises by one and not by two.
        Q_EMIT store.changed();
        QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));
        QCOMPARE(session.revision(), before + 2);
        QCoreApplication::sendPostedEvents(&session, QEvent::MetaCall);
        QCOMPARE(session.revision(), before + 2);
        QCOMPARE(changed.count(), 2);

        // The next notification is taken again.
        Q_EMIT store.feed().changed();
        // Guards against the skip outlasting its turn: had it stayed set after the add, this
        // notification would be lost.
        QCoreApplication::sendPostedEvents(&session, QEvent::MetaCall);
        QCOMPARE(session.revision(), before + 3);
    }

    // A choice on the board or a search is a new state of the till but not
    // of the order: the screen leaves the order's panel as it is for it.
    void boardChoicesLeaveTheOrder()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        QSignalSpy changed(&session, &TillSession::changed);
        const quint64 order = session.orderRevision();
        const quint64 before = session.revision();
        // Four board calls follow, the search included, and each makes one revision and one
        // signal, hence before + 4.
        session.chooseGroup(m_menu->categories.first().id);
        session.chooseSubgroup(std::nullopt);
        session.chooseHeading(BoardInputs::kPopular);
        // Three characters are too few to be tried as a scanned code, so the text goes to the
        // board as a search.
        QVERIFY(!session.query(u"чай"_s));
        QCOMPARE(session.board().searchQuery, u"чай"_s);
        QCOMPARE(session.revision(), before + 4);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(session.orderRevision(), order);

        QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));
        // Adding a line moves both counters, while the board choices moved only the general one.
        QCOMPARE(session.orderRevision(), order + 1);
        QCOMPARE(session.revision(), before + 5);
    }

    void addMergesEqualLines()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));
        QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));
        QCOMPARE(session.active().lines.size(), 1);
        QCOMPARE(session.active().lines[0].qty, 2);
        // After a merge the selection is the line that stayed in the order.
        QCOMPARE(session.selectedLine(), std::optional(session.active().lines[0].id));
        // Counts pieces per product, not lines: one line of two gives 2.
        QCOMPARE(session.counts().value(u"p-tea"_s), 2);

        OrderLine weighed = session.makeLine(line(u"p-tea"_s).product);
        // A weight keeps a line from merging, even with an exact copy of itself: one merged line
        // plus two weighings makes three.
        weighed.weight = 0.5;
        QVERIFY(session.add(weighed));
        QVERIFY(session.add(weighed));
        QCOMPARE(session.active().lines.size(), 3); // each weighing stands alone
    }

    void changeOfUser_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<int>("parked");
        QTest::addColumn<int>("activeNumber");
        QTest::addColumn<int>("activeLines");

        QTest::newRow("same user keeps the order") << u"u-cashier"_s << true << 0 << 1 << 1;
        // The started order keeps number 1 among the parked ones, and the newcomer begins an empty
        // number 2.
        QTest::newRow("another parks a started order") << u"u-owner"_s << true << 1 << 2 << 0;
        // An order without lines is not parked, but its number is spent all the same, so the next
        // one is 2.
        QTest::newRow("another replaces an empty order") << u"u-owner"_s << false << 0 << 2 << 0;
    }

    void changeOfUser()
    {
        QFETCH(QString, next);
        QFETCH(bool, withLines);
        QFETCH(int, parked);
        QFETCH(int, activeNumber);
        QFETCH(int, activeLines);

        // Only the cashier is clocked in, so an open shift seen after a change to u-owner could
        // only be left over from the cashier.
        clockIn(u"u-cashier"_s);
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        session.setPersonalShiftPort(port());
        velktest::await(session.loadPersonalShift());
        QCOMPARE(session.personalShiftOpen(), std::optional(true));
        if (withLines)
            QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));

        session.changeUser(staff(next));
        QCOMPARE(session.user().id, next);
        QCOMPARE(session.parked().size(), parked);
        QCOMPARE(session.active().number, activeNumber);
        QCOMPARE(session.active().lines.size(), activeLines);
        if (next == u"u-cashier") {
            QCOMPARE(session.personalShiftOpen(), std::optional(true));
        } else {
            // Undetermined at once, then the new user's own (closed) shift.
            QCOMPARE(session.personalShiftOpen(), std::optional<bool>());
            // changeUser() asks about the new user by itself; the test only waits for the answer.
            QTRY_COMPARE(session.personalShiftOpen(), std::optional(false));
            // The last summary request has to name the new user, which shows that the closed shift
            // is not an answer about the cashier.
            QCOMPARE(
                m_service.logFor("GET", u"/api/staff/summary"_s).last().target.contains("userId=u-owner"),
                true);
        }
    }

    // The question about the cashier who left is answered after the change:
    // its answer must not stand for the newcomer.
    void lateAnswerAboutThePreviousUserIsDropped()
    {
        clockIn(u"u-cashier"_s);
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        session.setPersonalShiftPort(port());
        // Left in flight on purpose, so that the user changes before the answer is taken.
        session.loadPersonalShift();
        session.changeUser(staff(u"u-ghost"_s)); // the service refuses to answer about this one
        // Wait for both questions, or the check below would hold simply because nothing had
        // arrived yet. The cashier's shift is open, so an answer wrongly kept would read true.
        QTRY_COMPARE(m_answers, 2);
        QCOMPARE(session.personalShiftOpen(), std::optional<bool>());
    }

    void personalShiftKnownClosedBlocksAdding()
    {
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        PersonalShiftPort shifts = port();
        QStringList flows; // who the clock-in flow ran for
        // Does the real clock-in, so the session can find an open shift when the flow is done.
        shifts.runFlow = [&](RosterUser user) -> QCoro::Task<> {
            flows.append(user.id);
            co_await ShiftRequests(ServiceClient(kLocation)).clockIn(user.id);
        };
        session.setPersonalShiftPort(shifts);
        velktest::await(session.loadPersonalShift());
        QCOMPARE(session.personalShiftOpen(), std::optional(false));
        // A refused add returns false and leaves the order untouched.
        QVERIFY(!session.add(session.makeLine(line(u"p-tea"_s).product)));
        QVERIFY(session.active().isEmpty());

        // With the shift known to be closed, this runs the flow once for the current user and
        // returns true when the shift is open afterwards.
        QVERIFY(velktest::await(session.ensurePersonalShift()));
        QCOMPARE(flows, QStringList{u"u-cashier"_s});
        QCOMPARE(session.personalShiftOpen(), std::optional(true));
    }

    void unknownPersonalShiftNeverBlocks()
    {
        m_service.setDown(true);
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s));
        session.setPersonalShiftPort(port());
        // The question fails, so the state stays undetermined, and that counts as permission: the
        // result is true although no flow is set. Only a shift known to be closed stops a sale, so
        // a lost connection does not.
        QVERIFY(velktest::await(session.ensurePersonalShift()));
        QCOMPARE(session.personalShiftOpen(), std::optional<bool>());
        QVERIFY(session.add(session.makeLine(line(u"p-tea"_s).product)));
        m_service.setDown(false);
    }

    void priorRounds_data()
    {
        QTest::addColumn<QString>("tableId");
        QTest::addColumn<bool>("moveFirst"); // the order leaves the table before the answer
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("promotions");

        QTest::newRow("a round at the table")
            << u"t-1"_s << false << qint64(4'000'000) << QStringList{u"promo-breakfast"_s};
        // The seeded round is at t-1, so the service has nothing for this table.
        QTest::newRow("no orders change nothing") << u"t-2"_s << false << qint64(0) << QStringList();
        QTest::newRow("answer after a table change") << u"t-1"_s << true << qint64(0) << QStringList();
    }

    void priorRounds()
    {
        QFETCH(QString, tableId);
        QFETCH(bool, moveFirst);
        QFETCH(qint64, total);
        QFETCH(QStringList, promotions);

        seedRound(u"t-1"_s, 4'000'000, u"promo-breakfast"_s);
        TillSession session(tillContext(), ServiceClient(kLocation), staff(u"u-cashier"_s),
                            {.table = table(tableId)});
        // Started but not awaited, which leaves room to move the order between the question and
        // its answer.
        QCoro::Task<> loading = session.loadPriorRounds(table(tableId));
        if (moveFirst)
            session.update([&] { session.active().table = table(u"t-4"_s); });
        // Taken after the move, so that the move's own revision is not counted with the answer's.
        const quint64 before = session.revision();
        velktest::await(std::move(loading));
        // An answer for t-1 must not land on an order that now sits at t-4, so the total stays 0
        // in that row.
        QCOMPARE(session.active().priorRoundsTotal, total);
        QStringList ids = session.active().priorRoundPromotionIds.values();
        // At most one id is expected, so the order in which values() lists them does not matter.
        QCOMPARE(ids, promotions);
        // A round that was taken in costs one pass. An empty or outdated answer costs none, so the
        // screen is not repainted for nothing.
        QCOMPARE(session.revision(), before + (total ? 1 : 0));
    }
};

VELK_TEST(TillSessionTest)
#include "till_session_test.moc"
