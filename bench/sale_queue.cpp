// Queuing one sale durably as the till does at payment: the time of
// enqueueOrder for a typical four-line sale with 1 000 such sales already
// waiting, against the same into an empty outbox and against the least any
// durable queue does: the sale's own bytes appended to an open file and
// fdatasync'd, on the same file system. Medians of interleaved rounds, all
// in this one run.

#include "outbox_bench.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

constexpr int kRounds = 41;
constexpr int kWarmup = 5;
constexpr int kPending = 1000;

// A paid sale of four lines, as TillOrder::toApi makes it.
Json sale(const QString &prefix, int n)
{
    Json lines = Json::array();
    for (int i = 0; i < 4; ++i) {
        lines.push_back({{"productId", "p-" + std::to_string(i)},
                         {"variantId", nullptr},
                         {"quantity", 1 + i % 2},
                         {"unitPrice", 1200000},
                         {"modifiers", Json::array()},
                         {"note", nullptr},
                         {"course", nullptr},
                         {"guest", 1}});
    }
    return {{"clientUuid", (prefix + QString::number(n)).toStdString()},
            {"locationId", "loc-center"},
            {"shiftId", "sh-1"},
            {"cashierId", "u-cashier"},
            {"tableId", nullptr},
            {"priority", false},
            {"lines", lines},
            {"subtotal", 7200000},
            {"discount", 0},
            {"total", 7200000},
            {"payments", Json::array({Json{{"method", "cash"}, {"amount", 7200000}}})},
            {"source", "pos"},
            {"createdAt", "2026-03-02T09:00:00.000Z"}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::OutboxBench ground;
    const int pendingCounts[] = {0, kPending};
    std::vector<std::unique_ptr<OfflineStore>> stores =
        ground.stores(QStringLiteral("sales"), pendingCounts, sale);
    if (stores.empty())
        return 2;

    const QByteArray bytes = json::dump(sale(QStringLiteral("bare-"), 0)) + '\n';
    QFile bareLog(ground.filePath(QStringLiteral("velk_outbox/bare.log")));
    if (!bareLog.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 2;

    // The stores, then the bare append in the last slot.
    const std::vector<std::vector<double>> ms = bench::interleavedRounds(
        stores.size() + 1, kWarmup, kRounds, [&](std::size_t slot, int round, QElapsedTimer &timer) {
            if (slot == stores.size()) {
                timer.start();
                return bareLog.write(bytes) == bytes.size() && ::fdatasync(bareLog.handle()) == 0;
            }
            Json entry = sale(QStringLiteral("sale-"), round);
            timer.start();
            return stores[slot]->outbox().enqueueOrder(std::move(entry));
        });
    if (ms.empty())
        return 3;
    for (auto &store : stores)
        store->clear();

    const double bare = bench::median(ms[2]);
    const double empty = bench::median(ms[0]);
    const double loaded = bench::median(ms[1]);
    std::printf("sale: %lld bytes; appended and fdatasync'd %.3f ms; queued into an empty outbox %.3f ms, "
                "with %d pending %.3f ms (medians of %d)\n",
                static_cast<long long>(bytes.size()), bare, empty, kPending, loaded, kRounds);
    std::printf("sale_queue_1000_vs_append_fdatasync: ratio %.2f (target <= 4.0)\n", loaded / bare);
    std::printf("sale_queue_1000_vs_0: ratio %.2f (target <= 1.5)\n", loaded / empty);
    return 0;
}
