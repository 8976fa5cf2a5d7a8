// A 50 000-product menu (about 16 MB) taken by the store's sync the way a
// till takes a new menu of its location (a changed ETag), from the stand-in
// on loopback, while a timer ticks every 16 ms on the UI thread as a
// screen's animation would. What counts is how late the latest tick of a
// round came (against the tick before it): the UI stood still that long.
// Each round's answer carries a new ETag, so each one is a new menu and the
// one before it is let go; the first round is the warm-up. Beside it, the
// same ticks with nothing else to do, which shows what the machine's own
// load makes of them.

#include "await.h"
#include "bench_stats.h"
#include "menu_snapshot.h"
#include "paired_device.h"
#include "tick_watch.h"

#include "core/menu/menu.h"
#include "sync/offline_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::sync;

namespace {

const QString kLocation = QStringLiteral("loc-center");
constexpr int kProducts = 50'000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::PairedDevice device(kLocation);
    if (!device.listening()) {
        std::fprintf(stderr, "menu_sync_ticks: the stand-in could not listen\n");
        return 1;
    }
    const QString menuPath = QStringLiteral("/api/pos/%1/menu").arg(kLocation);
    const QByteArray body = QByteArray::fromStdString(bench::menuSnapshot(kProducts));

    OfflineStore store;
    velktest::await(store.start(kLocation));
    // The start's own sync (the seed's small menu) over first.
    velktest::await(store.sync());

    // The same ticks with nothing else to do.
    std::vector<double> idle;
    for (int i = 0; i < 3; ++i) {
        bench::TickWatch ticks;
        ticks.start();
        bench::pause(1'000);
        idle.push_back(ticks.stop());
    }

    std::vector<double> worst, syncMs;
    constexpr int kWarmup = 1;
    constexpr int kRounds = 7;
    for (int round = 0; round < kWarmup + kRounds; ++round) {
        device.onService([&](standin::StandIn &service) {
            standin::Script menu;
            menu.body = body;
            menu.headers = {{"Content-Type", "application/json"},
                            {"ETag", QByteArray("\"bench-") + QByteArray::number(round) + '"'}};
            service.script("GET", menuPath, menu);
        });
        bench::TickWatch ticks;
        QElapsedTimer took;
        took.start();
        ticks.start();
        velktest::await(store.sync());
        const double ms = took.nsecsElapsed() / 1e6;
        // What follows the sync on the UI thread (the old menu let go, the
        // listeners) belongs to the round too.
        bench::pause(250);
        const double late = ticks.stop();
        if (!store.menu() || store.menu()->products.size() != kProducts || !store.online()) {
            std::fprintf(stderr, "menu_sync_ticks: round %d did not take the menu\n", round);
            return 1;
        }
        std::printf("round %d: sync %.0f ms, latest tick %.1f ms late%s\n", round, ms, late,
                    round < kWarmup ? " (warm-up)" : "");
        std::fflush(stdout);
        if (round < kWarmup)
            continue;
        worst.push_back(late);
        syncMs.push_back(ms);
    }
    store.shutdown();
    std::printf("a sync of a new %d-product menu from loopback: %.0f ms; the latest 16 ms tick of a round "
                "%.1f ms late (medians of %d rounds; %.1f ms in a second of ticks alone)\n",
                kProducts, bench::median(syncMs), bench::median(worst), kRounds, bench::median(idle));
    std::printf("menu_sync_ticks: %.1f ms (budget <= 50 ms)\n", bench::median(worst));
    return 0;
}
