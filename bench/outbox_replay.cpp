// Replaying a long outbox against the loopback stand-in, against sending the
// same orders one after another with no bookkeeping at all, measured in one
// run. Prints both times and their ratio; fails above 3x.

#include "await.h"
#include "device_stores.h"
#include "signed_in_stand_in.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/order_requests.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

constexpr int kOrders = 1000;
const QString kLoc = QStringLiteral("loc-center");

// A till order of three lines, as the till sends it.
Json order(const QString &prefix, int n)
{
    Json lines = Json::array();
    for (int i = 0; i < 3; ++i) {
        lines.push_back({{"productId", "p-latte"},
                         {"variantId", nullptr},
                         {"quantity", 1 + i},
                         {"unitPrice", 2800000},
                         {"modifiers", Json::array()},
                         {"note", nullptr},
                         {"course", nullptr},
                         {"guest", 1}});
    }
    return {{"clientUuid", (prefix + QString::number(n)).toStdString()},
            {"locationId", kLoc.toStdString()},
            {"cashierId", "u-cashier"},
            {"number", n},
            {"createdAt", "2026-03-02T09:00:00.000Z"},
            {"lines", lines},
            {"subtotal", 16800000},
            {"discount", 0},
            {"total", 16800000}};
}

QCoro::Task<> sendAll(QString prefix, int count)
{
    ServiceClient api(kLoc);
    for (int n = 0; n < count; ++n)
        co_await OrderRequests(api).postOrder(order(prefix, n));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::DeviceStores device;
    standin::StandIn service;
    if (!bench::signedInStandIn(service, kLoc))
        return 2;

    // The first requests of a run pay for setting up the transport; neither
    // side of the comparison should.
    velktest::await(sendAll(QStringLiteral("warm-"), 100));
    service.reset();
    velkHttp().identity().setToken(service.issueToken(kLoc));

    QElapsedTimer timer;
    timer.start();
    velktest::await(sendAll(QStringLiteral("plain-"), kOrders));
    const qint64 plainMs = timer.elapsed();
    service.reset();
    velkHttp().identity().setToken(service.issueToken(kLoc));

    // The queue as a till left it: written once, read back by start.
    {
        OutboxDb::Opened opened = OutboxDb::open(kLoc, 500);
        if (!opened.db)
            return 2;
        for (int n = 0; n < kOrders; ++n)
            opened.contents.queues.outbox.append(order(QStringLiteral("queued-"), n));
        if (!opened.db->writeAll(opened.contents))
            return 2;
    }

    OfflineStore store;
    timer.restart();
    velktest::await(store.start(kLoc));
    velktest::await(store.outbox().replay());
    const qint64 replayMs = timer.elapsed();

    const int sent = service.count("POST", QStringLiteral("/api/orders"));
    const qsizetype left = store.outbox().entries().size();
    const double ratio = plainMs > 0 ? double(replayMs) / double(plainMs) : 0.0;
    std::printf("plain sends: %d orders in %lld ms\n", kOrders, static_cast<long long>(plainMs));
    std::printf("outbox replay: %d requests, %lld left, in %lld ms\n", sent, static_cast<long long>(left),
                static_cast<long long>(replayMs));
    std::printf("outbox_replay: ratio %.2f (target <= 3.0)\n", ratio);
    store.clear();
    Prefs::setInstance(nullptr);
    return left == 0 && sent == kOrders && ratio <= 3.0 ? 0 : 1;
}
