// Gallery entries of the modifier groups and of the ingredients and
// semi-finished products over the stand-in's demo location: the lists, an
// empty list and no access for each; the group form with an option writing
// off milk with per-size multipliers; the form of a raw ingredient and a new
// semi-finished product still without a recipe.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/editor_list.h"
#include "office/ui/ingredient_form.h"
#include "office/ui/menu_ingredients_screen.h"
#include "office/ui/menu_modifiers_screen.h"
#include "standin.h"

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kStockItemsLocation = QStringLiteral("loc-center");

RosterUser stockItemsManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser stockItemsManager()
{
    return stockItemsManager({QStringLiteral("menu.manage"), QStringLiteral("stock.manage")});
}

void serveStockItems(gallery::Stage &stage, const char *path, const char *answer)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (answer)
        service->script("GET", QStringLiteral("/api/pos/loc-center/") + QLatin1String(path),
                        {.body = answer});
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kStockItemsLocation));
}

template <typename Page> Page *stockItemsShown(gallery::Stage &stage, Page *page)
{
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

MenuModifiersScreen *openModifiers(gallery::Stage &stage, const char *answer = nullptr,
                                   RosterUser user = stockItemsManager())
{
    serveStockItems(stage, "modifier-groups", answer);
    return stockItemsShown(stage, new MenuModifiersScreen(ServiceClient(kStockItemsLocation), std::move(user),
                                                          QStringLiteral("Модификаторы")));
}

MenuIngredientsScreen *openStockItems(gallery::Stage &stage, bool prepared, const char *answer = nullptr,
                                      RosterUser user = stockItemsManager())
{
    serveStockItems(stage, "ingredients", answer);
    return stockItemsShown(stage, new MenuIngredientsScreen(ServiceClient(kStockItemsLocation),
                                                            std::move(user), prepared,
                                                            prepared ? QStringLiteral("Полуфабрикаты")
                                                                     : QStringLiteral("Ингредиенты")));
}

template <typename Page>
void openStockItemForm(gallery::Stage &stage, Page *page, std::optional<qsizetype> index)
{
    // A semi-finished form opens once the stock list has answered.
    const int before = stage.navigator->depth();
    page->edit(index);
    gallery::waitUntil([&stage, before] { return stage.navigator->depth() > before; });
}

} // namespace

VELK_GALLERY_ENTRY("modifiers", "list", [](gallery::Stage &stage) { openModifiers(stage); });

VELK_GALLERY_ENTRY("modifiers", "empty",
                   [](gallery::Stage &stage) { openModifiers(stage, R"({"modifierGroups":[]})"); });

VELK_GALLERY_ENTRY("modifiers", "no-access", [](gallery::Stage &stage) {
    openModifiers(stage, nullptr, stockItemsManager({QStringLiteral("stock.manage")}));
});

VELK_GALLERY_ENTRY("modifiers", "form",
                   [](gallery::Stage &stage) { openStockItemForm(stage, openModifiers(stage), 0); });

VELK_GALLERY_ENTRY("ingredients", "list", [](gallery::Stage &stage) { openStockItems(stage, false); });

VELK_GALLERY_ENTRY("ingredients", "empty",
                   [](gallery::Stage &stage) { openStockItems(stage, false, R"({"items":[]})"); });

VELK_GALLERY_ENTRY("ingredients", "no-access", [](gallery::Stage &stage) {
    openStockItems(stage, false, nullptr, stockItemsManager({QStringLiteral("stock.manage")}));
});

VELK_GALLERY_ENTRY("ingredients", "form",
                   [](gallery::Stage &stage) { openStockItemForm(stage, openStockItems(stage, false), 0); });

VELK_GALLERY_ENTRY("semi-finished", "list", [](gallery::Stage &stage) { openStockItems(stage, true); });

VELK_GALLERY_ENTRY("semi-finished", "empty", [](gallery::Stage &stage) {
    openStockItems(stage, true, R"({"items":[{"id":"a","name":"Соль","unit":"g","type":"raw"}]})");
});

VELK_GALLERY_ENTRY("semi-finished", "form",
                   [](gallery::Stage &stage) { openStockItemForm(stage, openStockItems(stage, true), 0); });

// A new semi-finished product with one row still to be chosen: the red line.
VELK_GALLERY_ENTRY("semi-finished", "form-new", [](gallery::Stage &stage) {
    openStockItemForm(stage, openStockItems(stage, true), std::nullopt);
    if (auto *form = qobject_cast<IngredientForm *>(stage.navigator->top()))
        form->addRow();
});
