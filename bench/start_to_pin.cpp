// A cold start of the shipped client on a paired device with a cached menu,
// from exec to its first frame at the X server (the PIN screen), against a
// bare Qt Widgets window of the same size started on the same server. The
// frame is seen from outside: the benchmark watches the server for the first
// drawing into a new window, so neither program's logging or pipes are
// timed. Each client start is paired with a bare one just before it, so both
// see the same machine; the ratio is the median of the pairs' ratios. Cached
// menus of demo size (16 products), 10 000 and 50 000 products.

#include "bench_stats.h"
#include "first_frame_watch.h"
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

// Milliseconds from the run's start to the first frame its windows showed,
// once it has said that `screen` was painted (so the frame is that screen's).
std::optional<double> startToFrame(bench::FirstFrameWatch &frames, const QString &program,
                                   const QProcessEnvironment &env, const QByteArray &screen)
{
    frames.reset();
    bench::WatchedRun run(program, env);
    if (!run.waitFor(screen))
        return std::nullopt;
    const auto frame = frames.firstFrame(10000);
    if (!frame) {
        std::fprintf(stderr, "%s said \"%s\" but no frame reached the server\n", qPrintable(program),
                     screen.constData());
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(*frame - run.startedAt()).count();
}

std::optional<Figures> measure(const bench::VirtualDisplay &display, bench::FirstFrameWatch &frames,
                               const standin::StandIn &service, int products, int rounds)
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
        const std::optional<double> bareTime =
            startToFrame(frames, bench::besideBench(BARE_WINDOW_BINARY), bareEnv, "painted: BareWindow");
        const std::optional<double> clientTime =
            startToFrame(frames, bench::besideBench(VELK_POS_BINARY), clientEnv, "painted: LoginScreen");
        if (!bareTime || !clientTime)
            return std::nullopt;
        if (round == 0)
            continue;
        bareMs.push_back(*bareTime);
        clientMs.push_back(*clientTime);
        ratios.push_back(*clientTime / *bareTime);
    }
    const Figures figures{bench::median(bareMs), bench::median(clientMs), bench::median(ratios)};
    std::printf("%d cached products, exec to first frame: bare window %.0f ms, client's PIN screen %.0f ms, "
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
    bench::FirstFrameWatch frames;
    if (!frames.watch(display.name())) {
        std::printf("start_to_pin: the X server has no damage extension to watch frames with\n");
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

    std::printf("start_to_pin: from exec to the first frame at the X server (Xvfb), the shipped client on a "
                "paired device with a cached menu against a bare Qt Widgets window of the same size\n");
    const auto demo = measure(display, frames, service, 16, 7);
    const auto small = measure(display, frames, service, 10'000, 7);
    const auto large = measure(display, frames, service, 50'000, 7);
    if (!demo || !small || !large)
        return 1;
    std::printf("start_to_pin_demo: ratio %.2f (target <= 1.50)\n", demo->ratio);
    std::printf("start_to_pin_10k: ratio %.2f (target <= 1.50)\n", small->ratio);
    std::printf("start_to_pin_50k: ratio %.2f (target <= 1.50)\n", large->ratio);
    return 0;
}
