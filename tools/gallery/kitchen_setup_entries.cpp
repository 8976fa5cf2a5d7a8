// Gallery entries of the kitchen set-up pages over the stand-in's demo
// location: the station list (one station, three with every badge, none, no
// access), the station form (new, editing a network and a spooler station,
// no queues installed, the delete question) and the products by station
// (the groups, no access, an empty menu).
#include "fixed_spooler.h"
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/navigator.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kitchen/ui/kitchen_stations_screen.h"
#include "kitchen/ui/menu_stations_screen.h"
#include "kitchen/ui/station_form.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QPointer>

using namespace velk;
using namespace velk::core;
using namespace velk::kitchen;
using namespace velk::sync;

namespace {

// The scripted products path and the locationId of each station repeat this id as plain text, so
// it cannot be changed here alone.
const QString kKitchenLocation = QStringLiteral("loc-center");

RosterUser kitchenManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser kitchenManager()
{
    // Holds the permissions of both page families. Each no-access entry passes one of the two: the
    // station list gets menu.manage without settings.manage, and the products by station get the
    // reverse.
    return kitchenManager({QStringLiteral("settings.manage"), QStringLiteral("menu.manage")});
}

// A station with no printer at all: the address and the queue name are present but empty. The
// callers fill in just what their state needs.
standin::Json station(const char *id, const char *name)
{
    return {{"id", id},        {"locationId", "loc-center"}, {"name", name},
            {"printerIp", ""}, {"printerPort", 9100},        {"windowsPrinter", ""}};
}

// The order matters, because the form entries pick a station by index: 0 is the network printer
// with a duplicate and a backup, 1 prints through a spooler queue, and 2 has no printer and is the
// one the delete question is asked about.
standin::Json threeStations()
{
    standin::Json grill = station("ks-grill", "Гриль");
    grill["printerIp"] = "192.168.1.60";
    grill["duplicatePrinterIp"] = "192.168.1.61";
    grill["duplicatePrinterPort"] = 9100;
    grill["backupPrinterIp"] = "192.168.1.62";
    grill["backupPrinterPort"] = 9100;
    grill["combinedTicket"] = true;
    standin::Json salads = station("ks-salads", "Салаты");
    // The same text as the first name in kGalleryQueues. The form-spooler entry installs a list
    // without it to get a stored queue that the spooler no longer knows.
    salads["windowsPrinter"] = "EPSON TM-T20III";
    standin::Json bar = station("ks-bar", "Бар");
    bar["combinedTicket"] = true;
    return standin::Json::array({grill, salads, bar});
}

// The demo location's store with these stations, synced with a stand-in
// that lives with the stage.
standin::StandIn *serveKitchen(gallery::Stage &stage, const standin::Json &stations)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // Replaces the demo location's own stations. It has to happen before the sync below, or the
    // store would read the old ones.
    service->state()["kitchenStations"] = stations;
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kKitchenLocation));
    // QCoro::waitFor runs an event loop until the task ends, so both steps are over before a page
    // is created. The location is started first, then synced against the address and token set
    // just above.
    QCoro::waitFor(OfflineStore::instance().start(kKitchenLocation));
    QCoro::waitFor(OfflineStore::instance().syncNow());
    return service;
}

// Pushes the page without waiting on it, since serveKitchen has already synced the store. The
// event rounds in main, before the picture is taken, give it time to settle.
KitchenStationsScreen *openStations(gallery::Stage &stage, const standin::Json &stations,
                                    RosterUser user = kitchenManager())
{
    serveKitchen(stage, stations);
    auto *page = new KitchenStationsScreen(ServiceClient(kKitchenLocation), std::move(user));
    stage.navigator->push(page);
    return page;
}

// Puts the fixed queue list in place first, so it is there before the form can ask for printers.
// An index opens that stored station and nullopt a new one. The result can be null, and callers
// check it before use.
StationForm *openStationForm(gallery::Stage &stage, std::optional<qsizetype> index, QStringList queues)
{
    gallery::FixedSpooler::install(std::move(queues));
    KitchenStationsScreen *page = openStations(stage, threeStations());
    page->open(index);
    // The sample page and the station list already make a depth of 2, so anything above that is
    // the form's page.
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
    auto *form = stage.navigator->top()->findChild<StationForm *>();
    // The test for null makes the wait end at once when no form was found, instead of reading
    // through the pointer. Otherwise it lasts until the printers have been read; an empty list
    // counts as read, because the optional then holds a value.
    gallery::waitUntil([form] { return !form || form->draft().printers.has_value(); });
    return form;
}

MenuStationsScreen *openMenuStations(gallery::Stage &stage, const char *answer,
                                     RosterUser user = kitchenManager())
{
    standin::StandIn *service = serveKitchen(stage, threeStations());
    if (answer)
        service->script("GET", QStringLiteral("/api/pos/loc-center/products"), {.body = answer});
    auto *page =
        new MenuStationsScreen(ServiceClient(kKitchenLocation), std::move(user), cabinetL().stations);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

const QStringList kGalleryQueues = {QStringLiteral("EPSON TM-T20III"), QStringLiteral("XP-80C (кухня)")};

} // namespace

// A single station without a printer, the plainest row the list can have.
VELK_GALLERY_ENTRY("stations", "one", [](gallery::Stage &stage) {
    openStations(stage, standin::Json::array({station("ks-hot", "Горячий цех")}));
});

VELK_GALLERY_ENTRY("stations", "three", [](gallery::Stage &stage) { openStations(stage, threeStations()); });

VELK_GALLERY_ENTRY("stations", "empty",
                   [](gallery::Stage &stage) { openStations(stage, standin::Json::array()); });

// The stations are served as in the full list, so the missing settings.manage is the only
// difference.
VELK_GALLERY_ENTRY("stations", "no-access", [](gallery::Stage &stage) {
    openStations(stage, threeStations(), kitchenManager({QStringLiteral("menu.manage")}));
});

// No index, so the form starts from a new station while both queues are on offer.
VELK_GALLERY_ENTRY("stations", "form-new",
                   [](gallery::Stage &stage) { openStationForm(stage, std::nullopt, kGalleryQueues); });

VELK_GALLERY_ENTRY("stations", "form-network",
                   [](gallery::Stage &stage) { openStationForm(stage, 0, kGalleryQueues); });

// The stored queue is gone from the spooler: it is offered after the others.
VELK_GALLERY_ENTRY("stations", "form-spooler", [](gallery::Stage &stage) {
    // Station 1 stores EPSON TM-T20III, and the installed list holds the other name alone.
    openStationForm(stage, 1, {QStringLiteral("XP-80C (кухня)")});
});

// The spooler answers with an empty list, which still ends the wait in openStationForm. The click
// on the first mode chip comes after that, once the form knows there are no queues.
VELK_GALLERY_ENTRY("stations", "form-no-queues", [](gallery::Stage &stage) {
    if (StationForm *form = openStationForm(stage, std::nullopt, {}))
        form->modeChips()->chips()[0]->click();
});

// The question opens over the form, one level above the depth of 3 that the form itself gives,
// hence the wait for more than 3.
VELK_GALLERY_ENTRY("stations", "delete-question", [](gallery::Stage &stage) {
    if (StationForm *form = openStationForm(stage, 2, kGalleryQueues))
        form->askDelete();
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 3; });
});

VELK_GALLERY_ENTRY("menu-stations", "groups",
                   [](gallery::Stage &stage) { openMenuStations(stage, nullptr); });

VELK_GALLERY_ENTRY("menu-stations", "no-access", [](gallery::Stage &stage) {
    openMenuStations(stage, nullptr, kitchenManager({QStringLiteral("settings.manage")}));
});

// Only the products are empty; the three stations are still synced into the store.
VELK_GALLERY_ENTRY("menu-stations", "empty",
                   [](gallery::Stage &stage) { openMenuStations(stage, R"({"products":[]})"); });
