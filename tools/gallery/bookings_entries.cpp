// The reservations (every card kind, empty, offline, the new-booking page
// with a deposit), the walk-in queue (cards, a party's change under way,
// empty, offline, the add dialog) and the stop list (two products stopped,
// a search, no match, no menu), each against a stand-in that lives as long
// as the window.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "floor/bookings/reservations.h"
#include "floor/bookings/waitlist.h"
#include "floor/ui/bookings/booking_card.h"
#include "floor/ui/bookings/reservation_form_page.h"
#include "floor/ui/bookings/reservations_screen.h"
#include "floor/ui/bookings/stop_list_screen.h"
#include "floor/ui/bookings/waitlist_entry_form.h"
#include "floor/ui/bookings/waitlist_screen.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_search_field.h"
#include "kit/press_ink.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <qcoro/qcorotask.h>

using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;

namespace {

const QString kBookingsLocation = QStringLiteral("loc-center");

// Carries stoplist.manage beside the owner role, as the same user also opens the stop list.
const RosterUser kBookingsOwner{.id = QStringLiteral("u-owner"),
                                .name = QStringLiteral("Азиза Каримова"),
                                .role = QStringLiteral("owner"),
                                .permissions = {QStringLiteral("stoplist.manage")}};

using Script = std::function<void(standin::StandIn &)>;

// Starts the service, points the client and the store at it and runs the entry's script last.
// Callers build their screen afterwards, so a script shapes the screen's first load but not the
// sync.
standin::StandIn *startBookings(gallery::Stage &stage, const Script &script = {}, bool withMenu = true)
{
    // Owned by the window; openStopList() relies on this to find it again among the window's
    // children.
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kBookingsLocation));
    QCoro::waitFor(OfflineStore::instance().start(kBookingsLocation));
    // Without the sync the store is started but gets no menu from this service, which the stop
    // list entries use.
    if (withMenu)
        QCoro::waitFor(OfflineStore::instance().sync());
    // Only what this entry's stand-in answers, not a list an earlier run kept.
    OfflineStore::instance().lists().forget(Reservations::kCacheName);
    OfflineStore::instance().lists().forget(Waitlist::kCacheName);
    // Running after the sync lets a script take the service down without failing the setup itself.
    // An empty function is skipped.
    if (script)
        script(*service);
    return service;
}

// Sends a press and a release straight to the widget, for buttons whose ink takes the mouse
// events. Delivery is synchronous, so the tap has been handled when this returns.
void tapInk(QWidget *ink)
{
    const QPointF at = QRectF(ink->rect()).center();
    const QPointF global = ink->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(ink, &press);
    // The set of held buttons is empty here, as the left one is no longer down, while the button
    // that caused the event is still named.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(ink, &release);
}

ReservationsScreen *openReservations(gallery::Stage &stage, const Script &script = {})
{
    startBookings(stage, script);
    auto *screen = new ReservationsScreen(ServiceClient(kBookingsLocation), kBookingsOwner);
    stage.navigator->push(screen);
    // Either rows or a load error ends the wait, so the offline entry does not have to sit it out.
    gallery::waitUntil(
        [screen] { return screen->reservations()->rows() || screen->reservations()->loadError(); });
    return screen;
}

// Every kind of card beside the demo's: parked, seated, any table, a start
// that does not read.
void moreBookings(standin::StandIn &service)
{
    // A reference into the service's live data: the bookings are added after the demo's own, and
    // the screen's next load returns them.
    standin::Json &rows = service.state()["reservations"];
    // Counted from the application's clock and not the system's, so the card stands two hours
    // ahead of whatever time the picture is taken at: 18:00 gives 20:00.
    const std::string start =
        Clock::instance().now().addSecs(2 * 3600).toString(Qt::ISODateWithMs).toStdString();
    rows.push_back({{"id", "res-g1"},
                    {"locationId", "loc-center"},
                    {"kind", "table"},
                    {"status", "seated"},
                    {"guestName", "Ильдар Хасанов"},
                    {"guests", 3},
                    {"tableId", "t-1"},
                    {"startsAt", start}});
    // No table id makes it a booking for any table, and the start is a word instead of a date, so
    // the card has to do without a time.
    rows.push_back({{"id", "res-g2"},
                    {"locationId", "loc-center"},
                    {"kind", "table"},
                    {"guestName", "Севара Ахмедова"},
                    {"guests", 2},
                    {"note", "День рождения, нужен торт"},
                    {"startsAt", "позже"}});
}

WaitlistScreen *openWaitlist(gallery::Stage &stage, const Script &script = {})
{
    // The captures by reference hold because startBookings() calls the script before it returns.
    startBookings(stage, [&](standin::StandIn &service) {
        // The demo's parties joined 125 and 59 minutes before the picture.
        const QDateTime now = Clock::instance().now();
        standin::Json &queue = service.state()["waitlist"];
        // 125 minutes is just over two hours and the 59 below just under one, so the two cards
        // show a wait with and without full hours. Both are set from the same clock reading.
        queue[0]["createdAt"] = now.addSecs(-125 * 60).toString(Qt::ISODateWithMs).toStdString();
        queue[1]["createdAt"] = now.addSecs(-59 * 60).toString(Qt::ISODateWithMs).toStdString();
        // Comes after the times are set, so an entry's script has the last word on the queue.
        if (script)
            script(service);
    });
    auto *screen = new WaitlistScreen(ServiceClient(kBookingsLocation));
    stage.navigator->push(screen);
    gallery::waitUntil([screen] { return screen->waitlist()->rows() || screen->waitlist()->loadError(); });
    return screen;
}

// Opens the stop list with one more product stopped, or with no menu at all when withMenu is
// false.
StopListScreen *openStopList(gallery::Stage &stage, bool withMenu = true)
{
    // The sync is held back here even when a menu is wanted, so that the stop is in place on both
    // sides before the store fetches anything.
    startBookings(stage, {}, false);
    if (withMenu) {
        // Marked in the store and, below, in the service's list for the location. With only one of
        // them changed, the sync that follows would find the two disagreeing.
        OfflineStore::instance().setStopped(QStringLiteral("p-latte"), true);
        auto *service = stage.window->findChild<standin::StandIn *>();
        service->state()["stopList"]["loc-center"].push_back("p-latte");
        QCoro::waitFor(OfflineStore::instance().sync());
    }
    auto *screen = new StopListScreen(ServiceClient(kBookingsLocation), kBookingsOwner);
    stage.navigator->push(screen);
    // The condition never holds, so this is a plain pause up to the limit of 200. It serves the
    // entries with and without a menu alike, as it does not depend on rows appearing.
    gallery::waitUntil([] { return false; }, 200);
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("reservations", "cards",
                   [](gallery::Stage &stage) { openReservations(stage, moreBookings); });

// The scripted answer replaces the demo's bookings, so the list is empty although the service
// still has them.
VELK_GALLERY_ENTRY("reservations", "empty", [](gallery::Stage &stage) {
    openReservations(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/reservations"), {.body = R"({"reservations": []})"});
    });
});

// The service goes down after the store has synced and before the screen is built, so the failure
// shown is that of the bookings list.
VELK_GALLERY_ENTRY("reservations", "offline", [](gallery::Stage &stage) {
    openReservations(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("reservations", "form", [](gallery::Stage &stage) {
    ReservationsScreen *screen = openReservations(stage);
    tapInk(screen->addButton()->ink());
    ReservationFormPage *form = nullptr;
    // The condition also stores the form it finds. If the wait runs out the pointer stays null,
    // and the entry leaves the picture as it is.
    gallery::waitUntil([&] { return (form = stage.window->findChild<ReservationFormPage *>()) != nullptr; });
    if (!form)
        return;
    form->nameEdit()->setText(QStringLiteral("Нодира Каримова"));
    form->phoneEdit()->setText(QStringLiteral("+998 90 123 45 67"));
    form->noteEdit()->setText(QStringLiteral("У окна, детский стул"));
});

VELK_GALLERY_ENTRY("waitlist", "cards", [](gallery::Stage &stage) { openWaitlist(stage); });

VELK_GALLERY_ENTRY("waitlist", "in-flight", [](gallery::Stage &stage) {
    // The change is never answered, which keeps the party's card dimmed for the picture instead of
    // for a moment.
    WaitlistScreen *screen = openWaitlist(stage, [](standin::StandIn &service) {
        service.script("PATCH", QStringLiteral("/api/pos/loc-center/waitlist/wait-seed-1"), {.hang = true});
    });
    if (!screen->cards().isEmpty())
        screen->cards().first()->action(0)->click();
    gallery::waitUntil([screen] { return screen->cards().first()->isDimmed(); });
});

VELK_GALLERY_ENTRY("waitlist", "empty", [](gallery::Stage &stage) {
    openWaitlist(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/waitlist"), {.body = R"({"entries": []})"});
    });
});

// The queue's times are still set first by openWaitlist(); then the service goes down and the load
// ends in an error, which also ends the helper's wait.
VELK_GALLERY_ENTRY("waitlist", "offline", [](gallery::Stage &stage) {
    openWaitlist(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("waitlist", "add", [](gallery::Stage &stage) {
    WaitlistScreen *screen = openWaitlist(stage);
    tapInk(screen->addButton()->ink());
    WaitlistEntryForm *form = nullptr;
    // The dialog is searched for from the window and not from the screen, so it is found wherever
    // in the window it is placed.
    gallery::waitUntil([&] { return (form = stage.window->findChild<WaitlistEntryForm *>()) != nullptr; });
    if (!form)
        return;
    form->nameEdit()->setText(QStringLiteral("Бахтиёр"));
    form->phoneEdit()->setText(QStringLiteral("+998 93 555 00 11"));
    form->plusButton()->click();
});

VELK_GALLERY_ENTRY("stop-list", "two-stopped", [](gallery::Stage &stage) { openStopList(stage); });

// The text goes in after the pause in openStopList(), so the search filters a list that has had
// time to fill.
VELK_GALLERY_ENTRY("stop-list", "query", [](gallery::Stage &stage) {
    StopListScreen *screen = openStopList(stage);
    screen->search()->editor()->setText(QStringLiteral("лимонад"));
});

VELK_GALLERY_ENTRY("stop-list", "no-match", [](gallery::Stage &stage) {
    StopListScreen *screen = openStopList(stage);
    screen->search()->editor()->setText(QStringLiteral("пицца"));
});

// Passing false skips the sync as well as the extra stop, so the screen opens on a store that
// fetched no menu here.
VELK_GALLERY_ENTRY("stop-list", "no-menu", [](gallery::Stage &stage) { openStopList(stage, false); });
