// A cold start of the shipped client on a paired device with a cached menu,
// to its first painted PIN screen, against a bare Qt Widgets window started
// and painted on the same X server. Each client start is paired with a bare
// one just before it, so both see the same machine; the ratio is the median
// of the pairs' ratios. Cached menus of 10 000 and 50 000 products.

#include "bench_stats.h"
#include "menu_snapshot.h"
#include "virtual_display.h"

#include "platform/prefs.h"
#include "standin.h"
#include "sync/menu_file.h"
#include "sync/store_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::sync;

namespace {

const QString kLocation = QStringLiteral("loc-center");

// A device paired with the stand-in's demo location whose last sync stored
// a menu of `products` products (none: the device has no menu yet).
void seedProfile(const QString &home, int products)
{
    const QString prefsPath = home + QStringLiteral("/data/Velk/Velk POS/prefs.sqlite");
    QDir().mkpath(QFileInfo(prefsPath).path());
    Prefs prefs(prefsPath);
    prefs.setString(QStringLiteral("velk.device.locationId"), kLocation);
    prefs.setString(QStringLiteral("velk.device.id"), QStringLiteral("dev-bench"));
    if (products == 0)
        return;
    const std::string body = bench::menuSnapshot(products);
    MenuFile::write(MenuFile::pathFor(prefsPath, kLocation), QByteArray::fromStdString(body));
    prefs.setString(StoreStorage::keyFor(kLocation, QStringLiteral("menuEtag")), QStringLiteral("\"bench\""));
}

struct Figures
{
    double bare = 0;
    double client = 0;
    double ratio = 0;
};

std::optional<Figures> measure(const bench::VirtualDisplay &display, const standin::StandIn &service,
                               int products, int rounds)
{
    QTemporaryDir client, bare;
    seedProfile(client.path(), products);
    QProcessEnvironment clientEnv = bench::displayEnvironment(display.name(), client.path());
    clientEnv.insert(QStringLiteral("VELK_BASE_UZ"), service.baseUrl());
    clientEnv.insert(QStringLiteral("VELK_BASE_INTL"), service.baseUrl());
    clientEnv.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velk.screen.info=true"));
    const QProcessEnvironment bareEnv = bench::displayEnvironment(display.name(), bare.path());

    std::vector<double> bareMs, clientMs, ratios;
    // The first pair warms the disk cache and is left out.
    for (int round = 0; round <= rounds; ++round) {
        std::optional<double> bareTime, clientTime;
        {
            bench::WatchedRun run(bench::besideBench(BARE_WINDOW_BINARY), bareEnv);
            bareTime = run.waitFor("painted: BareWindow");
        }
        {
            bench::WatchedRun run(bench::besideBench(VELK_POS_BINARY), clientEnv);
            clientTime = run.waitFor("painted: LoginScreen");
        }
        if (!bareTime || !clientTime)
            return std::nullopt;
        if (round == 0)
            continue;
        bareMs.push_back(*bareTime);
        clientMs.push_back(*clientTime);
        ratios.push_back(*clientTime / *bareTime);
    }
    const Figures figures{bench::median(bareMs), bench::median(clientMs), bench::median(ratios)};
    std::printf("%d cached products: bare window %.0f ms, client to the painted PIN screen %.0f ms, "
                "ratio %.2f (medians of %d pairs)\n",
                products, figures.bare, figures.client, figures.ratio, rounds);
    std::fflush(stdout);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::VirtualDisplay display;
    if (!display.start()) {
        std::printf("start_to_pin: needs Xvfb (scripts/setup installs it)\n");
        return 1;
    }
    standin::StandIn service;
    if (!service.listen())
        return 1;
    // The stored menu is the service's: the start's sync hears it is unchanged.
    standin::Script unchanged;
    unchanged.status = 304;
    unchanged.headers = {{"ETag", "\"bench\""}};
    service.script("GET", QStringLiteral("/api/pos/%1/menu").arg(kLocation), unchanged);

    const auto none = measure(display, service, 0, 5);
    const auto small = measure(display, service, 10'000, 7);
    const auto large = measure(display, service, 50'000, 7);
    if (!none || !small || !large)
        return 1;
    std::printf("start_to_pin_10k: ratio %.2f (target <= 2.00)\n", small->ratio);
    std::printf("start_to_pin_50k: ratio %.2f (target <= 3.00)\n", large->ratio);
    return 0;
}
