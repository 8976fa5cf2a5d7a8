// Gallery entries of the menu and sales setup over the stand-in's demo
// location: the till's payment methods (cash, card and Click built in, a
// hidden transfer of the venue's own), with a rename open, and without
// access, with the add line and the question on leaving; the quick menus
// (one open with its chips, the help, empty, a set without products, no
// access, offline) and their name dialog; the promotions' list, its
// no-access and failure states; the guest reviews, theirs too; the price
// lists and the size scales, loaded and without access.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/navigator.h"
#include "office/editor_list.h"
#include "office/payment_method_list.h"
#include "office/quick_menu_runner.h"
#include "office/reviews_load.h"
#include "office/ui/menu_price_lists_screen.h"
#include "office/ui/menu_promotions_screen.h"
#include "office/ui/menu_quick_menus_screen.h"
#include "office/ui/menu_size_scales_screen.h"
#include "office/ui/payment_methods_screen.h"
#include "office/ui/quick_menu_name_dialog.h"
#include "office/ui/reviews_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kMethodsLocation = QStringLiteral("loc-center");

// The role is owner for any list of permissions. Where a page lets an owner in by role, an entry
// without access must change the role on the returned value, as the reviews do.
RosterUser methodsManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser methodsManager()
{
    // One set wide enough for all the pages in these entries. The no-access entries pass a single
    // permission that belongs to some other page, so the user is not simply one without rights.
    return methodsManager({QStringLiteral("settings.manage"), QStringLiteral("promotions.manage"),
                           QStringLiteral("menu.manage"), QStringLiteral("reports.view"),
                           QStringLiteral("pricing.manage")});
}

standin::StandIn *serveMethods(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kMethodsLocation));
    return service;
}

// Returns after the list has loaded and is idle, so an entry can open a rename or the add line
// directly.
PaymentMethodsScreen *openMethods(gallery::Stage &stage, RosterUser user = methodsManager())
{
    serveMethods(stage);
    auto *page = new PaymentMethodsScreen(ServiceClient(kMethodsLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
    return page;
}

// An editor's list page over the demo location, its list answering
// `status` (200: the stand-in's own answer).
void openEditorList(gallery::Stage &stage, const char *resource, int status,
                    const std::function<EditorListScreen *(ServiceClient)> &make)
{
    standin::StandIn *service = serveMethods(stage);
    if (status != 200)
        service->script("GET", QStringLiteral("/api/pos/loc-center/") + QLatin1String(resource),
                        {.status = status});
    EditorListScreen *page = make(ServiceClient(kMethodsLocation));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isBusy(); });
}

// Moving the user out of the captured reference is fine because openEditorList calls the function
// exactly once, before this one returns. A second call would get an emptied user.
void openPromotions(gallery::Stage &stage, RosterUser user = methodsManager(), int status = 200)
{
    openEditorList(stage, "promotions", status, [&user](ServiceClient api) {
        return new MenuPromotionsScreen(std::move(api), std::move(user), cabinetL().promotions);
    });
}

void openPriceLists(gallery::Stage &stage, RosterUser user = methodsManager())
{
    openEditorList(stage, "price-lists", 200, [&user](ServiceClient api) {
        return new MenuPriceListsScreen(std::move(api), std::move(user), cabinetL().priceLists);
    });
}

// As for the price lists, except that this page takes no title.
void openSizeScales(gallery::Stage &stage, RosterUser user = methodsManager())
{
    openEditorList(stage, "size-scales", 200, [&user](ServiceClient api) {
        return new MenuSizeScalesScreen(std::move(api), std::move(user));
    });
}

using QuickScript = std::function<void(standin::StandIn &)>;

// The quick menus over the demo location, the till's snapshot read first
// (withMenu) or none cached; `script` shapes the stand-in before the page opens.
MenuQuickMenusScreen *openQuickMenus(gallery::Stage &stage, const QuickScript &script = {},
                                     bool withMenu = true, RosterUser user = methodsManager())
{
    standin::StandIn *service = serveMethods(stage);
    if (withMenu) {
        // Starting and syncing must both be finished before the page is made, since the till's
        // snapshot has to be in the store by then. waitFor keeps events running meanwhile.
        QCoro::waitFor(OfflineStore::instance().start(kMethodsLocation));
        QCoro::waitFor(OfflineStore::instance().sync());
    }
    // Runs after the sync, so its changes reach the page's own requests but not the snapshot
    // already read. The default is an empty function, and calling that would throw.
    if (script)
        script(*service);
    auto *page = new MenuQuickMenusScreen(ServiceClient(kMethodsLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->runner()->isBusy(); });
    return page;
}

// The reviews are no editor list, so this does not go through openEditorList and waits on the
// page's view alone. A status other than 200 is scripted without a body.
ReviewsScreen *openReviews(gallery::Stage &stage, RosterUser user = methodsManager(), int status = 200)
{
    standin::StandIn *service = serveMethods(stage);
    if (status != 200)
        service->script("GET", QStringLiteral("/api/pos/loc-center/reviews"), {.status = status});
    auto *page = new ReviewsScreen(ServiceClient(kMethodsLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("payment-methods", "list", [](gallery::Stage &stage) { openMethods(stage); });

// Opens the rename of the built-in card method by its id.
VELK_GALLERY_ENTRY("payment-methods", "rename", [](gallery::Stage &stage) {
    PaymentMethodsScreen *page = openMethods(stage);
    page->list()->openRename(QStringLiteral("pm-card"));
    // The condition is never true, so this is a pause of 200 ms for the row to change and settle;
    // there is no state to wait for here.
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("payment-methods", "add", [](gallery::Stage &stage) {
    PaymentMethodsScreen *page = openMethods(stage);
    // The add line is opened first, then the name goes both into the field and into the list
    // behind it. QLineEdit::setText does not emit textEdited, so the list is told directly and
    // does not depend on how the field is connected.
    page->list()->openAdd();
    page->newNameField()->setText(QStringLiteral("Payme"));
    page->list()->setNewName(QStringLiteral("Payme"));
    gallery::waitUntil([] { return false; }, 200);
});

// Leaving with a name typed: the question offers to save it.
VELK_GALLERY_ENTRY("payment-methods", "leave-save", [](gallery::Stage &stage) {
    // The typed name is set on the list only, which is what holds the unsaved work.
    PaymentMethodsScreen *page = openMethods(stage);
    page->list()->openAdd();
    page->list()->setNewName(QStringLiteral("Payme"));
    // maybePop asks before leaving, so the methods page stays where it is. The question on top
    // brings the depth from 2 to 3.
    stage.navigator->maybePop();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

// Leaving while the name is being sent: stay or discard only.
VELK_GALLERY_ENTRY("payment-methods", "leave-busy", [](gallery::Stage &stage) {
    PaymentMethodsScreen *page = openMethods(stage);
    stage.window->findChild<standin::StandIn *>()->script(
        "POST", QStringLiteral("/api/pos/loc-center/payment-methods"), {.hang = true});
    page->list()->openAdd();
    page->list()->setNewName(QStringLiteral("Payme"));
    page->list()->add();
    // The send has to be under way before the page is left; otherwise the entry would show the
    // question for an unsent name instead.
    gallery::waitUntil([page] { return page->list()->isBusy(); });
    stage.navigator->maybePop();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

// The methods are served as usual; the user has menu.manage and not settings.manage.
VELK_GALLERY_ENTRY("payment-methods", "no-access", [](gallery::Stage &stage) {
    openMethods(stage, methodsManager({QStringLiteral("menu.manage")}));
});

VELK_GALLERY_ENTRY("promotions", "list", [](gallery::Stage &stage) { openPromotions(stage); });

VELK_GALLERY_ENTRY("promotions", "no-access", [](gallery::Stage &stage) {
    openPromotions(stage, methodsManager({QStringLiteral("menu.manage")}));
});

// The user has every permission of the default set and the server refuses with 403, so this is the
// failed load and not the page's own no-access view.
VELK_GALLERY_ENTRY("promotions", "failure",
                   [](gallery::Stage &stage) { openPromotions(stage, methodsManager(), 403); });

VELK_GALLERY_ENTRY("quick-menus", "list", [](gallery::Stage &stage) { openQuickMenus(stage); });

VELK_GALLERY_ENTRY("quick-menus", "open", [](gallery::Stage &stage) {
    MenuQuickMenusScreen *page = openQuickMenus(stage);
    // Taps by id and not by position, so the demo location has to keep a menu called qm-breakfast.
    // The open state offers nothing to wait on, hence the pause.
    page->tap(QStringLiteral("qm-breakfast"));
    gallery::waitUntil([] { return false; }, 200);
});

// The help opens as a page of its own above the quick menus, so the depth tells when it is there.
VELK_GALLERY_ENTRY("quick-menus", "help", [](gallery::Stage &stage) {
    MenuQuickMenusScreen *page = openQuickMenus(stage);
    page->showHelp();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

VELK_GALLERY_ENTRY("quick-menus", "empty", [](gallery::Stage &stage) {
    openQuickMenus(stage, [](standin::StandIn &service) {
        service.state()["store"]["loc-center"]["quickMenus"] = standin::Json::array();
    });
});

// A quick menu without products, opened: the search and the groups alone.
VELK_GALLERY_ENTRY("quick-menus", "empty-set", [](gallery::Stage &stage) {
    MenuQuickMenusScreen *page = openQuickMenus(stage, [](standin::StandIn &service) {
        // Added to the demo menus and not in place of them, so the opened empty set has filled
        // ones beside it.
        service.state()["store"]["loc-center"]["quickMenus"].push_back(
            {{"id", "qm-bar"}, {"name", "Бар"}, {"productIds", standin::Json::array()}});
    });
    page->tap(QStringLiteral("qm-bar"));
    gallery::waitUntil([] { return false; }, 200);
});

// The empty script and the true repeat the defaults; they are there to reach the user argument.
VELK_GALLERY_ENTRY("quick-menus", "no-access", [](gallery::Stage &stage) {
    openQuickMenus(stage, {}, true, methodsManager({QStringLiteral("settings.manage")}));
});

// Both parts are needed: the server is down and the store was not started, so there is neither an
// answer nor a snapshot to fall back on.
VELK_GALLERY_ENTRY("quick-menus", "offline", [](gallery::Stage &stage) {
    openQuickMenus(
        stage, [](standin::StandIn &service) { service.setDown(true); }, false);
});

// nullopt asks for a new menu, so the dialog opens with no menu behind it.
VELK_GALLERY_ENTRY("quick-menus", "name-new", [](gallery::Stage &stage) {
    MenuQuickMenusScreen *page = openQuickMenus(stage);
    page->addOrRename(std::nullopt);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

// Index 0 is the first of the demo location's menus, so the dialog opens for a menu that already
// has a name.
VELK_GALLERY_ENTRY("quick-menus", "name-rename", [](gallery::Stage &stage) {
    MenuQuickMenusScreen *page = openQuickMenus(stage);
    page->addOrRename(0);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});

VELK_GALLERY_ENTRY("reviews", "report", [](gallery::Stage &stage) { openReviews(stage); });

VELK_GALLERY_ENTRY("reviews", "no-access", [](gallery::Stage &stage) {
    // The owner always sees reports: a manager without them.
    RosterUser manager = methodsManager({QStringLiteral("menu.manage")});
    manager.role = QStringLiteral("manager");
    openReviews(stage, manager);
});

// A 502 for a user who may see the reports, which keeps this apart from the no-access state.
VELK_GALLERY_ENTRY("reviews", "failure",
                   [](gallery::Stage &stage) { openReviews(stage, methodsManager(), 502); });

VELK_GALLERY_ENTRY("price-lists", "list", [](gallery::Stage &stage) { openPriceLists(stage); });

// menu.manage is not enough for this page; what the default set has beyond it includes
// pricing.manage.
VELK_GALLERY_ENTRY("price-lists", "no-access", [](gallery::Stage &stage) {
    openPriceLists(stage, methodsManager({QStringLiteral("menu.manage")}));
});

VELK_GALLERY_ENTRY("size-scales", "list", [](gallery::Stage &stage) { openSizeScales(stage); });

// The reverse of the price lists: pricing.manage is held and menu.manage is missing.
VELK_GALLERY_ENTRY("size-scales", "no-access", [](gallery::Stage &stage) {
    openSizeScales(stage, methodsManager({QStringLiteral("pricing.manage")}));
});
