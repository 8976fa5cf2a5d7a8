// The main till's side of the LAN hub at a busy location: 500 active orders
// of 8 items, 150 tables, 1 000 queued entries. Times what answering
// GET /velk/state costs on the UI thread — building the state from the
// store's views, encoding it and signing the answer — against a budget of
// 8 ms (the views are kept between requests while nothing changes, as in a
// running till). Then times taking a push of 1 000 new entries against
// queuing a single one: the push is one write to the outbox store, so it
// must cost far less than a thousand single writes (target <= 20 singles).

#include "core/http/http.h"
#include "core/json.h"
#include "platform/prefs.h"
#include "sync/lan_exchange.h"
#include "sync/lan_signature.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"

#include "await.h"
#include "bench_stats.h"
#include "device_stores.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

constexpr int kOrders = 500;
constexpr int kTables = 150;
constexpr int kQueued = 1000;
constexpr int kRounds = 21;
const QString kLocation = QStringLiteral("loc-lan-bench");

std::string numbered(const char *prefix, int i)
{
    return prefix + std::to_string(i);
}

Json activeOrder(int o)
{
    Json items = Json::array();
    for (int k = 0; k < 8; ++k)
        items.push_back({{"id", numbered("it-", o * 8 + k)},
                         {"name", {{"ru", "Плов"}, {"en", "Plov"}}},
                         {"quantity", 1 + k % 2},
                         {"unitPrice", 45'000},
                         {"prepStatus", "cooking"}});
    return {{"id", numbered("o-", o)},
            {"status", "cooking"},
            {"tableId", numbered("t-", o % kTables)},
            {"total", 360'000},
            {"items", items}};
}

Json queuedOrder(const std::string &clientUuid, int t)
{
    return {{"clientUuid", clientUuid},
            {"tableId", numbered("t-", t % kTables)},
            {"total", 90'000},
            {"lines", Json::array({{{"productId", "p-plov"}, {"quantity", 2}, {"unitPrice", 45'000}}})}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::DeviceStores device;
    Prefs &prefs = device.prefs();
    // Replays started by a push find nothing there.
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9"));

    Json orders = Json::array();
    for (int o = 0; o < kOrders; ++o)
        orders.push_back(activeOrder(o));
    Json rows = Json::array();
    for (int t = 0; t < kTables; ++t)
        rows.push_back({{"tableId", numbered("t-", t)}, {"total", 720'000}, {"orderCount", 2}});
    const QString prefix = QStringLiteral("velk.offline.") + kLocation + u'.';
    prefs.set(prefix + QStringLiteral("activeOrders"), orders);
    prefs.set(prefix + QStringLiteral("tables"), Json{{"tables", rows}, {"reservations", Json::array()}});

    OfflineStore store;
    velktest::await(store.start(kLocation));
    QList<Json> queued;
    for (int e = 0; e < kQueued; ++e)
        queued.append(queuedOrder(numbered("q-", e), e));
    store.outbox().appendAll(queued);

    const QByteArray key(32, 'k');
    const QByteArray nonce = lan::newNonce();
    std::vector<double> stateMs;
    qsizetype bytes = 0;
    for (int round = 0; round < kRounds + 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray body = LanExchange(store).stateText();
        const QByteArray signature = lan::answerSignature(key, nonce, 200, lan::bodyHash(body));
        const double ms = bench::millisSince(timer);
        bytes = body.size() + signature.size();
        if (round >= 3)
            stateMs.push_back(ms);
    }

    std::vector<double> singleMs;
    std::vector<double> pushMs;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        store.outbox().append(queuedOrder(numbered("single-", round), round));
        singleMs.push_back(bench::millisSince(timer));

        QList<Json> push;
        for (int e = 0; e < 1000; ++e)
            push.append(queuedOrder(numbered("push-", round * 1000 + e), e));
        timer.start();
        LanExchange(store).acceptPending(push);
        pushMs.push_back(bench::millisSince(timer));
    }

    const double state = bench::median(stateMs);
    const double single = bench::median(singleMs);
    const double push = bench::median(pushMs);
    std::printf("state answer: %lld bytes, %.2f ms (p95 %.2f ms)\n", static_cast<long long>(bytes), state,
                bench::percentile95(stateMs));
    std::printf("one queued entry %.3f ms; a push of 1 000 %.2f ms (%.1f singles)\n", single, push,
                push / single);
    std::printf("lan_hub_push: ratio %.2f (target <= 20)\n", push / single);
    std::printf("lan_hub: %.2f ms (budget <= 8 ms)\n", state);
    return state <= 8.0 && push / single <= 20.0 ? 0 : 1;
}
