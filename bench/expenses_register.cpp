// The expenses register of a location with 10 000 expenses (three years of
// daily rows, a few for the whole organisation) at 1280 x 800. Timed: the
// list's answer held by the stand-in until the page asked, then released
// until the first frame shows the table (the answer read, the rows made,
// the total summed, laid out and painted); and a search keystroke until
// drawn, the total summed again over the rows left (the 95th percentile).
// The stand-in serves from a thread of its own. Budgets: 100 ms, 16 ms.

#include "office_list_bench.h"

#include "core/service/service_client.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/ui/expenses_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QDate>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kExpenses = 10'000;
constexpr int kShowRounds = 5;
constexpr int kTypeRounds = 5;
const QString kLocation = QStringLiteral("loc-center");
const QString kPath = QStringLiteral("/api/pos/loc-center/expenses");

void addExpenses(standin::StandIn &service)
{
    standin::Json &rows = service.state()["store"]["loc-center"]["expenses"];
    rows = standin::Json::array();
    const char *categories[] = {"Аренда", "Зарплата", "Коммунальные", "Реклама", "Ремонт", "Прочее"};
    const char *notes[] = {"", "Свет и газ", "Баннеры у входа", "Замена смесителя на кухне", "Канцтовары"};
    const QDate first(2023, 1, 1);
    for (int i = 0; i < kExpenses; ++i) {
        const QDate day = first.addDays(i * 1095 / kExpenses);
        rows.push_back({{"id", "exp-" + std::to_string(i)},
                        {"category", categories[i % 6]},
                        {"amount", 150050 + 99 * (i % 1000)},
                        {"note", notes[i % 5]},
                        {"locationId", i % 17 ? standin::Json("loc-center") : standin::Json()},
                        {"incurredAt", day.toString(Qt::ISODate).toStdString() + "T00:00:00.000"}});
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::OfficeListBench rig(kLocation, {QStringLiteral("expenses.manage")});
    if (!rig.listening())
        return 1;
    rig.device().onService(addExpenses);
    rig.startStore(true); // the menu's currency
    office::ExpensesScreen *screen = nullptr;
    // A frame counts once it shows the register: the spinner's do not.
    rig.countFramesWhen([&screen] { return screen && screen->showing() == u"list"; });
    std::printf("expenses: %d rows, window 1280x800; the list answered by the stand-in\n", kExpenses);

    std::vector<double> shows;
    for (int i = 0; i < 1 + kShowRounds; ++i) {
        const double ms = rig.showHeld(
            [&] {
                screen = new office::ExpensesScreen(ServiceClient(kLocation), rig.user(),
                                                    QStringLiteral("Расходы"));
                return screen;
            },
            kPath, {.times = 1, .applyFirst = true, .held = true});
        if (ms < 0 || screen->showing() != u"list") {
            std::fprintf(stderr, "the page did not draw the register\n");
            return 1;
        }
        if (i > 0)
            shows.push_back(ms);
    }
    std::printf("answer to first frame: median %.3f ms (budget <= 100 ms)\n", bench::median(shows));

    const std::vector<double> keys = rig.typeAndTakeBack(screen->listBody()->searchField()->editor(),
                                                         QStringLiteral("коммун"), kTypeRounds);
    std::printf("search keystroke: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(keys), bench::percentile95(keys));
    std::printf("expenses_register: %.3f ms (budget <= 100 ms)\n", bench::median(shows));
    sync::OfflineStore::instance().clear();
    return 0;
}
