// Gallery entries of the manager's messages to the tills and of the owner's
// alert feed, over the stand-in's demo organisation (two locations): the
// messages of several locations, of one, none at all and without the
// right; a message open; the compose page with its "Кому". The alerts at a
// phone's, a tablet's and a desktop's width, all clear, 31 items running
// out, and each Telegram line.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/notifications_feed.h"
#include "office/staff_message_list.h"
#include "office/ui/notifications_screen.h"
#include "office/ui/staff_messages_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// answerAlerts() spells the same id out in its path, so the two change together.
const QString kMessagesLocation = QStringLiteral("loc-center");

RosterUser messagesOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

standin::StandIn *serveMessages(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kMessagesLocation));
    // Blocks until the offline store has started for this location; the pages are built only
    // afterwards.
    QCoro::waitFor(sync::OfflineStore::instance().start(kMessagesLocation));
    // Read by a few, so the counts say something.
    service->state()["tillMessages"][0]["readBy"] = {"u-cashier", "u-waiter", "u-cook"};
    service->state()["tillMessages"][1]["readBy"] = {"u-cashier"};
    return service;
}

// `prepare` runs after the demo state is seeded and before the page exists, so the page's first
// load already sees its changes. An empty function leaves the demo state as it is. The wait covers
// both the page and its list, so that callers can go on to use the messages directly.
StaffMessagesScreen *openStaffMessages(gallery::Stage &stage,
                                       const std::function<void(standin::StandIn &)> &prepare,
                                       RosterUser user)
{
    standin::StandIn *service = serveMessages(stage);
    if (prepare)
        prepare(*service);
    auto *page = new StaffMessagesScreen(ServiceClient(kMessagesLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list()->isLoading(); });
    return page;
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
StaffMessagesScreen *openStaffMessages(gallery::Stage &stage,
                                       const std::function<void(standin::StandIn &)> &prepare = {})
{
    return openStaffMessages(stage, prepare, messagesOwner(QStringList(QStringLiteral("messages.send"))));
}

// A given width changes only the window's width; the height stays the stage's. It is applied
// before the page is built, so the first layout already has it. Without one the window keeps its
// size.
NotificationsScreen *openAlerts(gallery::Stage &stage,
                                const std::function<void(standin::StandIn &)> &prepare = {},
                                std::optional<int> width = std::nullopt)
{
    if (width)
        stage.window->resize(*width, stage.size.height());
    standin::StandIn *service = serveMessages(stage);
    if (prepare)
        prepare(*service);
    auto *page = new NotificationsScreen(ServiceClient(kMessagesLocation),
                                         messagesOwner(QStringList(QStringLiteral("settings.manage"))));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->feed()->isLoading(); });
    return page;
}

void answerAlerts(standin::StandIn &service, const Json &feed)
{
    service.script("GET", QStringLiteral("/api/pos/loc-center/notifications"),
                   {.body = QByteArray::fromStdString(feed.dump())});
}

} // namespace

VELK_GALLERY_ENTRY("staff-messages", "multi-location",
                   [](gallery::Stage &stage) { openStaffMessages(stage); });

VELK_GALLERY_ENTRY("staff-messages", "single-location", [](gallery::Stage &stage) {
    openStaffMessages(stage, [](standin::StandIn &service) { service.state()["locations"].erase(1); });
});

VELK_GALLERY_ENTRY("staff-messages", "empty", [](gallery::Stage &stage) {
    openStaffMessages(stage,
                      [](standin::StandIn &service) { service.state()["tillMessages"] = Json::array(); });
});

VELK_GALLERY_ENTRY("staff-messages", "no-right", [](gallery::Stage &stage) {
    // Both role and permission differ from the owner's: a manager with staff.manage but without
    // messages.send.
    RosterUser manager = messagesOwner(QStringList(QStringLiteral("staff.manage")));
    manager.role = QStringLiteral("manager");
    openStaffMessages(stage, {}, manager);
});

VELK_GALLERY_ENTRY("staff-messages", "dialog", [](gallery::Stage &stage) {
    StaffMessagesScreen *page = openStaffMessages(stage);
    // Index 1 is the second message, so the list must hold at least two; openStaffMessages() has
    // already waited for it to load.
    page->open((*page->list()->messages())[1]);
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("staff-messages", "compose", [](gallery::Stage &stage) {
    StaffMessagesScreen *page = openStaffMessages(stage);
    page->compose();
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("notifications", "phone", [](gallery::Stage &stage) { openAlerts(stage, {}, 420); });
VELK_GALLERY_ENTRY("notifications", "tablet", [](gallery::Stage &stage) { openAlerts(stage, {}, 900); });
VELK_GALLERY_ENTRY("notifications", "desktop", [](gallery::Stage &stage) { openAlerts(stage, {}, 1280); });

VELK_GALLERY_ENTRY("notifications", "all-clear", [](gallery::Stage &stage) {
    openAlerts(stage, [](standin::StandIn &service) {
        answerAlerts(service, {{"events", Json::array()},
                               {"lowStock", Json::array()},
                               {"telegram", {{"connected", true}, {"enabled", true}}}});
    });
});

VELK_GALLERY_ENTRY("notifications", "31-items", [](gallery::Stage &stage) {
    openAlerts(stage, [](standin::StandIn &service) {
        Json items = Json::array();
        // Every third item is at zero, the others at half their index: i = 0 gives 0, i = 1 gives
        // 0.5, i = 29 gives 14.5. The highest stays under the minimum of 20, so all 31 count as
        // running out, 11 of them at zero.
        for (int i = 0; i < 31; ++i)
            items.push_back({{"name", "Ингредиент " + std::to_string(i + 1)},
                             {"quantity", i % 3 == 0 ? 0.0 : 0.5 * i},
                             {"minQuantity", 20},
                             {"unit", "kg"}});
        answerAlerts(service, {{"events", Json::array()}, {"lowStock", items}});
    });
});

VELK_GALLERY_ENTRY("notifications", "telegram-on", [](gallery::Stage &stage) {
    openAlerts(stage, [](standin::StandIn &service) {
        service.state()["orgSettings"] = {{"telegramChatId", "123456789"}, {"alertsEnabled", true}};
    });
});

VELK_GALLERY_ENTRY("notifications", "telegram-off", [](gallery::Stage &stage) {
    openAlerts(stage, [](standin::StandIn &service) {
        // The chat id stays and only alertsEnabled changes: linked, yet switched off.
        service.state()["orgSettings"] = {{"telegramChatId", "123456789"}, {"alertsEnabled", false}};
    });
});

// Sets no orgSettings, so the line shows what the seeded demo state gives.
VELK_GALLERY_ENTRY("notifications", "telegram-none", [](gallery::Stage &stage) { openAlerts(stage); });
