// The tables screen at a busy location: 200 tables in two halls (100 drawn
// on a plan, 100 nobody placed), every one busy, served by four waiters, at
// 1280 x 800. Measured per mode (the drawn hall, the tiles, all tables, by
// waiter): one store notification after a table's total changed in each
// hall, from the notification until the window has drawn what changed, the
// screen's widgets updated in place. The summary comes from the stand-in on
// loopback; the request itself is not timed.

#include "await.h"
#include "bench_stats.h"
#include "device_stores.h"
#include "signed_in_stand_in.h"
#include "timed_window.h"

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/ui/tables/hall_button.h"
#include "floor/ui/tables/tables_screen.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QApplication>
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
constexpr int kTables = 200;
const QString kLocation = QStringLiteral("loc-center");

void addTables(standin::StandIn &service)
{
    standin::Json &tables = service.state()["tables"];
    tables = standin::Json::array();
    for (int i = 0; i < kTables; ++i) {
        const bool drawn = i < kTables / 2;
        standin::Json table{{"id", "b-" + std::to_string(i)},
                            {"locationId", kLocation.toStdString()},
                            {"name", std::to_string(i + 1)},
                            {"zone", drawn ? "Зал" : "Терраса"},
                            {"seats", 2 + i % 6}};
        if (drawn) {
            table["x"] = 20 + (i % 10) * 110;
            table["y"] = 20 + (i / 10) * 100;
            table["width"] = 80;
            table["height"] = 70;
        }
        tables.push_back(table);
    }
}

// Every table busy; `round` moves the total of the first table of each hall.
QByteArray summary(int round)
{
    static const char *const prep[] = {"normal", "warn", "late", "ready", "normal"};
    standin::Json rows = standin::Json::array();
    for (int i = 0; i < kTables; ++i) {
        const int waiter = i % 4;
        rows.push_back(
            {{"tableId", "b-" + std::to_string(i)},
             {"total", 10000000 + i * 10000 + (i % (kTables / 2) == 0 ? round * 100 : 0)},
             {"guestCount", 2 + i % 4},
             {"openedAt", "2026-03-02T08:00:00Z"},
             {"prepState", prep[i % 5]},
             {"waiterId", "u-w" + std::to_string(waiter)},
             {"waiterName", "Официант " + std::to_string(waiter + 1)},
             {"orders",
              standin::Json::array({standin::Json{
                  {"items", standin::Json::array({standin::Json{{"name", "Плов"}, {"quantity", 2}}})}}})}});
    }
    return QByteArray::fromStdString(
        standin::Json{{"tables", rows}, {"reservations", standin::Json::array()}}.dump());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::DeviceStores device;
    standin::StandIn service;
    if (!bench::signedInStandIn(service, kLocation))
        return 1;
    addTables(service);
    OfflineStore &store = OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    const auto answer = [&service](int round) {
        service.clearScripts();
        service.script("GET", QStringLiteral("/api/tables/summary"), {.body = summary(round)});
    };
    answer(0);
    velktest::await(store.feed().refreshTables());

    // The timer starts before the screen hears the notification and stops
    // after it has done with it: slots run in the order they were connected.
    QElapsedTimer timer;
    double updateMs = 0;
    QObject::connect(&store.feed(), &OrdersFeed::changed, [&timer] { timer.start(); });

    bench::TimedWindow window;
    window.resize(1280, 800);
    double drawnMs = 0;
    window.drawn = [&timer, &drawnMs] { drawnMs = double(timer.nsecsElapsed()) / 1e6; };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    RosterUser user{.id = QStringLiteral("u-w0"),
                    .name = QStringLiteral("Официант 1"),
                    .role = QStringLiteral("waiter"),
                    .accessTypes = {QStringLiteral("waiter"), QStringLiteral("till")}};
    auto *screen = new TablesScreen(ServiceClient(kLocation), user, true);
    navigator->push(screen);
    window.show();
    QObject::connect(&store.feed(), &OrdersFeed::changed,
                     [&timer, &updateMs] { updateMs += double(timer.nsecsElapsed()) / 1e6; });
    velktest::await(store.feed().refreshTables()); // the screen's own first refresh is over

    const auto hall = [screen](const QString &label) {
        for (HallButton *button : screen->hallButtons())
            if (button->label() == label)
                button->click();
    };
    struct Mode
    {
        const char *name;
        std::function<void()> show;
    };
    const std::vector<Mode> modes{
        {"drawn hall", [&] { screen->setMode(TablesScreen::Mode::plan), hall(QStringLiteral("Зал")); }},
        {"tiles", [&] { screen->setMode(TablesScreen::Mode::plan), hall(QStringLiteral("Терраса")); }},
        {"all tables", [&] { screen->setMode(TablesScreen::Mode::all); }},
        {"by waiter", [&] { screen->setMode(TablesScreen::Mode::byWaiter); }},
    };
    int round = 0;
    double worst = 0;
    std::printf("tables: %d busy, 4 waiters, window 1280x800, rounds: %d\n", kTables, kRounds);
    for (const Mode &mode : modes) {
        mode.show();
        std::vector<double> ms, updates;
        for (int i = 0; i < kWarmup + kRounds; ++i) {
            answer(++round);
            updateMs = 0;
            drawnMs = 0;
            velktest::await(store.feed().refreshTables());
            // What the update marked dirty is drawn by the event loop's next
            // pass; the answer's own handling may come between.
            const double total = bench::TimedWindow::untilDrawn(drawnMs);
            if (i >= kWarmup) {
                ms.push_back(total);
                updates.push_back(updateMs);
            }
        }
        const double median = bench::median(ms);
        worst = std::max(worst, median);
        std::printf("%s: median %.3f ms (the widgets updated: %.3f ms)\n", mode.name, median,
                    bench::median(updates));
    }
    std::printf("tables_screen: %.3f ms (budget <= 8 ms)\n", worst);
    store.clear();
    return 0;
}
