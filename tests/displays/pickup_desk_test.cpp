#include "board_test_ground.h"
#include "counter_orders.h"
#include "test_main.h"

#include "core/service/service_client.h"
#include "displays/pickup_desk.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"
#include "sync/lenient_json.h"
#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::displays;
using namespace Qt::StringLiterals;

namespace {

QStringList idsOf(const QList<Json> &orders)
{
    QStringList out;
    for (const Json &order : orders)
        out.append(lenient::text(order, "id").value_or(QString()));
    return out;
}

QStringList boardIds(const QList<BoardNumber> &numbers)
{
    QStringList out;
    for (const BoardNumber &number : numbers)
        out.append(number.id + (number.isReady ? u"+"_s : u"-"_s));
    return out;
}

} // namespace

// The pickup screen's logic against the stand-in over loopback, on the test
// clock, with a recording player for its chime and the toasts written down.
class PickupDeskTest : public QObject
{
    Q_OBJECT

    BoardTestGround m_ground;
    std::unique_ptr<PickupDesk> m_desk;
    RecordingSoundPlayer m_sounds;
    QStringList m_said; // "! <error>" or "ok <text> [<action>]"
    std::function<void()> m_action;

    OfflineStore &store() { return OfflineStore::instance(); }
    Json &boardSettings() { return m_ground.service->state()["boards"][0]["settings"]; }

    PickupSeam seam()
    {
        return {
            .toast =
                [this](QString text, bool error, QString label, std::function<void()> action) {
                    m_said.append((error ? u"! "_s : u"ok "_s) + text +
                                  (label.isEmpty() ? QString() : u" ["_s + label + u']'));
                    m_action = std::move(action);
                },
            .audio = [this]() -> SoundPlayer * { return &m_sounds; },
            .releaseAudio = {},
        };
    }

    // The store has read the stand-in's menu and orders; the desk opens.
    void open()
    {
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        velktest::await(store().feed().refreshOrders());
        m_desk = std::make_unique<PickupDesk>(store(), ServiceClient(BoardTestGround::location()),
                                              BoardTestGround::cashier(), seam());
        m_desk->start();
        waitForRefresh();
        m_said.clear();
        m_sounds.played.clear();
    }

    // The live refresh's run has ended.
    void waitForRefresh() { QTRY_VERIFY(m_desk->liveRefresh() && !m_desk->liveRefresh()->isRefreshing()); }

    void fetch() { velktest::await(store().feed().refreshOrders()); }

    Json shownOrder(const QString &id)
    {
        for (const Json &order : m_desk->orders())
            if (lenient::text(order, "id") == id)
                return order;
        return Json();
    }

    QStringList queued()
    {
        QStringList out;
        for (const Json &entry : store().outbox().entries())
            out.append(lenient::text(entry, "_kind").value_or(QString()) + u' ' +
                       lenient::text(entry, "orderId").value_or(QString()) + u' ' +
                       lenient::text(entry, "status").value_or(QString()));
        return out;
    }

    void deliverAll()
    {
        for (int i = 0; i < 3 && !store().outbox().entries().empty(); ++i)
            velktest::await(store().outbox().flush());
    }

private slots:
    void init()
    {
        QVERIFY(m_ground.up());
        m_said.clear();
        m_sounds = RecordingSoundPlayer();
        m_action = {};
    }

    void cleanup()
    {
        m_desk.reset();
        m_ground.down();
    }

    // What is ready when the screen opens was ready before: no chime, no
    // call, and each is timed from the opening. The halves and the board
    // hold counter orders only; a table's order is nowhere, and its turning
    // ready is not heard.
    void firstTakeIsSilentAndTablesStayOut()
    {
        standin::StandIn &service = *m_ground.service;
        for (const char *id : {"r-1", "r-2", "r-3"})
            placeCounterOrder(service, id, 30 + int(id[2] - '0'), "ready", true);
        placeCounterOrder(service, "c-1", 40, "in_progress", false);
        standin::Json &table = placeCounterOrder(service, "t-1", 50, "new", true);
        table["tableId"] = "t-2";
        const QDateTime opened = m_ground.clock->now();
        open();
        QVERIFY(m_sounds.played.isEmpty());
        QCOMPARE(idsOf(m_desk->ready()), (QStringList{u"r-1"_s, u"r-2"_s, u"r-3"_s}));
        QCOMPARE(idsOf(m_desk->cooking()), QStringList{u"c-1"_s});
        for (const QString &id : {u"r-1"_s, u"r-2"_s, u"r-3"_s})
            QCOMPARE(m_desk->readySince(id), std::optional(opened));
        QVERIFY(m_desk->live());
        QVERIFY(m_desk->loaded());

        m_ground.clock->advance(5'000);
        standInOrder(service, "t-1")->operator[]("status") = "ready";
        fetch();
        QVERIFY(m_sounds.played.isEmpty());
        QVERIFY(!m_desk->orders().isEmpty());
        QVERIFY(shownOrder(u"t-1"_s).is_null());
        QCOMPARE(boardIds(m_desk->boardOrders()), (QStringList{u"r-1+"_s, u"r-2+"_s, u"r-3+"_s, u"c-1-"_s}));
    }

    // The first take reads the store's kept feed; an order the screen's own
    // first read then brings as ready, not ready in the kept feed, chimes.
    void readyAtTheFirstFetchChimes()
    {
        placeCounterOrder(*m_ground.service, "o-1", 12, "in_progress", true);
        velktest::await(store().start(BoardTestGround::location()));
        velktest::await(store().sync());
        fetch();
        standInOrder(*m_ground.service, "o-1")->operator[]("status") = "ready";
        m_desk = std::make_unique<PickupDesk>(store(), ServiceClient(BoardTestGround::location()),
                                              BoardTestGround::cashier(), seam());
        m_desk->start();
        QCOMPARE(idsOf(m_desk->cooking()), QStringList{u"o-1"_s});
        QTRY_COMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
        QCOMPARE(m_sounds.played, QStringList{u"sounds/board-chime.wav"_s});
    }

    // Two orders ready in one notification in board mode: one chime, and
    // the call shows the later one in the feed's order for flashSeconds.
    // With the call off the chime still sounds and nothing is called.
    void boardModeCallsTheLastNewlyReady_data()
    {
        QTest::addColumn<bool>("flash");
        QTest::newRow("call") << true;
        QTest::newRow("call off") << false;
    }
    void boardModeCallsTheLastNewlyReady()
    {
        QFETCH(bool, flash);
        boardSettings()["flash"] = flash;
        boardSettings()["flashSeconds"] = 6;
        placeCounterOrder(*m_ground.service, "o-1", 35, "in_progress", true);
        placeCounterOrder(*m_ground.service, "o-2", 36, "new", true);
        open();
        m_desk->setBoardMode(true);
        QVERIFY(m_desk->boardRepainting());
        for (const char *id : {"o-1", "o-2"})
            standInOrder(*m_ground.service, id)->operator[]("status") = "ready";
        fetch();
        QCOMPARE(m_sounds.played, QStringList{u"sounds/board-chime.wav"_s});
        if (!flash) {
            QCOMPARE(m_desk->flashNumber(), std::nullopt);
            return;
        }
        QCOMPARE(m_desk->flashNumber(), std::optional(u"036"_s));
        m_ground.clock->advance(5'900);
        QCOMPARE(m_desk->flashNumber(), std::optional(u"036"_s));
        m_ground.clock->advance(200);
        QCOMPARE(m_desk->flashNumber(), std::nullopt);
        // Out of board mode a new ready order chimes and calls nothing.
        m_desk->setBoardMode(false);
        QVERIFY(!m_desk->boardRepainting());
        placeCounterOrder(*m_ground.service, "o-3", 37, "ready", true);
        fetch();
        QCOMPARE(m_sounds.played.size(), 2);
        QCOMPARE(m_desk->flashNumber(), std::nullopt);
    }

    // A ready number leaves the board autoHideMinutes after the screen first
    // saw it ready, at the first repaint after (the board repaints every
    // 20 s), and stays in the ready half; with 0 it stays on the board.
    void autoHide_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("gone");
        QTest::newRow("ten minutes") << 10 << true;
        QTest::newRow("only after hand-out") << 0 << false;
    }
    void autoHide()
    {
        QFETCH(int, minutes);
        QFETCH(bool, gone);
        boardSettings()["autoHideMinutes"] = minutes;
        m_ground.clock->setNow(QDateTime(QDate(2026, 3, 2), QTime(7, 0), Qt::UTC)); // 12:00 in Tashkent
        placeCounterOrder(*m_ground.service, "o-1", 35, "ready", true);
        open();
        m_desk->setBoardMode(true);
        int repaints = 0;
        connect(m_desk.get(), &PickupDesk::changed, this, [&] { ++repaints; });
        QStringList seen;
        connect(m_desk.get(), &PickupDesk::changed, this, [&] { seen = boardIds(m_desk->boardOrders()); });
        m_ground.clock->advance(10 * 60'000);
        QCOMPARE(seen, QStringList{u"o-1+"_s}); // 12:10 is not yet past
        m_ground.clock->advance(20'000);
        QCOMPARE(seen, gone ? QStringList() : QStringList{u"o-1+"_s});
        QVERIFY(repaints >= 31);
        QCOMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
    }

    // An unpaid order is not handed out: only the toast, with the padded
    // number, and nothing queued.
    void unpaidHandOutOnlyWarns()
    {
        placeCounterOrder(*m_ground.service, "o-1", 35, "ready", false);
        open();
        velktest::await(m_desk->handOut(shownOrder(u"o-1"_s)));
        QCOMPARE(m_said, QStringList{u"! Заказ № 035 не оплачен. Сначала примите оплату в «Заказах»"_s});
        QVERIFY(store().outbox().entries().empty());
        QCOMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
    }

    // Without the service a hand-out leaves the ready half at once; its
    // undo brings the order back as ready, and it chimes. Both changes wait
    // in the outbox and reach the service in order once it is back, each
    // with its entry's clientUuid and the cashier.
    void offlineHandOutAndUndoKeepBothWrites()
    {
        placeCounterOrder(*m_ground.service, "o-1", 35, "ready", true);
        open();
        m_ground.service->setDown(true);
        velktest::await(m_desk->handOut(shownOrder(u"o-1"_s)));
        QVERIFY(m_desk->ready().isEmpty());
        QCOMPARE(m_said, QStringList{u"ok № 035 выдан [Вернуть]"_s});
        QCOMPARE(queued(), QStringList{u"order_status o-1 completed"_s});
        QVERIFY(m_action);
        QVERIFY(m_sounds.played.isEmpty());

        m_action();
        QTRY_COMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
        QCOMPARE(m_sounds.played, QStringList{u"sounds/board-chime.wav"_s});
        QCOMPARE(queued(), (QStringList{u"order_status o-1 completed"_s, u"order_status o-1 ready"_s}));
        const QStringList uuids = store().outbox().queuedIds();

        m_ground.service->setDown(false);
        deliverAll();
        const QList<standin::Request> sent = m_ground.service->logFor("POST", u"/api/orders/o-1/status"_s);
        QCOMPARE(sent.size(), 2);
        const QStringList statuses{u"completed"_s, u"ready"_s};
        for (int i = 0; i < 2; ++i) {
            const Json body = sent[i].json();
            QCOMPARE(json::toText(body.value("status", Json())), statuses[i]);
            QCOMPARE(json::toText(body.value("clientUuid", Json())), uuids[i]);
            QCOMPARE(json::toText(body.value("userId", Json())), u"u-cashier"_s);
        }
        QCOMPARE(standInOrder(*m_ground.service, "o-1")->value("status", std::string()), "ready");
        fetch();
        QCOMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
    }

    // Online, the hand-out reaches the service, the order leaves, and the
    // undo puts it back at the service.
    void handOutAndUndoOnline()
    {
        placeCounterOrder(*m_ground.service, "o-1", 1234, "ready", true);
        open();
        velktest::await(m_desk->handOut(shownOrder(u"o-1"_s)));
        QCOMPARE(m_said, QStringList{u"ok № 1234 выдан [Вернуть]"_s});
        deliverAll();
        fetch();
        QCOMPARE(standInOrder(*m_ground.service, "o-1")->value("status", std::string()), "completed");
        QVERIFY(m_desk->ready().isEmpty());
        m_action();
        deliverAll();
        fetch();
        QCOMPARE(standInOrder(*m_ground.service, "o-1")->value("status", std::string()), "ready");
        QCOMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
        QCOMPARE(m_sounds.played, QStringList{u"sounds/board-chime.wav"_s});
    }

    // The chime plays the chosen sound: a built-in asset, the uploaded file's
    // address, or nothing; what still sounds is stopped first.
    void chimeSound_data()
    {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("soundUrl");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("bell") << u"bell"_s << QString() << QStringList{u"sounds/board-bell.wav"_s};
        QTest::newRow("none") << u"none"_s << QString() << QStringList();
        QTest::newRow("custom") << u"custom"_s << u"https://cdn.example/ding.mp3"_s
                                << QStringList{u"https://cdn.example/ding.mp3"_s};
        QTest::newRow("custom without a file")
            << u"custom"_s << QString() << QStringList{u"sounds/board-chime.wav"_s};
    }
    void chimeSound()
    {
        QFETCH(QString, sound);
        QFETCH(QString, soundUrl);
        QFETCH(QStringList, played);
        boardSettings()["sound"] = sound.toStdString();
        if (!soundUrl.isEmpty())
            boardSettings()["soundUrl"] = soundUrl.toStdString();
        placeCounterOrder(*m_ground.service, "o-1", 5, "new", true);
        open();
        standInOrder(*m_ground.service, "o-1")->operator[]("status") = "ready";
        fetch();
        QCOMPARE(m_sounds.played, played);
        QCOMPARE(m_sounds.urlStops, 1);
    }

    // After close nothing is taken, no refresh runs and no toast shows.
    void closeStopsEverything()
    {
        placeCounterOrder(*m_ground.service, "o-1", 35, "ready", true);
        open();
        m_desk->setBoardMode(true);
        m_desk->close();
        QVERIFY(m_desk->liveRefresh()->isStopped());
        QVERIFY(!m_desk->boardRepainting());
        placeCounterOrder(*m_ground.service, "o-2", 36, "ready", true);
        fetch();
        QCOMPARE(idsOf(m_desk->ready()), QStringList{u"o-1"_s});
        QVERIFY(m_sounds.played.isEmpty());
        velktest::await(m_desk->handOut(shownOrder(u"o-1"_s)));
        QVERIFY(m_said.isEmpty());
    }
};

VELK_TEST(PickupDeskTest)

#include "pickup_desk_test.moc"
