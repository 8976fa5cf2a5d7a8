// Gallery entries of the product form's recipe and sizes over the stand-in's
// demo location: free sizes, a scale with ticked and unticked sizes, the
// sizes' own recipes, a recipe without components, the portion's cost and a
// scale without sizes. Each shows the second card's sections in view.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_check_row.h"
#include "kit/toggle_switch.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/menu_products_screen.h"
#include "office/ui/product_form.h"
#include "office/ui/product_recipe_section.h"
#include "office/ui/product_sizes_section.h"
#include "office/ui/product_variant_row.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Named apart from the constants of the neighbouring entries: in a unity build their unnamed
// namespaces become one, and equal names would clash. The same goes for the helper functions.
const QString kSizesLocation = QStringLiteral("loc-center");

standin::StandIn *serveSizes(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kSizesLocation));
    // The store is started for the location first and synced second. Both waits finish before the
    // function returns, so a form opened next finds the synced data.
    QCoro::waitFor(OfflineStore::instance().start(kSizesLocation));
    QCoro::waitFor(OfflineStore::instance().syncNow());
    return service;
}

// The dish list, then the form of `productId` (empty: a new dish).
ProductForm *openDish(gallery::Stage &stage, const QString &productId = {})
{
    // The type is fixed to dishes, so the id of a product listed as goods would not be found and a
    // new dish would open instead.
    auto *page = new MenuProductsScreen(ServiceClient(kSizesLocation),
                                        {.id = QStringLiteral("u-owner"),
                                         .name = QStringLiteral("Азиза Каримова"),
                                         .role = QStringLiteral("owner"),
                                         .permissions = {QStringLiteral("menu.manage")},
                                         .accessTypes = {QStringLiteral("office")}},
                                        QStringLiteral("dish"), QStringLiteral("Блюда"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->products()->rows() && !page->products()->list()->isBusy(); });
    std::optional<Json> row;
    for (const Json *candidate : page->products()->rows().value_or(QList<const Json *>())) {
        if (!productId.isEmpty() && candidate->value("id", std::string()) == productId.toStdString())
            row = *candidate;
    }
    page->edit(row);
    gallery::waitUntil([&stage] { return qobject_cast<ProductForm *>(stage.navigator->top()) != nullptr; });
    return qobject_cast<ProductForm *>(stage.navigator->top());
}

// Scrolls the form so that `section` stands at the top of the view.
void showSection(ProductForm *form, QWidget *section)
{
    // A pause for the layout to settle: positions taken before the form has been laid out would be
    // wrong.
    gallery::waitUntil([] { return false; }, 200);
    // Climbs from the section's parent to the nearest scroll area and stops there. Without one
    // around the section, nothing is scrolled.
    for (QWidget *up = section->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            // Measured inside the scrolled content, not the visible part, so the result does not
            // depend on how far the form is scrolled already.
            const QPoint at = section->mapTo(scroll->widget(), QPoint(0, 0));
            // Leaves 16 pixels above the section: one at 500 scrolls to 484. One at 10 would give
            // -6, which the scroll bar limits to its minimum.
            scroll->verticalScrollBar()->setValue(at.y() - 16);
            break;
        }
    }
    Q_UNUSED(form);
}

// `name` has to equal an item's text exactly; for any other text findText() gives -1, and that
// index would be selected and announced.
void chooseScale(ProductForm *form, const QString &name)
{
    QComboBox *box = form->sizesSection()->scaleBox();
    const int index = box->findText(name);
    box->setCurrentIndex(index);
    // Qt sends activated() only for a user's choice, not for setCurrentIndex(), so it is emitted
    // by hand for code that listens to the user.
    emit box->activated(index);
}

// `place` counts the section's rows from zero and must lie within them. An empty price leaves the
// row's price field as it is.
void tickSize(ProductForm *form, int place, const QString &price)
{
    ProductVariantRow *row = form->sizesSection()->rows()[place];
    row->check()->click();
    // The row is fetched again because a tick may make the section rebuild its rows; the pointer
    // taken before the click must not be used after it.
    row = form->sizesSection()->rows()[place];
    if (!price.isEmpty())
        row->priceEdit()->setText(price);
}

} // namespace

VELK_GALLERY_ENTRY("product-form", "free-sizes", [](gallery::Stage &stage) {
    serveSizes(stage);
    ProductForm *form = openDish(stage, QStringLiteral("p-plov"));
    showSection(form, form->sizesSection());
});

VELK_GALLERY_ENTRY("product-form", "scale-sizes", [](gallery::Stage &stage) {
    serveSizes(stage);
    ProductForm *form = openDish(stage, QStringLiteral("p-latte"));
    // Places 1 and 2 are the second and third rows; the first stays as loaded. The text goes into
    // the field with its space.
    tickSize(form, 1, QStringLiteral("28 000"));
    tickSize(form, 2, QStringLiteral("34 000"));
    showSection(form, form->sizesSection());
});

VELK_GALLERY_ENTRY("product-form", "size-recipes", [](gallery::Stage &stage) {
    serveSizes(stage);
    ProductForm *form = openDish(stage, QStringLiteral("p-latte"));
    tickSize(form, 1, QStringLiteral("28 000"));
    tickSize(form, 2, QStringLiteral("34 000"));
    // Clicked after the ticks, so the chosen sizes already exist when the recipes are split
    // between them.
    form->sizesSection()->perSizeSwitch()->click();
    showSection(form, form->sizesSection());
});

VELK_GALLERY_ENTRY("product-form", "no-components", [](gallery::Stage &stage) {
    standin::StandIn *service = serveSizes(stage);
    // Both sources of components are made to fail before the form opens, since requests sent while
    // it loads would otherwise get the demo data.
    service->script("GET", QStringLiteral("/api/pos/loc-center/stock"), {.status = 500, .body = "{}"});
    service->script("GET", QStringLiteral("/api/pos/loc-center/ingredients"), {.status = 500, .body = "{}"});
    ProductForm *form = openDish(stage);
    form->sizesSection()->addButton()->click();
    showSection(form, form->recipeSection());
});

VELK_GALLERY_ENTRY("product-form", "portion-cost", [](gallery::Stage &stage) {
    serveSizes(stage);
    ProductForm *form = openDish(stage, QStringLiteral("p-latte"));
    showSection(form, form->recipeSection());
});

VELK_GALLERY_ENTRY("product-form", "scale-without-sizes", [](gallery::Stage &stage) {
    serveSizes(stage);
    ProductForm *form = openDish(stage, QStringLiteral("p-latte"));
    // The other latte entries keep the scale the dish was loaded with; here it is replaced in the
    // open form and no size is ticked.
    chooseScale(form, QStringLiteral("Пицца"));
    showSection(form, form->sizesSection());
});
