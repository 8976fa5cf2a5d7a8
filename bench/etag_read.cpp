// The sync's read of the stored menu ETag, on a freshly opened preference
// database as at each start, with a 50 000-product menu cached against none
// cached. Beside them, the same read with the menu kept in the preference
// table itself, as devices of the earlier form did.

#include "bench_stats.h"
#include "menu_snapshot.h"

#include "platform/prefs.h"
#include "sync/menu_file.h"
#include "sync/store_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

const QString kLocation = QStringLiteral("loc-bench");

enum class Cached { None, Menu, EarlierForm };

// A device's preferences after a sync: the ETag, the sync time, the shift,
// the open orders and a few lists, and the menu as `cached` says.
QString seed(const QString &folder, Cached cached, const std::string &menu)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/prefs.sqlite");
    Prefs prefs(path);
    const auto key = [](const char *name) {
        return StoreStorage::keyFor(kLocation, QString::fromLatin1(name));
    };
    prefs.setString(key("menuEtag"), QStringLiteral("\"5f1c0e9a2b7d4c38\""));
    prefs.setString(key("syncedAt"), QStringLiteral("2026-12-15T09:00:00.000"));
    prefs.set(key("shift"), Json{{"id", "shift-1"}, {"openedAt", "2026-12-15T04:00:00.000Z"}});
    Json orders = Json::array();
    for (int i = 0; i < 40; ++i)
        orders.push_back({{"id", "o-" + std::to_string(i)}, {"status", "open"}, {"total", 120000 + i}});
    prefs.set(key("activeOrders"), orders);
    for (const char *list : {"list.roster", "list.holds", "list.deliveries", "list.banquets"})
        prefs.set(key(list), Json::array({Json{{"id", "x"}}}));
    if (cached == Cached::Menu)
        MenuFile::write(MenuFile::pathFor(path, kLocation), QByteArray::fromStdString(menu));
    else if (cached == Cached::EarlierForm)
        prefs.set(key("menu"), Json(menu));
    return path;
}

// Milliseconds of the first ETag read on a database just opened.
double firstRead(const QString &path)
{
    Prefs prefs(path);
    QElapsedTimer timer;
    timer.start();
    const auto etag = prefs.string(StoreStorage::keyFor(kLocation, QStringLiteral("menuEtag")));
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!etag)
        std::fprintf(stderr, "etag_read: the ETag did not read back\n");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string menu = bench::menuSnapshot(50'000);
    const QString none = seed(dir.filePath(QStringLiteral("none")), Cached::None, menu);
    const QString cached = seed(dir.filePath(QStringLiteral("menu")), Cached::Menu, menu);
    const QString earlier = seed(dir.filePath(QStringLiteral("earlier")), Cached::EarlierForm, menu);

    std::vector<double> noneMs, cachedMs, earlierMs;
    // Interleaved, the first round left out as the warm-up.
    constexpr int kRounds = 41;
    for (int round = 0; round <= kRounds; ++round) {
        const double a = firstRead(none);
        const double b = firstRead(cached);
        const double c = firstRead(earlier);
        if (round == 0)
            continue;
        noneMs.push_back(a);
        cachedMs.push_back(b);
        earlierMs.push_back(c);
    }
    const double base = bench::median(noneMs);
    std::printf("ETag read on a fresh database: no menu %.3f ms, 50 000-product menu cached %.3f ms, "
                "the menu in the preference table (earlier form) %.3f ms (medians of %d)\n",
                base, bench::median(cachedMs), bench::median(earlierMs), kRounds);
    std::printf("etag_read_50k: ratio %.2f (target <= 2.00)\n", bench::median(cachedMs) / base);
    return 0;
}
