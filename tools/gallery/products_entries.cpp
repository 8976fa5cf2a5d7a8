// Gallery entries of the products lists and the location's assortment over
// the stand-in's demo location: the dishes with the category filter (one
// switched off), no matches, no goods yet, no access; the assortment with
// closed cards, open cards with a mixed box, a search, unsaved ticks, a
// saved selection and the question before leaving.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/assortment_editor.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/assortment_card_list.h"
#include "office/ui/assortment_screen.h"
#include "office/ui/menu_products_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The "empty" entry spells this id out in its path through the state, so the two must be changed
// together.
const QString kProductsLocation = QStringLiteral("loc-center");

// Only the permissions differ between entries; the rest of the user stays the same. The list is
// taken by value and moved in, which spares a copy.
RosterUser productsManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser productsManager()
{
    return productsManager({QStringLiteral("menu.manage")});
}

// The demo location's store, synced (the till's currency), with a stand-in
// that lives with the stage.
standin::StandIn *serveProducts(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kProductsLocation));
    QCoro::waitFor(OfflineStore::instance().start(kProductsLocation));
    QCoro::waitFor(OfflineStore::instance().syncNow());
    return service;
}

// Waits for the page to leave "loading" instead of waiting for rows, so the wait can also end on a
// page that has none to show, as for a user without access. The busy check then covers a list that
// is still working.
MenuProductsScreen *openProducts(gallery::Stage &stage, const QString &type, RosterUser user)
{
    auto *page = new MenuProductsScreen(ServiceClient(kProductsLocation), std::move(user), type,
                                        type == u"dish" ? QStringLiteral("Блюда") : QStringLiteral("Товары"));
    stage.navigator->push(page);
    gallery::waitUntil(
        [page] { return page->showing() != u"loading" && !page->products()->list()->isBusy(); });
    return page;
}

// The usual case, a user who may manage the menu; "no-access" calls the longer overload with its
// own permissions.
MenuProductsScreen *openProducts(gallery::Stage &stage, const QString &type)
{
    return openProducts(stage, type, productsManager());
}

AssortmentScreen *openAssortment(gallery::Stage &stage)
{
    auto *page = new AssortmentScreen(ServiceClient(kProductsLocation), productsManager());
    stage.navigator->push(page);
    // Entries toggle products and look up cards by name straight after this call, so the
    // assortment has to be loaded by then.
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

void openCard(AssortmentScreen *page, const QString &name)
{
    // As a tap on its header does.
    AssortmentCardList *list = page->cardList();
    // cardNamed() gives an index, negative when no card has that name, and then nothing is opened.
    // With index 2, the signal carries the category of cards()[2], because the list knows its
    // cards by category and not by title.
    if (const int card = list->cardNamed(name); card >= 0)
        emit list->headerTapped(list->cards()[card].category);
}

} // namespace

VELK_GALLERY_ENTRY("products", "dishes", [](gallery::Stage &stage) {
    standin::StandIn *service = serveProducts(stage);
    // One dish switched off: kept in the menu, hidden from the till.
    for (Json &product : service->state()["products"]) {
        if (product.value("id", std::string()) == "p-shashlik")
            product["isActive"] = false;
    }
    // Opened after the edit, so that the first load already finds the dish switched off.
    openProducts(stage, QStringLiteral("dish"));
});

VELK_GALLERY_ENTRY("products", "filtered", [](gallery::Stage &stage) {
    serveProducts(stage);
    MenuProductsScreen *page = openProducts(stage, QStringLiteral("dish"));
    // Takes the category's id, not its title. The rows have been loaded by now, as openProducts()
    // returns only after its wait.
    page->setFilter(QStringLiteral("cat-cold"));
});

VELK_GALLERY_ENTRY("products", "no-matches", [](gallery::Stage &stage) {
    serveProducts(stage);
    MenuProductsScreen *page = openProducts(stage, QStringLiteral("goods"));
    page->listBody()->searchField()->editor()->setText(QStringLiteral("пицца"));
    // The condition is never true, so this is a pause of 100 that gives the list time to take up
    // the typed text.
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("products", "empty", [](gallery::Stage &stage) {
    standin::StandIn *service = serveProducts(stage);
    // This is the list kept under the location, not the top-level "products" that the "dishes"
    // entry edits. It becomes an empty array and not null, so it can still be read as a list.
    service->state()["store"]["loc-center"]["products"] = Json::array();
    openProducts(stage, QStringLiteral("goods"));
});

VELK_GALLERY_ENTRY("products", "no-access", [](gallery::Stage &stage) {
    serveProducts(stage);
    // The user is complete apart from "menu.manage", so the permission alone makes the difference
    // from the other entries.
    openProducts(stage, QStringLiteral("dish"), productsManager({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("assortment", "closed", [](gallery::Stage &stage) {
    serveProducts(stage);
    openAssortment(stage);
});

// Two cards open: all of the hot drinks ticked, the bakery mixed.
VELK_GALLERY_ENTRY("assortment", "open", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    // One product is flipped and the rest of the bakery is left alone, which gives its box the
    // mixed state. The hot drinks are not touched.
    page->editor()->toggle(QStringLiteral("p-samsa"));
    openCard(page, QStringLiteral("Горячие напитки"));
    openCard(page, QStringLiteral("Выпечка"));
});

VELK_GALLERY_ENTRY("assortment", "searching", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    page->searchField()->editor()->setText(QStringLiteral("сок"));
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("assortment", "nothing-found", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    page->searchField()->editor()->setText(QStringLiteral("пицца"));
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("assortment", "unsaved", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    // Each product is toggled once; a second toggle of the same id would put it back and leave
    // nothing unsaved for it. Only the drinks card is opened afterwards.
    page->editor()->toggle(QStringLiteral("p-latte"));
    page->editor()->toggle(QStringLiteral("p-samsa"));
    page->editor()->toggle(QStringLiteral("p-croissant"));
    openCard(page, QStringLiteral("Горячие напитки"));
});

VELK_GALLERY_ENTRY("assortment", "saved", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    page->editor()->toggle(QStringLiteral("p-latte"));
    page->editor()->save();
    // Saving ends later, through the event loop, so the entry waits until the editor reports it;
    // returning at once could show the page halfway through.
    gallery::waitUntil([page] { return page->editor()->justSaved(); });
});

VELK_GALLERY_ENTRY("assortment", "leave-question", [](gallery::Stage &stage) {
    serveProducts(stage);
    AssortmentScreen *page = openAssortment(stage);
    // The ticks come before back(), since the question is about leaving with unsaved changes.
    page->editor()->toggle(QStringLiteral("p-latte"));
    page->editor()->toggle(QStringLiteral("p-samsa"));
    page->editor()->toggle(QStringLiteral("p-croissant"));
    page->back();
    // One page at the bottom and the assortment make two, so a third is the question. The product
    // form's delete question waits for more than 3, having the list and the form beneath it.
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});
