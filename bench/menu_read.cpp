// The device's read-back of its cached menu (the file read and built into
// Menu, as start does on its disk thread) against a bare JSON parse of the
// same bytes, at 10 000 and 50 000 products, measured in one run. The
// read-back from the preference table, as devices of the earlier form did
// it, is measured beside it for comparison.

#include "bench_stats.h"
#include "menu_snapshot.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/menu/menu.h"
#include "platform/prefs.h"
#include "sync/menu_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

struct Figures
{
    double parse = 0;
    double read = 0;
    double earlier = 0;
};

Figures measure(const QTemporaryDir &dir, int products, int rounds)
{
    const std::string bytes = bench::menuSnapshot(products);
    const QString path = dir.filePath(QStringLiteral("menu-%1.json").arg(products));
    MenuFile::write(path, QByteArray::fromStdString(bytes));
    Prefs prefs(dir.filePath(QStringLiteral("prefs-%1.sqlite").arg(products)));
    const QString key = QStringLiteral("velk.offline.B.menu");
    prefs.set(key, Json(bytes));

    std::vector<double> parseMs, readMs, earlierMs;
    QElapsedTimer timer;
    qsizetype seen = 0;
    // Interleaved rounds, so all three see the same machine state; the first
    // warms the caches and is left out. Freeing is left out of every time.
    for (int round = 0; round <= rounds; ++round) {
        timer.start();
        const Json bare = Json::parse(bytes);
        const double parse = timer.nsecsElapsed() / 1e6;

        timer.start();
        const auto menu = MenuFile::read(path);
        const double read = timer.nsecsElapsed() / 1e6;

        timer.start();
        const auto stored = prefs.value(key);
        const Json doc = Json::parse(stored->get_ref<const std::string &>());
        const Menu earlier = Menu::fromJson(doc);
        const double earlierTime = timer.nsecsElapsed() / 1e6;

        seen = menu->products.size() + earlier.products.size() + (bare.is_object() ? 0 : 1);
        if (round == 0)
            continue;
        parseMs.push_back(parse);
        readMs.push_back(read);
        earlierMs.push_back(earlierTime);
    }
    std::printf("%d products (%lld read), %.1f MB: bare parse %.1f ms, file read-back %.1f ms, "
                "earlier read-back from the preferences %.1f ms (medians of %d)\n",
                products, static_cast<long long>(seen / 2), bytes.size() / 1e6, bench::median(parseMs),
                bench::median(readMs), bench::median(earlierMs), rounds);
    return {bench::median(parseMs), bench::median(readMs), bench::median(earlierMs)};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    velkHttp().identity().setBase(QStringLiteral("https://api.velk.uz"));
    QTemporaryDir dir;

    const Figures small = measure(dir, 10'000, 7);
    const Figures large = measure(dir, 50'000, 5);
    std::printf("earlier read-back: %.2fx at 10 000, %.2fx at 50 000\n", small.earlier / small.parse,
                large.earlier / large.parse);
    std::printf("menu_read_10k: ratio %.2f (target <= 1.50)\n", small.read / small.parse);
    std::printf("menu_read_50k: ratio %.2f (target <= 1.50)\n", large.read / large.parse);
    return 0;
}
