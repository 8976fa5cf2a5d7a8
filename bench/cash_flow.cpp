// The cash flow of three years ("Всё время": 1 100 days, six payment
// methods, every day with cash through the drawer) at 1280 x 800. Timed: the
// answer held by the stand-in until the page asked, then released until the
// first frame shows the report (the answer read, the tiles and both tables
// made, laid out and painted); and a resize across 600 (wide to narrow and
// back) until drawn in the other layout. The stand-in serves from a thread
// of its own. Budgets: 100 ms, 50 ms.

#include "await.h"
#include "bench_stats.h"
#include "event_loop_waits.h"
#include "paired_device.h"
#include "timed_window.h"

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/navigator.h"
#include "office/ui/cash_flow_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kDays = 1'100;
// Counted rounds only: both loops in main() add a first round whose timings are dropped.
constexpr int kRounds = 5;
const QString kLocation = QStringLiteral("loc-center");
const QString kPath = QStringLiteral("/api/pos/loc-center/cash-flow");

// Three years of a busy café as the service answers them.
QByteArray threeYears()
{
    using standin::Json;
    // Keys and labels are matched by index, and the loops below run to a fixed 6, so a new method
    // needs an entry in both arrays and a new bound.
    const char *keys[] = {"cash", "card_terminal", "payme", "click", "wolt", "uzum_tezkor"};
    const char *labels[] = {"Наличные", "Карта", "Payme", "Click", "Wolt", "Uzum Tezkor"};
    Json methods = Json::array();
    for (int m = 0; m < 6; ++m)
        methods.push_back({{"key", keys[m]}, {"label", labels[m]}});
    Json days = Json::array();
    Json totals = Json::object();
    qint64 running = 0;
    // Counted back so that the last day, index 1099, falls on 17 December 2026; the first is then
    // 14 December 2023.
    const QDate first = QDate(2026, 12, 17).addDays(-(kDays - 1));
    for (int i = 0; i < kDays; ++i) {
        Json byMethod = Json::object();
        qint64 income = 0;
        for (int m = 0; m < 6; ++m) {
            // Amounts follow from the indexes alone, so every run gets the same report. Cash on
            // day 1 is 1000000 + 7919 * 31 = 1245489; on day 9 it is 0, because (9 + 0) % 9 is 0.
            const qint64 amount = (i + m) % 9 == 0 ? 0 : 1000000 * (m + 1) + 7919 * ((i * 31 + m) % 97);
            byMethod[keys[m]] = amount;
            income += amount;
        }
        const qint64 refunds = i % 5 == 0 ? 650000 : 0;
        // Larger than a day's income can be here, so the net of every 30th day is negative.
        const qint64 expenses = i % 30 == 0 ? 300000000 : 0;
        const qint64 cashIn = byMethod["cash"].get<qint64>();
        const qint64 deposits = i % 7 == 0 ? 5000000 : 0;
        const qint64 withdrawals = i % 7 == 3 ? 20000000 : 0;
        // Expenses lower the net but not the drawer, while refunds count in full as cash. Day 0
        // moves 0 - 650000 + 5000000 - 0 = 4350000, and day 1 adds its 1245489 of cash, so the
        // running figure becomes 5595489.
        const qint64 movement = cashIn - refunds + deposits - withdrawals;
        running += movement;
        days.push_back({{"day", first.addDays(i).toString(Qt::ISODate).toStdString()},
                        {"byMethod", byMethod},
                        {"income", income},
                        {"refunds", refunds},
                        {"expenses", expenses},
                        {"net", income - refunds - expenses},
                        {"cashIn", cashIn},
                        {"cashRefunds", refunds},
                        {"deposits", deposits},
                        {"withdrawals", withdrawals},
                        {"drawerMovement", movement},
                        {"drawerRunning", running}});
    }
    // Fixed values, not sums of the days above, so the totals will not agree with the tables.
    totals["income"] = 1;
    totals["net"] = -1;
    // The QByteArray made from c_str() copies the text before the temporary string from dump() is
    // destroyed.
    return Json{{"periodLabel", "За всё время"},
                {"methods", methods},
                {"days", days},
                {"totals", totals},
                {"anyCash", true}}
        .dump()
        .c_str();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    const QByteArray body = threeYears();
    device.onService([&body](standin::StandIn &service) { service.script("GET", kPath, {.body = body}); });
    sync::OfflineStore &store = sync::OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.syncNow()); // the menu's currency
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .name = QStringLiteral("Азиза Каримова"),
                          .role = QStringLiteral("owner")};

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1280, 800);
    // Zero means that no matching frame has been drawn yet. Each round sets it back to zero before
    // waiting.
    double drawnMs = 0;
    bool wantNarrow = false;
    office::CashFlowScreen *screen = nullptr;
    // A frame counts once it shows the report in the layout waited for.
    window.drawn = [&] {
        // Only the first matching frame writes the time; later ones find drawnMs set and leave it
        // alone. Frames painted while loading, or still in the old layout, do not count.
        if (drawnMs == 0 && screen && screen->showing() == u"report" && !screen->isLoading() &&
            screen->isNarrow() == wantNarrow)
            drawnMs = double(timer.nsecsElapsed()) / 1e6;
    };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    screen = new office::CashFlowScreen(ServiceClient(kLocation), user);
    navigator->push(screen);
    window.show();
    // The first load is waited for here and stays out of the timings.
    bench::waitFor([&] { return screen->showing() == u"report" && !screen->isLoading(); }, 20000);
    std::printf("cash flow: %d days, six methods and the drawer, window 1280x800\n", kDays);

    std::vector<double> shows;
    for (int i = 0; i < 1 + kRounds; ++i) {
        int asked = 0;
        // The count is read before choose() can send its request, so any higher count later means
        // that the request has arrived. The answer to it is then held back.
        device.onService([&asked](standin::StandIn &service) {
            asked = service.count("GET", kPath);
            service.script("GET", kPath, {.times = 1, .applyFirst = true, .held = true});
        });
        screen->choose(QStringLiteral("all"));
        int now = asked;
        bench::waitFor(
            [&] {
                device.onService([&now](standin::StandIn &service) { now = service.count("GET", kPath); });
                return now > asked;
            },
            10000);
        // The clock starts once the request is in and just before the answer is let go. Sending
        // the request is left out, while reading the answer and drawing it are counted.
        drawnMs = 0;
        timer.start();
        device.onService([](standin::StandIn &service) { service.releaseHeld(); });
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        // A negative result means that no matching frame came, and the benchmark fails instead of
        // reporting a false time.
        if (ms < 0) {
            std::fprintf(stderr, "the page did not draw the report\n");
            return 1;
        }
        if (i > 0)
            shows.push_back(ms);
    }
    std::printf("answer to first frame: median %.3f ms (budget <= 100 ms)\n", bench::median(shows));

    std::vector<double> resizes;
    for (int i = 0; i < 2 * (1 + kRounds); ++i) {
        // Set before the resize, so a late frame in the old layout is not taken for the new one.
        // Even steps go to 560 and odd ones back to 1280, so each step crosses 600.
        wantNarrow = i % 2 == 0;
        drawnMs = 0;
        timer.start();
        const QSize size(wantNarrow ? 560 : 1280, 800);
        window.resize(size);
        // The navigator is in no layout, so it is given the window's new size by hand.
        navigator->resize(size);
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (ms < 0) {
            std::fprintf(stderr, "the page did not draw the other layout\n");
            return 1;
        }
        // Drops the first step in each direction and keeps ten of the twelve. With ten values the
        // 95th percentile is index 9, the slowest resize, and the median is index 5, the upper of
        // the two middle ones.
        if (i > 1)
            resizes.push_back(ms);
    }
    std::printf("resize across 600: median %.3f ms, 95th percentile %.3f ms (budget <= 50 ms)\n",
                bench::median(resizes), bench::percentile95(resizes));
    // Repeats the opening median under the benchmark's own name; the resize figures are not part
    // of it.
    std::printf("cash_flow: %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    store.clear();
    return 0;
}
