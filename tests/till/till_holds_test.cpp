#include "await.h"
#include "demo_till.h"
#include "started_location.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/menu/pricing_context.h"
#include "core/service/order_requests.h"
#include "i18n/l.h"
#include "i18n/till_money_l.h"
#include "standin.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "till/holds/parked_entry.h"
#include "till/holds/preorder_lines.h"
#include "till/holds/reservation_orders.h"
#include "till/session/till_session.h"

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

// The sessions, the order requests and the started location all use this one id, so that every
// till in a test sees the same bookings.
const QString kHoldLocation = u"loc-center"_s;
const QString kBookings = u"/api/reservations"_s;

// The id differs from "u-other", the user under whom the holds of another till are posted.
RosterUser holdCashier()
{
    return RosterUser{.id = u"u-cashier"_s, .name = u"Тимур"_s};
}

Json heldJson(const char *text)
{
    return json::parse(QByteArray(text));
}

// A line as the till would read it back: product, weight or pieces, size,
// options, promotion and the price it sells at.
QString lineReadBack(const OrderLine &line)
{
    // The price is that of one unit, not of the whole line. 0.75 of a latte still reads
    // price:2800000, so a row shows which price was chosen without the quantity mixed in. Options
    // keep the order they have in the line, which makes that order part of the comparison.
    QStringList modifiers;
    for (const ModifierOption &option : line.modifiers)
        modifiers.append(option.id);
    return u"%1 %2 v:%3 m:%4 promo:%5 price:%6 guest:%7"_s.arg(
        line.product.id, line.weight ? u"w%1"_s.arg(*line.weight) : u"q%1"_s.arg(line.qty),
        line.variant ? line.variant->id : u"-"_s, modifiers.join(u','),
        line.promotionId ? *line.promotionId : u"-"_s, QString::number(line.unitPrice()),
        QString::number(line.guest));
}

// Comparing the dumped text checks the type as well as the value: null, "" and 0 all read
// differently, and a failed comparison prints both sides.
QByteArray dumped(const Json &value)
{
    return json::dump(value);
}

// Lists the keys as the object iterates over them. The expected lists in this file are not
// alphabetical, so the comparison relies on Json keeping the order in which keys were added.
QStringList keyOrder(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

} // namespace

// Parked orders and their holds on the service, and banquets, against the
// stand-in: what a hold carries, which holds a till takes in and which it
// knows as its own, how a save or a release that went wrong is mended, and
// what a stored preorder gives back against today's menu.
class TillHoldsTest : public QObject
{
    Q_OBJECT

private:
    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::shared_ptr<const Menu> m_menu;

    OrderLine line(const QString &productId) const { return menuLine(*m_menu, productId); }

    // A failed QVERIFY returns from this helper only. The test that called it runs on with fewer
    // lines in the order, so the first failure reported is the one to look at.
    void fill(TillSession &session, const QStringList &productIds)
    {
        for (const QString &id : productIds)
            QVERIFY(session.add(line(id)));
    }

    PricingContext pricing() const
    {
        // The moment is fixed, so the prices expected in the rows do not depend on the day the
        // tests run.
        return {.menu = m_menu, .at = QDateTime(QDate(2026, 12, 15), QTime(12, 0))};
    }

    // Another till of the location parks an order: the hold it would post.
    QString holdFromAnotherTill(const QStringList &productIds, int guests = 1)
    {
        // The order is built by hand, without a session, so nothing on the till under test knows
        // its client reference. The id returned is the one serviceHold() looks up.
        TillOrder order(7, QDateTime::currentDateTime());
        order.guests = guests;
        for (const QString &id : productIds)
            order.lines.append(line(id));
        return velktest::await(
            OrderRequests(ServiceClient(kHoldLocation))
                .createHold(reservation::holdFields(order, u"u-other"_s, QDateTime::currentDateTimeUtc())));
    }

    Json *serviceHold(const QString &id)
    {
        for (Json &booking : m_service.state()["reservations"]) {
            if (booking.value("id", std::string()) == id.toStdString())
                return &booking;
        }
        return nullptr;
    }

    QString statusOf(const QString &holdId)
    {
        // A hold that is missing gives a null text instead of a crash, so a polling comparison
        // with "cancelled" fails in the ordinary way.
        const Json *hold = serviceHold(holdId);
        return hold ? json::toText(hold->value("status", Json())) : QString();
    }

    // Two holds parked on another till, taken into the cached list by a
    // till that opened before; the first is then taken up on a third till.
    std::pair<QString, QString> cacheTwoHoldsThenTakeOneUp()
    {
        const QString gone = holdFromAnotherTill({u"p-tea"_s});
        const QString kept = holdFromAnotherTill({u"p-samsa"_s});
        // This session lives only inside the helper. What remains of it is the cached list in the
        // shared store, which the next session opens from.
        TillSession earlier(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        velktest::await(earlier.loadHolds());
        // On failure QCOMPARE executes a bare return, which does not compile in a function that
        // returns a pair. The lambda gives it a void function to return from; the helper itself
        // continues either way.
        [&] { QCOMPARE(earlier.parked().size(), 2); }();
        (*serviceHold(gone))["status"] = "cancelled";
        return {gone, kept};
    }

    // Counts the bookings that are holds, are not cancelled and carry the client reference in
    // their preorder. Searching by reference also finds a hold whose id never reached the till,
    // and a count above 1 would reveal an order held twice.
    int openHoldsOf(const QString &clientUuid)
    {
        int open = 0;
        for (const Json &booking : m_service.state()["reservations"]) {
            const Json preorder = booking.value("preorder", Json::object());
            open += booking.value("kind", std::string()) == "hold" &&
                    booking.value("status", std::string()) != "cancelled" &&
                    preorder.value("clientId", std::string()) == clientUuid.toStdString();
        }
        return open;
    }

    int posts() const { return m_service.count("POST", kBookings); }
    // The slash in the prefix limits the count to requests for a single booking. The tests read
    // each PATCH as one attempt at a release, including an attempt whose answer was dropped.
    int patches() const
    {
        int n = 0;
        for (const auto &request : m_service.log())
            n += request.method == "PATCH" && request.path.startsWith(kBookings + u'/');
        return n;
    }

    // The store loses the service and finds it again.
    void offlineThenOnline()
    {
        // The store does not notice the switch by itself within the test. Each change is followed
        // by an awaited sync, and online() is checked after it, so that the store really passes
        // through offline to online; the retries in saveAndRelease hang on that passage.
        m_service.setDown(true);
        velktest::await(OfflineStore::instance().syncNow());
        QVERIFY(!OfflineStore::instance().online());
        m_service.setDown(false);
        velktest::await(OfflineStore::instance().syncNow());
        QVERIFY(OfflineStore::instance().online());
    }

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        // The menu is fetched through a function each time it is asked for, so the session reads
        // m_menu as it is then. The lambda captures this, and the sessions made from it are locals
        // that end before the test object does.
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        // The order matters: the service is cleared before the location starts on it, and the menu
        // comes from signing in at that location. A log left by an earlier test would spoil the
        // counts of posts and patches.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kHoldLocation);
        m_menu = signInDemoTill(m_service, kHoldLocation);
        // The till sells from this copy (the store would give its own).
        MenuSource::setProvider([this] { return m_menu; });
    }

    void cleanup()
    {
        // The provider captures this test, so it is taken away before the location is torn down
        // and cannot be asked for a menu between tests.
        MenuSource::setProvider({});
        m_location.reset();
    }

    void linesFromPreorder_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("dropped");

        // The quantity decides as well as the product: 0.75 is no whole number of pieces, so it
        // becomes a weight. A whole 2 gives pieces for p-samsa but a weight for p-cheese in the
        // rows below.
        QTest::newRow("a fractional quantity is weighed")
            << QByteArray(R"([{"productId":"p-latte","quantity":0.75}])")
            << QStringList{u"p-latte w0.75 v:- m: promo:- price:2800000 guest:1"_s} << 0;
        QTest::newRow("whole pieces of a piece product")
            << QByteArray(R"([{"productId":"p-samsa","quantity":2,"guest":3}])")
            << QStringList{u"p-samsa q2 v:- m: promo:- price:900000 guest:3"_s} << 0;
        QTest::newRow("a whole quantity of a weighed product is a weight")
            << QByteArray(R"([{"productId":"p-cheese","quantity":2}])")
            << QStringList{u"p-cheese w2 v:- m: promo:- price:12000000 guest:1"_s} << 0;
        // Only p-gone counts as dropped. The tea line has no quantity and is read as one piece,
        // and no guest, which is read as guest 1.
        QTest::newRow("a product gone is dropped and counted")
            << QByteArray(R"([{"productId":"p-gone","quantity":1},{"productId":"p-tea"}])")
            << QStringList{u"p-tea q1 v:- m: promo:- price:1200000 guest:1"_s} << 1;
        // The missing size and option disappear without touching the dropped count, as the line
        // itself survives. The options are stored as m-egg, m-hot but come back as m-hot, m-egg,
        // so their order is not taken from the stored line.
        QTest::newRow("a size and an option gone leave the rest")
            << QByteArray(
                   R"([{"productId":"p-lagman","variantId":"v-gone","modifiers":[{"id":"m-gone"},{"id":"m-egg"},{"id":"m-hot"}]}])")
            << QStringList{u"p-lagman q1 v:- m:m-hot,m-egg promo:- price:3500000 guest:1"_s} << 0;
        // The stored unitPrice of 1 is ignored: a line without a promotion or a portion sells at
        // the menu's price for its size, here 4500000.
        QTest::newRow("a size still sold is kept")
            << QByteArray(R"([{"productId":"p-plov","variantId":"v-plov-big","unitPrice":1}])")
            << QStringList{u"p-plov q1 v:v-plov-big m: promo:- price:4500000 guest:1"_s} << 0;
        QTest::newRow("a promotion gone sells at today's price")
            << QByteArray(R"([{"productId":"p-croissant","promotionId":"promo-gone","unitPrice":1200000}])")
            << QStringList{u"p-croissant q1 v:- m: promo:- price:1800000 guest:1"_s} << 0;
        // Same stored price as in the row above, different outcome: while the promotion exists
        // 1200000 is kept together with its id, and once it is gone both are let go and the line
        // sells at 1800000.
        QTest::newRow("a promotion still in the menu keeps its price")
            << QByteArray(
                   R"([{"productId":"p-croissant","promotionId":"promo-breakfast","unitPrice":1200000}])")
            << QStringList{u"p-croissant q1 v:- m: promo:promo-breakfast price:1200000 guest:1"_s} << 0;
        // Halves are the other case where the stored price counts. The two differ by one minor
        // unit, 1150000 and 1150001, which together make 2300001; pricing them again from the menu
        // would lose that split.
        QTest::newRow("a half keeps its stored price")
            << QByteArray(R"([{"productId":"p-samsa","portion":0.5,"mixId":"x","unitPrice":1150000},
                              {"productId":"p-croissant","portion":0.5,"mixId":"x","unitPrice":1150001}])")
            << QStringList{u"p-samsa q1 v:- m: promo:- price:1150000 guest:1"_s,
                           u"p-croissant q1 v:- m: promo:- price:1150001 guest:1"_s}
            << 0;
        // The first five entries each break one thing: not an object, a numeric product id, a
        // quantity as text, a negative quantity, and options given as text. The count stays 0
        // because it stands for products that left the menu, not for damaged data.
        QTest::newRow("lines of the wrong shape are skipped, not counted")
            << QByteArray(R"([5, {"productId":7}, {"productId":"p-tea","quantity":"two"},
                              {"productId":"p-tea","quantity":-1}, {"productId":"p-tea","modifiers":"m-hot"},
                              {"productId":"p-water","quantity":3}])")
            << QStringList{u"p-water q3 v:- m: promo:- price:500000 guest:1"_s} << 0;
    }

    void linesFromPreorder()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, expected);
        QFETCH(int, dropped);

        // The lines are compared before the count, so a wrong row first shows what was read.
        const PreorderLines got = PreorderLines::from(json::parse(lines), pricing());
        QStringList described;
        for (const OrderLine &each : got.lines)
            described.append(lineReadBack(each));
        QCOMPARE(described, expected);
        QCOMPARE(got.dropped, dropped);
    }

    // Parking sets the order aside under its own number and posts the hold
    // as every till reads it back, keys in order.
    void parkingPostsTheHold()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-latte"_s, u"p-samsa"_s, u"p-croissant"_s});
        session.update([&] {
            session.active().table = m_menu->tables[2];
            session.active().guests = 3;
            session.active().delivery =
                DeliveryInfo{.name = u"Ия"_s, .phone = u"+998"_s, .address = u"Ул. 1"_s};
        });
        // Total and client reference are read before parking, since park() puts a new, empty order
        // in the active place.
        const qint64 total = session.active().total();
        const QString uuid = session.active().clientUuid;
        session.park();

        QVERIFY(session.active().isEmpty());
        QCOMPARE(session.active().number, 2);
        QCOMPARE(session.parked().size(), 1);
        QCOMPARE(session.parked()[0].displayName({l().banquet, l().orderNumber}), u"Заказ 1"_s);
        // The order is in the parked list at once, but its id arrives only with the service's
        // answer. Waiting here also guarantees that the POST is in the log read below.
        QTRY_VERIFY(session.parked()[0].id.has_value());
        QCOMPARE(session.unheldParkedCount(), 0);

        const Json body = m_service.logFor("POST", kBookings).at(0).json();
        QCOMPARE(keyOrder(body),
                 (QStringList{u"guestName"_s, u"guestPhone"_s, u"guests"_s, u"startsAt"_s, u"tableId"_s,
                              u"preorder"_s, u"userId"_s, u"locationId"_s, u"kind"_s}));
        // The delivery has a name and a phone of its own, yet neither becomes the booking's guest:
        // the order's display name is sent and the phone stays empty.
        QCOMPARE(dumped(body["guestName"]), QByteArray(R"("Заказ 1")"));
        QCOMPARE(dumped(body["guestPhone"]), QByteArray(R"("")"));
        QCOMPARE(dumped(body["tableId"]), dumped(json::fromQString(m_menu->tables[2].id)));
        QCOMPARE(dumped(body["kind"]), QByteArray(R"("hold")"));
        QVERIFY(QDateTime::fromString(QString::fromStdString(body["startsAt"]), Qt::ISODateWithMs).isValid());
        // The start is sent in UTC with milliseconds, and the Z marks it as such. Without it a
        // till in another zone would read the text as its own local time.
        QVERIFY(QString::fromStdString(body["startsAt"]).endsWith(u'Z'));
        const Json &preorder = body["preorder"];
        QCOMPARE(
            keyOrder(preorder),
            (QStringList{u"clientId"_s, u"lines"_s, u"guests"_s, u"discountPercent"_s, u"discountAmount"_s,
                         u"discountName"_s, u"priority"_s, u"total"_s, u"delivery"_s}));
        QCOMPARE(dumped(preorder["clientId"]), dumped(json::fromQString(uuid)));
        QCOMPARE(dumped(preorder["guests"]), QByteArray("3"));
        QCOMPARE(dumped(preorder["total"]), dumped(Json(total)));
        QCOMPARE(preorder["lines"].size(), size_t(3));
        // A discount that is not set is sent as null and keeps its key, which is why
        // discountAmount appears in the expected key order above.
        QVERIFY(preorder["discountAmount"].is_null());
        // The service keeps the preorder as it was sent.
        QCOMPARE(dumped((*serviceHold(*session.parked()[0].id))["preorder"]), dumped(preorder));
    }

    // The sheet's rows: the name with the table, the item count (pieces,
    // a weighed line as one) and the total with the currency.
    void parkedRowsRead()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        // Two teas at 1200000 and a samsa at 900000 make 3300000 minor units, shown as 33 000. The
        // quarter of cheese below is 0.25 of 12000000, so 3000000, shown as 30 000 and counted as
        // one item.
        fill(session, {u"p-tea"_s, u"p-tea"_s, u"p-samsa"_s});
        session.update([&] { session.active().table = m_menu->tables[2]; });
        session.park();
        // The active order is empty at this point and is not parked when the banquet opens. That
        // is why two rows are expected below and not three.
        QVERIFY(session.openBanquet(heldJson(
            R"({"id":"res-1","guestName":"Алиевы","preorder":{"lines":[{"productId":"p-cheese","quantity":0.25}]}})")));
        session.park();
        const QList<ParkedEntry> rows = ParkedEntry::of(session.parked(), u"UZS"_s);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].title, u"Заказ 1 · 3"_s);
        QCOMPARE(rows[0].items, u"Позиций: 3"_s);
        QCOMPARE(rows[0].total, u"33 000 UZS"_s);
        QCOMPARE(rows[1].title, u"Банкет: Алиевы"_s);
        QCOMPARE(rows[1].items, u"Позиций: 1"_s);
        QCOMPARE(rows[1].total, u"30 000 UZS"_s);
        QCOMPARE(rows[1].clientUuid, session.parked()[1].clientUuid);
        QTRY_VERIFY(!session.holdSaveRunning()); // no late save in the next test's log
    }

    // A hold parked on another till comes in at opening and at each load,
    // numbered here and with a client reference of its own, its promotion
    // prices kept; this till's own holds never come in twice.
    void foreignHoldsComeInOwnOnesDoNot()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-tea"_s});
        session.park();
        QTRY_VERIFY(session.parked()[0].id.has_value());

        // Taken by its client reference while its answer is still on its way.
        m_service.script("POST", kBookings, {.times = 1, .applyFirst = true, .held = true});
        fill(session, {u"p-water"_s});
        session.park();
        QTRY_COMPARE(posts(), 2);
        QVERIFY(session.holdSaveRunning());

        TillOrder combo(9, QDateTime::currentDateTime());
        OrderLine latte = line(u"p-latte"_s);
        latte.promotionId = u"promo-breakfast"_s;
        // Below the latte's usual 2'800'000, so the check further down can tell a kept promotion
        // price from one taken from today's menu.
        latte.priceOverride = 2'200'000;
        combo.lines = {latte, line(u"p-orange-juice"_s)};
        const QString foreign = velktest::await(
            OrderRequests(ServiceClient(kHoldLocation))
                .createHold(reservation::holdFields(combo, u"u-other"_s, QDateTime::currentDateTimeUtc())));

        // The service now lists three holds: the tea, known here by its id, the water, known so
        // far only by its client reference, and the foreign one. Only the last may be added,
        // making three parked orders.
        velktest::await(session.loadHolds());
        QCOMPARE(session.parked().size(), 3);
        const TillOrder &arrived = session.parked()[2];
        QCOMPARE(arrived.id, std::optional(foreign));
        // Parked orders 1 and 2 and the active 3 are taken, so the arrival gets the next number
        // here, not the 9 it had on its own till.
        QCOMPARE(arrived.number, 4); // the active order holds 3
        QVERIFY(arrived.clientUuid != combo.clientUuid);
        QCOMPARE(arrived.lines[0].promotionId, std::optional(u"promo-breakfast"_s));
        QCOMPARE(arrived.lines[0].unitPrice(), 2'200'000);

        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!session.holdSaveRunning());
        // Now the water has its id as well. A further load must recognise all three holds by one
        // means or the other and add nothing.
        velktest::await(session.loadHolds());
        QCOMPARE(session.parked().size(), 3);
        QCOMPARE(session.unheldParkedCount(), 0);

        // Another till opening now takes all three, each once.
        TillSession other(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        // The second load is the actual check: holds taken in by the first are known by their ids
        // and are not added again.
        velktest::await(other.loadHolds());
        velktest::await(other.loadHolds());
        QCOMPARE(other.parked().size(), 3);
    }

    // Reopening a held order releases its hold once, at the service and in
    // the cached list; the swapped-out order stays on this till only.
    void reopeningReleasesOnce()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-tea"_s});
        session.park();
        QTRY_VERIFY(session.parked()[0].id.has_value());
        const QString holdId = *session.parked()[0].id;
        // Puts the hold into the cached list first. Without this load the check below, that the
        // list is empty after the release, would prove nothing.
        velktest::await(session.loadHolds());
        // Gives the active order a line, so that reopening has something to swap out. This samsa
        // order is then the single parked one, and it has no hold.
        fill(session, {u"p-samsa"_s});

        session.openParked(session.parked()[0].clientUuid);
        QCOMPARE(session.active().lines[0].product.id, u"p-tea"_s);
        QCOMPARE(session.parked().size(), 1);
        QCOMPARE(session.unheldParkedCount(), 1);
        QTRY_COMPARE(statusOf(holdId), u"cancelled"_s);
        QCOMPARE(patches(), 1);
        QVERIFY(OfflineStore::instance().lists().cached(u"holds"_s)->isEmpty());

        // Neither the cache nor the service may bring the reopened order back, and no second
        // release may be sent for it.
        velktest::await(session.loadHolds());
        QCOMPARE(session.parked().size(), 1);
        QCOMPARE(patches(), 1);
    }

    // When the till opens, a hold the cached list still has but the service
    // no longer does is parked from the cache and leaves once the refresh
    // succeeds.
    void staleHoldLeavesAfterTheRefresh()
    {
        const auto [gone, kept] = cacheTwoHoldsThenTakeOneUp();
        // Holding the answer opens a gap in which only the cache can have filled the parked list,
        // so the two stages of a load can be checked one after the other.
        m_service.script("GET", kBookings, {.times = 1, .applyFirst = true, .held = true});
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        // A QCoro task starts running when it is called and stops at its first wait. The cached
        // holds are therefore parked by the time this line returns, before anything has been
        // awaited.
        QCoro::Task<> loading = session.loadHolds();
        QCOMPARE(session.parked().size(), 2);
        QCOMPARE(session.parked()[0].id, std::optional(gone));
        // The first GET came from the earlier till's load in the helper. The held request has to
        // have arrived before it can be released.
        QTRY_COMPARE(m_service.count("GET", kBookings), 2);
        QCOMPARE(m_service.releaseHeld(), 1);
        velktest::await(std::move(loading));
        QCOMPARE(session.parked().size(), 1);
        QCOMPARE(session.parked()[0].id, std::optional(kept));
        // The active order is 1 and the two cached holds took 2 and 3. When the stale one leaves,
        // its number is not reused and the other is not renumbered.
        QCOMPARE(session.parked()[0].number, 3);
    }

    // Without the service the cached holds stay parked, and reopening one
    // says its hold was not released; it is released once the store is
    // back online.
    void offlineHolds()
    {
        const auto [gone, kept] = cacheTwoHoldsThenTakeOneUp();
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        // The tests that expect a retry once the store is back online start the session first;
        // those that only look at direct calls leave this out.
        session.start();
        m_service.setDown(true);
        // The failed sync tells the store that the service is gone. The load after it cannot
        // refresh, so both cached holds stay, including the one that was taken up elsewhere.
        velktest::await(OfflineStore::instance().syncNow());
        velktest::await(session.loadHolds());
        QCOMPARE(session.parked().size(), 2);

        QSignalSpy trouble(&session, &TillSession::holdTrouble);
        session.openParked(session.parked()[1].clientUuid);
        // The reopened order keeps the id of its hold. The release that failed needs it later, and
        // a load can recognise the hold by it while it is still booked.
        QCOMPARE(session.active().id, std::optional(kept));
        QTRY_COMPARE(trouble.size(), 1);
        QCOMPARE(trouble[0][0].toString(), tillMoneyL().holdNotReleased);
        QCOMPARE(statusOf(kept), u"booked"_s);

        m_service.setDown(false);
        velktest::await(OfflineStore::instance().syncNow());
        QTRY_COMPARE(statusOf(kept), u"cancelled"_s);
        // The hold another till took up leaves; the one reopened here does
        // not come back.
        QTRY_COMPARE(session.parked().size(), 0);
        QCOMPARE(session.active().id, std::optional(kept));
    }

    void saveAndRelease_data()
    {
        // The play names the course of events that the test body switches on. The two counts are
        // totals for the whole row, retries included, and trouble is the last message reported,
        // empty when there was none.
        QTest::addColumn<QString>("play");
        QTest::addColumn<int>("posts");
        QTest::addColumn<int>("patches");
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("heldInTheEnd");

        QTest::newRow("answered") << u"answered"_s << 1 << 0 << QString() << true;
        QTest::newRow("answered after a reopen") << u"reopened"_s << 1 << 1 << QString() << false;
        QTest::newRow("answered after the order left") << u"sent"_s << 1 << 1 << QString() << false;
        // Parking again while the first save is on its way must neither post a second hold nor
        // release the first: one POST and no PATCH, and the late answer goes to the order parked
        // again.
        QTest::newRow("parked again before the answer") << u"parkedTwice"_s << 1 << 0 << QString() << true;
        QTest::newRow("stored, the answer lost, then online") << u"lost"_s << 1 << 0 << QString() << true;
        // The counterpart of the row above. There the service kept the hold, and coming online
        // finds it by its client reference without posting; here nothing was kept, so a second
        // POST is needed.
        QTest::newRow("lost while nothing was stored, then online")
            << u"unsent"_s << 2 << 0 << QString() << true;
        QTest::newRow("refused") << u"refused"_s << 1 << 0 << tillMoneyL().holdParkedHereOnly << false;
        // The first PATCH is dropped and reported, and the second goes out once the store is
        // online again, which makes two attempts for one release.
        QTest::newRow("release unreachable, then online")
            << u"releaseLost"_s << 1 << 2 << tillMoneyL().holdNotReleased << false;
    }

    void saveAndRelease()
    {
        QFETCH(QString, play);
        QFETCH(int, posts);
        QFETCH(int, patches);
        QFETCH(QString, trouble);
        QFETCH(bool, heldInTheEnd);

        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        session.start();
        velktest::await(OfflineStore::instance().syncNow());
        // The spy is connected before the order is parked, so that it also records a message
        // raised while the save runs.
        QSignalSpy troubles(&session, &TillSession::holdTrouble);
        fill(session, {u"p-tea"_s});
        const QString uuid = session.active().clientUuid;

        // Scripts have to be in place before park(), as it starts the POST. applyFirst separates
        // "lost", where the hold is stored and only the answer is missing, from "unsent", where
        // the same dropped connection leaves nothing behind.
        if (play == u"reopened" || play == u"sent" || play == u"parkedTwice")
            m_service.script("POST", kBookings, {.times = 1, .applyFirst = true, .held = true});
        if (play == u"lost")
            m_service.script("POST", kBookings, {.drop = true, .times = 1, .applyFirst = true});
        if (play == u"unsent")
            m_service.script("POST", kBookings, {.drop = true, .times = 1});
        if (play == u"refused")
            m_service.script("POST", kBookings,
                             {.status = 422, .body = R"({"message":"Нельзя"})", .times = 1});
        session.park();
        // QFETCH has declared a local called posts, which hides the method of that name; this->
        // reaches the method. The expected number is 1 in every row at this stage, even where a
        // later retry makes it 2.
        QTRY_COMPARE(this->posts(), 1);

        // All of this happens before the answer is let go. releaseHeld() returning 1 confirms that
        // the save was still open while the order was reopened, sent or parked again.
        if (play == u"reopened" || play == u"sent" || play == u"parkedTwice") {
            session.openParked(uuid);
            // The order is closed as sent while its hold is still being saved. The late answer
            // then belongs to no order on this till, and the hold has to be released: the one
            // PATCH of this row.
            if (play == u"sent")
                session.update([&] { session.resetAfterSend(); });
            if (play == u"parkedTwice")
                session.park();
            QCOMPARE(m_service.releaseHeld(), 1);
        }
        QTRY_VERIFY(!session.holdSaveRunning());
        if (play == u"lost" || play == u"unsent") {
            // In both plays the till has no proof of a hold, so the order counts as unheld
            // although in "lost" the service does have one. Going offline and online again settles
            // which of the two it is.
            QCOMPARE(session.unheldParkedCount(), 1);
            offlineThenOnline();
        }
        if (play == u"refused")
            velktest::await(session.loadHolds()); // a refusal is not tried again
        if (play == u"releaseLost") {
            // The id is copied before reopening, because openParked() takes the order out of the
            // parked list. The script needs it to drop exactly the PATCH for this hold.
            QTRY_COMPARE(session.unheldParkedCount(), 0);
            const QString holdId = *session.parked()[0].id;
            m_service.script("PATCH", kBookings + u'/' + holdId, {.drop = true, .times = 1});
            session.openParked(uuid);
            QTRY_COMPARE(troubles.size(), 1);
            // The hold is still open at the service after the failed release, so the later count
            // of 0 can come only from the retry.
            QCOMPARE(openHoldsOf(uuid), 1);
            offlineThenOnline();
            QTRY_COMPARE(openHoldsOf(uuid), 0);
        }

        // Looks the order up by its client reference, since its place in the list is not fixed. A
        // hold taken in as a foreign one gets a new reference, so a match also shows that this is
        // the original order and not a copy read back from the service.
        const qsizetype parkedAt = [&] {
            for (qsizetype i = 0; i < session.parked().size(); ++i) {
                if (session.parked()[i].clientUuid == uuid)
                    return i;
            }
            // A lambda without a stated return type needs the same type in each return, so -1 is
            // written as qsizetype like the index.
            return qsizetype(-1);
        }();
        if (heldInTheEnd) {
            QVERIFY(parkedAt >= 0);
            QTRY_VERIFY(session.parked()[parkedAt].id.has_value());
            QCOMPARE(openHoldsOf(uuid), 1);
            QCOMPARE(statusOf(*session.parked()[parkedAt].id), u"booked"_s);
        } else {
            QTRY_COMPARE(openHoldsOf(uuid), 0);
        }
        // The totals are read last, after the waits above, so that a superfluous retry has had the
        // chance to show up in them.
        QCOMPARE(this->posts(), posts);
        QTRY_COMPARE(this->patches(), patches);
        QCOMPARE(troubles.isEmpty() ? QString() : troubles.last().at(0).toString(), trouble);
        if (!heldInTheEnd) {
            // Nothing lingers in the cache for another load to bring back.
            velktest::await(session.loadHolds());
            QVERIFY(std::none_of(session.parked().cbegin(), session.parked().cend(),
                                 [&](const TillOrder &order) { return order.id.has_value(); }));
        }
    }

    // Holds that cannot be read are skipped; a bad line costs only itself.
    void badHoldsAreSkipped()
    {
        // Two holds out of seven come in. h-b is refused whole for its guest count given as text,
        // though one of its lines is good, and h-d for a delivery that is a list; the third entry
        // has no id. h-c loses only the line with the unknown product.
        const QList<Json> holds = {
            heldJson("5"),
            heldJson(R"({"id":"h-a","preorder":"x"})"),
            heldJson(R"({"preorder":{"lines":[]}})"),
            heldJson(R"({"id":"h-b","preorder":{"lines":[5,{"productId":"p-tea"}],"guests":"many"}})"),
            heldJson(
                R"({"id":"h-c","guests":4,"tableId":"t-3","preorder":{"lines":[{"productId":"p-tea","guest":2},{"productId":"x"}],"discountPercent":10,"priority":true,"channel":"glovo","delivery":{"address":"Ул. 2","at":"2026-12-15T10:00:00.000Z"}}})"),
            heldJson(R"({"id":"h-d","preorder":{"lines":[{"productId":"p-water"}],"delivery":[]}})"),
            heldJson(R"({"id":"h-e"})"),
        };
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        const QList<TillOrder> added = session.applyHolds(holds);
        QCOMPARE(added.size(), 2);
        const TillOrder &order = added[0];
        QCOMPARE(order.id, std::optional(u"h-c"_s));
        // The preorder of h-c has no guest count, so the booking's 4 is used. The tabs follow the
        // lines instead: the tea belongs to guest 2, so two are open.
        QCOMPARE(order.guests, 4);
        QCOMPARE(order.guestTabs, 2);
        QCOMPARE(order.lines.size(), 1);
        QCOMPARE(order.table->id, u"t-3"_s);
        QCOMPARE(order.discountPercent, 10);
        QVERIFY(order.priority);
        QCOMPARE(order.source, std::optional(u"glovo"_s));
        QCOMPARE(order.delivery->address, u"Ул. 2"_s);
        QCOMPARE(order.delivery->name, QString());
        // Compared in UTC, so the check holds in whatever zone the tests run.
        QCOMPARE(order.delivery->at->toUTC(), QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        // A hold with no preorder at all is accepted, unlike one whose preorder is a text. It
        // becomes an empty order for one guest.
        QCOMPARE(added[1].id, std::optional(u"h-e"_s));
        QCOMPARE(added[1].guests, 1);
        QVERIFY(added[1].isEmpty());
        QCOMPARE(session.parked().size(), 2);
        // The same list again adds nothing, because both ids are now known and the other five are
        // refused as before.
        QCOMPARE(session.applyHolds(holds).size(), 0);
    }

    void banquetBody_data()
    {
        QTest::addColumn<int>("orderGuests");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("noteSent");

        // An order for one guest proposes ten for the banquet, while larger counts are proposed as
        // they are. Nothing prepaid sends null as the method although the record names a card, and
        // an empty note is sent as null too.
        QTest::newRow("one guest proposes ten, nothing prepaid")
            << 1 << 10 << qint64(0) << QString() << QByteArray("null") << QByteArray("null");
        QTest::newRow("four guests propose four, prepaid by card")
            << 4 << 4 << qint64(150'000) << u"У окна"_s << QByteArray(R"("card")")
            << QByteArray(R"("У окна")");
        // The smallest possible prepayment, 1 minor unit, already makes the method go out. The
        // border lies between 0 and 1, not at a whole currency unit.
        QTest::newRow("one minor unit prepaid names its method")
            << 2 << 2 << qint64(1) << QString() << QByteArray(R"("card")") << QByteArray("null");
    }

    // The banquet carries the form's booking and the order as its preorder;
    // once stored, the till starts afresh.
    void banquetBody()
    {
        QFETCH(int, orderGuests);
        QFETCH(int, proposed);
        QFETCH(qint64, prepaid);
        QFETCH(QString, note);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, noteSent);

        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-plov"_s, u"p-tea"_s});
        QVERIFY(session.setGuestCount(orderGuests));
        QCOMPARE(session.proposedBanquetGuests(), proposed);
        // Read before saving, since a stored banquet replaces the active order with an empty one
        // under the next number.
        const qint64 total = session.active().total();
        const int number = session.active().number;
        // The booking's 30 guests are kept apart from the order's own count: the body carries 30
        // at the top and orderGuests inside the preorder.
        const BanquetRecord booked{.guests = 30,
                                   .name = u"Алиевы"_s,
                                   .note = note,
                                   .phone = u"+998901234567"_s,
                                   .prepaid = prepaid,
                                   .prepaidMethod = u"card"_s,
                                   .startsAt = QDateTime(QDate(2026, 12, 31), QTime(19, 0), Qt::UTC),
                                   .table = m_menu->tables[0]};
        // An empty optional means the banquet was stored; otherwise it holds the text to show, as
        // banquetFailures checks.
        QCOMPARE(velktest::await(session.saveBanquet(booked)), std::optional<QString>());
        QVERIFY(session.active().isEmpty());
        QCOMPARE(session.active().number, number + 1);

        const Json body = m_service.logFor("POST", kBookings).at(0).json();
        QCOMPARE(keyOrder(body), (QStringList{u"guestName"_s, u"guestPhone"_s, u"guests"_s, u"startsAt"_s,
                                              u"tableId"_s, u"note"_s, u"preorder"_s, u"prepaid"_s,
                                              u"prepaidMethod"_s, u"userId"_s, u"locationId"_s, u"kind"_s}));
        QCOMPARE(dumped(body["kind"]), QByteArray(R"("banquet")"));
        QCOMPARE(dumped(body["guests"]), QByteArray("30"));
        QCOMPARE(dumped(body["startsAt"]), QByteArray(R"("2026-12-31T19:00:00.000Z")"));
        QCOMPARE(dumped(body["prepaid"]), dumped(Json(prepaid)));
        QCOMPARE(dumped(body["prepaidMethod"]), method);
        QCOMPARE(dumped(body["note"]), noteSent);
        // Unlike the preorder of a hold, this one has neither clientId nor priority. A change to
        // code that builds both should keep the two key lists apart.
        QCOMPARE(keyOrder(body["preorder"]),
                 (QStringList{u"lines"_s, u"guests"_s, u"discountPercent"_s, u"discountAmount"_s,
                              u"discountName"_s, u"total"_s}));
        QCOMPARE(dumped(body["preorder"]["guests"]), dumped(Json(orderGuests)));
        QCOMPARE(dumped(body["preorder"]["total"]), dumped(Json(total)));
    }

    void banquetFailures_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("toast");
        QTest::newRow("the service down") << true << l().banquetOnlineOnly;
        QTest::newRow("refused with its text") << false << u"Стол занят"_s;
    }

    // A banquet that was not stored leaves the order as it was; nothing is
    // queued to try later.
    void banquetFailures()
    {
        QFETCH(bool, down);
        QFETCH(QString, toast);

        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-plov"_s, u"p-tea"_s});
        const QString uuid = session.active().clientUuid;
        m_service.setDown(down);
        // The refusal is scripted in both rows but is reached only when the service is up. With
        // the service down the till reports its own text; otherwise the message comes out of the
        // answer's body.
        m_service.script("POST", kBookings, {.status = 409, .body = R"({"message":"Стол занят"})"});
        const BanquetRecord booked{
            .guests = 10, .name = u"Алиевы"_s, .startsAt = QDateTime::currentDateTime()};
        QCOMPARE(velktest::await(session.saveBanquet(booked)), std::optional(toast));
        QCOMPARE(session.active().clientUuid, uuid);
        QCOMPARE(session.active().lines.size(), 2);
        // An entry left in the outbox could book the banquet later, after the cashier was told
        // that it had failed.
        QVERIFY(OfflineStore::instance().outbox().pending().isEmpty());
    }

    // An order set aside by a change of user, or swapped out by a reopened
    // one, has no hold even when it was reopened from one: leaving would
    // lose it.
    void setAsideOrdersHaveNoHold()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-tea"_s});
        session.park();
        // Waits until the hold is saved, so that the order is reopened with an id and the case of
        // an id without a live hold really comes about.
        QTRY_COMPARE(session.unheldParkedCount(), 0);
        session.openParked(session.parked()[0].clientUuid);
        QVERIFY(session.active().id.has_value());
        session.changeUser(RosterUser{.id = u"u-other"_s, .name = u"Другой"_s});
        QCOMPARE(session.parked().size(), 1);
        // The tea order goes back to the parked list still carrying its id, yet its hold has been
        // released. Counting parked orders without an id would give 0 here, so the count cannot
        // rest on the id alone.
        QCOMPARE(session.unheldParkedCount(), 1);

        fill(session, {u"p-samsa"_s});
        session.park();
        QTRY_VERIFY(!session.holdSaveRunning());
        fill(session, {u"p-water"_s});
        // Entry 1 is the samsa order, which has a hold. Opening it swaps the water out, leaving
        // tea and water parked without one, and the two releases are those of the tea and the
        // samsa.
        session.openParked(session.parked()[1].clientUuid);
        QCOMPARE(session.unheldParkedCount(), 2);
        QTRY_COMPARE(patches(), 2);
    }

    // A banquet from the orders board becomes the active order with its
    // prepayment and guest name; lines whose products are gone are counted;
    // the active order is parked on this till only.
    void openingABanquet()
    {
        TillSession session(tillContext(), ServiceClient(kHoldLocation), holdCashier());
        fill(session, {u"p-water"_s});
        const Json banquet =
            heldJson(R"({"id":"res-9","guestName":"Алиевы","prepaid":150000,"guests":20,"tableId":"t-10",
            "preorder":{"guests":12,"discountPercent":5,"lines":[
              {"productId":"p-plov","quantity":3,"guest":2},{"productId":"p-deleted-1"},{"productId":"p-deleted-2"},
              {"productId":"p-tea","quantity":2}]}})");
        // The result counts the lines whose products are gone, here p-deleted-1 and p-deleted-2.
        // It is an optional because 0 would mean that everything was found, while an empty one
        // means the banquet could not be read.
        QCOMPARE(session.openBanquet(banquet), std::optional(2));
        const TillOrder &order = session.active();
        QCOMPARE(order.banquetId, std::optional(u"res-9"_s));
        QCOMPARE(order.prepaid, 150'000);
        // The preorder's 12 guests win over the booking's 20. The booking's count is used only
        // when the preorder has none, as for h-c in badHoldsAreSkipped.
        QCOMPARE(order.guests, 12);
        QCOMPARE(order.guestTabs, 2);
        QCOMPARE(order.discountPercent, 5);
        QCOMPARE(order.table->id, u"t-10"_s);
        // Lines with a promotionKind are left out of the count, so the plov and the tea give 2
        // whether or not a promotion has added a line.
        const auto stored = std::count_if(order.lines.cbegin(), order.lines.cend(),
                                          [](const OrderLine &each) { return !each.promotionKind; });
        QCOMPARE(stored, 2);
        QCOMPARE(order.displayName({l().banquet, l().orderNumber}), u"Банкет: Алиевы"_s);
        QCOMPARE(session.parked().size(), 1);
        QCOMPARE(session.parked()[0].lines[0].product.id, u"p-water"_s);
        // The water order was swapped out, not parked by the cashier, so no hold is posted for it
        // and it counts as unheld.
        QCOMPARE(session.unheldParkedCount(), 1);
        QCOMPARE(session.currentGuest(), 1);

        // One that cannot be read changes nothing.
        const quint64 revision = session.revision();
        QCOMPARE(session.openBanquet(heldJson(R"({"id":"res-10","preorder":[]})")), std::optional<int>());
        QCOMPARE(session.revision(), revision);
        QCOMPARE(session.active().banquetId, std::optional(u"res-9"_s));
    }
};

VELK_TEST(TillHoldsTest)
#include "till_holds_test.moc"
