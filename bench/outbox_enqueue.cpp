// Making one sale durable in the outbox: the time of storing a thirty-line
// order with 0, 1 000 and 10 000 entries already waiting, against a bare
// write of the same bytes and fdatasync on the same file system; and the
// start-up read of 10 000 waiting entries against a bare JSON parse of them.
// Every ratio is measured in this one run, from medians of interleaved rounds.

#include "await.h"
#include "core/http.h"
#include "core/json.h"
#include "platform/prefs.h"
#include "sync/offline_store.h"
#include "sync/outbox_db.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace velk;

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void ratioLine(const char *name, double ratio, double target)
{
    std::printf("%s: ratio %.2f (target <= %.1f)\n", name, ratio, target);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Prefs prefs(dir.filePath(QStringLiteral("prefs.sqlite")));
    Prefs::setInstance(&prefs);
    OutboxJournal::setFolder(dir.filePath(QStringLiteral("velk_outbox")));
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9")); // the service is away

    // One store per pending count, its queue written in one go.
    std::vector<std::unique_ptr<OfflineStore>> stores;
    for (const int pending : kPending) {
        const QString loc = QStringLiteral("bench-%1").arg(pending);
        {
            OutboxDb::Opened opened = OutboxDb::open(loc, 500);
            if (!opened.db)
                return 2;
            for (int n = 0; n < pending; ++n)
                opened.contents.queues.outbox.append(order(QStringLiteral("seed-"), n));
            if (!opened.db->writeAll(opened.contents))
                return 2;
        }
        stores.push_back(std::make_unique<OfflineStore>());
        velktest::await(stores.back()->start(loc));
        if (stores.back()->outbox().entries().size() != pending)
            return 2;
    }

    // The bare reference: the same bytes appended to a file beside the stores.
    const QByteArray bytes = json::dump(order(QStringLiteral("bare-"), 0));
    const QByteArray barePath = QFile::encodeName(dir.filePath(QStringLiteral("velk_outbox/bare.bin")));
    const int fd = ::open(barePath.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return 2;

    std::vector<double> bareMs;
    std::vector<std::vector<double>> enqueueMs(std::size(kPending));
    QElapsedTimer timer;
    for (int round = 0; round < kWarmup + kRounds; ++round) {
        // The bare write and each store take each place in the round in turn:
        // a sync right after another one costs more on some disks.
        for (std::size_t k = 0; k <= stores.size(); ++k) {
            const std::size_t slot = (k + std::size_t(round)) % (stores.size() + 1);
            if (slot == stores.size()) {
                timer.start();
                if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
                    ::fdatasync(fd) != 0)
                    return 3;
                if (round >= kWarmup)
                    bareMs.push_back(timer.nsecsElapsed() / 1e6);
                continue;
            }
            Json entry = order(QStringLiteral("sale-"), round);
            timer.start();
            if (!stores[slot]->outbox().append(std::move(entry)))
                return 3;
            if (round >= kWarmup)
                enqueueMs[slot].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    ::close(fd);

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

    const double bare = median(bareMs);
    const double at0 = median(enqueueMs[0]);
    std::printf("entry: %lld bytes; bare write + fdatasync: %.3f ms (median of %d)\n",
                static_cast<long long>(bytes.size()), bare, kRounds);
    for (std::size_t i = 0; i < std::size(kPending); ++i)
        std::printf("durable enqueue with %d pending: %.3f ms (median of %d)\n", kPending[i],
                    median(enqueueMs[i]), kRounds);
    std::printf("start-up read of %lld entries: %.1f ms; bare parse: %.1f ms (medians of %d)\n",
                static_cast<long long>(entries), median(startMs), median(parseMs), kReadRounds);
    ratioLine("outbox_enqueue_1000_vs_0", median(enqueueMs[1]) / at0, 1.3);
    ratioLine("outbox_enqueue_vs_bare_write", at0 / bare, 2.0);
    ratioLine("outbox_startup_read_vs_parse", median(startMs) / median(parseMs), 2.0);
    ratioLine("outbox_enqueue_10000_vs_0", median(enqueueMs[2]) / at0, 1.3);
    Prefs::setInstance(nullptr);
    return 0;
}
