// Gallery entries of the tile grid (its widths, the narrow buttons and a
// group's page), the till's tools over the stand-in's demo location, the
// messages envelope and the till messages.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_page.h"
#include "office/ui/column_grid.h"
#include "office/ui/group_detail_screen.h"
#include "office/ui/hub_screen.h"
#include "office/ui/message_detail_sheet.h"
#include "office/ui/messages_envelope_button.h"
#include "office/ui/messages_screen.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QHBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;
using namespace velk::kit;

namespace {

const QString kLocation = QStringLiteral("loc-center");

// The id matches the one used for clockIn, setUser and markRead, so shifts and messages belong to
// this user. Without `pays` the user lacks order.pay.
RosterUser demoCashier(bool pays = true)
{
    RosterUser user{.id = QStringLiteral("u-cashier"),
                    .name = QStringLiteral("Тимур Юсупов"),
                    .role = QStringLiteral("cashier"),
                    .permissions = {QStringLiteral("shift.manage"), QStringLiteral("cash.manage")}};
    if (pays)
        user.permissions.append(QStringLiteral("order.pay"));
    return user;
}

// The demo location's store, synced from a stand-in that lives with the window.
standin::StandIn *startDemo(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kLocation));
    // start() opens the location's store and has to finish before sync(); both run on the address
    // and token set just above.
    QCoro::waitFor(OfflineStore::instance().start(kLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    return service;
}

// The order matters to the group-page entry, which takes index 1, the wide group with five tiles
// and a two-line subtitle.
QList<TileGroup> sampleGroups()
{
    // Labels come as plain char strings in UTF-8 and are converted here; the last member of each
    // tile stays empty.
    const auto tiles = [](std::initializer_list<std::pair<QChar, const char *>> list) {
        QList<GroupTile> out;
        for (const auto &[icon, label] : list)
            out.append({icon, QString::fromUtf8(label), {}});
        return out;
    };
    return {
        {.icon = icon::badge,
         .title = QStringLiteral("Тимур Юсупов"),
         .colour = 0xFFAF52DE,
         .tiles = tiles({{icon::schedule, "Открыть личную смену"}, {icon::personOutline, "Личная страница"}}),
         .subtitle = QStringLiteral("Личная смена не открыта"),
         .centredSubtitle = true},
        {.icon = icon::pointOfSale,
         .title = QStringLiteral("Касса"),
         .colour = 0xFF1CB48D,
         .tiles = tiles({{icon::payments, "Внести деньги"},
                         {icon::moneyOff, "Изъять деньги"},
                         {icon::barChart, "Х-отчёт"},
                         {icon::lockClock, "Закрыть смену"},
                         {icon::inbox, "Открыть денежный ящик"}}),
         .subtitle = QStringLiteral("Смена открыта 02.03.2026 09:05\nКассир: Тимур Юсупов"),
         .wide = true},
        {.icon = icon::build,
         .title = QStringLiteral("Сервис"),
         .colour = 0xFF2E8B57,
         .tiles = tiles({{icon::receiptLong, "Чеки и возвраты"}, {icon::print, "Принтер чеков"}})},
        {.icon = icon::receipt,
         .title = QStringLiteral("Меню"),
         .colour = 0xFF0A84FF,
         .tiles = tiles({{icon::receiptLong, "Товары"}, {icon::block, "Стоп-лист"}})},
        {.icon = icon::barChart,
         .title = QStringLiteral("Отчёты"),
         .colour = 0xFFFF9F0A,
         .tiles = tiles({{icon::barChart, "Продажи"}})},
    };
}

void showGrid(gallery::Stage &stage)
{
    auto *page = new OfficePage;
    auto *column = new QHBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TileColumnGrid(sampleGroups(), true));
    stage.navigator->push(page);
    // Ends once the page is wider than 100, with 1000 as the limit.
    gallery::waitUntil([page] { return page->width() > 100; }, 1000);
}

void openHub(gallery::Stage &stage, bool shiftOpen, bool pays)
{
    standin::StandIn *service = startDemo(stage);
    // The cashier's personal shift and the till's shift are separate: the first is opened for
    // u-cashier, the second by u-owner. Both are awaited before the hub is built. With shiftOpen
    // false neither is opened.
    if (shiftOpen) {
        QCoro::waitFor(ShiftRequests(kLocation).clockIn(QStringLiteral("u-cashier")));
        QCoro::waitFor(OfflineStore::instance().shift().open(QStringLiteral("u-owner"), 100000));
    }
    auto *hub = new HubScreen(ServiceClient(kLocation), demoCashier(pays));
    stage.navigator->push(hub);
    // A count above zero shows that the request reached the service, not that its answer is on
    // screen, so the fixed wait below gives the answer time to arrive.
    gallery::waitUntil([service] { return service->count("GET", QStringLiteral("/api/staff/summary")) > 0; });
    gallery::waitUntil([] { return false; }, 300);
}

// The cashier's messages in the store, `unread` of them unread (the demo's
// three when none is given).
void fetchMessages(gallery::Stage &stage, std::optional<int> unread = std::nullopt, bool none = false)
{
    // Does not use startDemo, which syncs before it returns: the message list has to be replaced
    // before the store first asks for it.
    standin::StandIn *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (none || unread) {
        standin::Json messages = standin::Json::array();
        // `none` is tested first, so an empty `unread` is not dereferenced. With unread = 3 the
        // loop adds m-0, m-1 and m-2; with `none` it adds nothing and the service gets an empty
        // list. With neither given, this block is skipped and the demo's messages stay.
        for (int i = 0; !none && i < *unread; ++i)
            messages.push_back(
                {{"id", "m-" + std::to_string(i)}, {"locationId", "loc-center"}, {"title", "·"}});
        service->state()["tillMessages"] = messages;
    }
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kLocation));
    QCoro::waitFor(OfflineStore::instance().start(kLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    OfflineStore::instance().messages().setUser(QStringLiteral("u-cashier"));
    gallery::waitUntil([] { return OfflineStore::instance().messages().user().has_value(); });
    // The request has to be counted before the pause below, which then covers the time its answer
    // needs to reach the store.
    gallery::waitUntil(
        [service] { return service->count("GET", QStringLiteral("/api/pos/loc-center/messages")) > 0; });
    gallery::waitUntil([] { return false; }, 300);
}

void envelope(gallery::Stage &stage, int unread)
{
    // Zero is passed as `none` too; both ways lead to an empty list, so the button is shown with
    // nothing unread.
    fetchMessages(stage, unread, unread == 0);
    auto *page = new OfficePage;
    auto *row = new QHBoxLayout(page);
    row->addStretch(1);
    // The two buttons differ in the third argument alone, so both variants stand side by side over
    // the same store.
    row->addWidget(new MessagesEnvelopeButton(ServiceClient(kLocation), demoCashier(), false, false));
    row->addWidget(new MessagesEnvelopeButton(ServiceClient(kLocation), demoCashier(), true, false));
    row->addStretch(1);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->width() > 100; }, 1000);
}

} // namespace

VELK_GALLERY_ENTRY("tile-grid", "columns", [](gallery::Stage &stage) { showGrid(stage); });
VELK_GALLERY_ENTRY("tile-grid", "group-page", [](gallery::Stage &stage) {
    stage.navigator->push(new GroupDetailScreen(sampleGroups()[1], true));
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("hub", "shift-open", [](gallery::Stage &stage) { openHub(stage, true, true); });
VELK_GALLERY_ENTRY("hub", "shift-closed", [](gallery::Stage &stage) { openHub(stage, false, true); });
// The shift is open as in shift-open; what changes is the user, who has no order.pay.
VELK_GALLERY_ENTRY("hub", "no-waiters-cash", [](gallery::Stage &stage) { openHub(stage, true, false); });

VELK_GALLERY_ENTRY("messages-envelope", "0", [](gallery::Stage &stage) { envelope(stage, 0); });
VELK_GALLERY_ENTRY("messages-envelope", "3", [](gallery::Stage &stage) { envelope(stage, 3); });
VELK_GALLERY_ENTRY("messages-envelope", "120", [](gallery::Stage &stage) { envelope(stage, 120); });

VELK_GALLERY_ENTRY("messages", "list", [](gallery::Stage &stage) {
    fetchMessages(stage);
    // The first one read, to show both weights.
    QCoro::waitFor(OfflineStore::instance().messages().markRead(
        {QStringLiteral("msg-1")}, ServiceClient(kLocation), QStringLiteral("u-cashier")));
    // Built after markRead has finished, so the list opens with the first message already read.
    stage.navigator->push(new MessagesScreen(ServiceClient(kLocation), demoCashier(), false));
    gallery::waitUntil([] { return false; }, 200);
});
VELK_GALLERY_ENTRY("messages", "office-list", [](gallery::Stage &stage) {
    fetchMessages(stage);
    stage.navigator->push(new MessagesScreen(ServiceClient(kLocation), demoCashier(), true));
    gallery::waitUntil([] { return false; }, 200);
});
VELK_GALLERY_ENTRY("messages", "empty", [](gallery::Stage &stage) {
    // No count is given here, which is allowed because `none` decides before the count is looked
    // at.
    fetchMessages(stage, std::nullopt, true);
    stage.navigator->push(new MessagesScreen(ServiceClient(kLocation), demoCashier(), false));
    gallery::waitUntil([] { return false; }, 200);
});
VELK_GALLERY_ENTRY("messages", "detail", [](gallery::Stage &stage) {
    fetchMessages(stage);
    auto *screen = new MessagesScreen(ServiceClient(kLocation), demoCashier(), false);
    stage.navigator->push(screen);
    // Takes the second message. value() gives a default item when the list is shorter, where at()
    // would require the index to exist.
    showMessageDetail(screen, OfflineStore::instance().messages().items().value(1), false);
    gallery::waitUntil([] { return false; }, 300);
});
