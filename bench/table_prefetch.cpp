// The first table summary of a busy location: 200 tables, each with an open
// tab, from the stand-in on loopback. The summary changes every table row, so
// every tab is fetched and kept on the device. Counts what that costs beyond
// the requests: the disk syncs the process asks for (fsync and fdatasync,
// from SQLite and everything else) from the summary's request until the
// copies are written, and the notifications the store's parts send. The
// copies are no sales: the target is at most one sync per ten tables.

#include "await.h"
#include "device_stores.h"
#include "disk_syncs.h"
#include "event_loop_waits.h"
#include "open_tables.h"
#include "signed_in_stand_in.h"

#include "platform/prefs.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/till_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace velk;
using namespace velk::platform;
using namespace velk::sync;

namespace {

constexpr int kTables = 200;
const QString kLocation = QStringLiteral("loc-center");

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::DeviceStores device;
    Prefs &prefs = device.prefs();
    standin::StandIn service;
    if (!bench::signedInStandIn(service, kLocation))
        return 1;

    OfflineStore &store = OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    // The start's own summary (the floor still free) is in, and what the
    // start wrote is on the disk: neither is counted.
    if (!bench::waitFor([&] { return store.feed().tablesLive(); }, 30'000)) {
        std::fprintf(stderr, "the first summary did not come\n");
        return 1;
    }
    prefs.flushCached();
    addOpenTables(service, kLocation, kTables);

    int summaryNotes = 0, listNotes = 0, otherNotes = 0;
    QObject::connect(&store.feed(), &OrdersFeed::changed, [&] { ++summaryNotes; });
    QObject::connect(&store.lists(), &ListCaches::changed, [&] { ++listNotes; });
    QObject::connect(&store, &OfflineStore::changed, [&] { ++otherNotes; });
    QObject::connect(&store.outbox(), &Outbox::changed, [&] { ++otherNotes; });
    QObject::connect(&store.shift(), &CashShift::changed, [&] { ++otherNotes; });
    QObject::connect(&store.messages(), &TillMessages::changed, [&] { ++otherNotes; });

    const QString tabs = QStringLiteral("/api/tables/%1/tab");
    const auto fetched = [&] {
        int n = 0;
        for (int i = 0; i < kTables; ++i)
            n += service.count("GET", tabs.arg(QStringLiteral("busy-") + QString::number(i)));
        return n;
    };
    const auto fetching = [&] {
        for (int i = 0; i < kTables; ++i)
            if (store.lists().isRefreshing(QStringLiteral("tab.busy-") + QString::number(i)))
                return true;
        return false;
    };

    const long long syncsBefore = velktest::diskSyncs();
    QElapsedTimer took;
    took.start();
    velktest::await(store.feed().refreshTables());
    if (!bench::waitFor([&] { return fetched() == kTables && !fetching(); }, 120'000)) {
        std::fprintf(stderr, "the tabs did not all come: %d of %d\n", fetched(), kTables);
        return 1;
    }
    const qint64 burstMs = took.elapsed();
    if (!bench::waitFor([&] { return prefs.cachedWaiting() == 0; }, 30'000)) {
        std::fprintf(stderr, "the cached copies were not written\n");
        return 1;
    }
    const long long syncs = velktest::diskSyncs() - syncsBefore;
    int kept = 0;
    for (int i = 0; i < kTables; ++i)
        kept += store.lists().held(QStringLiteral("tab.busy-") + QString::number(i)).has_value() ? 1 : 0;

    std::printf("tables: %d open; tab fetches: %d, tabs kept: %d, the burst took %lld ms\n", kTables,
                fetched(), kept, static_cast<long long>(burstMs));
    std::printf("notifications: %d (summary %d, lists %d, others %d)\n",
                summaryNotes + listNotes + otherNotes, summaryNotes, listNotes, otherNotes);
    std::printf("disk syncs: %lld\n", syncs);
    std::printf("table_prefetch: ratio %.3f (target <= 0.100)\n", double(syncs) / kTables);
    store.shutdown();
    return 0;
}
