// What to buy with 5 000 stock items at 1280 x 800. Timed: the answer held
// by the stand-in until the page asked, then released until the first frame
// shows the list (the answer read, the rows made, laid out and painted); and
// a search keystroke until drawn, the total summed again over the rows left
// (the 95th percentile). The stand-in serves from a thread of its own.
// Budgets: 100 ms, 16 ms.

#include "office_list_bench.h"

#include "core/service/service_client.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/ui/forecast_screen.h"
#include "standin.h"

#include <QApplication>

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
    bench::OfficeListBench rig(kLocation, {QStringLiteral("stock.manage")});
    if (!rig.listening())
        return 1;
    const QByteArray answer = QByteArray::fromStdString(forecastAnswer());
    office::ForecastScreen *screen = nullptr;
    // A frame counts once it shows the list: the spinner's do not.
    rig.countFramesWhen([&screen] { return screen && screen->showing() == u"list"; });
    std::printf("purchase forecast: %d items, window 1280x800; the list answered by the stand-in\n", kItems);

    std::vector<double> shows;
    for (int i = 0; i < 1 + kShowRounds; ++i) {
        const double ms = rig.showHeld(
            [&] {
                screen = new office::ForecastScreen(ServiceClient(kLocation), rig.user(),
                                                    QStringLiteral("Что закупить"));
                return screen;
            },
            kPath, {.body = answer, .times = 1, .held = true});
        if (ms < 0 || screen->showing() != u"list") {
            std::fprintf(stderr, "the page did not draw the list\n");
            return 1;
        }
        if (i > 0)
            shows.push_back(ms);
    }
    std::printf("answer to first frame: median %.3f ms (budget <= 100 ms)\n", bench::median(shows));

    const std::vector<double> keys = rig.typeAndTakeBack(screen->listBody()->searchField()->editor(),
                                                         QStringLiteral("говядина 1"), kTypeRounds);
    std::printf("search keystroke: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(keys), bench::percentile95(keys));
    std::printf("purchase_forecast: %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
