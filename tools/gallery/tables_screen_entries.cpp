// Gallery entries of the tables screen over the stand-in's demo location
// with its open tabs: the plan, tiles in every state, both lists, a location
// without tables, the no-connection mark, a busy table's action sheet and
// its guest bill.
#include "gallery.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "floor/ui/tables/hall_button.h"
#include "floor/ui/tables/tables_screen.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "printing/printer_settings.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::floor;

namespace {

const QString kTablesLocation = QStringLiteral("loc-center");

// The id matters beyond the screen's user: the orders added in serveTables carry another waiterId,
// u-cashier, so they are not this waiter's own.
RosterUser tablesWaiter()
{
    return RosterUser{.id = QStringLiteral("u-waiter"),
                      .name = QStringLiteral("Нигора Саидова"),
                      .role = QStringLiteral("waiter"),
                      .permissions = {QStringLiteral("order.pay_to_waiter")},
                      .accessTypes = {QStringLiteral("waiter")}};
}

// Demo keeps the demo tables and objects as they are, Tiles reworks one zone and adds tables and
// orders, and NoTables empties both the tables and the floor objects.
enum class TablesFloorKind { Demo, Tiles, NoTables };

// The demo location's stand-in with its tabs open, for the run of the
// entry, and the store synced with it; the clock at the service's now.
standin::StandIn *serveTables(gallery::Stage &stage, TablesFloorKind floor)
{
    // The order times below are also counted from the real current time. With the stage clock set
    // elsewhere, the age of an order would not come out at about half an hour.
    stage.clock->setNow(QDateTime::currentDateTimeUtc());
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The demo tabs go in before the state is edited, so the changes below are made on top of
    // them.
    service->addDemoTabs();
    standin::Json &state = service->state();
    if (floor == TablesFloorKind::Tiles) {
        // The terrace as nobody has drawn it, with a table in every state.
        for (standin::Json &table : state["tables"]) {
            // value() with a default gives an empty string for a table that has no zone, where a
            // plain lookup would not do.
            if (table.value("zone", std::string()) == "Терраса") {
                // Erasing a missing key does nothing, so a table without a position passes through
                // unharmed. The tables added below have no x or y either, which leaves the whole
                // zone without a drawn plan.
                table.erase("x");
                table.erase("y");
            }
        }
        // 1800 seconds back is 30 minutes: at 12:00 UTC the orders read as received at 11:30.
        const std::string now =
            QDateTime::currentDateTimeUtc().addSecs(-1800).toString(Qt::ISODateWithMs).toStdString();
        // Adds t-13 to t-16. The first three get an order, t-14 also has its precheck time set,
        // and t-16 stays without one. Together with the prep states set after the loop this gives
        // the different tile states.
        for (int i = 13; i <= 16; ++i) {
            const std::string id = "t-" + std::to_string(i);
            state["tables"].push_back({{"id", id},
                                       {"locationId", "loc-center"},
                                       {"name", std::to_string(i)},
                                       {"zone", "Терраса"},
                                       {"seats", 4}});
            if (i == 16)
                continue; // free
            // The ids are derived from the table id, so they stay distinct between the tables. The
            // total grows with the number, so tiles can be told apart: table 13 gets 4500000 +
            // 1300000 = 5800000 and table 15 gets 6000000.
            standin::Json order = {
                {"id", "ord-g-" + id},
                {"clientUuid", "gallery-" + id},
                {"locationId", "loc-center"},
                {"tableId", id},
                {"waiterId", "u-cashier"},
                {"guestCount", 2},
                {"status", "new"},
                {"paid", false},
                {"total", 4500000 + i * 100000},
                {"receivedAt", now},
                {"lines",
                 standin::Json::array({{{"productId", "p-plov"}, {"quantity", 1}, {"unitPrice", 4500000}}})}};
            // Must be set before the order is pushed below, because push_back stores a copy.
            if (i == 14)
                order["precheckAt"] = now;
            state["orders"].push_back(order);
        }
        // Replaces the whole object, so prep states that were there before are dropped. The keys
        // are table ids; t-13 is one of the tables added above, so the loop and this line have to
        // agree on the names.
        state["prepStates"] = {{"t-10", "ready"}, {"t-11", "late"}, {"t-13", "warn"}};
    }
    if (floor == TablesFloorKind::NoTables) {
        state["tables"] = standin::Json::array();
        state["floorObjects"] = standin::Json::array();
    }
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kTablesLocation));
    // Each waitFor runs an event loop until its task is done, so the three steps follow one
    // another: the store is started for the location, then synced, then the feed fetches the
    // tables. The state edits above must be complete by now, or the store would be filled with the
    // earlier data.
    QCoro::waitFor(OfflineStore::instance().start(kTablesLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    QCoro::waitFor(OfflineStore::instance().feed().refreshTables());
    return service;
}

// Expects serveTables to have run, as the screen reads the store and the identity it prepared. The
// entries that pick a hall pass false for personal.
TablesScreen *openTables(gallery::Stage &stage, bool personal = true)
{
    auto *screen = new TablesScreen(ServiceClient(kTablesLocation), tablesWaiter(), personal);
    stage.navigator->push(screen);
    // Waits for the layout to give the screen a real width, so callers act on a laid-out screen.
    // The 1000 bounds the wait.
    gallery::waitUntil([screen] { return screen->width() > 100; }, 1000);
    // Its own refresh on opening.
    QCoro::waitFor(OfflineStore::instance().feed().refreshTables());
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("tables", "plan", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::Demo);
    openTables(stage);
});

VELK_GALLERY_ENTRY("tables", "tiles", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::Tiles);
    TablesScreen *screen = openTables(stage, false);
    screen->selectHall(QStringLiteral("Терраса"));
    // The condition is never true, so the wait runs its full length and lets the event loop finish
    // repaints and animations.
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("tables", "all", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::Tiles);
    openTables(stage)->setMode(TablesScreen::Mode::all);
});

VELK_GALLERY_ENTRY("tables", "by-waiter", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::Tiles);
    openTables(stage)->setMode(TablesScreen::Mode::byWaiter);
});

VELK_GALLERY_ENTRY("tables", "empty", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::NoTables);
    openTables(stage, false);
});

VELK_GALLERY_ENTRY("tables", "offline", [](gallery::Stage &stage) {
    // The pointer is kept here because the service has to be taken down later, once the screen is
    // open.
    standin::StandIn *service = serveTables(stage, TablesFloorKind::Tiles);
    TablesScreen *screen = openTables(stage, false);
    // The order is the point of this entry. The screen opens with the tables loaded, then the
    // service goes down, and the refresh that follows is the first to meet the lost connection.
    // Taken down earlier, the store would have had nothing to show.
    service->setDown(true);
    QCoro::waitFor(OfflineStore::instance().feed().refreshTables());
    screen->selectHall(QStringLiteral("Терраса"));
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("tables", "action-sheet", [](gallery::Stage &stage) {
    serveTables(stage, TablesFloorKind::Demo);
    TablesScreen *screen = openTables(stage);
    for (const MenuTable &table : OfflineStore::instance().menu()->tables) {
        if (table.id == QLatin1String("t-1"))
            screen->flows().tapTable(table);
    }
    // Nothing signals that the sheet has settled, so a fixed time is given to it.
    gallery::waitUntil([] { return false; }, 500);
});

namespace {

// Table 1's guest bill over the tables screen, with a receipt printer on
// the network or with none.
void guestBill(gallery::Stage &stage, bool printer)
{
    serveTables(stage, TablesFloorKind::Demo);
    PrinterSettings settings;
    // With a printer the settings use the network host. Without one they select the Windows route
    // with an empty printer name and an empty host, so neither route has a target.
    settings.useWindows = !printer;
    settings.windowsPrinter.clear();
    settings.host = printer ? QStringLiteral("192.168.1.50") : QString();
    // Saved before the bill is asked for, because preCheck is given the table alone and no
    // settings.
    settings.save();
    TablesScreen *screen = openTables(stage);
    for (const MenuTable &table : OfflineStore::instance().menu()->tables) {
        if (table.id == QLatin1String("t-1"))
            screen->flows().preCheck(table);
    }
    gallery::waitUntil([] { return false; }, 500);
}

} // namespace

VELK_GALLERY_ENTRY("tables", "guest-bill", [](gallery::Stage &stage) { guestBill(stage, true); });

VELK_GALLERY_ENTRY("tables", "guest-bill-no-printer", [](gallery::Stage &stage) { guestBill(stage, false); });
