// Gallery entries of the orders board over the stand-in's demo location: the
// orders tab with refused, waiting, active (late, close to late, priority,
// paid, from a delivery service, weighed) and unpaid sections, the board
// while nothing has loaded, with no orders, and each tab without the service;
// over the demo orders, the order actions dialog of an order unpaid at a
// table, paid and still cooking, paid and ready, the unpaid checks' table,
// a check's dialog and the question before cancelling it; the deliveries
// in their three states with the courier picker, the banquets of today,
// tomorrow and one opened at a till with the question before cancelling
// one with and without a prepayment, and both tabs empty.
#include "gallery.h"

#include "core/http/http.h"
#include "floor/board/banquet_moves.h"
#include "floor/board/delivery_moves.h"
#include "floor/board/order_moves.h"
#include "floor/board/orders_board.h"
#include "floor/ui/board/board_tab_body.h"
#include "floor/ui/board/orders_screen.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QDateTime>
#include <QScrollBar>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;

namespace {

const QString kBoardLocation = QStringLiteral("loc-center");

RosterUser boardCashier()
{
    return RosterUser{.id = QStringLiteral("u-cashier"),
                      .name = QStringLiteral("Тимур Юсупов"),
                      .role = QStringLiteral("cashier"),
                      .permissions = {QStringLiteral("order.pay")},
                      .accessTypes = {QStringLiteral("till")}};
}

std::string minutesAgo(const QDateTime &now, int minutes)
{
    return now.addSecs(-60 * minutes).toString(Qt::ISODateWithMs).toStdString();
}

standin::Json item(const char *name, int cook, double quantity = 1)
{
    return {
        {"id", std::string("i-") + name}, {"name", name}, {"quantity", quantity}, {"cookTimeMinutes", cook}};
}

// The location's orders as the board's rows read them.
void seedOrders(standin::StandIn &service, const QDateTime &now)
{
    standin::Json &orders = service.state()["orders"];
    const auto order = [&](int number, const char *status, int ago, standin::Json items) {
        standin::Json row = {{"id", "ord-b-" + std::to_string(number)},
                             {"locationId", "loc-center"},
                             {"number", number},
                             {"status", status},
                             {"createdAt", minutesAgo(now, ago)},
                             {"items", std::move(items)},
                             {"total", 4500000},
                             {"prepaid", 0},
                             {"paid", false}};
        orders.push_back(row);
        return &orders.back();
    };
    standin::Json *late = order(41, "in_progress", 27, {item("Плов", 20), item("Чай зелёный", 5, 2)});
    (*late)["tableName"] = "5";
    standin::Json *warn = order(42, "new", 16, {item("Лагман", 20)});
    (*warn)["takeaway"] = true;
    (*warn)["prepaid"] = 1500000;
    standin::Json *first = order(43, "in_progress", 24, {item("Самса", 15, 3)});
    (*first)["priority"] = true;
    (*first)["tableName"] = "Терраса 2";
    standin::Json *paid = order(44, "ready", 8, {item("Латте", 4), item("Круассан", 0)});
    (*paid)["paidAt"] = minutesAgo(now, 8);
    (*paid)["source"] = "wolt";
    standin::Json weighed = item("Сыр", 0, 0.5);
    weighed["weightUnit"] = "kg";
    standin::Json half = item("Шашлык", 25);
    half["portion"] = 0.5;
    order(45, "new", 3, {weighed, half});
    // Closed by the kitchen, never paid: the unpaid check.
    standin::Json *unpaid = order(38, "completed", 95, {item("Манты", 20, 2)});
    (*unpaid)["tableName"] = "3";
}

// The stand-in with the board's own rows (`withOrders`), or with the demo
// orders the order actions read (`demoOrders`).
standin::StandIn *serveBoard(gallery::Stage &stage, bool withOrders, bool demoOrders = false)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    stage.clock->setNow(now);
    // An outbox of its own, left to the end of the run: what an earlier run
    // left waiting or refused stays out of the picture.
    auto *outboxFolder = new QTemporaryDir;
    OutboxJournal::setFolder(outboxFolder->filePath(QStringLiteral("journal")));
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (withOrders)
        seedOrders(*service, now);
    if (demoOrders)
        service->addDemoOrders();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kBoardLocation));
    QCoro::waitFor(OfflineStore::instance().start(kBoardLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    return service;
}

// A sale the service refuses, then two sales waiting: the service holds the
// first one's answer, so both stay in the outbox and the store online.
void fillOutbox(standin::StandIn &service)
{
    Outbox &outbox = OfflineStore::instance().outbox();
    service.script("POST", QStringLiteral("/api/orders"),
                   {.status = 422, .body = R"({"message":"Смена закрыта"})", .times = 1});
    outbox.enqueueOrder({{"clientUuid", "gallery-refused"},
                         {"locationId", "loc-center"},
                         {"cashierId", "u-cashier"},
                         {"tableId", "t-2"},
                         {"total", 3200000},
                         {"lines", standin::Json::array({{{"productId", "p-latte"}, {"quantity", 2}}})}});
    gallery::waitUntil([&] { return outbox.entries().isEmpty() && !outbox.flushing(); });
    service.script("POST", QStringLiteral("/api/orders"), {.hang = true});
    outbox.enqueueOrder({{"clientUuid", "gallery-sale-1"},
                         {"locationId", "loc-center"},
                         {"cashierId", "u-cashier"},
                         {"total", 1800000},
                         {"lines", standin::Json::array({{{"productId", "p-samsa"}, {"quantity", 3}},
                                                         {{"productId", "p-tea"}, {"quantity", 1}}})}});
    outbox.enqueueOrder({{"clientUuid", "gallery-sale-2"},
                         {"locationId", "loc-center"},
                         {"cashierId", "u-cashier"},
                         {"tableId", "t-4"},
                         {"total", 2500000},
                         {"lines", standin::Json::array({{{"productId", "p-croissant"}, {"quantity", 1}}})}});
}

OrdersScreen *openBoard(gallery::Stage &stage, int tab = 0)
{
    auto *screen = new OrdersScreen(ServiceClient(kBoardLocation), boardCashier(), tab);
    stage.navigator->push(screen);
    gallery::waitUntil([screen] { return screen->width() > 100 && !screen->board().loading(); });
    return screen;
}

// The board's row of the order, as the store holds it.
Json boardOrder(const OrdersScreen &screen, const char *id)
{
    for (const Json &order : screen.board().orders().value_or(QList<Json>()))
        if (order.value("id", std::string()) == id)
            return order;
    return Json::object();
}

bool modalShown(gallery::Stage &stage)
{
    return stage.window->findChild<ModalRoute *>() != nullptr;
}

// The board on the demo orders with the order's dialog open over it.
void openOrderSheet(gallery::Stage &stage, const char *id)
{
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage);
    screen->openOrder(boardOrder(*screen, id));
    gallery::waitUntil([&stage] { return modalShown(stage); });
}

} // namespace

VELK_GALLERY_ENTRY("order-actions", "unpaid-at-table",
                   [](gallery::Stage &stage) { openOrderSheet(stage, "ord-table-a"); });

// The unpaid counter order, paid: the kitchen has yet to finish it and holds
// its second course.
VELK_GALLERY_ENTRY("order-actions", "paid-not-ready", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, false, true);
    for (standin::Json &order : service->state()["orders"])
        if (order.value("id", std::string()) == "ord-counter-1")
            order["paidAt"] = order["createdAt"];
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    OrdersScreen *screen = openBoard(stage);
    screen->openOrder(boardOrder(*screen, "ord-counter-1"));
    gallery::waitUntil([&stage] { return modalShown(stage); });
});

VELK_GALLERY_ENTRY("order-actions", "paid-ready",
                   [](gallery::Stage &stage) { openOrderSheet(stage, "ord-counter-2"); });

VELK_GALLERY_ENTRY("order-actions", "unpaid-checks", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage);
    gallery::waitUntil([screen] { return !screen->board().unpaid().isEmpty(); });
    QScrollBar *scroll = screen->tabBody(0)->verticalScrollBar();
    scroll->setValue(scroll->maximum());
});

VELK_GALLERY_ENTRY("order-actions", "check", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage);
    gallery::waitUntil([screen] { return !screen->board().unpaid().isEmpty(); });
    screen->openCheck(screen->board().unpaid().first());
    gallery::waitUntil([&stage] { return modalShown(stage); });
});

VELK_GALLERY_ENTRY("order-actions", "cancel-question", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage);
    gallery::waitUntil([screen] { return !screen->board().unpaid().isEmpty(); });
    OrderMoves moves(screen->board());
    moves.cancelUnpaidCheck(screen->board().unpaid().first());
    gallery::waitUntil([&stage] { return modalShown(stage); });
});

VELK_GALLERY_ENTRY("orders-board", "orders", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, true);
    fillOutbox(*service);
    openBoard(stage);
});

VELK_GALLERY_ENTRY("orders-board", "loading", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, false);
    OfflineStore::instance().clear();
    service->script("GET", QStringLiteral("/api/orders"), {.hang = true});
    service->setDown(true);
    QCoro::waitFor(OfflineStore::instance().start(kBoardLocation));
    // What the start set going fails against the closed port before the
    // service is back: a refresh still under way would be joined by the
    // board's load and end it at once.
    QCoro::waitFor(OfflineStore::instance().sync());
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    service->setDown(false);
    auto *screen = new OrdersScreen(ServiceClient(kBoardLocation), boardCashier(), 0);
    stage.navigator->push(screen);
    gallery::waitUntil([screen] { return screen->tabBody(0)->spinnerShown(); }, 2000);
});

VELK_GALLERY_ENTRY("orders-board", "empty", [](gallery::Stage &stage) {
    serveBoard(stage, false);
    openBoard(stage);
});

VELK_GALLERY_ENTRY("orders-board", "offline", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, true);
    service->setDown(true);
    openBoard(stage);
});

VELK_GALLERY_ENTRY("orders-board", "offline-deliveries", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, true);
    service->setDown(true);
    openBoard(stage, 1);
});

VELK_GALLERY_ENTRY("orders-board", "offline-banquets", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, true);
    service->setDown(true);
    openBoard(stage, 2);
});

VELK_GALLERY_ENTRY("orders-board", "deliveries", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    openBoard(stage, 1);
});

VELK_GALLERY_ENTRY("orders-board", "courier-picker", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage, 1);
    for (const Json &delivery : screen->board().deliveries().value_or(QList<Json>()))
        if (delivery.value("deliveryStatus", Json()) == Json("new")) {
            DeliveryMoves(screen->board()).sendOut(delivery);
            break;
        }
    gallery::waitUntil([&stage] { return modalShown(stage); });
});

VELK_GALLERY_ENTRY("orders-board", "banquets", [](gallery::Stage &stage) {
    serveBoard(stage, false, true);
    openBoard(stage, 2);
});

namespace {

// The question before cancelling the demo banquet of that id.
void askCancelBanquet(gallery::Stage &stage, const char *id)
{
    serveBoard(stage, false, true);
    OrdersScreen *screen = openBoard(stage, 2);
    for (const Json &banquet : screen->board().banquets().value_or(QList<Json>()))
        if (banquet.value("id", std::string()) == id) {
            BanquetMoves(screen->board()).cancel(banquet);
            break;
        }
    gallery::waitUntil([&stage] { return modalShown(stage); });
}

} // namespace

VELK_GALLERY_ENTRY("orders-board", "cancel-banquet",
                   [](gallery::Stage &stage) { askCancelBanquet(stage, "res-banquet-tomorrow"); });

VELK_GALLERY_ENTRY("orders-board", "cancel-banquet-prepaid",
                   [](gallery::Stage &stage) { askCancelBanquet(stage, "res-banquet-today"); });

VELK_GALLERY_ENTRY("orders-board", "no-deliveries", [](gallery::Stage &stage) {
    serveBoard(stage, false);
    openBoard(stage, 1);
});

VELK_GALLERY_ENTRY("orders-board", "no-banquets", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage, false);
    service->state()["reservations"] = standin::Json::array();
    openBoard(stage, 2);
});
