// Gallery entries of the purchase order list over the stand-in's demo
// location: orders in all four statuses, an empty list, no access and a
// failed load.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/purchase_orders_screen.h"
#include "standin.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kOrdersLocation = QStringLiteral("loc-center");

RosterUser buyer(QStringList permissions = {QStringLiteral("suppliers.manage")})
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

PurchaseOrdersScreen *openOrders(gallery::Stage &stage,
                                 const std::function<void(standin::StandIn &)> &prepare = {},
                                 RosterUser user = buyer())
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kOrdersLocation));
    auto *page =
        new PurchaseOrdersScreen(ServiceClient(kOrdersLocation), std::move(user), QStringLiteral("Закупки"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("purchase-orders", "list", [](gallery::Stage &stage) { openOrders(stage); });

VELK_GALLERY_ENTRY("purchase-orders", "empty", [](gallery::Stage &stage) {
    openOrders(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/purchase-orders"),
                       {.body = R"({"purchaseOrders":[]})"});
    });
});

VELK_GALLERY_ENTRY("purchase-orders", "no-access", [](gallery::Stage &stage) {
    openOrders(stage, {}, buyer({QStringLiteral("stock.manage")}));
});

VELK_GALLERY_ENTRY("purchase-orders", "error", [](gallery::Stage &stage) {
    openOrders(stage, [](standin::StandIn &service) { service.setDown(true); });
});
