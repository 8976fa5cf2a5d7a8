// Gallery entries of the weekly shift schedule over the stand-in's demo
// location, in the week of Monday 7 December 2026 with Wednesday as today:
// an overnight shift, a day of three shifts and one with a note; the page
// while it loads again; a location without staff; a user without the
// right; the shift dialog of an overnight shift; a phone's width.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/schedule_load.h"
#include "office/ui/schedule_screen.h"
#include "office/ui/shift_dialog.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kScheduleLocation = QStringLiteral("loc-center");

RosterUser scheduleManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("manager"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

void planShift(standin::StandIn &service, const char *id, const char *userId, const char *startAt,
               const char *endAt, const char *note = nullptr)
{
    service.state()["store"]["loc-center"]["schedule"].push_back({{"id", id},
                                                                  {"userId", userId},
                                                                  {"startAt", startAt},
                                                                  {"endAt", endAt},
                                                                  {"note", note ? Json(note) : Json()}});
}

// Sets up clock, service, HTTP identity and offline store, and then the shifts, all before
// openSchedule() creates the page. `prepare` runs last, so it sees the finished week and can
// change it or script other answers.
standin::StandIn *startScheduleService(gallery::Stage &stage,
                                       const std::function<void(standin::StandIn &)> &prepare)
{
    // 9 December 2026 is a Wednesday, so the week shown starts on Monday the 7th. At 07:00 UTC
    // shift g-5, from 04:00 to 13:00, is under way.
    stage.clock->setNow(QDateTime(QDate(2026, 12, 9), QTime(7, 0), Qt::UTC));
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kScheduleLocation));
    // Blocks until the store has started for this location, so the page never opens ahead of it.
    QCoro::waitFor(sync::OfflineStore::instance().start(kScheduleLocation));
    service->state()["store"]["loc-center"]["schedule"] = Json::array();
    // Runs from 17:00 on the 7th to 01:00 on the 8th, eight hours across midnight. The dialog
    // entry looks it up under its starting day, as "u-cashier:2026-12-07".
    planShift(*service, "g-1", "u-cashier", "2026-12-07T17:00:00.000Z", "2026-12-08T01:00:00.000Z");
    // g-2, g-3 and g-4 give one person three shifts on the 8th, 03–07, 08–11 and 12–17, with an
    // hour free between them.
    planShift(*service, "g-2", "u-waiter", "2026-12-08T03:00:00.000Z", "2026-12-08T07:00:00.000Z");
    planShift(*service, "g-3", "u-waiter", "2026-12-08T08:00:00.000Z", "2026-12-08T11:00:00.000Z",
              "Подменяет Дильшода");
    planShift(*service, "g-4", "u-waiter", "2026-12-08T12:00:00.000Z", "2026-12-08T17:00:00.000Z");
    planShift(*service, "g-5", "u-cook", "2026-12-09T04:00:00.000Z", "2026-12-09T13:00:00.000Z");
    planShift(*service, "g-6", "u-cashier", "2026-12-11T04:00:00.000Z", "2026-12-11T13:00:00.000Z");
    // The default argument is an empty function, and calling one of those would throw.
    if (prepare)
        prepare(*service);
    return service;
}

ScheduleScreen *openSchedule(gallery::Stage &stage,
                             const std::function<void(standin::StandIn &)> &prepare = {},
                             RosterUser user = scheduleManager({QStringLiteral("staff.manage")}))
{
    startScheduleService(stage, prepare);
    auto *page = new ScheduleScreen(ServiceClient(kScheduleLocation), std::move(user));
    stage.navigator->push(page);
    // Waits for the view and the load alike, so callers get a page that has settled and may start
    // a second load or open a dialog at once.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->load()->isBusy(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("schedule", "week", [](gallery::Stage &stage) { openSchedule(stage); });

VELK_GALLERY_ENTRY("schedule", "busy", [](gallery::Stage &stage) {
    ScheduleScreen *page = openSchedule(stage);
    // The next answer never comes: the grid stays dimmed under the spinner.
    auto *service = stage.window->findChild<standin::StandIn *>();
    service->script("GET", QStringLiteral("/api/pos/loc-center/schedule"), {.hang = true});
    page->load()->load();
    // Waits for the load to begin, not to end: with the request hanging, an end would not come.
    gallery::waitUntil([page] { return page->load()->isBusy(); });
});

VELK_GALLERY_ENTRY("schedule", "no-staff", [](gallery::Stage &stage) {
    // Passed as `prepare`, the script is in place before the page sends its first request.
    openSchedule(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/schedule"),
                       {.body = R"({"staff": [], "shifts": []})"});
    });
});

VELK_GALLERY_ENTRY("schedule", "no-right", [](gallery::Stage &stage) {
    // The empty braces skip `prepare`; the user differs from the default one in permissions alone.
    openSchedule(stage, {}, scheduleManager({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("schedule", "overnight-dialog", [](gallery::Stage &stage) {
    ScheduleScreen *page = openSchedule(stage);
    const QList<Json> staff = page->load()->staff().value_or(QList<Json>());
    const QList<Json> shifts = page->load()->byUserDay().value(QStringLiteral("u-cashier:2026-12-07"));
    if (staff.size() > 1 && !shifts.isEmpty())
        page->edit(staff[1], QStringLiteral("2026-12-07"), shifts.first());
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<ShiftDialog *>() != nullptr; });
});

VELK_GALLERY_ENTRY("schedule", "phone", [](gallery::Stage &stage) {
    stage.window->resize(420, 800);
    openSchedule(stage);
});
