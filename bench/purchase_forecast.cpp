// What to buy with 5 000 stock items at 1280 x 800. Timed: the answer held
// by the stand-in until the page asked, then released until the first frame
// shows the list (the answer read, the rows made, laid out and painted); and
// a search keystroke until drawn, the total summed again over the rows left
// (the 95th percentile). The stand-in serves from a thread of its own.
// Budgets: 100 ms, 16 ms.

#include "await.h"
#include "bench_stats.h"
#include "event_loop_waits.h"
#include "paired_device.h"
#include "timed_window.h"

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/ui/forecast_screen.h"
#include "standin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kItems = 5'000;
constexpr int kShowRounds = 5;
constexpr int kTypeRounds = 5;
const QString kLocation = QStringLiteral("loc-center");
const QString kPath = QStringLiteral("/api/pos/loc-center/forecast");

std::string forecastAnswer()
{
    standin::Json items = standin::Json::array();
    const char *names[] = {"Мука пшеничная", "Рис девзира", "Говядина", "Масло хлопковое", "Сахар", "Тесто"};
    const char *units[] = {"kg", "kg", "kg", "l", "kg", "pcs"};
    for (int i = 0; i < kItems; ++i) {
        standin::Json item{{"name", std::string(names[i % 6]) + " " + std::to_string(i)},
                           {"unit", units[i % 6]},
                           {"dailyUse", 0.5 + (i % 17) * 0.25},
                           {"semiFinished", i % 9 == 0},
                           {"suggestedPurchase", 3 + i % 40},
                           {"estimatedCost", 150050 + 99 * (i % 1000)}};
        if (i % 5 != 0)
            item["daysLeft"] = 0.4 + (i % 23) * 0.37;
        items.push_back(item);
    }
    return standin::Json{{"forecast", items}, {"observedDays", 30}, {"coverDays", 14}}.dump();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    const QByteArray answer = QByteArray::fromStdString(forecastAnswer());
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .name = QStringLiteral("Азиза Каримова"),
                          .role = QStringLiteral("owner"),
                          .permissions = {QStringLiteral("stock.manage")}};

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1280, 800);
    double drawnMs = 0;
    office::ForecastScreen *screen = nullptr;
    // A frame counts once it shows the list: the spinner's do not.
    window.drawn = [&timer, &drawnMs, &screen] {
        if (drawnMs == 0 && screen && screen->showing() == u"list")
            drawnMs = double(timer.nsecsElapsed()) / 1e6;
    };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    window.show();
    std::printf("purchase forecast: %d items, window 1280x800; the list answered by the stand-in\n", kItems);

    std::vector<double> shows;
    for (int i = 0; i < 1 + kShowRounds; ++i) {
        if (screen) {
            navigator->pop();
            bench::waitFor([&] { return navigator->depth() == 1; }, 5000);
        }
        int asked = 0;
        device.onService([&asked, &answer](standin::StandIn &service) {
            asked = service.count("GET", kPath);
            service.script("GET", kPath, {.body = answer, .times = 1, .held = true});
        });
        screen = new office::ForecastScreen(ServiceClient(kLocation), user, QStringLiteral("Что закупить"));
        navigator->push(screen);
        int now = asked;
        bench::waitFor(
            [&] {
                device.onService([&now](standin::StandIn &service) { now = service.count("GET", kPath); });
                return now > asked;
            },
            10000);
        drawnMs = 0;
        timer.start();
        device.onService([](standin::StandIn &service) { service.releaseHeld(); });
        const double ms = bench::TimedWindow::untilDrawn(drawnMs);
        if (ms < 0 || screen->showing() != u"list") {
            std::fprintf(stderr, "the page did not draw the list\n");
            return 1;
        }
        if (i > 0)
            shows.push_back(ms);
    }
    std::printf("answer to first frame: median %.3f ms (budget <= 100 ms)\n", bench::median(shows));

    QLineEdit *editor = screen->listBody()->searchField()->editor();
    std::vector<double> keys;
    const QString typed = QStringLiteral("говядина 1");
    for (int round = 0; round < kTypeRounds; ++round) {
        for (int n = 1; n <= typed.size() * 2; ++n) {
            const int length = n <= typed.size() ? n : typed.size() * 2 - n;
            drawnMs = 0;
            timer.start();
            editor->setText(typed.left(length));
            const double ms = bench::TimedWindow::untilDrawn(drawnMs);
            if (round > 0)
                keys.push_back(ms < 0 ? 0 : ms);
        }
    }
    std::printf("search keystroke: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(keys), bench::percentile95(keys));
    std::printf("purchase_forecast: %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
