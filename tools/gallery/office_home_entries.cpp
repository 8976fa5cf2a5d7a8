// Gallery entries of the office home over the stand-in's demo location, its
// menu synced: the owner's page with every button the location offers, and a
// cashier's with the till's.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/office_home_page.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;

namespace {

const QString kHomeLocation = QStringLiteral("loc-center");

void openHome(gallery::Stage &stage, RosterUser user)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kHomeLocation));
    QCoro::waitFor(OfflineStore::instance().start(kHomeLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    auto *home = new OfficeHomePage(kHomeLocation, std::move(user));
    stage.navigator->push(home);
    gallery::waitUntil([home] { return home->width() > 100; }, 1000);
}

} // namespace

VELK_GALLERY_ENTRY("office-home", "owner", [](gallery::Stage &stage) {
    openHome(stage,
             RosterUser{.id = QStringLiteral("u-owner"),
                        .name = QStringLiteral("Азиза Каримова"),
                        .role = QStringLiteral("owner"),
                        .permissions = {QStringLiteral("order.pay"), QStringLiteral("menu.manage"),
                                        QStringLiteral("settings.manage"), QStringLiteral("floor.manage")},
                        .accessTypes = {QStringLiteral("office"), QStringLiteral("till")}});
});

VELK_GALLERY_ENTRY("office-home", "cashier", [](gallery::Stage &stage) {
    openHome(stage, RosterUser{.id = QStringLiteral("u-cashier"),
                               .name = QStringLiteral("Тимур Юсупов"),
                               .role = QStringLiteral("cashier"),
                               .permissions = {QStringLiteral("order.pay"), QStringLiteral("shift.manage"),
                                               QStringLiteral("cash.manage")},
                               .accessTypes = {QStringLiteral("till")}});
});
