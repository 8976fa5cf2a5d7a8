// Gallery entries of the stock levels and one item's movement history over
// the stand-in's demo location: the levels with their low, negative and
// best-before marks (the narrow table is the same entry rendered below 600
// wide), nothing found, empty, no access and a failed load, an item's sheet;
// the history over all time, reloading, an empty period, a failed load, a
// report's fixed range and a movement's details with the dishes of its
// check. Posting stock: the sheet of a prepared item with all five
// actions, the movement and production dialogs, the multi-line document
// (empty, with dated lines, posting) and the expiring batches (every state
// of a row; narrow is the same entry below 600 wide), empty, no access, a
// failed load and the write-off dialog.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "i18n/stock_expiry_l.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/stock_period.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/stock_document_screen.h"
#include "office/ui/stock_expiry_screen.h"
#include "office/ui/stock_levels_screen.h"
#include "office/ui/stock_movement_dialog.h"
#include "office/ui/stock_movements_screen.h"
#include "office/ui/stock_type_button.h"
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

int rowOf(StockLevelsScreen *page, const char *id)
{
    int row = 0;
    while (row < page->levels().size() && page->levels()[row].id != QLatin1String(id))
        ++row;
    return row;
}

// A movement dialog of the item, with `fill` typed into it.
void openMovement(gallery::Stage &stage, const char *id, const QString &type,
                  const std::function<void(StockMovementDialog *)> &fill)
{
    StockLevelsScreen *page = openLevels(stage);
    const StockLevel level = page->levels().value(rowOf(page, id));
    openOver(stage, [page, level, type] {
        if (type == u"production")
            page->runProduction(level);
        else
            page->runMovement(level, type);
    });
    if (auto *dialog = stage.navigator->top()->findChild<StockMovementDialog *>(); dialog && fill)
        fill(dialog);
    gallery::waitUntil([] { return false; }, 100);
}

// A new document over the levels, with lines of the type when given.
StockDocumentScreen *openDocument(gallery::Stage &stage, const QString &type = {})
{
    StockLevelsScreen *page = openLevels(stage);
    const QList<StockLevel> levels = page->levels();
    openOver(stage, [page] { page->openDocument(); });
    auto *document = qobject_cast<StockDocumentScreen *>(stage.navigator->top());
    if (!document || type.isEmpty())
        return document;
    document->typeButtons().value(StockDocument::kTypes.indexOf(type))->click();
    const QDate today = QDate::currentDate();
    document->addLine(
        levels.value(rowOf(page, "st-beef")),
        {.type = type, .quantityText = u"12.5"_qs, .priceText = u"95000"_qs, .expiresAt = today.addDays(5)});
    document->addLine(levels.value(rowOf(page, "st-milk")),
                      {.type = type, .quantityText = u"24"_qs, .expiresAt = today.addDays(10)});
    document->addLine(levels.value(rowOf(page, "st-cups")), {.type = type, .quantityText = u"1000"_qs});
    gallery::waitUntil([] { return false; }, 100);
    return document;
}

StockExpiryScreen *openExpiry(gallery::Stage &stage,
                              const std::function<void(standin::StandIn &)> &prepare = {},
                              RosterUser user = storekeeper())
{
    serveStock(stage, prepare);
    auto *page = new StockExpiryScreen(ServiceClient(kStockLocation), std::move(user), stockExpiryL().title);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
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

VELK_GALLERY_ENTRY("stock-levels", "sheet-prepared", [](gallery::Stage &stage) {
    StockLevelsScreen *page = openLevels(stage);
    const int dough = rowOf(page, "st-dough");
    openOver(stage, [page, dough] { page->openActions(dough); });
});

VELK_GALLERY_ENTRY("stock-levels", "supply", [](gallery::Stage &stage) {
    openMovement(stage, "st-beef", u"supply"_qs, [](StockMovementDialog *dialog) {
        dialog->quantityEdit()->setText(u"5"_qs);
        dialog->priceEdit()->setText(u"95 000.5"_qs);
        dialog->noteEdit()->setText(u"Накладная 17"_qs);
        dialog->setExpiry(QDate::currentDate().addDays(5));
    });
});

VELK_GALLERY_ENTRY("stock-levels", "writeoff", [](gallery::Stage &stage) {
    openMovement(stage, "st-milk", u"writeoff"_qs, [](StockMovementDialog *dialog) {
        dialog->quantityEdit()->setText(u"1,5"_qs);
        dialog->noteEdit()->setText(u"пакет порвался"_qs);
    });
});

VELK_GALLERY_ENTRY("stock-levels", "adjust", [](gallery::Stage &stage) {
    openMovement(stage, "st-sugar", u"inventory_adjust"_qs,
                 [](StockMovementDialog *dialog) { dialog->quantityEdit()->setText(u"0"_qs); });
});

VELK_GALLERY_ENTRY("stock-levels", "production",
                   [](gallery::Stage &stage) { openMovement(stage, "st-dough", u"production"_qs, {}); });

VELK_GALLERY_ENTRY("stock-document", "empty", [](gallery::Stage &stage) { openDocument(stage); });

VELK_GALLERY_ENTRY("stock-document", "lines",
                   [](gallery::Stage &stage) { openDocument(stage, u"supply"_qs); });

VELK_GALLERY_ENTRY("stock-document", "posting", [](gallery::Stage &stage) {
    StockDocumentScreen *document = openDocument(stage, u"writeoff"_qs);
    if (!document)
        return;
    // The first line never hears back: the posting stays under way.
    stage.window->findChild<standin::StandIn *>()->script("POST", kStockApi, {.hang = true});
    document->submit();
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("stock-document", "pick-item", [](gallery::Stage &stage) {
    StockDocumentScreen *document = openDocument(stage);
    if (document)
        openOver(stage, [document] { document->addLine(); });
});

VELK_GALLERY_ENTRY("stock-document", "line-dialog", [](gallery::Stage &stage) {
    StockDocumentScreen *document = openDocument(stage);
    if (!document)
        return;
    document->typeButtons().value(0)->click();
    StockLevel beef;
    beef.id = u"st-beef"_qs;
    beef.name = u"Говядина"_qs;
    beef.unit = u"kg"_qs;
    openOver(stage, [document, beef] { StockDocumentScreen::askLine(document, beef, u"supply"_qs); });
    if (auto *dialog = stage.navigator->top()->findChild<StockMovementDialog *>()) {
        dialog->quantityEdit()->setText(u"12,5"_qs);
        dialog->setExpiry(QDate::currentDate().addDays(5));
    }
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("stock-expiry", "list", [](gallery::Stage &stage) { openExpiry(stage); });

VELK_GALLERY_ENTRY("stock-expiry", "empty", [](gallery::Stage &stage) {
    openExpiry(stage, [](standin::StandIn &service) {
        service.script("GET", kStockApi + QStringLiteral("/expiry"), {.body = R"({"lots":[]})"});
    });
});

VELK_GALLERY_ENTRY("stock-expiry", "no-access", [](gallery::Stage &stage) {
    openExpiry(stage, {}, storekeeper({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("stock-expiry", "error", [](gallery::Stage &stage) {
    openExpiry(stage, [](standin::StandIn &service) {
        service.script("GET", kStockApi + QStringLiteral("/expiry"), {.status = 500, .body = "{}"});
    });
});

VELK_GALLERY_ENTRY("stock-expiry", "writeoff", [](gallery::Stage &stage) {
    StockExpiryScreen *page = openExpiry(stage);
    openOver(stage, [page] { page->writeOff(0); });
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
    while (sale < rows.size() && (rows[sale].opensDocument() || rows[sale].dishes().isEmpty()))
        ++sale;
    if (sale < rows.size())
        openOver(stage, [page, sale] { page->openMovement(sale); });
});
