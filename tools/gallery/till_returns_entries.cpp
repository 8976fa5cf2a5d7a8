// The returns screen (two tabs when narrow, side by side when wide, sending,
// without a menu) and the waiter debts screen (a list, empty, failed), each
// against a stand-in that lives as long as the window.
#include "gallery.h"

#include "core/http.h"
#include "core/menu.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/return_draft.h"
#include "till/return_product_list.h"
#include "till/ui/returns_screen.h"
#include "till/ui/waiter_debts_screen.h"
#include "till/waiter_debts.h"

#include <QTabBar>

#include <algorithm>

#include <qcoro/qcorotask.h>

namespace {

const QString kGalleryLocation = QStringLiteral("loc-center");

const RosterUser kCashier{.id = QStringLiteral("u-owner"),
                          .name = QStringLiteral("Азиза Каримова"),
                          .permissions = {QStringLiteral("refund.unlinked"), QStringLiteral("order.pay")}};

// The demo location started against a stand-in of the window's; the menu
// synced unless asked not to.
standin::StandIn *startLocation(gallery::Stage &stage, bool withMenu = true)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kGalleryLocation));
    QCoro::waitFor(OfflineStore::instance().start(kGalleryLocation));
    if (withMenu)
        QCoro::waitFor(OfflineStore::instance().sync());
    return service;
}

enum class Panes { AsAsked, Tabs, SideBySide };

// The screen in the window of the size asked for, made only as much
// narrower or wider as the state's panes need (by default 700 for the tabs).
ReturnsScreen *openReturns(gallery::Stage &stage, Panes panes, bool withMenu = true)
{
    int width = stage.size.width();
    if (panes == Panes::Tabs)
        width = std::min(width, ReturnsScreen::kSideBySide - 200);
    else if (panes == Panes::SideBySide)
        width = std::max(width, ReturnsScreen::kSideBySide);
    stage.window->resize(width, stage.size.height());
    startLocation(stage, withMenu);
    // A store without its location holds no menu, whatever an earlier run kept.
    if (!withMenu)
        OfflineStore::instance().clear();
    auto *screen = new ReturnsScreen(ServiceClient(kGalleryLocation), kCashier);
    stage.navigator->push(screen);
    return screen;
}

// Latte twice and samsa at a typed price, with a reason.
void fillTwoLines(ReturnsScreen *screen)
{
    ReturnDraft *draft = screen->draft();
    ReturnProductList *products = screen->products();
    for (int row = 0; row < products->rowCount(); ++row) {
        const QString id = products->product(row).id;
        if (id == u"p-latte")
            draft->add(products->product(row));
        if (id == u"p-latte")
            draft->add(products->product(row));
        if (id == u"p-samsa") {
            draft->add(products->product(row));
            draft->typePrice(draft->lines().last().key, QStringLiteral("8 500"));
        }
    }
    draft->setReason(QStringLiteral("Гость передумал"));
}

WaiterDebtsScreen *openDebts(gallery::Stage &stage,
                             const std::function<void(standin::StandIn &)> &script = {})
{
    standin::StandIn *service = startLocation(stage);
    // Only what this entry's stand-in answers, not a list an earlier run kept.
    OfflineStore::instance().lists().forget(WaiterDebts::cacheName(kCashier.id));
    if (script)
        script(*service);
    auto *screen = new WaiterDebtsScreen(ServiceClient(kGalleryLocation), kCashier);
    stage.navigator->push(screen);
    gallery::waitUntil([screen] { return screen->debts()->debts() || screen->debts()->loadError(); });
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("returns", "narrow-two-lines", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::Tabs);
    fillTwoLines(screen);
});

VELK_GALLERY_ENTRY("returns", "narrow-menu-tab", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::Tabs);
    fillTwoLines(screen);
    screen->tabs()->setCurrentIndex(1);
});

VELK_GALLERY_ENTRY("returns", "wide", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::SideBySide);
    fillTwoLines(screen);
    screen->draft()->setRestock(true);
});

VELK_GALLERY_ENTRY("returns", "wide-empty",
                   [](gallery::Stage &stage) { openReturns(stage, Panes::SideBySide); });

// Sent, the service not answering yet.
VELK_GALLERY_ENTRY("returns", "busy", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::AsAsked);
    fillTwoLines(screen);
    auto *service = stage.window->findChild<standin::StandIn *>();
    service->script("POST", QStringLiteral("/api/pos/loc-center/returns"), {.hang = true});
    ReturnDraft *draft = screen->draft();
    draft->send(ServiceClient(kGalleryLocation), kCashier, QStringLiteral("shift-1"));
    gallery::waitUntil([draft] { return draft->busy(); });
});

VELK_GALLERY_ENTRY("returns", "menu-not-loaded",
                   [](gallery::Stage &stage) { openReturns(stage, Panes::AsAsked, /*withMenu=*/false); });

VELK_GALLERY_ENTRY("waiter-debts", "list", [](gallery::Stage &stage) { openDebts(stage); });

VELK_GALLERY_ENTRY("waiter-debts", "empty", [](gallery::Stage &stage) {
    openDebts(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/waiter-debts"),
                       {.body = R"({"debts": []})"});
    });
});

VELK_GALLERY_ENTRY("waiter-debts", "error", [](gallery::Stage &stage) {
    openDebts(stage, [](standin::StandIn &service) { service.setDown(true); });
});
