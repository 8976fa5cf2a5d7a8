// Gallery entries of the stock levels and one item's movement history over
// the stand-in's demo location: the levels with their low, negative and
// best-before marks (the narrow table is the same entry rendered below 600
// wide), nothing found, empty, no access and a failed load, an item's sheet;
// the history over all time, reloading, an empty period, a failed load, a
// report's fixed range and a movement's details with the dishes of its
// check.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/stock_period.h"
#include "office/ui/stock_levels_screen.h"
#include "office/ui/stock_movements_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kStockLocation = QStringLiteral("loc-center");
const QString kStockApi = QStringLiteral("/api/pos/loc-center/stock");

RosterUser storekeeper(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser storekeeper()
{
    return storekeeper({QStringLiteral("stock.manage"), QStringLiteral("reports.view")});
}

// The demo location with the menu synced (the details' currency comes from it).
standin::StandIn *serveStock(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kStockLocation));
    sync::OfflineStore &store = sync::OfflineStore::instance();
    QCoro::waitFor(store.start(kStockLocation));
    QCoro::waitFor(store.syncNow());
    if (prepare)
        prepare(*service);
    return service;
}

// The seed's cotton oil run below zero, beside its low and best-before items.
void withNegative(standin::StandIn &service)
{
    for (auto &item : service.state()["store"]["loc-center"]["stock"])
        if (item["id"] == "st-oil")
            item["balance"] = -1.5;
}

StockLevelsScreen *openLevels(gallery::Stage &stage,
                              const std::function<void(standin::StandIn &)> &prepare = withNegative,
                              RosterUser user = storekeeper())
{
    serveStock(stage, prepare);
    auto *page =
        new StockLevelsScreen(ServiceClient(kStockLocation), std::move(user), cabinetL().stockLevels);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->busy(); });
    return page;
}

StockMovementsScreen *openHistory(gallery::Stage &stage,
                                  const std::function<void(standin::StandIn &)> &prepare = {},
                                  std::optional<QDateTime> from = {}, std::optional<QDateTime> to = {})
{
    serveStock(stage, prepare);
    auto *page =
        new StockMovementsScreen(ServiceClient(kStockLocation), storekeeper(), QStringLiteral("st-flour"),
                                 QStringLiteral("Мука пшеничная"), std::move(from), std::move(to));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->loading(); });
    // The demo's documents lie around the stand-in's own today, not the gallery's clock.
    if (!from) {
        page->select(StockPeriod::All);
        gallery::waitUntil([page] { return !page->loading(); });
    }
    return page;
}

// Runs a step of the page and waits for the sheet or dialog it opens.
void openOver(gallery::Stage &stage, const std::function<void()> &step)
{
    const int depth = stage.navigator->depth();
    step();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
    gallery::waitUntil([] { return false; }, 400);
}

} // namespace

VELK_GALLERY_ENTRY("stock-levels", "list", [](gallery::Stage &stage) { openLevels(stage); });

VELK_GALLERY_ENTRY("stock-levels", "nothing-found", [](gallery::Stage &stage) {
    StockLevelsScreen *page = openLevels(stage);
    page->listBody()->searchField()->editor()->setText(QStringLiteral("Шафран"));
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("stock-levels", "empty", [](gallery::Stage &stage) {
    openLevels(stage, [](standin::StandIn &service) {
        service.state()["store"]["loc-center"]["stock"] = standin::Json::array();
    });
});

VELK_GALLERY_ENTRY("stock-levels", "no-access", [](gallery::Stage &stage) {
    openLevels(stage, {}, storekeeper({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("stock-levels", "error", [](gallery::Stage &stage) {
    openLevels(stage, [](standin::StandIn &service) {
        service.script("GET", kStockApi, {.status = 500, .body = "{}"});
    });
});

VELK_GALLERY_ENTRY("stock-levels", "sheet", [](gallery::Stage &stage) {
    StockLevelsScreen *page = openLevels(stage);
    int sugar = 0;
    while (sugar < page->levels().size() && page->levels()[sugar].id != u"st-sugar")
        ++sugar;
    openOver(stage, [page, sugar] { page->openActions(sugar); });
});

VELK_GALLERY_ENTRY("stock-history", "all", [](gallery::Stage &stage) { openHistory(stage); });

VELK_GALLERY_ENTRY("stock-history", "reloading", [](gallery::Stage &stage) {
    StockMovementsScreen *page = openHistory(stage);
    // The next answer never comes: the rows stay dimmed under the new chip.
    stage.window->findChild<standin::StandIn *>()->script("GET", kStockApi + QStringLiteral("/movements"),
                                                          {.hang = true});
    page->select(StockPeriod::Week);
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("stock-history", "empty", [](gallery::Stage &stage) {
    openHistory(stage, {}, gallery::moment(2020, 1, 1, 0, 0), gallery::moment(2020, 1, 2, 0, 0));
});

// The stand-in puts its closed checks on yesterday by the wall clock.
StockMovementsScreen *openLastDays(gallery::Stage &stage)
{
    const QDateTime now = QDateTime::currentDateTime();
    return openHistory(stage, {}, now.addDays(-3), now.addDays(1));
}

VELK_GALLERY_ENTRY("stock-history", "fixed-range", [](gallery::Stage &stage) { openLastDays(stage); });

VELK_GALLERY_ENTRY("stock-history", "error", [](gallery::Stage &stage) {
    openHistory(stage, [](standin::StandIn &service) {
        service.script("GET", kStockApi + QStringLiteral("/movements"), {.status = 500, .body = "{}"});
    });
});

// A closed check of yesterday: two lagman (flour in each) and a latte.
void withSale(standin::StandIn &service)
{
    const std::string closed =
        QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODateWithMs).toStdString();
    service.state()["stockUse"] = standin::Json::parse(
        R"({"p-lagman":[{"stockId":"st-flour","quantity":0.12}],"p-latte":[{"stockId":"st-milk","quantity":0.2}]})");
    service.state()["orders"].push_back(
        {{"id", "ord-gallery-1"},
         {"number", 42},
         {"locationId", "loc-center"},
         {"status", "closed"},
         {"cashierId", "u-cashier"},
         {"closedAt", closed},
         {"lines", standin::Json::parse(R"([{"productId":"p-lagman","quantity":2},
                                            {"productId":"p-latte","quantity":1}])")}});
}

VELK_GALLERY_ENTRY("stock-history", "details", [](gallery::Stage &stage) {
    const QDateTime now = QDateTime::currentDateTime();
    StockMovementsScreen *page = openHistory(stage, withSale, now.addDays(-3), now.addDays(1));
    if (!page->history())
        return;
    const QList<StockMovement> &rows = page->history()->rows;
    int sale = 0;
    while (sale < rows.size() && (rows[sale].opensDocument() || rows[sale].dishes.isEmpty()))
        ++sale;
    if (sale < rows.size())
        openOver(stage, [page, sale] { page->openMovement(sale); });
});
