// The kitchen display at a busy kitchen: 300 active orders of 4 dishes
// (modifiers on a quarter of them, notes on a tenth), at 1920 x 1080.
// Measured: the one-second repaint with nothing changed, from the clock's
// tick until the window has drawn; a store notification after one dish
// changed, from the notification until drawn; the dishes view's repaint.
// The orders come from the stand-in on loopback; the requests themselves are
// not timed. Time is the test clock's.

#include "await.h"
#include "bench_stats.h"
#include "device_stores.h"
#include "signed_in_stand_in.h"
#include "timed_window.h"

#include "core/json.h"
#include "core/service/service_client.h"
#include "kit/navigator.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/ui/kds_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kitchen;
using namespace velk::kit;

namespace {

// Samples kept for each series. The loops run kWarmup passes more, 24 in all, and drop the first
// three.
constexpr int kRounds = 21;
constexpr int kWarmup = 3;
constexpr int kOrders = 300;
constexpr int kDishes = 4;
const QString kLocation = QStringLiteral("loc-center");

void addOrders(standin::StandIn &service, const QDateTime &now)
{
    static const char *const products[] = {"p-plov", "p-lagman", "p-samsa", "p-shashlik", "p-tea", "p-latte"};
    standin::Json &orders = service.state()["orders"];
    orders = standin::Json::array();
    int dish = 0;
    for (int i = 0; i < kOrders; ++i) {
        standin::Json lines = standin::Json::array();
        // The dish counter runs on across orders. With four dishes an order, dish % 4 is 0 just
        // for the first line, so each order has its modifiers there, while the notes fall on
        // different lines: dish 0 is in order 0, dish 10 is the third line of order 2.
        for (int k = 0; k < kDishes; ++k, ++dish) {
            standin::Json line{{"id", "i-" + std::to_string(i) + "-" + std::to_string(k)},
                               {"productId", products[(i + k) % 6]},
                               {"quantity", 1 + k % 2},
                               {"unitPrice", 100},
                               {"status", k == 0 && i % 3 == 0 ? "in_progress" : "new"},
                               {"guest", 1 + k % 2}};
            // One modifier name is listed twice on purpose of load: the display receives a
            // repeated name as well as distinct ones.
            if (dish % 4 == 0)
                line["modifiers"] = standin::Json::array(
                    {{{"name", "Без лука"}}, {{"name", "Острый"}}, {{"name", "Без лука"}}});
            if (dish % 10 == 0)
                line["note"] = "Побыстрее, гость торопится";
            lines.push_back(line);
        }
        // Ages run from 0 to 39 minutes before the given time and then start over, so order 45 is
        // 5 minutes old. Every third order has a table; the others carry an empty value.
        standin::Json order{
            {"id", "ord-" + std::to_string(i)},
            {"locationId", kLocation.toStdString()},
            {"number", 1000 + i},
            {"status", "new"},
            {"tableId", i % 3 == 0 ? standin::Json("t-2") : standin::Json()},
            {"cashierId", "u-cashier"},
            {"createdAt", now.addSecs(-60 * (i % 40)).toString(Qt::ISODateWithMs).toStdString()},
            {"lines", lines},
            {"total", 4500000},
            {"paid", false}};
        // Orders 0, 11, 22 and on to 297 are marked, 28 of them. The rest lack the key altogether.
        if (i % 11 == 0)
            order["priority"] = true;
        orders.push_back(order);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::TestClock clock;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    clock.setNow(now);
    // Installed before the store and the display are created, so both start on the test time.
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

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1920, 1080);
    double drawnMs = 0;
    // A drawnMs of zero means a draw is awaited. Only the first draw after a reset is recorded;
    // later ones leave the figure alone until someone sets it back to zero.
    window.drawn = [&timer, &drawnMs] {
        if (drawnMs == 0)
            drawnMs = double(timer.nsecsElapsed()) / 1e6;
    };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    window.show();
    auto *screen = new KdsScreen(ServiceClient(kLocation));
    navigator->push(screen);
    QElapsedTimer waited;
    waited.start();
    // Waits for all the cards and for the board page, handling events in slices of up to 5 ms, and
    // gives up after ten seconds.
    while ((screen->desk().cards().size() < kOrders || screen->mainPage() != QStringLiteral("board")) &&
           waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Any other count ends the run, because medians over a different load could not be compared
    // with the budgets.
    if (screen->desk().cards().size() != kOrders) {
        std::fprintf(stderr, "the display did not show %d cards\n", kOrders);
        return 1;
    }
    std::printf("kds board: %d active orders of %d dishes, window 1920x1080\n", kOrders, kDishes);

    // Used for the board and again for the dishes view; it measures whichever is showing.
    const auto ticks = [&] {
        std::vector<double> out;
        for (int i = 0; i < kWarmup + kRounds; ++i) {
            // Lets leftover events finish first, so a paint still pending from the last pass is
            // not taken for this tick's.
            QCoreApplication::processEvents();
            drawnMs = 0;
            timer.start();
            // Moves the test clock by one tick, so no real second is waited for. The duration
            // itself comes from QElapsedTimer, which runs on real time.
            clock.advance(KdsDesk::kTickMs);
            const double ms = bench::TimedWindow::untilDrawn(drawnMs);
            if (i >= kWarmup && ms >= 0)
                out.push_back(ms);
        }
        return bench::median(out);
    };
    const double tickMs = ticks();
    std::printf("one-second repaint: median %.3f ms (budget <= 8 ms)\n", tickMs);

    // One dish changed at the service, read back: the timer starts when the
    // feed tells, before the display hears it.
    QObject::connect(&store.feed(), &OrdersFeed::changed, [&timer, &drawnMs] {
        // Runs at each signal. If the feed tells more than once, the measurement starts over from
        // the latest.
        drawnMs = 0;
        timer.start();
    });
    static const char *const states[] = {"new", "in_progress", "ready"};
    std::vector<double> notified;
    for (int i = 0; i < kWarmup + kRounds; ++i) {
        // Writes to the second line of a different order each pass, orders 0 to 23 over the 24
        // passes.
        service.state()["orders"][size_t(i % kOrders)]["lines"][1]["status"] = states[(i + 1) % 3];
        velktest::await(store.feed().refreshOrders());
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (i >= kWarmup && ms >= 0)
            notified.push_back(ms);
    }
    const double notifiedMs = bench::median(notified);
    std::printf("store notification: median %.3f ms (budget <= 16 ms)\n", notifiedMs);

    screen->desk().setDishesView(true);
    // Lets the switch of views settle before the ticks are timed.
    QCoreApplication::processEvents();
    const double dishesMs = ticks();
    std::printf("dishes view repaint: median %.3f ms (budget <= 16 ms)\n", dishesMs);

    // The overall figure is the slowest of the three medians, held to 16 ms, though the board's
    // tick has its own budget of 8 ms.
    std::printf("kds_board: %.3f ms (budget <= 16 ms)\n", std::max({tickMs, notifiedMs, dishesMs}));
    navigator->popFrom(screen);
    store.clear();
    // The test clock lives on this function's stack, so it must be taken out before main returns.
    platform::Clock::setInstance(nullptr);
    return 0;
}
