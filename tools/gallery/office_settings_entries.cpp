// The organisation and location settings page and the locations page with
// its dialogs, against a stand-in that lives as long as the window.

#include "gallery.h"

#include "core/http/http.h"
#include "core/service/pairing_code_result.h"
#include "i18n/locations_l.h"
#include "i18n/settings_l.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "office/locations_page.h"
#include "office/settings_page.h"
#include "office/ui/locations_screen.h"
#include "office/ui/settings_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <qcoro/qcorotask.h>

using namespace velk::core;
using namespace velk::i18n;
using namespace velk::sync;
using namespace velk::office;

namespace {

const QString kHere = QStringLiteral("loc-center");
// The default user of both open helpers, with the permissions of both pages; the entries about
// missing rights pass another user.
const RosterUser kManager{
    .id = QStringLiteral("u-owner"),
    .name = QStringLiteral("Азиза Каримова"),
    .role = QStringLiteral("owner"),
    .permissions = {QStringLiteral("settings.manage"), QStringLiteral("locations.manage")}};
const RosterUser kCashier{.id = QStringLiteral("u-cashier"), .name = QStringLiteral("Тимур")};

// The window is the service's parent and deletes it, so callers use the returned pointer for
// scripting and must not delete it.
standin::StandIn *officeService(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // A reference into the service's state, so these writes change what it serves; they come
    // before the store starts and loads.
    standin::Json &center = service->state()["locations"][0];
    center["address"] = "ул. Амира Темура, 15";
    center["capabilities"]["venueType"] = "cafe";
    center["capabilities"]["defaultCookTimeMinutes"] = 12;
    service->state()["locations"][1]["address"] = "Парк Бабура";
    // This replaces the whole object, leaving the organisation just these three values, while the
    // lines above change single keys of a location.
    service->state()["orgSettings"] = {
        {"currency", "UZS"}, {"serviceChargePercent", 10}, {"bonusPercent", 3}};
    // Address and token must be in place before start(), which already sends requests; the token
    // is for the same location as the store.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kHere));
    QCoro::waitFor(OfflineStore::instance().start(kHere));
    return service;
}

// Returns without waiting for the load, because the entries stop at different states; each one
// picks its own condition on the returned screen.
SettingsScreen *openSettings(gallery::Stage &stage, const RosterUser &user = kManager)
{
    auto *screen = new SettingsScreen(ServiceClient(kHere), user, settingsL().title);
    stage.navigator->push(screen);
    return screen;
}

LocationsScreen *openLocations(gallery::Stage &stage, const RosterUser &user = kManager)
{
    auto *screen = new LocationsScreen(ServiceClient(kHere), user, locationsL().title);
    stage.navigator->push(screen);
    return screen;
}

// Both halves are needed: a page that has not begun to load may be idle too, and loaded
// capabilities do not prove that the work is over.
void settingsReady(SettingsScreen *screen)
{
    gallery::waitUntil(
        [screen] { return screen->page()->capabilitiesLoaded() && !screen->page()->isBusy(); });
}

// Asks whether rows() is there, not whether it holds anything, so an answer with no locations also
// ends the wait.
void listReady(LocationsScreen *screen)
{
    gallery::waitUntil([screen] { return screen->page()->rows() && !screen->page()->isBusy(); });
}

} // namespace

VELK_GALLERY_ENTRY("settings", "editing", [](gallery::Stage &stage) {
    officeService(stage);
    settingsReady(openSettings(stage));
});

VELK_GALLERY_ENTRY("settings", "scrolled", [](gallery::Stage &stage) {
    officeService(stage);
    SettingsScreen *screen = openSettings(stage);
    // The scroll range depends on the loaded content, so moving to the maximum earlier could stop
    // short of the end.
    settingsReady(screen);
    for (QScrollArea *scroll : screen->findChildren<QScrollArea *>()) {
        if (QScrollBar *bar = scroll->verticalScrollBar())
            bar->setValue(bar->maximum());
    }
});

VELK_GALLERY_ENTRY("settings", "no-access", [](gallery::Stage &stage) {
    officeService(stage);
    SettingsScreen *screen = openSettings(stage, kCashier);
    gallery::waitUntil([screen] { return screen->page()->error().has_value(); });
});

VELK_GALLERY_ENTRY("settings", "loading", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/settings"), {.hang = true});
    openSettings(stage);
    // The condition is never true, so the wait runs to its limit of 300 while the scripted answer
    // keeps hanging.
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("settings", "load-error", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/settings"), {.status = 503, .body = "{}"});
    SettingsScreen *screen = openSettings(stage);
    gallery::waitUntil([screen] { return screen->page()->error().has_value(); });
});

// The organisation is there; the location's settings have not come yet.
VELK_GALLERY_ENTRY("settings", "location-loading", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/locations"),
                    {.times = 2, .applyFirst = true, .held = true});
    standin::StandIn *self = service;
    SettingsScreen *screen = openSettings(stage);
    // The list goes through; the location's settings wait.
    gallery::waitUntil(
        [self] { return self->count("GET", QStringLiteral("/api/pos/loc-center/locations")) >= 1; });
    // Released after the service has counted the request, so there is an answer to let go. The
    // wait below asks for the organisation part alone, as settingsReady would also need the
    // location's capabilities.
    self->releaseHeld();
    gallery::waitUntil([screen] { return screen->page()->isOrgLoaded(); });
});

VELK_GALLERY_ENTRY("settings", "saving", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    SettingsScreen *screen = openSettings(stage);
    settingsReady(screen);
    // The load used GET on this path, so the script for POST touches the save alone and must be
    // set before save().
    service->script("POST", QStringLiteral("/api/pos/loc-center/settings"), {.hang = true});
    screen->save();
    gallery::waitUntil([screen] { return screen->page()->isBusy(); });
});

VELK_GALLERY_ENTRY("settings", "saved", [](gallery::Stage &stage) {
    officeService(stage);
    SettingsScreen *screen = openSettings(stage);
    settingsReady(screen);
    screen->save();
    gallery::waitUntil([screen] { return screen->page()->isSaved() && !screen->page()->isBusy(); });
});

VELK_GALLERY_ENTRY("locations", "list", [](gallery::Stage &stage) {
    officeService(stage);
    listReady(openLocations(stage));
});

VELK_GALLERY_ENTRY("locations", "no-access", [](gallery::Stage &stage) {
    officeService(stage);
    // Still an owner, but without the locations.manage that kManager has.
    openLocations(stage, RosterUser{.id = QStringLiteral("u-owner"),
                                    .name = QStringLiteral("Азиза"),
                                    .role = QStringLiteral("owner"),
                                    .permissions = {QStringLiteral("settings.manage")}});
});

VELK_GALLERY_ENTRY("locations", "loading", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/locations"), {.hang = true});
    openLocations(stage);
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("locations", "empty", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/locations"), {.body = R"({"locations":[]})"});
    listReady(openLocations(stage));
});

VELK_GALLERY_ENTRY("locations", "load-error", [](gallery::Stage &stage) {
    standin::StandIn *service = officeService(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/locations"), {.status = 503, .body = "{}"});
    LocationsScreen *screen = openLocations(stage);
    gallery::waitUntil([screen] { return screen->page()->error().has_value(); });
});

VELK_GALLERY_ENTRY("locations", "new-dialog", [](gallery::Stage &stage) {
    officeService(stage);
    LocationsScreen *screen = openLocations(stage);
    listReady(screen);
    screen->edit(std::nullopt);
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("locations", "edit-dialog", [](gallery::Stage &stage) {
    officeService(stage);
    LocationsScreen *screen = openLocations(stage);
    listReady(screen);
    // Needs listReady first: rows() holds nothing before the load, and at() requires index 1 to
    // exist.
    screen->edit(screen->page()->rows()->at(1));
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("locations", "delete-question", [](gallery::Stage &stage) {
    officeService(stage);
    LocationsScreen *screen = openLocations(stage);
    listReady(screen);
    screen->edit(screen->page()->rows()->at(1));
    gallery::waitUntil([] { return false; }, 300);
    // The search starts at the window, so it finds the dialog even outside the screen's own
    // children.
    for (QAbstractButton *button : stage.window->findChildren<QAbstractButton *>()) {
        if (button->objectName() == QStringLiteral("dialogDelete") && button->isVisible()) {
            button->click();
            // One click is enough, and leaving the loop avoids the other pointers, which the click
            // may have made stale.
            break;
        }
    }
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("locations", "code-dialog", [](gallery::Stage &stage) {
    officeService(stage);
    LocationsScreen *screen = openLocations(stage);
    listReady(screen);
    LocationsScreen::showCode(
        screen, QStringLiteral("Велк Парк"),
        {.code = QStringLiteral("482913"), .expiresAt = gallery::moment(2026, 3, 2, 9, 15)});
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("locations", "code-dialog-no-expiry", [](gallery::Stage &stage) {
    officeService(stage);
    LocationsScreen *screen = openLocations(stage);
    listReady(screen);
    // expiresAt is left out and keeps its default, which is the case without an expiry.
    LocationsScreen::showCode(screen, QStringLiteral("Велк Парк"), {.code = QStringLiteral("715604")});
    gallery::waitUntil([] { return false; }, 300);
});
