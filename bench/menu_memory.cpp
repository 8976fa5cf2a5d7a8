// The shipped client's memory on a paired device with a stored menu of
// 10 000 products, at the PIN screen, after its start's sync brought a new
// menu of the same size: what it holds then (resident) and the most it held
// on the way (peak: the start, the stored menu's read, the new one's parse
// and the swap, with the old menu still shown meanwhile).

#include "bench_stats.h"
#include "event_loop_waits.h"
#include "menu_snapshot.h"
#include "virtual_display.h"

#include "platform/prefs.h"
#include "standin.h"
#include "sync/menu_file.h"
#include "sync/store_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::sync;

namespace {

const QString kLocation = QStringLiteral("loc-center");

struct Memory
{
    double resident = 0;
    double peak = 0;
};

std::optional<Memory> oneRun(const bench::VirtualDisplay &display, const standin::StandIn &service,
                             const QByteArray &storedMenu, qint64 newMenuBytes)
{
    QTemporaryDir home;
    const QString prefsPath = home.path() + QStringLiteral("/data/Velk/Velk POS/prefs.sqlite");
    QDir().mkpath(QFileInfo(prefsPath).path());
    {
        Prefs prefs(prefsPath);
        prefs.setString(QStringLiteral("velk.device.locationId"), kLocation);
        prefs.setString(QStringLiteral("velk.device.id"), QStringLiteral("dev-bench"));
        if (!MenuFile::write(MenuFile::pathFor(prefsPath, kLocation), storedMenu))
            return std::nullopt;
        prefs.setString(StoreStorage::keyFor(kLocation, QStringLiteral("menuEtag")),
                        QStringLiteral("\"bench-old\""));
    }
    QProcessEnvironment env = bench::displayEnvironment(display.name(), home.path());
    env.insert(QStringLiteral("VELK_BASE_UZ"), service.baseUrl());
    env.insert(QStringLiteral("VELK_BASE_INTL"), service.baseUrl());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velk.screen.info=true"));

    // Another build of the client can be measured the same way (the one
    // before a change, say).
    const QString client = qEnvironmentVariable("VELK_BENCH_CLIENT", bench::besideBench(VELK_POS_BINARY));
    bench::WatchedRun run(client, env);
    if (!run.waitFor("screen: LoginScreen"))
        return std::nullopt;
    // The new menu is stored once it is built; it is in the store a moment later.
    const QString stored = MenuFile::pathFor(prefsPath, kLocation);
    auto taken = [&] { return QFileInfo(stored).size() == newMenuBytes; };
    for (int i = 0; i < 1200 && !taken(); ++i)
        bench::pause(100);
    if (!taken()) {
        std::fprintf(stderr, "menu_memory: the new menu was not stored; the client said:\n%s\n",
                     run.output().right(4000).constData());
        return std::nullopt;
    }
    // What is left once the menu is in: the lowest of a few readings over a
    // second, so a passing allocation of the screen's is not counted.
    std::optional<double> resident;
    for (int i = 0; i < 10; ++i) {
        bench::pause(100);
        const auto now = bench::statusMiB(run.pid(), "VmRSS");
        if (!now)
            return std::nullopt;
        resident = resident ? std::min(*resident, *now) : *now;
    }
    const auto peak = bench::statusMiB(run.pid(), "VmHWM");
    if (!resident || !peak)
        return std::nullopt;
    return Memory{*resident, *peak};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::VirtualDisplay display;
    if (!display.start()) {
        std::printf("menu_memory: needs Xvfb (scripts/setup installs it)\n");
        return 1;
    }
    standin::StandIn service;
    if (!service.listen())
        return 1;
    const QByteArray storedMenu = QByteArray::fromStdString(bench::menuSnapshot(10'000));
    // The new menu: every product's name changed, so none of the old one's
    // text can be shared with it.
    QByteArray newMenu = storedMenu;
    newMenu.replace("\"Блюдо номер ", "\"Новое блюдо ").replace("\"Dish number ", "\"New dish ");
    standin::Script menu;
    menu.body = newMenu;
    menu.headers = {{"Content-Type", "application/json"}, {"ETag", "\"bench-10k\""}};
    service.script("GET", QStringLiteral("/api/pos/%1/menu").arg(kLocation), menu);

    std::vector<double> resident, peak;
    constexpr int kRuns = 3;
    for (int i = 0; i < kRuns; ++i) {
        const auto memory = oneRun(display, service, storedMenu, newMenu.size());
        if (!memory)
            return 1;
        resident.push_back(memory->resident);
        peak.push_back(memory->peak);
    }
    std::printf("a stored menu of 10 000 products replaced by a new one at the start's sync, at the PIN "
                "screen: resident %.1f MiB, peak %.1f MiB "
                "(medians of %d starts)\n",
                bench::median(resident), bench::median(peak), kRuns);
    std::printf("menu_memory_10k: %.1f MiB (budget <= 120 MiB)\n", bench::median(peak));
    return 0;
}
