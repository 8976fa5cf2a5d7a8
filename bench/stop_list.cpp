// The stop list of a large menu at 1280 x 800: 5 000 products in 60
// categories, 100 of them stopped. Timed: the screen made and its first
// frame drawn; a search keystroke until drawn, typing a product's name and
// clearing it again; a store notice after one product's switch (as a
// toggle or a sync brings it) until drawn. The stand-in serves from a
// thread of its own. Budgets: 100 ms, then 16 ms each (median).

#include "await.h"
#include "bench_stats.h"
#include "paired_device.h"
#include "window_frame.h"

#include "core/roster_user.h"
#include "floor/ui/bookings/stop_list_screen.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <string>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;

namespace {

constexpr int kCategories = 60;
constexpr int kProducts = 5'000;
// Must divide kProducts and not exceed it: the seeding stops each product whose index is a
// multiple of kProducts / kStopped, here 50, so p0, p50 up to p4950 make exactly 100.
constexpr int kStopped = 100;
constexpr int kShowRounds = 5;
constexpr int kTypeRounds = 5;
constexpr int kNotices = 40;
const QString kLocation = QStringLiteral("loc-center");

void bigMenu(standin::StandIn &service)
{
    standin::Json categories = standin::Json::array();
    for (int c = 0; c < kCategories; ++c) {
        categories.push_back(
            {{"id", "c" + std::to_string(c)},
             {"locationId", "loc-center"},
             {"name", {{"ru", "Раздел " + std::to_string(c)}, {"en", "Section " + std::to_string(c)}}}});
    }
    standin::Json products = standin::Json::array();
    standin::Json stopped = standin::Json::array();
    for (int p = 0; p < kProducts; ++p) {
        const std::string id = "p" + std::to_string(p);
        // Products go round the categories by remainder: 5 000 over 60 gives c0 to c19 84 products
        // each and the others 83.
        products.push_back(
            {{"id", id},
             {"categoryId", "c" + std::to_string(p % kCategories)},
             {"name", {{"ru", "Блюдо номер " + std::to_string(p)}, {"en", "Dish " + std::to_string(p)}}},
             {"price", 1000000},
             {"type", "dish"}});
        if (p % (kProducts / kStopped) == 0)
            stopped.push_back(id);
    }
    service.state()["categories"] = categories;
    service.state()["products"] = products;
    // The key is the same id as kLocation, under which the device is paired and the store started.
    service.state()["stopList"]["loc-center"] = stopped;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    // The menu is put in place before the store starts, so that the sync below brings this one.
    device.onService(bigMenu);
    sync::OfflineStore &store = sync::OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    const auto menu = store.menu();
    // A smaller menu would make the timings look better than they are, so the run ends before
    // measuring anything.
    if (!menu || menu->products.size() < kProducts)
        return 1;
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .role = QStringLiteral("owner"),
                          .permissions = {QStringLiteral("stoplist.manage")}};

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new kit::Navigator(&window);
    // No layout manages the navigator, so it has to be given the window's size by hand.
    navigator->resize(window.size());
    // A plain page stays at the bottom of the stack; the rounds push and pop the stop list above
    // it.
    navigator->push(new QWidget);
    QPixmap canvas(window.size());
    window.show();
    QCoreApplication::processEvents();

    std::vector<double> shows;
    StopListScreen *page = nullptr;
    for (int round = 0; round < kShowRounds; ++round) {
        if (page)
            navigator->pop();
        // Events left over from the pop are handled before the clock starts, so they don't count
        // towards the new screen.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        page = new StopListScreen(ServiceClient(kLocation), user);
        navigator->push(page);
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
    }

    // The last round's page was not popped; the keystrokes and the notices both run on it.
    QLineEdit *search = page->search()->editor();
    std::vector<double> keystrokes;
    // Ten characters, found together in one Russian name only, that of p1234. A round gives 20
    // samples, ten typed and ten taken back.
    const QString typed = QStringLiteral("номер 1234");
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text() + c);
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
        // Ends with the field empty, so the next round, and the notices after the last one, start
        // from an unfiltered list.
        while (!search->text().isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text().chopped(1));
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
    }

    std::vector<double> notices;
    for (int i = 0; i < kNotices; ++i) {
        QElapsedTimer timer;
        timer.start();
        // p1 is not among the seeded stops (1 % 50 is not 0), so the first call stops it, the next
        // releases it and so on: each of the 40 calls is a real change, and the last leaves p1 as
        // it began.
        store.setStopped(QStringLiteral("p1"), i % 2 == 0);
        bench::frame(window, canvas);
        notices.push_back(bench::millisSince(timer));
    }

    std::printf("stop_list: %d products in %d categories, %d stopped, window 1280x800 (%s)\n", kProducts,
                kCategories, kStopped, qPrintable(page->showing()));
    std::printf("stop_list_first_frame: %.2f ms (budget <= 100 ms)\n", bench::median(shows));
    std::printf("stop_list_keystroke: %.2f ms (budget <= 16 ms)\n", bench::median(keystrokes));
    std::printf("stop_list: %.2f ms (budget <= 16 ms)\n", bench::median(notices));
    return 0;
}
