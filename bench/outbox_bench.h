#pragma once

#include "await.h"
#include "bench_stats.h"
#include "core/http/http.h"
#include "core/json.h"
#include "device_stores.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_db.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace bench {

// The outbox benchmarks' ground: preferences and the outbox folder in a
// temporary folder, the service away, and outbox stores started with
// entries already waiting.
class OutboxBench
{
public:
    OutboxBench() { velk::core::velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9")); }

    QString filePath(const QString &name) const { return m_device.filePath(name); }

    // One started store per count, named `prefix` and the count, its queue
    // written in one go from `entry(seedPrefix, n)`; empty when one could
    // not be made.
    std::vector<std::unique_ptr<velk::sync::OfflineStore>>
    stores(const QString &prefix, std::span<const int> pendingCounts,
           const std::function<velk::core::Json(const QString &, int)> &entry) const
    {
        std::vector<std::unique_ptr<velk::sync::OfflineStore>> out;
        for (const int pending : pendingCounts) {
            const QString loc = QStringLiteral("%1-%2").arg(prefix).arg(pending);
            {
                velk::sync::OutboxDb::Opened opened = velk::sync::OutboxDb::open(loc, 500);
                if (!opened.db)
                    return {};
                for (int n = 0; n < pending; ++n)
                    opened.contents.queues.outbox.append(entry(QStringLiteral("seed-"), n));
                if (!opened.db->writeAll(opened.contents))
                    return {};
            }
            out.push_back(std::make_unique<velk::sync::OfflineStore>());
            velktest::await(out.back()->start(loc));
            if (out.back()->outbox().entries().size() != pending)
                return {};
        }
        return out;
    }

private:
    DeviceStores m_device;
};

// Interleaved rounds: each of `places` slots takes each place in a round in turn,
// since a write right after another one costs more on some disks. `step`
// runs a slot, starting the timer itself once its input is ready; false
// stops the run. The times of each slot in ms, warm-up rounds left out;
// empty after a failed step.
inline std::vector<std::vector<double>>
interleavedRounds(std::size_t places, int warmup, int rounds,
                  const std::function<bool(std::size_t slot, int round, QElapsedTimer &timer)> &step)
{
    std::vector<std::vector<double>> ms(places);
    QElapsedTimer timer;
    for (int round = 0; round < warmup + rounds; ++round) {
        for (std::size_t k = 0; k < places; ++k) {
            const std::size_t slot = (k + std::size_t(round)) % places;
            if (!step(slot, round, timer))
                return {};
            if (round >= warmup)
                ms[slot].push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    return ms;
}

} // namespace bench
