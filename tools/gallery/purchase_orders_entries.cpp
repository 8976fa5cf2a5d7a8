// Gallery entries of the purchase order list over the stand-in's demo
// location (orders in all four statuses, an empty list, no access and a
// failed load) and of the new purchase order.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "office/ui/draft_line_row.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/item_suggestions.h"
#include "office/ui/new_purchase_order_screen.h"
#include "office/ui/purchase_orders_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kOrdersLocation = QStringLiteral("loc-center");

RosterUser buyer(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser buyer()
{
    return buyer({QStringLiteral("suppliers.manage")});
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

// The new purchase order: over the demo location's suppliers and stock, with
// lines typed in as a manager would. The narrow layout is the same entries
// rendered below 600 wide.
namespace {

NewPurchaseOrderScreen *openNewOrder(gallery::Stage &stage, const char *suppliers)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kOrdersLocation));
    auto *page = new NewPurchaseOrderScreen(ServiceClient(kOrdersLocation), buyer(), Json::parse(suppliers));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->items().has_value() || !page->itemSearch(); });
    return page;
}

const char *kDemoSuppliers =
    R"([{"id":"sup-fruit","name":"ФруктОпт"},{"id":"sup-dairy","name":"Молочный двор"},)"
    R"({"id":"sup-meat","name":"Мясной ряд"}])";

// Two lines: one with its quantity and the item's own price, one bought by
// the gram without a price yet.
void fillLines(NewPurchaseOrderScreen *page)
{
    page->noteEditor()->setText(QStringLiteral("Привезти до 10:00"));
    for (const char *id : {"st-sugar", "st-cumin", "st-milk"}) {
        for (const Json &item : *page->items()) {
            if (item.value("id", std::string()) == id)
                page->addItem(item);
        }
    }
    // Inserted as typed: the page follows what the user edits.
    auto type = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->insert(text);
    };
    type(page->lineRows()[0]->quantity()->editor(), QStringLiteral("25"));
    type(page->lineRows()[1]->quantity()->editor(), QStringLiteral("1500"));
    type(page->lineRows()[2]->quantity()->editor(), QStringLiteral("12,5"));
    page->lineRows()[1]->price()->clearButton()->click();
    gallery::waitUntil([] { return false; }, 50);
}

} // namespace

VELK_GALLERY_ENTRY("new-purchase-order", "empty",
                   [](gallery::Stage &stage) { openNewOrder(stage, kDemoSuppliers); });

VELK_GALLERY_ENTRY("new-purchase-order", "lines", [](gallery::Stage &stage) {
    fillLines(openNewOrder(stage, R"([{"id":"sup-fruit","name":"ФруктОпт"}])"));
});

VELK_GALLERY_ENTRY("new-purchase-order", "suggestions", [](gallery::Stage &stage) {
    NewPurchaseOrderScreen *page = openNewOrder(stage, R"([{"id":"sup-fruit","name":"ФруктОпт"}])");
    fillLines(page);
    QLineEdit *search = page->itemSearch()->editor();
    search->setFocus();
    search->insert(QStringLiteral("м"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(search, &down);
    gallery::waitUntil([page] { return page->suggestions()->isVisible(); });
});

VELK_GALLERY_ENTRY("new-purchase-order", "problems", [](gallery::Stage &stage) {
    NewPurchaseOrderScreen *page = openNewOrder(stage, kDemoSuppliers);
    fillLines(page);
    page->lineRows()[0]->quantity()->clearButton()->click();
    // Nobody chose the supplier: the first problem the footer names.
    page->save();
    gallery::waitUntil([page] { return page->showsProblems(); });
});

VELK_GALLERY_ENTRY("new-purchase-order", "no-suppliers",
                   [](gallery::Stage &stage) { openNewOrder(stage, "[]"); });

VELK_GALLERY_ENTRY("new-purchase-order", "supplier-picker", [](gallery::Stage &stage) {
    NewPurchaseOrderScreen *page = openNewOrder(stage, kDemoSuppliers);
    const int depth = stage.navigator->depth();
    page->supplierPicker()->open();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
});
