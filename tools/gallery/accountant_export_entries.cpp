// Gallery entries of the accountant export over the stand-in: the form with
// two locations, busy on one sheet, without payroll, and without access.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/accountant_export_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kExportGalleryLocation = QStringLiteral("loc-center");
// The page load and the sheet download are both GETs on this path, so a scripted answer goes to
// whichever asks first.
const QString kExportGalleryPath = QStringLiteral("/api/pos/loc-center/accountant-export");

// Has no permissions at all: the owner role with office access has to be enough for the full page.
RosterUser exportGalleryOwner()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = {},
            .accessTypes = {QStringLiteral("office")}};
}

// Prepares everything an export page needs before it is built: a listening service, the address
// and token of the HTTP client, and a synced store.
standin::StandIn *serveExport(gallery::Stage &stage)
{
    // A child of the window, so it lives as long as the picture needs it and callers do not delete
    // it.
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The address is read after listen(), and address and token are set before the store starts,
    // so that its requests go to this service.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kExportGalleryLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kExportGalleryLocation));
    QCoro::waitFor(sync::OfflineStore::instance().sync());
    return service;
}

AccountantExportScreen *openExport(gallery::Stage &stage, standin::StandIn *service, RosterUser user)
{
    auto *page = new AccountantExportScreen(ServiceClient(kExportGalleryLocation), std::move(user));
    stage.navigator->push(page);
    // Waits in two steps, first for the request to arrive and then for the page to have built its
    // sheet buttons and location chips from the answer.
    gallery::waitUntil([service] { return service->count("GET", kExportGalleryPath) > 0; });
    gallery::waitUntil([page] { return !page->sheetButtons().isEmpty() && page->locationChips(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("accountant-export", "two-locations", [](gallery::Stage &stage) {
    standin::StandIn *service = serveExport(stage);
    openExport(stage, service, exportGalleryOwner());
});
VELK_GALLERY_ENTRY("accountant-export", "busy-sheet", [](gallery::Stage &stage) {
    standin::StandIn *service = serveExport(stage);
    AccountantExportScreen *page = openExport(stage, service, exportGalleryOwner());
    // The sheet's answer is held: the page stays busy for the picture.
    service->script("GET", kExportGalleryPath, {.body = "x", .times = 1, .held = true});
    // The answer is scripted after openExport() has returned. Set earlier, the page's own load
    // would have taken the single held answer and the download would have finished at once.
    page->download(QStringLiteral("sales"));
    gallery::waitUntil([page] { return page->isBusy() && page->sheetSpinner(); });
});
VELK_GALLERY_ENTRY("accountant-export", "no-payroll", [](gallery::Stage &stage) {
    standin::StandIn *service = serveExport(stage);
    // Pushed by hand, because openExport() waits for the location chips while this picture is
    // ready when the payroll note is there.
    auto *page = new AccountantExportScreen(
        ServiceClient(kExportGalleryLocation),
        {.id = QStringLiteral("u-manager"),
         .name = QStringLiteral("Тимур Юсупов"),
         .role = QStringLiteral("manager"),
         .permissions = {QStringLiteral("reports.view"), QStringLiteral("expenses.manage")},
         .accessTypes = {QStringLiteral("office")}});
    stage.navigator->push(page);
    gallery::waitUntil([service] { return service->count("GET", kExportGalleryPath) > 0; });
    // Ready means the note in place of the payroll sheet and exactly 7 sheet buttons. A sheet
    // added to the page changes that number, and this wait would no longer be met.
    gallery::waitUntil([page] { return page->payrollNote() && page->sheetButtons().size() == 7; });
});
VELK_GALLERY_ENTRY("accountant-export", "no-access", [](gallery::Stage &stage) {
    // The service is started although the page is refused, so that the store and the client are in
    // the same state as in the other entries. No request is waited for.
    serveExport(stage);
    stage.navigator->push(new AccountantExportScreen(ServiceClient(kExportGalleryLocation),
                                                     {.id = QStringLiteral("u-cashier"),
                                                      .name = QStringLiteral("Тимур Юсупов"),
                                                      .role = QStringLiteral("cashier"),
                                                      .permissions = {QStringLiteral("order.pay")},
                                                      .accessTypes = {QStringLiteral("till")}}));
});
