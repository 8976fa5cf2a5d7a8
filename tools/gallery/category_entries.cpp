// Gallery entries of the menu's categories over the stand-in's demo location:
// the tree (the cold drinks with two subgroups), at a location with its own
// assortment (groups without products here marked), a search, no categories,
// no access and no connection; the category form for a new group, a new
// subgroup, a category with its photo, a group with subgroups; the custom
// colour dialog.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/category_editor.h"
#include "office/category_tree.h"
#include "office/ui/category_dialog.h"
#include "office/ui/menu_categories_screen.h"
#include "standin.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kCategoriesLocation = QStringLiteral("loc-center");

RosterUser categoriesManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser categoriesManager()
{
    return categoriesManager({QStringLiteral("menu.manage")});
}

standin::StandIn *serveCategories(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kCategoriesLocation));
    return service;
}

MenuCategoriesScreen *openCategories(gallery::Stage &stage, RosterUser user)
{
    auto *page = new MenuCategoriesScreen(ServiceClient(kCategoriesLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->editor()->isBusy(); });
    return page;
}

MenuCategoriesScreen *openCategories(gallery::Stage &stage)
{
    return openCategories(stage, categoriesManager());
}

// The location sells its own assortment: of the cold drinks and the pastry,
// only the pastry has products assigned here.
void scopeLocation(standin::StandIn *service)
{
    Json &scope = service->state()["store"]["loc-center"];
    scope["menuScoped"] = true;
    Json assigned = Json::array();
    for (const Json &product : service->state()["products"]) {
        if (product.value("categoryId", std::string()) == "cat-food" ||
            product.value("categoryId", std::string()) == "cat-hot")
            assigned.push_back(product["id"]);
    }
    scope["assortment"] = assigned;
}

// The form for the row with `id` (none: a new group; `parent`: a new subgroup).
void openForm(gallery::Stage &stage, std::optional<QString> id, std::optional<QString> parent = std::nullopt)
{
    serveCategories(stage);
    MenuCategoriesScreen *page = openCategories(stage);
    std::optional<Json> row;
    for (const Json &candidate : page->editor()->rows().value_or(QList<Json>())) {
        if (id && CategoryTree::text(candidate, "id") == *id)
            row = candidate;
    }
    page->edit(row, parent);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
    gallery::waitUntil([] { return false; }, 300); // the photo arrives
}

} // namespace

VELK_GALLERY_ENTRY("categories", "tree", [](gallery::Stage &stage) {
    serveCategories(stage);
    openCategories(stage);
});

VELK_GALLERY_ENTRY("categories", "scoped", [](gallery::Stage &stage) {
    scopeLocation(serveCategories(stage));
    openCategories(stage);
});

VELK_GALLERY_ENTRY("categories", "search", [](gallery::Stage &stage) {
    serveCategories(stage);
    MenuCategoriesScreen *page = openCategories(stage);
    page->list()->searchField()->editor()->setText(QStringLiteral("лимон"));
    gallery::waitUntil([] { return false; }, 100);
});

VELK_GALLERY_ENTRY("categories", "empty", [](gallery::Stage &stage) {
    standin::StandIn *service = serveCategories(stage);
    service->state()["store"]["loc-center"]["categories"] = Json::array();
    openCategories(stage);
});

VELK_GALLERY_ENTRY("categories", "no-access", [](gallery::Stage &stage) {
    serveCategories(stage);
    openCategories(stage, categoriesManager({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("categories", "offline", [](gallery::Stage &stage) {
    standin::StandIn *service = serveCategories(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/categories"), {.drop = true});
    openCategories(stage);
});

VELK_GALLERY_ENTRY("category-form", "new-group",
                   [](gallery::Stage &stage) { openForm(stage, std::nullopt); });

VELK_GALLERY_ENTRY("category-form", "new-subgroup",
                   [](gallery::Stage &stage) { openForm(stage, std::nullopt, QStringLiteral("cat-cold")); });

VELK_GALLERY_ENTRY("category-form", "photo",
                   [](gallery::Stage &stage) { openForm(stage, QStringLiteral("cat-hot")); });

VELK_GALLERY_ENTRY("category-form", "with-subgroups",
                   [](gallery::Stage &stage) { openForm(stage, QStringLiteral("cat-cold")); });

VELK_GALLERY_ENTRY("category-form", "custom-colour", [](gallery::Stage &stage) {
    openForm(stage, QStringLiteral("cat-hot"));
    if (auto *dialog = qobject_cast<CategoryDialog *>(stage.navigator->top()))
        dialog->pickCustomColour();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 3; });
});
