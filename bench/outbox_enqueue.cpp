// Making one sale durable in the outbox: the time of storing a thirty-line
// order with 0, 1 000 and 10 000 entries already waiting, against a bare
// write of the same bytes and fdatasync on the same file system; and the
// start-up read of 10 000 waiting entries against a bare JSON parse of them.
// Every ratio is measured in this one run, from medians of interleaved rounds.

#include "outbox_bench.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

constexpr int kRounds = 41;
constexpr int kWarmup = 5;
constexpr int kReadRounds = 5;
const int kPending[] = {0, 1000, 10000};

// A till order of thirty lines, as the till queues it.
Json order(const QString &prefix, int n)
{
    Json lines = Json::array();
    for (int i = 0; i < 30; ++i) {
        lines.push_back({{"productId", "p-" + std::to_string(i)},
                         {"variantId", nullptr},
                         {"quantity", 1 + i % 3},
                         {"unitPrice", 2800000},
                         {"modifiers", Json::array({Json{{"id", "m-milk"}, {"price", 300000}}})},
                         {"note", nullptr},
                         {"course", nullptr},
                         {"guest", 1}});
    }
    return {{"clientUuid", (prefix + QString::number(n)).toStdString()},
            {"locationId", "loc-center"},
            {"cashierId", "u-cashier"},
            {"number", n},
            {"createdAt", "2026-03-02T09:00:00.000Z"},
            {"lines", lines},
            {"subtotal", 168000000},
            {"discount", 0},
            {"total", 168000000}};
}

void ratioLine(const char *name, double ratio, double target)
{
    std::printf("%s: ratio %.2f (target <= %.1f)\n", name, ratio, target);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::OutboxBench ground;
    std::vector<std::unique_ptr<OfflineStore>> stores =
        ground.stores(QStringLiteral("bench"), kPending, order);
    if (stores.empty())
        return 2;

    // The bare reference: the same bytes appended to a file beside the stores.
    const QByteArray bytes = json::dump(order(QStringLiteral("bare-"), 0));
    const QByteArray barePath = QFile::encodeName(ground.filePath(QStringLiteral("velk_outbox/bare.bin")));
    const int fd = ::open(barePath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return 2;

    // The stores, then the bare write in the last slot.
    std::vector<std::vector<double>> enqueueMs = bench::interleavedRounds(
        stores.size() + 1, kWarmup, kRounds, [&](std::size_t slot, int round, QElapsedTimer &timer) {
            if (slot == stores.size()) {
                timer.start();
                return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                       ::fdatasync(fd) == 0;
            }
            Json entry = order(QStringLiteral("sale-"), round);
            timer.start();
            return stores[slot]->outbox().append(std::move(entry));
        });
    ::close(fd);
    if (enqueueMs.empty())
        return 3;
    const std::vector<double> bareMs = enqueueMs.back();

    // Start-up: the 10 000 store read back whole, against parsing its entries.
    OfflineStore &big = *stores.back();
    const QString bigLoc = *big.locationId();
    std::vector<QByteArray> texts;
    for (const Json &entry : big.outbox().entries())
        texts.push_back(json::dump(entry));
    const qsizetype entries = big.outbox().entries().size();
    for (auto &store : stores)
        store->clear();
    std::vector<double> parseMs;
    std::vector<double> startMs;
    QElapsedTimer timer;
    for (int round = 0; round < kReadRounds; ++round) {
        timer.start();
        std::size_t parsed = 0;
        for (const QByteArray &text : texts)
            parsed += json::tryParse(text) ? 1 : 0;
        parseMs.push_back(timer.nsecsElapsed() / 1e6);

        OfflineStore store;
        timer.start();
        velktest::await(store.start(bigLoc));
        startMs.push_back(timer.nsecsElapsed() / 1e6);
        if (store.outbox().entries().size() != entries || parsed != texts.size())
            return 4;
        store.clear();
    }

    const double bare = bench::median(bareMs);
    const double at0 = bench::median(enqueueMs[0]);
    std::printf("entry: %lld bytes; bare write + fdatasync: %.3f ms (median of %d)\n",
                static_cast<long long>(bytes.size()), bare, kRounds);
    for (std::size_t i = 0; i < std::size(kPending); ++i)
        std::printf("durable enqueue with %d pending: %.3f ms (median of %d)\n", kPending[i],
                    bench::median(enqueueMs[i]), kRounds);
    std::printf("start-up read of %lld entries: %.1f ms; bare parse: %.1f ms (medians of %d)\n",
                static_cast<long long>(entries), bench::median(startMs), bench::median(parseMs), kReadRounds);
    ratioLine("outbox_enqueue_1000_vs_0", bench::median(enqueueMs[1]) / at0, 1.3);
    ratioLine("outbox_enqueue_vs_bare_write", at0 / bare, 2.0);
    ratioLine("outbox_startup_read_vs_parse", bench::median(startMs) / bench::median(parseMs), 2.0);
    ratioLine("outbox_enqueue_10000_vs_0", bench::median(enqueueMs[2]) / at0, 1.3);
    return 0;
}
