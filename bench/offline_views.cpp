// The offline views over a busy location: a feed of 500 orders of 10 items,
// a summary of 150 tables with their cached tabs and 1 000 pending outbox
// entries of every kind. Times activeOrders() plus tables() as the store
// computes them (the thread's own time): made again from the feed, the
// summary, the cached tabs and every entry, as after the stored feed changed
// (budget 8 ms; each view is written over the storage of the one it
// replaces, as the store does); after an entry neither view shows; after an entry both
// views show (the orders view takes it over the view it had); after a cached
// list changed (the tables alone); and a second read with nothing changed
// against the full one (kept views: under 1 %).

#include "core/json.h"
#include "platform/prefs.h"
#include "sync/feed_overlay.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/table_overlay.h"

#include "await.h"
#include "device_stores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;

namespace {

constexpr int kOrders = 500;
constexpr int kItems = 10;
constexpr int kTables = 150;
constexpr int kEntries = 1000;
constexpr int kRounds = 15;
const QString kLocation = QStringLiteral("loc-bench");

std::string n(int i)
{
    return std::to_string(i);
}

std::string table(int i)
{
    return "t-" + n(i % kTables);
}

Json item(int order, int k)
{
    return Json{{"id", "o" + n(order) + "-i" + n(k)},
                {"name", {{"ru", "Блюдо " + n(k)}, {"en", "Dish " + n(k)}}},
                {"quantity", 1},
                {"unitPrice", 100'000 + k * 1000},
                {"guest", 1 + k % 3},
                {"course", k % 4 == 0 ? Json(2) : Json(nullptr)},
                {"prepStatus", "new"},
                {"firedAt", k % 4 == 0 ? Json(nullptr) : Json("2026-03-02T09:00:00.000Z")}};
}

QList<Json> feed()
{
    QList<Json> rows;
    for (int o = 0; o < kOrders; ++o) {
        Json items = Json::array();
        for (int k = 0; k < kItems; ++k)
            items.push_back(item(o, k));
        rows.append(Json{{"id", o % 5 == 0 ? "client:u" + n(o) : "o" + n(o)},
                         {"status", "cooking"},
                         {"source", o % 7 == 0 ? "delivery" : "pos"},
                         {"tableId", table(o)},
                         {"tableName", "Стол " + n(o % kTables)},
                         {"heldCourse", 2},
                         {"items", items}});
    }
    return rows;
}

Json summary()
{
    Json rows = Json::array();
    for (int t = 0; t < kTables; ++t)
        rows.push_back(Json{{"tableId", table(t)},
                            {"total", 3'000'000},
                            {"orderCount", 3},
                            {"items", Json::array({Json{{"name", {{"ru", "Блюдо"}}}, {"quantity", 3}}})},
                            {"openedAt", "2026-03-02T08:00:00.000Z"},
                            {"waiterId", "w1"},
                            {"waiterName", "Азиз"},
                            {"prepState", "cooking"}});
    return Json{{"tables", rows}, {"reservations", Json::array()}};
}

// The tab of a table: its orders of the feed.
Json tabOf(const QList<Json> &rows, int t)
{
    Json orders = Json::array();
    for (const Json &row : rows)
        if (row["tableId"] == table(t))
            orders.push_back(Json{{"id", row["id"]}, {"items", row["items"]}});
    return Json{{"orders", orders}, {"prepaid", 0}};
}

Json entry(int e)
{
    const int o = (e * 37) % kOrders;
    const std::string ref = o % 5 == 0 ? "client:u" + n(o) : "o" + n(o);
    const std::string uuid = "e-" + n(e);
    switch (e % 10) {
    case 0:
        return Json{
            {"clientUuid", uuid},
            {"tableId", table(e)},
            {"total", 200'000},
            {"createdAt", "2026-03-02T09:10:00.000Z"},
            {"lines",
             Json::array({Json{{"productId", "p-" + n(e % 40)}, {"quantity", 2}, {"unitPrice", 100'000}}})}};
    case 1:
        return Json{{"_kind", "items_status"},
                    {"clientUuid", uuid},
                    {"orderId", "o" + n(o)},
                    {"itemIds", {"o" + n(o) + "-i1", "o" + n(o) + "-i2"}},
                    {"status", "ready"}};
    case 2:
        return Json{
            {"_kind", "order_status"}, {"clientUuid", uuid}, {"orderId", "o" + n(o)}, {"status", "served"}};
    case 3:
        return Json{{"_kind", "fire_course"},
                    {"clientUuid", uuid},
                    {"orderRef", ref},
                    {"tableId", table(o)},
                    {"course", 2},
                    {"createdAt", "2026-03-02T09:20:00.000Z"},
                    {"items", Json::array({item(o, 0)})}};
    case 4:
        return Json{{"_kind", "move_item"},
                    {"clientUuid", uuid},
                    {"tableId", table(o)},
                    {"toTableId", table(o + 1)},
                    {"toTableName", "Стол"},
                    {"itemId", "o" + n(o) + "-i5"},
                    {"newOrderClientUuid", "m-" + n(e)},
                    {"item", item(o, 5)}};
    case 5:
        return Json{{"_kind", "pay_guest"},
                    {"clientUuid", uuid},
                    {"tableId", table(o)},
                    {"guest", 2},
                    {"amount", 1000}};
    case 6:
        return Json{{"_kind", "cash"}, {"clientUuid", uuid}, {"type", "in"}, {"amount", 5000}};
    case 7:
        return Json{{"_kind", "merge"},
                    {"clientUuid", uuid},
                    {"tableId", table(o + 2)},
                    {"fromTableId", table(o)},
                    {"sourceRef", ref},
                    {"orderRef", "o" + n(o + 2)},
                    {"items", Json::array({item(o, 6)})}};
    case 8:
        return e % 100 == 8 ? Json{{"_kind", "close_tab"}, {"clientUuid", uuid}, {"tableId", table(o)}}
                            : Json{{"_kind", "precheck"}, {"clientUuid", uuid}, {"orderId", "o" + n(o)}};
    default:
        return Json{
            {"_kind", "cancel_order"}, {"clientUuid", uuid}, {"orderRef", ref}, {"tableId", table(o)}};
    }
}

// The time this thread ran, in ms: on a shared machine the wall clock also
// counts the time other work held the cores.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::DeviceStores device;
    Prefs &prefs = device.prefs();

    const QList<Json> rows = feed();
    Json orders = Json::array();
    for (const Json &row : rows)
        orders.push_back(row);
    const QString prefix = QStringLiteral("velk.offline.") + kLocation + u'.';
    prefs.set(prefix + QStringLiteral("activeOrders"), orders);
    prefs.set(prefix + QStringLiteral("tables"), summary());
    for (int t = 0; t < kTables; ++t)
        prefs.set(prefix + QStringLiteral("list.tab.") + QString::fromStdString(table(t)),
                  Json::array({tabOf(rows, t)}));

    OfflineStore store;
    velktest::await(store.start(kLocation));
    for (int e = 0; e < kEntries; ++e)
        store.outbox().append(entry(e));
    OrdersFeed &views = store.feed();

    std::vector<double> firstMs;
    std::vector<double> againMs;
    std::vector<double> wallMs;
    qsizetype seen = 0;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds + 2; ++round) {
        // A change the views do not show, so every round reads afresh.
        store.outbox().append(Json{{"_kind", "cash"}, {"clientUuid", "round-" + n(round)}, {"amount", 1}});
        timer.start();
        double start = threadMs();
        seen += views.activeOrders().size() + views.tables().tables.size();
        const double first = threadMs() - start;
        const double wall = timer.nsecsElapsed() / 1e6;
        start = threadMs();
        seen += views.activeOrders().size() + views.tables().tables.size();
        const double again = threadMs() - start;
        if (round >= 2) { // warmed up
            firstMs.push_back(first);
            againMs.push_back(again);
            wallMs.push_back(wall);
        }
    }
    // After an entry both views show: a cancelled order of a table. The
    // orders view applies it to the view it had; the tables are made again.
    std::vector<double> shownMs;
    for (int round = 0; round < kRounds + 2; ++round) {
        store.outbox().append(Json{{"_kind", "cancel_order"},
                                   {"clientUuid", "shown-" + n(round)},
                                   {"orderRef", "gone-" + n(round)},
                                   {"tableId", table(round)}});
        const double start = threadMs();
        seen += views.activeOrders().size() + views.tables().tables.size();
        if (round >= 2)
            shownMs.push_back(threadMs() - start);
    }
    // Everything made again, as after the stored feed changed: an order the
    // service no longer lists.
    std::vector<double> fullMs;
    for (int round = 0; round < kRounds + 2; ++round) {
        views.removeOrder(QString::fromStdString("o" + n(1 + 5 * round)));
        const double start = threadMs();
        seen += views.activeOrders().size() + views.tables().tables.size();
        if (round >= 2)
            fullMs.push_back(threadMs() - start);
    }
    // The tables alone made again, as after a cached list changed.
    std::vector<double> listMs;
    for (int round = 0; round < kRounds + 2; ++round) {
        store.lists().patch(QStringLiteral("bench"),
                            [round](QList<Json>) { return QList<Json>{Json(round)}; });
        const double start = threadMs();
        seen += views.activeOrders().size() + views.tables().tables.size();
        if (round >= 2)
            listMs.push_back(threadMs() - start);
    }
    const double first = median(firstMs);
    const double full = median(fullMs);
    const double again = median(againMs);
    std::printf("entries %lld, feed rows %lld, table rows %lld (checksum %lld)\n",
                static_cast<long long>(store.outbox().entries().size()),
                static_cast<long long>(views.activeOrders().size()),
                static_cast<long long>(views.tables().tables.size()), static_cast<long long>(seen));
    std::printf("first read after an entry neither view shows: %.2f ms (wall clock %.2f ms)\n", first,
                median(wallMs));
    std::printf("first read after an entry both views show: %.2f ms\n", median(shownMs));
    std::printf("first read after a cached list changed: %.2f ms\n", median(listMs));
    std::printf("second read with nothing changed: %.4f ms, %.3f %% of a full rebuild\n", again,
                100.0 * again / full);
    std::printf("offline_views: %.2f ms (budget <= 8 ms)\n", full);
    return full <= 8.0 && again < full * 0.01 ? 0 : 1;
}
