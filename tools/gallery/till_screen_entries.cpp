// Gallery entries of the till screen over the stand-in's demo location: wide
// with the order panel's column, narrow with the board alone, before any menu
// arrived, and with the cashier's own shift known closed; then the order
// panel's states on a wide till, and the sheet of parked orders.
#include "gallery.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/service/service_client.h"
#include "core/service/shift_requests.h"
#include "core/service/sign_in_requests.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/session/till_session.h"
#include "till/ui/screen/till_screen.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;

namespace {

const QString kLocation = QStringLiteral("loc-center");

RosterUser demoCashier()
{
    return RosterUser{.id = QStringLiteral("u-cashier"),
                      .name = QStringLiteral("Тимур Юсупов"),
                      .role = QStringLiteral("cashier"),
                      .accessTypes = {QStringLiteral("till")}};
}

// The demo location's stand-in for the run of the entry; the cashier clocked
// in unless the entry shows the shift closed.
void serveDemo(gallery::Stage &stage, bool clockedIn)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kLocation));
    if (clockedIn)
        QCoro::waitFor(ShiftRequests(ServiceClient(kLocation)).clockIn(demoCashier().id));
}

std::shared_ptr<const Menu> demoMenu()
{
    const MenuFetch fetched =
        QCoro::waitFor(SignInRequests(ServiceClient(kLocation)).fetchMenuRaw(std::nullopt));
    return std::make_shared<Menu>(Menu::fromJson(json::parse(fetched.body.value_or(QByteArray()))));
}

const MenuProduct &productOf(const Menu &menu, const char *id)
{
    for (const MenuProduct &product : menu.products) {
        if (product.id == QLatin1String(id))
            return product;
    }
    qFatal("no product %s", id);
}

// The till with a few lines on its order, once the cashier's shift is known.
TillScreen *openTill(gallery::Stage &stage, bool withMenu, bool clockedIn)
{
    serveDemo(stage, clockedIn);
    const std::shared_ptr<const Menu> menu = withMenu ? demoMenu() : nullptr;
    MenuSource::setProvider([menu] { return menu; });
    auto *till = new TillScreen(TillContext{OfflineStore::instance(), [menu] { return menu; }},
                                ServiceClient(kLocation), demoCashier());
    stage.navigator->push(till);
    gallery::waitUntil([till] { return till->session().personalShiftOpen().has_value(); });
    if (menu && clockedIn) {
        TillSession &session = till->session();
        session.add(session.makeLine(productOf(*menu, "p-latte")));
        session.add(session.makeLine(productOf(*menu, "p-latte")));
        session.add(session.makeLine(productOf(*menu, "p-croissant")));
        session.add(session.makeLine(productOf(*menu, "p-samsa")));
    }
    return till;
}

// A wide till with an empty order, the cashier clocked in.
TillScreen *openPanel(gallery::Stage &stage, TillOpening opening = {})
{
    serveDemo(stage, true);
    const std::shared_ptr<const Menu> menu = demoMenu();
    MenuSource::setProvider([menu] { return menu; });
    RosterUser cashier = demoCashier();
    cashier.permissions = {QStringLiteral("order.discount")};
    auto *till = new TillScreen(TillContext{OfflineStore::instance(), [menu] { return menu; }},
                                ServiceClient(kLocation), cashier, std::move(opening));
    stage.navigator->push(till);
    gallery::waitUntil([till] { return till->session().personalShiftOpen().has_value(); });
    return till;
}

void addProduct(TillSession &session, const char *id, std::optional<double> weight = std::nullopt)
{
    OrderLine line = session.makeLine(productOf(*session.menu(), id));
    line.weight = weight;
    session.add(line);
}

} // namespace

VELK_GALLERY_ENTRY("order-panel", "empty", [](gallery::Stage &stage) { openPanel(stage); });

// A banquet's deposit, the breakfast combo and the staff preset together.
VELK_GALLERY_ENTRY("order-panel", "promotions-discount-deposit", [](gallery::Stage &stage) {
    TillScreen *till = openPanel(stage, {.guests = 6,
                                         .reservationId = QStringLiteral("r-demo"),
                                         .guestName = QStringLiteral("Мадина"),
                                         .prepaid = 5'000'000});
    TillSession &session = till->session();
    addProduct(session, "p-latte");
    addProduct(session, "p-croissant");
    addProduct(session, "p-tea");
    session.chooseDiscount({.preset = session.menu()->discountPresets.value(0)});
});

VELK_GALLERY_ENTRY("order-panel", "two-guests", [](gallery::Stage &stage) {
    TillScreen *till = openPanel(stage);
    TillSession &session = till->session();
    addProduct(session, "p-plov");
    addProduct(session, "p-water");
    session.addGuest();
    addProduct(session, "p-lagman");
    addProduct(session, "p-tea");
    session.addGuest();
    session.setCurrentCourse(2);
});

// A weighed line, a half-and-half pair and a line priced by the day's rule.
VELK_GALLERY_ENTRY("order-panel", "special-lines", [](gallery::Stage &stage) {
    TillScreen *till = openPanel(stage);
    TillSession &session = till->session();
    addProduct(session, "p-cheese", 0.35);
    const std::shared_ptr<const Menu> menu = session.menu();
    session.addMix(productOf(*menu, "p-samsa"), productOf(*menu, "p-croissant"));
    addProduct(session, "p-orange-juice");
    session.setLineDiscount(session.active().lines.last().id, 10);
});

VELK_GALLERY_ENTRY("order-panel", "delivery-priority", [](gallery::Stage &stage) {
    TillScreen *till = openPanel(stage);
    TillSession &session = till->session();
    addProduct(session, "p-shashlik");
    addProduct(session, "p-shashlik");
    session.setDelivery(DeliveryInfo{.name = QStringLiteral("Рустам"),
                                     .phone = QStringLiteral("+998935550011"),
                                     .address = QStringLiteral("ул. Навои, 12, кв. 5"),
                                     .at = QDateTime(QDate(2026, 3, 4), QTime(19, 30))});
    session.update([&] { session.active().priority = true; });
    session.setCustomer(LoyaltyCustomer{.id = QStringLiteral("cust-2"),
                                        .phone = QStringLiteral("+998935550011"),
                                        .name = QStringLiteral("Рустам Ахмедов"),
                                        .bonusBalance = 240'000});
});

VELK_GALLERY_ENTRY("till", "wide", [](gallery::Stage &stage) { openTill(stage, true, true); });

VELK_GALLERY_ENTRY("till", "narrow", [](gallery::Stage &stage) {
    stage.window->resize(820, stage.size.height());
    openTill(stage, true, true);
});

VELK_GALLERY_ENTRY("till", "no-menu", [](gallery::Stage &stage) { openTill(stage, false, true); });

VELK_GALLERY_ENTRY("till", "personal-closed", [](gallery::Stage &stage) { openTill(stage, true, false); });

// The parked orders from the bar: none yet, and three — one at a table, a
// banquet from the orders board and a weighed line.
VELK_GALLERY_ENTRY("parked-sheet", "empty", [](gallery::Stage &stage) { openPanel(stage)->showParked(); });

VELK_GALLERY_ENTRY("parked-sheet", "full", [](gallery::Stage &stage) {
    TillScreen *till = openPanel(stage);
    TillSession &session = till->session();
    addProduct(session, "p-plov");
    addProduct(session, "p-plov");
    addProduct(session, "p-tea");
    session.setTable({.table = session.menu()->tables.value(2)});
    session.park();
    session.openBanquet(json::parse(QByteArrayLiteral(
        R"({"id":"r-demo","guestName":"Мадина Каримова","preorder":{"guests":12,"lines":[
            {"productId":"p-shashlik","quantity":6},{"productId":"p-lagman","quantity":4}]}})")));
    session.park();
    addProduct(session, "p-cheese", 0.35);
    session.park();
    gallery::waitUntil([&session] { return !session.holdSaveRunning(); });
    till->showParked();
});
