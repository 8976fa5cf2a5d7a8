// The stock levels of a location with 20 000 items (a 3.3 MB answer) at
// 1280 x 800. Timed: the list's answer held by the stand-in until the page
// asked, then released until the first frame shows the table (the answer
// read, the rows made, the total summed exactly, laid out and painted); a
// search keystroke until drawn, the total summed again over the rows left
// (the 95th percentile); and the memory the shown table holds above the same
// page showing an empty list. The stand-in serves from a thread of its own.
// Budgets: 100 ms, 16 ms, 30 MB.

#include "office_list_bench.h"

#include "core/service/service_client.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/ui/stock_levels_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kItems = 20'000;
constexpr int kShowRounds = 5;
constexpr int kTypeRounds = 5;
const QString kLocation = QStringLiteral("loc-center");
const QString kPath = QStringLiteral("/api/pos/loc-center/stock");

// A busy kitchen's store: names a search narrows by a few letters, every
// mark somewhere (low, negative, dated), costs with tiyin.
void addItems(standin::StandIn &service)
{
    standin::Json &items = service.state()["store"]["loc-center"]["stock"];
    items = standin::Json::array();
    const char *kinds[] = {"Мука", "Сахар", "Молоко", "Говядина", "Рис", "Масло", "Сыр", "Томаты"};
    const char *units[] = {"kg", "l", "pcs", "g"};
    for (int i = 0; i < kItems; ++i) {
        standin::Json item{{"id", "st-bench-" + std::to_string(i)},
                           {"name", std::string(kinds[i % 8]) + " сорт " + std::to_string(i)},
                           {"unit", units[i % 4]},
                           {"balance", i % 23 == 0 ? -1.5 : 0.125 * (i % 400)},
                           {"costPerUnit", 650001 + 37 * (i % 1000)},
                           {"type", i % 9 ? "raw" : "prepared"}};
        if (i % 3)
            item["minQuantity"] = 10;
        if (i % 29 == 0)
            item["expiry"] = i % 2 ? "soon" : "expired";
        items.push_back(item);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::OfficeListBench rig(kLocation, {QStringLiteral("stock.manage"), QStringLiteral("reports.view")});
    if (!rig.listening())
        return 1;
    rig.startStore(false);
    office::StockLevelsScreen *screen = nullptr;
    QString settled = QStringLiteral("empty");
    rig.countFramesWhen([&screen, &settled] { return screen && screen->showing() == settled; });
    // A fresh page; the time from its answer's release to a frame showing
    // it settled, negative when it did not.
    const auto showOnce = [&](const standin::Script &answer) {
        const double ms = rig.showHeld(
            [&] {
                screen = new office::StockLevelsScreen(ServiceClient(kLocation), rig.user(),
                                                       QStringLiteral("Остатки"));
                return screen;
            },
            kPath, answer);
        return ms < 0 || screen->showing() != settled ? -1 : ms;
    };

    // The page with no items first, the stand-in already holding them (its
    // copy is not the page's): what the table holds is measured above it.
    rig.device().onService(addItems);
    standin::Script none{.body = "[]", .times = 1, .held = true};
    none.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    if (showOnce(none) < 0) {
        std::fprintf(stderr, "the page did not show the empty list\n");
        return 1;
    }
    const double emptyMiB = bench::ownStatusMiB("VmRSS").value_or(0);
    std::printf("stock levels: %d items, window 1280x800; the list answered by the stand-in\n", kItems);

    settled = QStringLiteral("list");
    std::vector<double> shows;
    double shownMiB = 0;
    for (int i = 0; i < 1 + kShowRounds; ++i) {
        const double ms = showOnce({.times = 1, .applyFirst = true, .held = true});
        if (ms < 0) {
            std::fprintf(stderr, "the page did not draw the table\n");
            return 1;
        }
        if (i == 0)
            shownMiB = bench::ownStatusMiB("VmRSS").value_or(0);
        else
            shows.push_back(ms);
    }
    std::printf("answer to first frame: median %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    std::printf("memory above the empty list: %.1f MB (budget <= 30 MB)\n", shownMiB - emptyMiB);

    const std::vector<double> keys = rig.typeAndTakeBack(screen->listBody()->searchField()->editor(),
                                                         QStringLiteral("говяд"), kTypeRounds);
    std::printf("search keystroke: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(keys), bench::percentile95(keys));
    std::printf("stock_levels: %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    sync::OfflineStore::instance().clear();
    return 0;
}
