// Gallery entries of the price lists and the promotions over the stand-in's
// demo location with its menu cached: both lists empty, failing and with a
// search that finds nothing; the price list form new, stored with its lines
// and with the red hint, the time picker over it and its delete question;
// the promotion form of each kind (the combo and the suggestion with their
// product chips) and its delete question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/editor_list.h"
#include "office/ui/menu_price_lists_screen.h"
#include "office/ui/menu_promotions_screen.h"
#include "office/ui/price_list_form.h"
#include "office/ui/promotion_form.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kPricesLocation = QStringLiteral("loc-center");

// Holds the rights for both price lists and promotions, so one user serves both screens.
RosterUser pricesManager()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = {QStringLiteral("pricing.manage"), QStringLiteral("promotions.manage")},
            .accessTypes = {QStringLiteral("office")}};
}

// The demo location with its menu cached; `resource` answering `status`
// (200: the stand-in's own answer) or `body`.
void servePrices(gallery::Stage &stage, const char *resource = nullptr, int status = 200,
                 const QByteArray &body = {})
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPricesLocation));
    // The sync runs before any answer is scripted, so the menu is cached from the service's
    // regular answers and only the requests made afterwards meet the scripted one.
    QCoro::waitFor(OfflineStore::instance().start(kPricesLocation));
    QCoro::waitFor(OfflineStore::instance().syncNow());
    // Nothing is scripted for a plain 200 without a body, which leaves the service's own answer in
    // force. A 200 with a body replaces the content, and any other status is scripted even when
    // the body is empty, as the 502 of the error entry is.
    if (resource && (status != 200 || !body.isEmpty()))
        service->script("GET", QStringLiteral("/api/pos/loc-center/") + QLatin1String(resource),
                        {.status = status, .body = body});
}

// Opens one of the two lists, which share the EditorListScreen base, so the helpers below work
// with either. Needs servePrices first.
EditorListScreen *openList(gallery::Stage &stage, bool promotions)
{
    EditorListScreen *page = nullptr;
    if (promotions)
        page =
            new MenuPromotionsScreen(ServiceClient(kPricesLocation), pricesManager(), cabinetL().promotions);
    else
        page =
            new MenuPriceListsScreen(ServiceClient(kPricesLocation), pricesManager(), cabinetL().priceLists);
    stage.navigator->push(page);
    // Both conditions are needed: the page must have left its loading view and its list must have
    // no request running, or an edit that follows could meet a list still being filled. A failed
    // load also leaves the loading view, so the error entry gets through.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

// Types a text that the demo names do not contain, then pauses. There is no state to wait for
// here, so the condition is constantly false and the limit of 100 ends the wait.
void searchNothing(EditorListScreen *page)
{
    page->listBody()->searchField()->editor()->setText(QStringLiteral("zzz"));
    gallery::waitUntil([] { return false; }, 100);
}

// The form of the row at `index` (none: a new one), open over its list.
template <typename Form>
Form *openForm(gallery::Stage &stage, bool promotions, std::optional<qsizetype> index)
{
    // The service is started here, so entries that use openForm must not call servePrices
    // themselves. That would start a second one and move the base to it.
    servePrices(stage);
    EditorListScreen *page = openList(stage, promotions);
    page->edit(index);
    // Form has to agree with `promotions`: a price list page never puts a PromotionForm on top, so
    // the cast would stay null and the wait would not be met.
    gallery::waitUntil([&stage] { return qobject_cast<Form *>(stage.navigator->top()) != nullptr; });
    return qobject_cast<Form *>(stage.navigator->top());
}

// The question opens as a further page over the form. The depth is taken first, so the growth by
// that page is what ends the wait.
void askDelete(gallery::Stage &stage, OfficeEditorForm *form)
{
    const int depth = stage.navigator->depth();
    form->askDelete();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
}

} // namespace

VELK_GALLERY_ENTRY("price-lists", "empty", [](gallery::Stage &stage) {
    servePrices(stage, "price-lists", 200, R"({"priceLists":[]})");
    openList(stage, false);
});

VELK_GALLERY_ENTRY("price-lists", "error", [](gallery::Stage &stage) {
    // The body stays empty, and the status alone is enough for servePrices to script the answer.
    servePrices(stage, "price-lists", 502);
    openList(stage, false);
});

VELK_GALLERY_ENTRY("price-lists", "nothing-found", [](gallery::Stage &stage) {
    servePrices(stage);
    searchNothing(openList(stage, false));
});

VELK_GALLERY_ENTRY("price-lists", "form-new",
                   [](gallery::Stage &stage) { openForm<PriceListForm>(stage, false, std::nullopt); });

VELK_GALLERY_ENTRY("price-lists", "form-stored", [](gallery::Stage &stage) {
    // The index is the row's place in the loaded list, so this and the other form entries depend
    // on the order of the demo's rows.
    PriceListForm *form = openForm<PriceListForm>(stage, false, 0);
    form->toggleDay(6);
});

VELK_GALLERY_ENTRY("price-lists", "form-hint", [](gallery::Stage &stage) {
    PriceListForm *form = openForm<PriceListForm>(stage, false, 2);
    form->addLine();
    // Lines move up after each removal, so index 0 is a different line every time. With three
    // stored lines, addLine makes four and the three removals leave the new one at index 0, where
    // the product is then picked.
    for (int i = 0; i < 3; ++i)
        form->removeLine(0);
    form->pickProduct(0, QStringLiteral("p-tea"));
});

VELK_GALLERY_ENTRY("price-lists", "time-picker", [](gallery::Stage &stage) {
    PriceListForm *form = openForm<PriceListForm>(stage, false, 0);
    // Counted with the form already on top, so only the picker can raise the depth.
    const int depth = stage.navigator->depth();
    form->pickTime(true);
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
});

VELK_GALLERY_ENTRY("price-lists", "delete",
                   [](gallery::Stage &stage) { askDelete(stage, openForm<PriceListForm>(stage, false, 1)); });

VELK_GALLERY_ENTRY("promotions", "empty", [](gallery::Stage &stage) {
    servePrices(stage, "promotions", 200, R"({"promotions":[]})");
    openList(stage, true);
});

VELK_GALLERY_ENTRY("promotions", "nothing-found", [](gallery::Stage &stage) {
    servePrices(stage);
    searchNothing(openList(stage, true));
});

// The kinds follow the demo's order: row 0 is the combo, row 1 the gift and row 2 the suggestion.
// Reordering the demo's promotions would make these entries show the wrong form.
VELK_GALLERY_ENTRY("promotions", "form-gift",
                   [](gallery::Stage &stage) { openForm<PromotionForm>(stage, true, 1); });

VELK_GALLERY_ENTRY("promotions", "form-combo",
                   [](gallery::Stage &stage) { openForm<PromotionForm>(stage, true, 0); });

VELK_GALLERY_ENTRY("promotions", "form-suggest", [](gallery::Stage &stage) {
    PromotionForm *form = openForm<PromotionForm>(stage, true, 2);
    // Typed into the search of the product chips, so the form is shown with its chips narrowed to
    // the matching products.
    form->chipSearch()->editor()->setText(QStringLiteral("лимонад"));
});

VELK_GALLERY_ENTRY("promotions", "form-new",
                   [](gallery::Stage &stage) { openForm<PromotionForm>(stage, true, std::nullopt); });

VELK_GALLERY_ENTRY("promotions", "delete",
                   [](gallery::Stage &stage) { askDelete(stage, openForm<PromotionForm>(stage, true, 2)); });
