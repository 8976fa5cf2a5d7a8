// Gallery entries of the back-office editors over the stand-in's demo
// location: the discount presets (the list with active and inactive,
// percentage and amount rows, an empty list, no access, the form for a new
// and a stored preset, the delete question) and the delivery aggregators
// (the presets and rows, an empty list, the dialog from a preset).
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/discounts_l.h"
#include "kit/navigator.h"
#include "office/editor_list.h"
#include "office/ui/aggregators_screen.h"
#include "office/ui/discount_form.h"
#include "office/ui/menu_discounts_screen.h"
#include "standin.h"

#include <QPointer>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The scripted paths for discounts and aggregators contain this id as text, and the token is
// issued for it; they have to stay the same.
const QString kEditorsLocation = QStringLiteral("loc-center");

RosterUser editorsManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser editorsManager()
{
    // The set the pages normally open with. The discounts' no-access entry passes menu.manage
    // alone, which leaves out both of these.
    return editorsManager({QStringLiteral("promotions.manage"), QStringLiteral("settings.manage")});
}

void serveEditors(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kEditorsLocation));
}

// Two percentage and two amount presets, with an active and an inactive one of each kind. dp-2
// leaves isActive out where the others state it, so the list also has to read a preset without
// that field. The form entries open presets by index, 0 and 1, so new rows belong at the end.
const char *const kGalleryPresets = R"({"discounts":[
    {"id":"dp-1","name":"Сотрудник","kind":"percent","value":20,"isActive":true},
    {"id":"dp-2","name":"Постоянный гость","kind":"amount","value":1500000},
    {"id":"dp-3","name":"Студент","kind":"percent","value":10,"isActive":false},
    {"id":"dp-4","name":"День рождения","kind":"amount","value":5000000,"isActive":false}]})";

MenuDiscountsScreen *openDiscounts(gallery::Stage &stage, const char *answer = kGalleryPresets,
                                   RosterUser user = editorsManager())
{
    serveEditors(stage, [answer](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/discount-presets"), {.body = answer});
    });
    auto *page =
        new MenuDiscountsScreen(ServiceClient(kEditorsLocation), std::move(user), discountsL().title);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

// Expects a page that openDiscounts has already loaded, as an index refers to its rows; nullopt
// asks for a new preset. The cast gives null when the top page is not the form, which the caller
// has to check before using it.
DiscountForm *openDiscountForm(gallery::Stage &stage, MenuDiscountsScreen *page,
                               std::optional<qsizetype> index)
{
    page->edit(index);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 1; });
    return qobject_cast<DiscountForm *>(stage.navigator->top());
}

AggregatorsScreen *openAggregators(gallery::Stage &stage, const char *answer = nullptr)
{
    serveEditors(stage, [answer](standin::StandIn &service) {
        if (answer)
            service.script("GET", QStringLiteral("/api/pos/loc-center/aggregators"), {.body = answer});
    });
    auto *page = new AggregatorsScreen(ServiceClient(kEditorsLocation), editorsManager());
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("discounts", "list", [](gallery::Stage &stage) { openDiscounts(stage); });

VELK_GALLERY_ENTRY("discounts", "empty",
                   [](gallery::Stage &stage) { openDiscounts(stage, R"({"discounts":[]})"); });

// The presets are scripted as for the list, so the user's permissions are the only thing that
// changes.
VELK_GALLERY_ENTRY("discounts", "no-access", [](gallery::Stage &stage) {
    openDiscounts(stage, kGalleryPresets, editorsManager({QStringLiteral("menu.manage")}));
});

// openDiscounts stands as an argument, so the list has finished loading before the form is asked
// for.
VELK_GALLERY_ENTRY("discounts", "form-new", [](gallery::Stage &stage) {
    openDiscountForm(stage, openDiscounts(stage), std::nullopt);
});

// Index 1 is dp-2, an amount preset, so the form is shown with an amount and not a percentage.
VELK_GALLERY_ENTRY("discounts", "form-existing",
                   [](gallery::Stage &stage) { openDiscountForm(stage, openDiscounts(stage), 1); });

// Asked about dp-1. The form may be null, and then the question is skipped and the wait runs to
// its limit.
VELK_GALLERY_ENTRY("discounts", "delete-question", [](gallery::Stage &stage) {
    if (DiscountForm *form = openDiscountForm(stage, openDiscounts(stage), 0))
        form->askDelete();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

VELK_GALLERY_ENTRY("aggregators", "list", [](gallery::Stage &stage) { openAggregators(stage); });

// The rows are empty but two presets remain in the answer, so the page still has something to
// offer for adding.
VELK_GALLERY_ENTRY("aggregators", "empty", [](gallery::Stage &stage) {
    openAggregators(stage, R"({"aggregators":[],"presets":[
        {"key":"wolt","label":"Wolt","commissionPercent":20},
        {"key":"express24","label":"Express24","commissionPercent":18}]})");
});

// No stored row and preset 0: the dialog starts a new aggregator filled from the first preset of
// the demo data.
VELK_GALLERY_ENTRY("aggregators", "dialog-preset", [](gallery::Stage &stage) {
    AggregatorsScreen *page = openAggregators(stage);
    page->openForm(std::nullopt, 0);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 1; });
});
