// Queuing one sale durably as the till does at payment: the time of
// enqueueOrder for a typical four-line sale with 1 000 such sales already
// waiting, against the same into an empty outbox and against one bare
// QSaveFile commit of the sale's own bytes on the same file system. Medians
// of interleaved rounds, all in this one run.

#include "await.h"
#include "core/http.h"
#include "core/json.h"
#include "platform/prefs.h"
#include "sync/offline_store.h"
#include "sync/outbox_db.h"
#include "sync/outbox_journal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace velk;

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

    std::vector<std::unique_ptr<OfflineStore>> stores;
    for (const int pending : {0, kPending}) {
        const QString loc = QStringLiteral("sales-%1").arg(pending);
        {
            OutboxDb::Opened opened = OutboxDb::open(loc, 500);
            if (!opened.db)
                return 2;
            for (int n = 0; n < pending; ++n)
                opened.contents.queues.outbox.append(sale(QStringLiteral("seed-"), n));
            if (!opened.db->writeAll(opened.contents))
                return 2;
        }
        stores.push_back(std::make_unique<OfflineStore>());
        velktest::await(stores.back()->start(loc));
        if (stores.back()->outbox().entries().size() != pending)
            return 2;
    }

    const QByteArray bytes = json::dump(sale(QStringLiteral("bare-"), 0));
    const QString barePath = dir.filePath(QStringLiteral("velk_outbox/bare.json"));

    std::vector<double> bareMs;
    std::vector<std::vector<double>> queueMs(stores.size());
    QElapsedTimer timer;
    for (int round = 0; round < kWarmup + kRounds; ++round) {
        // Each takes each place in the round in turn.
        for (std::size_t k = 0; k <= stores.size(); ++k) {
            const std::size_t slot = (k + std::size_t(round)) % (stores.size() + 1);
            if (slot == stores.size()) {
                timer.start();
                QSaveFile file(barePath);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                    return 3;
                if (round >= kWarmup)
                    bareMs.push_back(timer.nsecsElapsed() / 1e6);
                continue;
            }
            Json entry = sale(QStringLiteral("sale-"), round);
            timer.start();
            if (!stores[slot]->outbox().enqueueOrder(std::move(entry)))
                return 3;
            if (round >= kWarmup)
                queueMs[slot].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    for (auto &store : stores)
        store->clear();

    const double bare = median(bareMs);
    const double empty = median(queueMs[0]);
    const double loaded = median(queueMs[1]);
    std::printf("sale: %lld bytes; QSaveFile commit %.3f ms; queued into an empty outbox %.3f ms, with %d "
                "pending %.3f ms (medians of %d)\n",
                static_cast<long long>(bytes.size()), bare, empty, kPending, loaded, kRounds);
    std::printf("sale_queue_1000_vs_bare_commit: ratio %.2f (target <= 4.0)\n", loaded / bare);
    std::printf("sale_queue_1000_vs_0: ratio %.2f (target <= 1.5)\n", loaded / empty);
    Prefs::setInstance(nullptr);
    return 0;
}
