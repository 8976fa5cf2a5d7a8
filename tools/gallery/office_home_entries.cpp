// Gallery entries of the office home over the stand-in's demo location, its
// menu synced: the owner, the cashier (shift open and closed, three unread
// messages), the waiter and the cook; a search keeping one group, a search
// without matches, the exit question, and the narrow layout.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "office/ui/cabinet_screen.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QLineEdit>
#include <QWidget>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;

namespace {

// Shows the home on data that comes through the app's own HTTP client and offline store, not on
// values set by hand. Each entry picks a user and whether shifts are open, hands both to openHome,
// and may then type a search or ask to close. The order inside openHome matters: the HTTP identity
// is set before the store starts, shifts open before the sync, and the screen is built after it.
// That identity and the store are shared by the whole process, so openHome sets the address, token
// and location again for each entry.
const QString kHomeLocation = QStringLiteral("loc-center");

const RosterUser kHomeOwner{.id = QStringLiteral("u-owner"),
                            .name = QStringLiteral("Азиза Каримова"),
                            .role = QStringLiteral("owner"),
                            .permissions = {QStringLiteral("order.pay"), QStringLiteral("refund.unlinked"),
                                            QStringLiteral("shift.manage"), QStringLiteral("cash.manage"),
                                            QStringLiteral("menu.manage"), QStringLiteral("settings.manage"),
                                            QStringLiteral("locations.manage"),
                                            QStringLiteral("floor.manage"), QStringLiteral("device.exit")},
                            .accessTypes = {QStringLiteral("office"), QStringLiteral("till")}};
// The three permissions here are also among the owner's, but access is to the till alone, so the
// home is built for someone without the office.
const RosterUser kHomeCashier{.id = QStringLiteral("u-cashier"),
                              .name = QStringLiteral("Тимур Юсупов"),
                              .role = QStringLiteral("cashier"),
                              .permissions = {QStringLiteral("order.pay"), QStringLiteral("shift.manage"),
                                              QStringLiteral("cash.manage")},
                              .accessTypes = {QStringLiteral("till")}};
const RosterUser kHomeWaiter{.id = QStringLiteral("u-waiter"),
                             .name = QStringLiteral("Нигора Саидова"),
                             .role = QStringLiteral("waiter"),
                             .permissions = {QStringLiteral("order.pay_to_waiter")},
                             .accessTypes = {QStringLiteral("waiter")}};
// Permissions are left out, so the list is empty: this is the case of a user who has access to one
// place and no rights at all.
const RosterUser kHomeCook{.id = QStringLiteral("u-cook"),
                           .name = QStringLiteral("Дильшод Рахимов"),
                           .role = QStringLiteral("cook"),
                           .accessTypes = {QStringLiteral("kds")}};

// The home for the user over the demo location, once the store has synced
// and the user's messages and personal shift have come.
CabinetScreen *openHome(gallery::Stage &stage, const RosterUser &user, bool shiftOpen = false)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The address is read after listen() and both identity values are set before the store starts,
    // because its first requests already need them.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kHomeLocation));
    QCoro::waitFor(OfflineStore::instance().start(kHomeLocation));
    // Two separate shifts are opened: the personal one of the user shown, and the cash shift,
    // which is opened in the owner's name even when the home is the cashier's.
    if (shiftOpen) {
        QCoro::waitFor(ShiftRequests(kHomeLocation).clockIn(user.id));
        QCoro::waitFor(OfflineStore::instance().shift().open(QStringLiteral("u-owner"), 100000));
    }
    // Runs after the shifts are opened and before the screen exists, so the home starts from a
    // store that has already synced.
    QCoro::waitFor(OfflineStore::instance().sync());
    auto *home = new CabinetScreen(ServiceClient(kHomeLocation), user);
    stage.navigator->push(home);
    // Waits until both requests have reached the service. The messages path spells out the
    // location id, so a change of kHomeLocation has to be made here as well, or the count stays at
    // zero.
    gallery::waitUntil([service] {
        return service->count("GET", QStringLiteral("/api/staff/summary")) > 0 &&
               service->count("GET", QStringLiteral("/api/pos/loc-center/messages")) > 0;
    });
    // The condition is false every time, so this is a plain pause: a counted request does not mean
    // that its answer is already on the screen.
    gallery::waitUntil([] { return false; }, 300);
    return home;
}

void search(CabinetScreen *home, const QString &query)
{
    // Goes through the field's own editor, so the home hears of the query as it would of typed
    // text; the pause after it gives the filter time to act.
    home->searchField()->editor()->setText(query);
    gallery::waitUntil([] { return false; }, 200);
}

} // namespace

VELK_GALLERY_ENTRY("cabinet", "owner", [](gallery::Stage &stage) { openHome(stage, kHomeOwner, true); });
VELK_GALLERY_ENTRY("cabinet", "cashier-shift-closed",
                   [](gallery::Stage &stage) { openHome(stage, kHomeCashier); });
VELK_GALLERY_ENTRY("cabinet", "cashier-shift-open",
                   [](gallery::Stage &stage) { openHome(stage, kHomeCashier, true); });
VELK_GALLERY_ENTRY("cabinet", "waiter", [](gallery::Stage &stage) { openHome(stage, kHomeWaiter); });
VELK_GALLERY_ENTRY("cabinet", "kitchen", [](gallery::Stage &stage) { openHome(stage, kHomeCook); });
VELK_GALLERY_ENTRY("cabinet", "search-one-group", [](gallery::Stage &stage) {
    search(openHome(stage, kHomeOwner, true), QStringLiteral("касса"));
});
VELK_GALLERY_ENTRY("cabinet", "search-tiles", [](gallery::Stage &stage) {
    search(openHome(stage, kHomeOwner, true), QStringLiteral("чек"));
});
VELK_GALLERY_ENTRY("cabinet", "no-matches",
                   [](gallery::Stage &stage) { search(openHome(stage, kHomeOwner), QStringLiteral("ъъъ")); });
VELK_GALLERY_ENTRY("cabinet", "exit-question", [](gallery::Stage &stage) {
    CabinetScreen *home = openHome(stage, kHomeOwner);
    home->confirmClose();
    gallery::waitUntil([] { return false; }, 300);
});
VELK_GALLERY_ENTRY("cabinet", "compact", [](gallery::Stage &stage) {
    // The window is narrowed before the home is built, so the page gets the narrow width from its
    // first layout; the height stays that of the stage.
    stage.window->resize(400, stage.size.height());
    openHome(stage, kHomeCashier, true);
});
