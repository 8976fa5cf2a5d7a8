// The guests page of an organisation with 50 000 guests, the last list kept
// in the store's list cache for the user, at 1280 x 800. Timed: the page
// made and pushed until its first frame is drawn with the cached rows (the
// rows made, laid out and painted; the cache is held in memory, as it is
// after the store's start); a search keystroke until drawn, over typing a
// phone prefix and clearing it (the 95th percentile); and how long at worst
// the UI thread is held while the page's refresh brings an equal list (the
// answer read, compared and kept: a 16 ms tick's lateness). The list comes
// from the stand-in on loopback, serving from a thread of its own as the
// real service does from elsewhere. Budgets: 150 ms, 16 ms, 30 ms. The
// opening is also given as the UI thread's own time, which a machine busy
// with other work does not stretch.

#include "office_list_bench.h"
#include "tick_watch.h"

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/service/table_requests.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/cached_list_load.h"
#include "office/ui/customers_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kGuests = 50'000;

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;
const QString kLocation = QStringLiteral("loc-center");

void addGuests(standin::StandIn &service)
{
    standin::Json &guests = service.state()["customers"];
    guests = standin::Json::array();
    const char *names[] = {"Мадина", "Рустам", "Лола", "Тимур", "Севара", "Азиз", ""};
    for (int i = 0; i < kGuests; ++i) {
        standin::Json guest{{"id", "cust-" + std::to_string(i)},
                            {"organizationId", "org-demo"},
                            {"phone", "+99890" + std::to_string(1000000 + i)},
                            {"bonusBalance", i % 5 == 0 ? 0 : 1000 * (i % 97)},
                            {"totalOrders", i % 13}};
        if (*names[i % 7])
            guest["name"] = std::string(names[i % 7]) + " " + std::to_string(i);
        if (i % 13) {
            guest["totalSpent"] = 4500000 * (i % 13);
            guest["lastOrderAt"] = "2026-03-04T13:20:00.000Z";
        }
        guests.push_back(guest);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::OfficeListBench rig(kLocation, {QStringLiteral("guests.view")});
    if (!rig.listening())
        return 1;
    rig.device().onService(addGuests);
    rig.startStore(true);
    sync::OfflineStore &store = sync::OfflineStore::instance();
    const RosterUser &user = rig.user();
    const QString name = QStringLiteral("customers.") + user.id;
    const sync::ListCaches::Fetch fetch = [user](ServiceClient client) -> QCoro::Task<Json> {
        const Json answer = co_await TableRequests(client).fetchCustomers(user.id);
        co_return answer["rows"];
    };
    if (!velktest::await(store.lists().refresh(name, fetch)) ||
        store.lists().cached(name)->size() != kGuests) {
        std::fprintf(stderr, "the cache did not take %d guests\n", kGuests);
        return 1;
    }

    std::printf("guests: %d cached, window 1280x800; the page's refresh answered by the stand-in\n", kGuests);

    // Opened with the cached rows: made and pushed until drawn showing them.
    std::vector<double> opens;
    std::vector<double> openThread;
    office::CustomersScreen *screen = nullptr;
    for (int i = 0; i < 1 + kShowRounds; ++i) {
        rig.popPage();
        const double threadBefore = threadMs();
        rig.startClock();
        screen = new office::CustomersScreen(ServiceClient(kLocation), user);
        rig.navigator()->push(screen);
        const double ms = rig.untilDrawn();
        const double ownMs = threadMs() - threadBefore;
        if (ms < 0 || screen->showing() != u"list") {
            std::fprintf(stderr, "the page did not draw its cached rows\n");
            return 1;
        }
        if (i > 0) {
            opens.push_back(ms);
            openThread.push_back(ownMs);
        }
        bench::waitFor([&] { return !screen->list().isRefreshing(); }, 30000);
        bench::waitFor([&] { return rig.drawnMs != 0; }, 1000);
    }
    std::printf("open to first frame: median %.3f ms (budget <= 150 ms)\n", bench::median(opens));
    std::printf("open to first frame, the UI thread's own time: median %.3f ms\n", bench::median(openThread));

    // Keystrokes: a phone prefix typed and cleared, each until drawn.
    const std::vector<double> keys = rig.typeAndTakeBack(screen->listBody()->searchField()->editor(),
                                                         QStringLiteral("+998901"), kTypeRounds);
    std::printf("search keystroke: median %.3f ms, 95th percentile %.3f ms (budget <= 16 ms)\n",
                bench::median(keys), bench::percentile95(keys));

    // A refresh bringing the list the cache holds. The pages popped above
    // are freed first: their deletion is not the refresh's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bench::TickWatch ticks;
    std::vector<double> holds;
    for (int i = 0; i < 3; ++i) {
        ticks.start();
        velktest::await(screen->load());
        holds.push_back(ticks.stop());
    }
    const double held = *std::max_element(holds.begin(), holds.end());
    std::printf("equal list refreshed: the UI thread held at worst %.3f ms (budget <= 30 ms)\n", held);
    std::printf("customers_list: %.3f ms (budget <= 150 ms)\n", bench::median(opens));
    store.clear();
    return 0;
}
