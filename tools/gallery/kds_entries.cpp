// Gallery entries of the kitchen display over the stand-in's demo orders:
// the board (late, close to late, priority and normal cards, a half portion,
// a modifier twice, a note, guests), the dishes view, a station chosen, the
// reason dialog over the board, and both empty views (all cooked; without
// the service).
#include "gallery.h"

#include "core/http/http.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/ui/kds_reason_dialog.h"
#include "kitchen/ui/kds_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox_journal.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kitchen;

namespace {

const QString kKdsLocation = QStringLiteral("loc-center");

// The stand-in with the demo orders (or only the ready counter order), the
// store started on it.
standin::StandIn *serveKitchen(gallery::Stage &stage, bool demo)
{
    stage.clock->setNow(QDateTime::currentDateTimeUtc());
    auto *outboxFolder = new QTemporaryDir;
    OutboxJournal::setFolder(outboxFolder->filePath(QStringLiteral("journal")));
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    service->addDemoOrders();
    if (!demo) {
        standin::Json &orders = service->state()["orders"];
        for (standin::Json &order : orders)
            if (order.value("id", std::string()) != "ord-kds-4")
                order["status"] = "completed";
    }
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kKdsLocation));
    QCoro::waitFor(OfflineStore::instance().start(kKdsLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    return service;
}

KdsScreen *openKitchen(gallery::Stage &stage)
{
    auto *screen = new KdsScreen(ServiceClient(kKdsLocation));
    stage.navigator->push(screen);
    gallery::waitUntil([screen] { return screen->width() > 100 && screen->mainPage() != u"spinner"; });
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("kds", "board", [](gallery::Stage &stage) {
    serveKitchen(stage, true);
    openKitchen(stage);
});

VELK_GALLERY_ENTRY("kds", "dishes", [](gallery::Stage &stage) {
    serveKitchen(stage, true);
    KdsScreen *screen = openKitchen(stage);
    screen->desk().setDishesView(true);
});

VELK_GALLERY_ENTRY("kds", "station", [](gallery::Stage &stage) {
    serveKitchen(stage, true);
    KdsScreen *screen = openKitchen(stage);
    screen->desk().setStation(QStringLiteral("Горячий цех"));
});

VELK_GALLERY_ENTRY("kds", "reason", [](gallery::Stage &stage) {
    serveKitchen(stage, true);
    KdsScreen *screen = openKitchen(stage);
    // The close button of the first card: the cancellation asks first.
    const Json order = *screen->desk().cards().first();
    screen->desk().cancelOrder(order);
    gallery::waitUntil([&stage] { return stage.window->findChild<ModalRoute *>() != nullptr; });
});

VELK_GALLERY_ENTRY("kds", "all-done", [](gallery::Stage &stage) {
    serveKitchen(stage, false);
    openKitchen(stage);
});

// The last read did not reach the service and nothing the store holds is
// left to cook.
VELK_GALLERY_ENTRY("kds", "offline", [](gallery::Stage &stage) {
    standin::StandIn *service = serveKitchen(stage, false);
    service->setDown(true);
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    openKitchen(stage);
});
