// Gallery entries of the two office pages that work from the device's list
// cache: the personal page (an open shift, no pay rate, loading, failed) and
// the guests page (with bonuses and guests who never ordered, no matches,
// the form for a new and an existing guest).
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/cached_list_load.h"
#include "office/ui/customers_screen.h"
#include "office/ui/personal_page_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kHere = QStringLiteral("loc-center");
// Unlike the figures of the report pages, this path has no location in it; the scripted answers
// must use it exactly.
const QString kSummaryPath = QStringLiteral("/api/staff/summary");

RosterUser cashier()
{
    return {.id = QStringLiteral("u-cashier"),
            .name = QStringLiteral("Тимур Юсупов"),
            .role = QStringLiteral("cashier"),
            .accessTypes = {QStringLiteral("till")}};
}

// The demo location's stand-in with the store started and the menu in.
standin::StandIn *startHere(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kHere));
    sync::OfflineStore &store = sync::OfflineStore::instance();
    QCoro::waitFor(store.start(kHere));
    QCoro::waitFor(store.syncNow());
    // Runs only now because the sync above needs a healthy service: taking it down any earlier
    // would make the sync fail as well as the page. An empty function is skipped.
    if (prepare)
        prepare(*service);
    return service;
}

PersonalPageScreen *openPersonal(gallery::Stage &stage,
                                 const std::function<void(standin::StandIn &)> &prepare, bool settled = true)
{
    startHere(stage, prepare);
    auto *page = new PersonalPageScreen(ServiceClient(kHere), cashier());
    stage.navigator->push(page);
    // An entry whose request never gets an answer passes false, as waiting for the page to settle
    // would be pointless there.
    if (settled)
        gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isRefreshing(); });
    return page;
}

// The service lets only those who may view guests list them: the owner.
RosterUser owner()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = {QStringLiteral("guests.view")},
            .accessTypes = {QStringLiteral("office")}};
}

CustomersScreen *openCustomers(gallery::Stage &stage)
{
    startHere(stage, {});
    auto *page = new CustomersScreen(ServiceClient(kHere), owner());
    stage.navigator->push(page);
    // The page may show rows from the cache while a refresh is still running, so both conditions
    // are checked.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->list().isRefreshing(); });
    return page;
}

// The index is a row of the loaded list, so the page must come from openCustomers(), which waits
// for the rows; no index opens the form for a new guest.
void openForm(gallery::Stage &stage, CustomersScreen *page, std::optional<qsizetype> index)
{
    page->openForm(index);
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 1; });
}

} // namespace

VELK_GALLERY_ENTRY("personal-page", "open-shift", [](gallery::Stage &stage) {
    // The payout fits the time worked: 31,250,000 for 125 minutes is 15,000,000 an hour.
    openPersonal(stage, [](standin::StandIn &service) {
        service.script("GET", kSummaryPath,
                       {.body = R"({"openSince":"2026-03-05T04:07:00.000Z","minutes":125,"checks":14,)"
                                R"("revenue":123450000,"tips":5000000,"payout":31250000})"});
    });
});

VELK_GALLERY_ENTRY("personal-page", "no-rate", [](gallery::Stage &stage) {
    // The answer has neither a payout nor an openSince key; leaving the payout out, not setting it
    // to zero, is what stands for a missing rate.
    openPersonal(stage, [](standin::StandIn &service) {
        service.script("GET", kSummaryPath, {.body = R"({"minutes":0,"checks":0,"revenue":0,"tips":0})"});
    });
});

// The request hangs, so the page stays in its loading state, and the final false returns without
// waiting for it.
VELK_GALLERY_ENTRY("personal-page", "loading", [](gallery::Stage &stage) {
    openPersonal(
        stage, [](standin::StandIn &service) { service.script("GET", kSummaryPath, {.hang = true}); }, false);
});

// The service goes down after the store has synced, so only the page's own request fails.
VELK_GALLERY_ENTRY("personal-page", "failed", [](gallery::Stage &stage) {
    openPersonal(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("customers", "list", [](gallery::Stage &stage) { openCustomers(stage); });

VELK_GALLERY_ENTRY("customers", "no-matches", [](gallery::Stage &stage) {
    CustomersScreen *page = openCustomers(stage);
    // The text goes into the search field as if typed, after the list has loaded, so the empty
    // result comes from the search and not from missing rows.
    page->listBody()->searchField()->editor()->setText(QStringLiteral("Зарина"));
});

VELK_GALLERY_ENTRY("customers", "form-new",
                   [](gallery::Stage &stage) { openForm(stage, openCustomers(stage), std::nullopt); });

VELK_GALLERY_ENTRY("customers", "form-existing",
                   [](gallery::Stage &stage) { openForm(stage, openCustomers(stage), 0); });
