// Gallery entries of the stock counts over the stand-in's demo location: the
// list with an open and a completed count, empty, without access and failed;
// an open sheet whose answer discloses book quantities, with a shortage in
// red and a surplus in green as typed; the completed count with its summary
// and a line never counted; the questions to complete, discard and reopen.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/navigator.h"
#include "office/ui/inventory_screen.h"
#include "office/ui/stock_count_detail_screen.h"
#include "office/ui/stock_count_sheet_view.h"
#include "standin.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kCountsLocation = QStringLiteral("loc-center");
// Contains the location id written out, so it has to change together with kCountsLocation.
const QString kCountsApi = QStringLiteral("/api/pos/loc-center/stock-counts");

// The role stays owner whatever the permissions, so entries differ by permissions alone.
RosterUser countUser(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser countUser()
{
    return countUser({QStringLiteral("stock.manage"), QStringLiteral("stock.count.reopen")});
}

// prepare comes before the identity is set and before any screen is pushed, so the first request
// already meets the prepared state. The token is taken from the service object directly, not over
// HTTP, which is why it can be issued even after prepare has called setDown(true).
void serveCounts(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kCountsLocation));
}

void openCountList(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {},
                   RosterUser user = countUser())
{
    serveCounts(stage, prepare);
    auto *page =
        new InventoryScreen(ServiceClient(kCountsLocation), std::move(user), i18n::cabinetL().stockCount);
    stage.navigator->push(page);
    // Both conditions are needed for a settled picture: the page has left "loading" and no work is
    // still running. A failed load also leaves "loading", so the error entry does not depend on a
    // success.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isBusy(); });
}

// counted maps product ids to quantities and names only flour, rice and salt. A product missing
// from it has not been counted, which is different from a count of zero.
void addOpenCount(standin::StandIn &service)
{
    service.state()["store"]["loc-center"]["stockCounts"].push_back(
        Json{{"id", "sc-2"},
             {"status", "open"},
             {"startedByName", "Тимур Юсупов"},
             {"startedAt", "2026-03-06T03:15:00.000Z"},
             {"counted", {{"st-flour", 41}, {"st-rice", 30}, {"st-salt", 2400}}}});
}

// An open count whose answer discloses book quantities, so differences show.
void discloseBooks(standin::StandIn &service)
{
    addOpenCount(service);
    // Repeats the counted figures of addOpenCount() and adds the expected ones: flour 41 against
    // 42.5 is 1.5 short, salt 2400 against 2500 is 100 short, and rice matches at 30. Sugar and
    // milk carry no countedQuantity, so they start uncounted.
    service.script(
        "GET", kCountsApi,
        {.body =
             R"({"stockCount":{"id":"sc-2","status":"open","startedByName":"Тимур Юсупов","lines":[)"
             R"({"productId":"st-flour","name":"Мука пшеничная","unit":"кг","expectedQuantity":42.5,"countedQuantity":41,"costPerUnit":650000},)"
             R"({"productId":"st-sugar","name":"Сахар","unit":"кг","expectedQuantity":8.25,"costPerUnit":1234567},)"
             R"({"productId":"st-rice","name":"Рис девзира","unit":"кг","expectedQuantity":30,"countedQuantity":30,"costPerUnit":2800000},)"
             R"({"productId":"st-salt","name":"Соль","unit":"г","expectedQuantity":2500,"countedQuantity":2400,"costPerUnit":50},)"
             R"({"productId":"st-milk","name":"Молоко 3,2%","unit":"л","expectedQuantity":12,"costPerUnit":1200000}]}})"});
}

StockCountDetailScreen *openSheet(gallery::Stage &stage, const QString &id,
                                  const std::function<void(standin::StandIn &)> &prepare = {})
{
    serveCounts(stage, prepare);
    auto *page = new StockCountDetailScreen(ServiceClient(kCountsLocation), countUser(), id);
    stage.navigator->push(page);
    // An error ends the wait as well as a loaded count, so callers must not take hasCount() for
    // granted.
    gallery::waitUntil([page] { return page->sheet().hasCount() || page->errorText().has_value(); });
    return page;
}

// Selecting everything first makes insert() replace the old quantity instead of adding to it;
// insert() also runs the text past the editor's validator. The edit is left open, nothing here
// commits it.
void typeInto(StockCountDetailScreen *page, int line, const QString &text)
{
    page->lines()->beginEdit(line);
    page->lines()->editor()->selectAll();
    page->lines()->editor()->insert(text);
}

StockCountDetailScreen *openTyped(gallery::Stage &stage)
{
    StockCountDetailScreen *page = openSheet(stage, QStringLiteral("sc-2"), discloseBooks);
    typeInto(page, 1, QStringLiteral("9,5"));
    return page;
}

// The depth is taken before the step, because a question opened at once would otherwise be counted
// in it and the wait would never see growth. With a depth of 2 before the step, it ends at 3. The
// question is left unanswered.
void askOver(gallery::Stage &stage, const std::function<void()> &step)
{
    const int depth = stage.navigator->depth();
    step();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
}

} // namespace

VELK_GALLERY_ENTRY("stock-counts", "list", [](gallery::Stage &stage) { openCountList(stage, addOpenCount); });

VELK_GALLERY_ENTRY("stock-counts", "empty", [](gallery::Stage &stage) {
    openCountList(stage, [](standin::StandIn &service) {
        service.script("GET", kCountsApi, {.body = R"({"stockCounts":[]})"});
    });
});

VELK_GALLERY_ENTRY("stock-counts", "no-access", [](gallery::Stage &stage) {
    openCountList(stage, {}, countUser({QStringLiteral("suppliers.manage")}));
});

VELK_GALLERY_ENTRY("stock-counts", "error", [](gallery::Stage &stage) {
    openCountList(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("stock-count", "open", [](gallery::Stage &stage) { openTyped(stage); });

VELK_GALLERY_ENTRY("stock-count", "completed",
                   [](gallery::Stage &stage) { openSheet(stage, QStringLiteral("sc-1")); });

VELK_GALLERY_ENTRY("stock-count", "complete-question", [](gallery::Stage &stage) {
    StockCountDetailScreen *page = openTyped(stage);
    askOver(stage, [page] { page->complete(); });
});

// Uses the plain open count: nothing is typed and no book quantities are scripted.
VELK_GALLERY_ENTRY("stock-count", "discard-question", [](gallery::Stage &stage) {
    StockCountDetailScreen *page = openSheet(stage, QStringLiteral("sc-2"), addOpenCount);
    askOver(stage, [page] { page->discard(); });
});

// The default user holds stock.count.reopen, and sc-1 is the completed count.
VELK_GALLERY_ENTRY("stock-count", "reopen-question", [](gallery::Stage &stage) {
    StockCountDetailScreen *page = openSheet(stage, QStringLiteral("sc-1"));
    askOver(stage, [page] { page->reopen(); });
});
