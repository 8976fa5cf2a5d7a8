// The orders board at a busy location: 2 000 active orders of 3 items, 200
// sales waiting in the outbox and 20 the service refused, at 1280 x 800.
// Measured: the board's first frame from the moment it is made and pushed;
// one store notification after an order changed, from the notification until
// the window has drawn the orders tab again; the 30-second repaint, from the
// clock's tick until drawn. The orders come from the stand-in on loopback;
// the requests themselves are not timed. Time is the test clock's, so the
// countdowns move only when the benchmark moves them.

#include "await.h"
#include "bench_stats.h"
#include "device_stores.h"
#include "signed_in_stand_in.h"
#include "timed_window.h"

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/board/orders_board.h"
#include "floor/ui/board/orders_screen.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <functional>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;

namespace {

constexpr int kRounds = 21;
constexpr int kWarmup = 3;
constexpr int kFirstFrames = 7;
constexpr int kOrders = 2000;
constexpr int kPending = 200;
constexpr int kRefused = 20;
const QString kLocation = QStringLiteral("loc-center");

void addOrders(standin::StandIn &service, const QDateTime &now)
{
    static const char *const statuses[] = {"new", "in_progress", "ready"};
    standin::Json &orders = service.state()["orders"];
    orders = standin::Json::array();
    for (int i = 0; i < kOrders; ++i) {
        standin::Json items = standin::Json::array();
        for (int k = 0; k < 3; ++k)
            items.push_back({{"id", "i-" + std::to_string(i) + "-" + std::to_string(k)},
                             {"name", k == 0   ? "Плов"
                                      : k == 1 ? "Чай зелёный"
                                               : "Самса"},
                             {"quantity", 1 + k},
                             {"cookTimeMinutes", 5 + 5 * k}});
        standin::Json order{
            {"id", "ord-" + std::to_string(i)},
            {"locationId", kLocation.toStdString()},
            {"number", 1000 + i},
            {"status", statuses[i % 3]},
            {"createdAt", now.addSecs(-60 * (i % 40)).toString(Qt::ISODateWithMs).toStdString()},
            {"items", items},
            {"total", 4500000 + i * 100},
            {"prepaid", 0},
            {"paid", false}};
        if (i % 7 == 0)
            order["tableName"] = std::to_string(1 + i % 30);
        if (i % 11 == 0)
            order["priority"] = true;
        orders.push_back(order);
    }
}

standin::Json sale(const std::string &uuid, int n)
{
    return {{"clientUuid", uuid},
            {"locationId", kLocation.toStdString()},
            {"cashierId", "u-cashier"},
            {"total", 1800000 + n * 100},
            {"lines", standin::Json::array({{{"productId", "p-samsa"}, {"quantity", 3}}})}};
}

// What the outbox holds: 20 sales the service refused, then 200 it cannot
// take yet (a 503 keeps them waiting, and every flush tries them again).
bool fillOutbox(standin::StandIn &service, Outbox &outbox)
{
    service.script("POST", QStringLiteral("/api/orders"),
                   {.status = 422, .body = R"({"message":"Смена закрыта"})", .times = kRefused});
    for (int i = 0; i < kRefused; ++i)
        outbox.enqueueOrder(sale("bench-refused-" + std::to_string(i), i));
    while (!outbox.entries().isEmpty() || outbox.flushing())
        velktest::await(outbox.flush());
    service.script("POST", QStringLiteral("/api/orders"), {.status = 503});
    for (int i = 0; i < kPending; ++i)
        outbox.enqueueOrder(sale("bench-pending-" + std::to_string(i), i));
    velktest::await(outbox.flush());
    return outbox.pendingCount() == kPending && outbox.rejected().size() == kRefused;
}

void waitForLoad(const OrdersScreen &screen)
{
    QElapsedTimer waited;
    waited.start();
    while (screen.board().loading() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::TestClock clock;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    clock.setNow(now);
    platform::Clock::setInstance(&clock);
    bench::DeviceStores device;
    standin::StandIn service;
    if (!bench::signedInStandIn(service, kLocation))
        return 1;
    addOrders(service, now);
    OfflineStore &store = OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    velktest::await(store.feed().refreshOrders());
    if (!fillOutbox(service, store.outbox())) {
        std::fprintf(stderr, "the outbox did not hold %d waiting and %d refused sales\n", kPending, kRefused);
        return 1;
    }

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1280, 800);
    double drawnMs = 0;
    window.drawn = [&timer, &drawnMs] {
        if (drawnMs == 0)
            drawnMs = double(timer.nsecsElapsed()) / 1e6;
    };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    window.show();
    const RosterUser user{.id = QStringLiteral("u-cashier"),
                          .name = QStringLiteral("Тимур Юсупов"),
                          .role = QStringLiteral("cashier"),
                          .permissions = {QStringLiteral("order.pay")},
                          .accessTypes = {QStringLiteral("till")}};
    std::printf("orders board: %d active orders of 3 items, %d waiting, %d refused, window 1280x800\n",
                kOrders, kPending, kRefused);

    // The first frame: the board made and pushed, until the window drew it.
    std::vector<double> first;
    for (int i = 0; i < 1 + kFirstFrames; ++i) {
        drawnMs = 0;
        timer.start();
        auto *screen = new OrdersScreen(ServiceClient(kLocation), user, 0);
        navigator->push(screen);
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (ms < 0) {
            std::fprintf(stderr, "the board was not drawn\n");
            return 1;
        }
        if (i > 0)
            first.push_back(ms);
        waitForLoad(*screen);
        navigator->popFrom(screen);
        QCoreApplication::processEvents();
    }
    std::printf("first frame: median %.3f ms (budget <= 150 ms)\n", bench::median(first));

    // The board that stays, its first load over.
    auto *screen = new OrdersScreen(ServiceClient(kLocation), user, 0);
    navigator->push(screen);
    waitForLoad(*screen);
    QCoreApplication::processEvents();

    // A store notification after one order's status changed: the timer
    // starts before the board hears it, as slots run in the order they were
    // connected and the board connected after this.
    static const char *const statuses[] = {"new", "in_progress", "ready"};
    QObject::connect(&store.feed(), &OrdersFeed::changed, [&timer, &drawnMs] {
        drawnMs = 0;
        timer.start();
    });
    std::vector<double> notified;
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        service.state()["orders"][size_t(i % kOrders)]["status"] = statuses[(i + 1) % 3];
        velktest::await(store.feed().refreshOrders());
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (i >= kWarmup && ms >= 0)
            notified.push_back(ms);
    }
    const double notifiedMs = bench::median(notified);
    std::printf("store notification: median %.3f ms (budget <= 16 ms)\n", notifiedMs);

    // The 30-second repaint: the test clock moves on and the board's timer
    // fires within the advance.
    std::vector<double> ticks;
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        QCoreApplication::processEvents();
        drawnMs = 0;
        timer.start();
        clock.advance(OrdersBoard::kRepaintMs);
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (i >= kWarmup && ms >= 0)
            ticks.push_back(ms);
    }
    const double tickMs = bench::median(ticks);
    std::printf("30-second repaint: median %.3f ms (budget <= 16 ms)\n", tickMs);

    std::printf("orders_board: %.3f ms (budget <= 16 ms)\n", std::max(notifiedMs, tickMs));
    navigator->popFrom(screen);
    store.clear();
    platform::Clock::setInstance(nullptr);
    return 0;
}
