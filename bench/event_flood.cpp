// The store's live refresh under an event flood: once the device is synced
// and its event stream is up, the stand-in writes `change` events to the
// location's stream as fast as the client reads them, and to every stream
// the client opens again, for several seconds. What counts is how far the
// process's resident memory rose above where it stood before the flood (at
// its peak); beside it, how late a 16 ms UI tick came at worst, how many
// events the stand-in wrote, and how many refreshes and streams they cost. The
// largest rise of a few floods is the figure.

#include "await.h"
#include "bench_stats.h"
#include "paired_device.h"
#include "tick_watch.h"

#include "sync/live_refresh.h"
#include "sync/offline_store.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace velk;
using namespace velk::sync;

namespace {

const QString kLocation = QStringLiteral("loc-center");
constexpr int kFloodMs = 6'000;

struct Flood
{
    double growthMiB = 0;
    double lateMs = 0;
    quint64 sent = 0;
    quint64 heard = 0;
    int refreshes = 0;
    int streams = 0;
};

std::optional<Flood> oneFlood(bench::PairedDevice &device, OfflineStore &store)
{
    const QString events = QStringLiteral("/api/pos/%1/events").arg(kLocation);
    const auto counts = [&](int &refreshes, int &streams) {
        device.onService([&](standin::StandIn &service) {
            refreshes = service.count("GET", QStringLiteral("/api/orders"));
            streams = service.count("GET", events);
        });
    };
    int refreshesBefore = 0, streamsBefore = 0;
    counts(refreshesBefore, streamsBefore);
    const quint64 heardBefore = store.liveRefresh()->changesHeard();
    const auto start = bench::ownStatusMiB("VmRSS");
    if (!start || !bench::resetPeakResident())
        return std::nullopt;

    bench::TickWatch ticks;
    ticks.start();
    device.onService([](standin::StandIn &service) { service.floodEvents(kLocation, "change"); });
    bench::pause(kFloodMs);
    Flood flood;
    flood.lateMs = ticks.stop();
    device.onService([&](standin::StandIn &service) { flood.sent = service.stopFlood(); });
    const auto peak = bench::ownStatusMiB("VmHWM");
    if (!peak)
        return std::nullopt;
    flood.growthMiB = *peak - *start;
    flood.heard = store.liveRefresh()->changesHeard() - heardBefore;
    counts(flood.refreshes, flood.streams);
    flood.refreshes -= refreshesBefore;
    flood.streams -= streamsBefore;
    return flood;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::PairedDevice device(kLocation);
    if (!device.listening()) {
        std::fprintf(stderr, "event_flood: the stand-in could not listen\n");
        return 1;
    }
    OfflineStore store;
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    if (!bench::waitFor([&] { return store.liveRefresh()->isConnected(); }, 30'000)) {
        std::fprintf(stderr, "event_flood: the event stream did not come up\n");
        return 1;
    }

    std::vector<double> growth, late;
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        // The stream up again after the last flood, its catch-up done.
        if (!bench::waitFor(
                [&] { return store.liveRefresh()->isConnected() && !store.liveRefresh()->isRefreshing(); },
                60'000)) {
            std::fprintf(stderr, "event_flood: the event stream did not come back\n");
            return 1;
        }
        const auto flood = oneFlood(device, store);
        if (!flood) {
            std::fprintf(stderr, "event_flood: the process's memory could not be read\n");
            return 1;
        }
        std::printf("round %d: %llu events written in %d s, %llu heard, %d refreshes, %d streams opened; "
                    "peak %.1f MiB above the start, latest tick %.1f ms late\n",
                    round, static_cast<unsigned long long>(flood->sent), kFloodMs / 1000,
                    static_cast<unsigned long long>(flood->heard), flood->refreshes, flood->streams,
                    flood->growthMiB, flood->lateMs);
        std::fflush(stdout);
        growth.push_back(flood->growthMiB);
        late.push_back(flood->lateMs);
    }
    store.shutdown();
    // The bound holds for every flood, the first (the process's first
    // streams and refreshes) included: the largest rise is the figure.
    const double most = *std::max_element(growth.begin(), growth.end());
    std::printf("%d s of `change` events as fast as the client reads: resident peak at most %.1f MiB above "
                "the start, latest 16 ms tick %.1f ms late (median of %d rounds)\n",
                kFloodMs / 1000, most, bench::median(late), kRounds);
    std::printf("event_flood: %.1f MiB (budget <= 32 MiB)\n", most);
    return 0;
}
