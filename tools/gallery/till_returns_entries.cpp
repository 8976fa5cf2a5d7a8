// The returns screen (two tabs when narrow, side by side when wide, sending,
// without a menu), the waiter debts screen (a list, empty, failed) and the
// shift receipts screen (the four fiscal chips, empty, offline, the shift
// chooser, a fiscal copy), each against a stand-in that lives as long as the
// window.
#include "gallery.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "till/debts/waiter_debts.h"
#include "till/returns/return_draft.h"
#include "till/returns/return_product_list.h"
#include "till/ui/debts/waiter_debts_screen.h"
#include "till/ui/receipts/receipt_copy_view.h"
#include "till/ui/receipts/receipts_screen.h"
#include "till/ui/receipts/shift_card.h"
#include "till/ui/returns/returns_screen.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

#include <qcoro/qcorotask.h>

using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;

namespace {

const QString kGalleryLocation = QStringLiteral("loc-center");

// The signed-in person for all three screens. The id also opens the shift and names the cached
// debts list.
const RosterUser kCashier{.id = QStringLiteral("u-owner"),
                          .name = QStringLiteral("Азиза Каримова"),
                          .permissions = {QStringLiteral("refund.unlinked"), QStringLiteral("order.pay"),
                                          QStringLiteral("order.refund")}};

// The demo location started against a stand-in of the window's; the menu
// synced unless asked not to.
standin::StandIn *startLocation(gallery::Stage &stage, bool withMenu = true)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kGalleryLocation));
    // Address and token must be set by now, as the store works against the service. Both calls
    // block until done, so callers find the location started and, if wanted, the menu in place.
    QCoro::waitFor(OfflineStore::instance().start(kGalleryLocation));
    if (withMenu)
        QCoro::waitFor(OfflineStore::instance().sync());
    // Handed back so that callers can script answers after the start-up requests have been served.
    return service;
}

// How the returns screen lays out its two parts: AsAsked keeps the stage's width, Tabs caps it
// below the side-by-side threshold, and SideBySide raises it to at least that threshold.
enum class Panes { AsAsked, Tabs, SideBySide };

// The screen in the window of the size asked for, made only as much
// narrower or wider as the state's panes need (by default 700 for the tabs).
ReturnsScreen *openReturns(gallery::Stage &stage, Panes panes, bool withMenu = true)
{
    // Only the width is bent, and only if it has to be. With the tabs' cap at 700, a stage of 1280
    // becomes 700 and one of 600 stays 600.
    int width = stage.size.width();
    if (panes == Panes::Tabs)
        width = std::min(width, ReturnsScreen::kSideBySide - 200);
    else if (panes == Panes::SideBySide)
        width = std::max(width, ReturnsScreen::kSideBySide);
    // Done before the screen exists, so it is built at its final width.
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
    // Goes by id rather than by fixed row, so the demo menu may be reordered. An id that is not
    // listed adds nothing and raises no error.
    for (int row = 0; row < products->rowCount(); ++row) {
        const QString id = products->product(row).id;
        if (id == u"p-latte")
            draft->add(products->product(row), products->price(row));
        if (id == u"p-latte")
            draft->add(products->product(row), products->price(row));
        if (id == u"p-samsa") {
            draft->add(products->product(row), products->price(row));
            // Must directly follow the add above: the samsa is reached as the last line of the
            // draft, and the typed text replaces the menu price just given.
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
    // Runs after the start-up, so taking the service down here does not spoil the sync, and before
    // the screen, so its first request already meets the scripted answer.
    if (script)
        script(*service);
    auto *screen = new WaiterDebtsScreen(ServiceClient(kGalleryLocation), kCashier);
    stage.navigator->push(screen);
    // Ends on a list or on a load error, whichever comes, so the error entry does not hang here.
    gallery::waitUntil([screen] { return screen->debts()->debts() || screen->debts()->loadError(); });
    return screen;
}

// The open shift's receipts screen; `script` answers for the shift's id.
ReceiptsScreen *openReceipts(gallery::Stage &stage,
                             const std::function<void(standin::StandIn &, const QString &shift)> &script = {})
{
    standin::StandIn *service = startLocation(stage);
    // The list of receipts belongs to a shift, so one has to be open before its id can be read and
    // put into request paths.
    QCoro::waitFor(OfflineStore::instance().shift().open(kCashier.id, 0));
    const QString shift = OfflineStore::instance().shift().id().value_or(QString());
    // Only what this entry's stand-in answers, not a list an earlier run kept.
    OfflineStore::instance().lists().forget(QStringLiteral("receipts.") + shift);
    // Scripts get the shift's id because it is known only now and is part of the path they answer.
    if (script)
        script(*service, shift);
    auto *screen = new ReceiptsScreen(ServiceClient(kGalleryLocation), kCashier);
    stage.navigator->push(screen);
    // Waits for anything but the loading state, which lets a list, an empty list and a failure
    // through alike.
    gallery::waitUntil([screen] { return screen->showing() != u"loading"; });
    return screen;
}

QByteArray jsonBytes(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// A morning's receipts, one of each fiscal state and one without.
Json morningReceipts()
{
    Json rows = Json::array();
    // The null at index 4 stands for the receipt without a fiscal state: its row gets no
    // fiscalStatus key at all, not an empty one.
    const char *states[] = {"sent", "pending", "failed", "manual", nullptr, "sent"};
    // Row i = 3 gives id o-104, number 104, time 07:13 and total 1850000 + 3 * 725050 = 4025150,
    // with the state manual. The hour is built as a single digit after a 0, which works up to 09,
    // so six rows are the limit.
    for (int i = 0; i < 6; ++i) {
        Json row{
            {"id", "o-" + std::to_string(101 + i)},
            {"number", 101 + i},
            {"createdAt", "2026-03-02T0" + std::to_string(4 + i) + ":1" + std::to_string(i) + ":00.000Z"},
            {"total", 1850000 + i * 725050}};
        if (states[i])
            row["fiscalStatus"] = states[i];
        rows.push_back(row);
    }
    return rows;
}

// A paid receipt with the fiscal module's data.
Json fiscalReceipt()
{
    // The figures agree with one another. The items come to 2 * 4500000 + 0.35 * 12000000 +
    // 2800000 = 16000000, where the latte has no quantity and counts once; less the discount of
    // 3000000 that is 13000000, which the two payments cover. The QR text repeats the total as
    // 130000.00 and gives 12:42 for the 07:42 UTC of createdAt, five hours ahead. Change one and
    // the others must follow.
    return Json{
        {"items",
         Json::array(
             {Json{{"name", "Плов"}, {"quantity", 2}, {"unitPrice", 4500000}},
              Json{{"name", "Сыр"}, {"quantity", 0.35}, {"unitPrice", 12000000}, {"weightUnit", "kg"}},
              Json{{"name", "Латте"},
                   {"variantName", "L"},
                   {"unitPrice", 2800000},
                   {"modifiers", Json::array({Json{{"name", "Овсяное молоко"}}})}}})},
        {"payments", Json::array({Json{{"method", "cash"}, {"amount", 10000000}},
                                  Json{{"method", "card"}, {"label", "Uzcard"}, {"amount", 3000000}}})},
        {"createdAt", "2026-03-02T07:42:10.000Z"},
        {"subtotal", 16000000},
        {"discount", 3000000},
        {"rounding", 0},
        {"total", 13000000},
        {"fiscalSign", "8812 4410 0937"},
        {"fiscalQrUrl", "https://ofd.example/check?t=20260302T1242&s=130000.00&fn=FM-DEMO-01"},
        {"fiscalTerminal", "FM-DEMO-01"},
        {"fiscalReceiptNo", 4417},
        {"locationName", "Велк Центр"},
        {"orderNumber", 104},
        {"cashierName", "Азиза Каримова"}};
}

} // namespace

VELK_GALLERY_ENTRY("receipts", "chips", [](gallery::Stage &stage) {
    openReceipts(stage, [](standin::StandIn &service, const QString &shift) {
        service.script("GET", QStringLiteral("/api/shifts/%1/orders").arg(shift),
                       {.body = jsonBytes(morningReceipts())});
    });
});

// The service answers normally with no rows, which is a different state from the failure in the
// offline entry.
VELK_GALLERY_ENTRY("receipts", "empty", [](gallery::Stage &stage) {
    openReceipts(stage, [](standin::StandIn &service, const QString &shift) {
        service.script("GET", QStringLiteral("/api/shifts/%1/orders").arg(shift), {.body = "[]"});
    });
});

// The shift is already open and its cached list forgotten when the service goes down, so the
// screen has neither an answer nor an old list.
VELK_GALLERY_ENTRY("receipts", "offline", [](gallery::Stage &stage) {
    openReceipts(stage, [](standin::StandIn &service, const QString &) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("receipts", "chooser", [](gallery::Stage &stage) {
    ReceiptsScreen *screen = openReceipts(stage, [](standin::StandIn &service, const QString &shift) {
        service.script("GET", QStringLiteral("/api/shifts/%1/orders").arg(shift),
                       {.body = jsonBytes(morningReceipts())});
        // The first row is the shift just opened: it has the real id, no closedAt, and a count of
        // 6 to match morningReceipts. The oldest one shows a closed shift without any receipts.
        const Json history = Json::array(
            {Json{{"id", shift.toStdString()}, {"openedAt", "2026-03-02T03:55:00.000Z"}, {"orderCount", 6}},
             Json{{"id", "s-1"},
                  {"openedAt", "2026-03-01T03:50:00.000Z"},
                  {"closedAt", "2026-03-01T18:20:00.000Z"},
                  {"orderCount", 48}},
             Json{{"id", "s-0"},
                  {"openedAt", "2026-02-28T04:02:00.000Z"},
                  {"closedAt", "2026-02-28T17:45:00.000Z"},
                  {"orderCount", 0}}});
        service.script("GET", QStringLiteral("/api/shifts/history"), {.body = jsonBytes(history)});
    });
    screen->pickOtherShift();
    // The shifts are fetched after the click, so a shift card on the top page is the sign that the
    // chooser has its data.
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<ShiftCard *>() != nullptr; });
});

VELK_GALLERY_ENTRY("receipts", "fiscal-copy", [](gallery::Stage &stage) {
    ReceiptsScreen *screen = openReceipts(stage, [](standin::StandIn &service, const QString &shift) {
        service.script("GET", QStringLiteral("/api/shifts/%1/orders").arg(shift),
                       {.body = jsonBytes(morningReceipts())});
        // The order id in this path must be that of the row opened below.
        service.script("GET", QStringLiteral("/api/orders/o-104/receipt-data"),
                       {.body = jsonBytes(fiscalReceipt())});
    });
    // Row 3 is o-104, the receipt whose data is scripted above.
    screen->open(morningReceipts()[3]);
    gallery::waitUntil(
        [&stage] { return stage.navigator->top()->findChild<ReceiptCopyView *>() != nullptr; });
    // Down to the fiscal block at the end of the copy.
    if (auto *scroll = stage.navigator->top()->findChild<QScrollArea *>()) {
        // The scroll range stays 0 until the copy is laid out; setting the bar to its maximum
        // before that would leave the view at the top.
        gallery::waitUntil([scroll] { return scroll->verticalScrollBar()->maximum() > 0; });
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
});

VELK_GALLERY_ENTRY("returns", "narrow-two-lines", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::Tabs);
    fillTwoLines(screen);
});

VELK_GALLERY_ENTRY("returns", "narrow-menu-tab", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::Tabs);
    fillTwoLines(screen);
    // The tab is switched after the draft is filled, so the menu is seen with lines already in the
    // return.
    screen->tabs()->setCurrentIndex(1);
});

VELK_GALLERY_ENTRY("returns", "wide", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::SideBySide);
    fillTwoLines(screen);
    // The one setting this draft has beyond the narrow entries, besides the width.
    screen->draft()->setRestock(true);
});

VELK_GALLERY_ENTRY("returns", "wide-empty",
                   [](gallery::Stage &stage) { openReturns(stage, Panes::SideBySide); });

// Sent, the service not answering yet.
VELK_GALLERY_ENTRY("returns", "busy", [](gallery::Stage &stage) {
    ReturnsScreen *screen = openReturns(stage, Panes::AsAsked);
    fillTwoLines(screen);
    auto *service = stage.window->findChild<standin::StandIn *>();
    // Scripted after start-up, so only the return itself is left without an answer.
    service->script("POST", QStringLiteral("/api/pos/loc-center/returns"), {.hang = true});
    ReturnDraft *draft = screen->draft();
    // Not waited for: the answer does not come, so waiting for the send to finish would block the
    // entry. The loop below waits just for the draft to turn busy.
    draft->send(ServiceClient(kGalleryLocation), kCashier, QStringLiteral("shift-1"));
    gallery::waitUntil([draft] { return draft->busy(); });
});

// The store is started without a sync and then cleared, so the screen finds no menu.
VELK_GALLERY_ENTRY("returns", "menu-not-loaded",
                   [](gallery::Stage &stage) { openReturns(stage, Panes::AsAsked, /*withMenu=*/false); });

VELK_GALLERY_ENTRY("waiter-debts", "list", [](gallery::Stage &stage) { openDebts(stage); });

VELK_GALLERY_ENTRY("waiter-debts", "empty", [](gallery::Stage &stage) {
    openDebts(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/waiter-debts"),
                       {.body = R"({"debts": []})"});
    });
});

// The location starts normally first; only the screen's own request fails, and with the cached
// list forgotten there is nothing to fall back on.
VELK_GALLERY_ENTRY("waiter-debts", "error", [](gallery::Stage &stage) {
    openDebts(stage, [](standin::StandIn &service) { service.setDown(true); });
});
