// Gallery entries of the reports page over the stand-in: loading, no access,
// a refusal, a dimmed reload, the sales tab with and without the extended
// part and without a previous period, and a picked range.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/reports_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kReportsLocation = QStringLiteral("loc-center");
const QString kReportsPath = QStringLiteral("/api/pos/loc-center/reports");

RosterUser owner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser owner()
{
    return owner({QStringLiteral("reports.view")});
}

// A day of a café: every part of the sales tab.
QByteArray salesOfADay(bool extended, bool previous)
{
    QByteArray body =
        R"({"sales":{"revenue":1845600000,"orderCount":142,"averageCheck":12997183,)"
        R"("byPaymentMethod":[{"method":"cash","amount":1020000000},)"
        R"({"method":"card_terminal","amount":705600000},{"method":"payme","amount":120000000}],)"
        R"("byChannel":[{"channel":"pos","gross":1605600000,"net":1605600000,"orders":128,)"
        R"("commissionPercent":0},{"channel":"wolt","label":"Wolt","gross":240000000,)"
        R"("net":192000000,"orders":14,"commissionPercent":20}],)"
        R"("byEmployee":[{"name":"Тимур Юсупов","revenue":1120000000,"orders":88,)"
        R"("tips":4500000,"commission":22400000},{"name":"Азиза Каримова",)"
        R"("revenue":725600000,"orders":54,"tips":0,"commission":0}],)"
        R"("promotions":[{"name":"Завтрак: латте и круассан","revenue":160000000,"quantity":40}]})";
    if (extended) {
        body += R"(,"extended":{"overview":{"current":{"revenue":1845600000,"orders":142,)"
                R"("averageCheck":12997183,"guests":236,"perGuest":7820339,"discounts":46200000})";
        if (previous)
            body += R"(,"previous":{"revenue":1710000000,"orders":150,"averageCheck":11400000,)"
                    R"("guests":236,"perGuest":7245763,"discounts":38000000})";
        body += R"(},"employees":[{"name":"Тимур Юсупов","averageCheck":12727273,"guests":140,)"
                R"("discounts":31000000}]})";
    }
    return body + "}";
}

ReportsScreen *openReports(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {},
                           RosterUser user = owner(), bool settle = true)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kReportsLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kReportsLocation));
    QCoro::waitFor(sync::OfflineStore::instance().sync());
    auto *page = new ReportsScreen(ServiceClient(kReportsLocation), std::move(user));
    stage.navigator->push(page);
    if (settle)
        gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

void serve(standin::StandIn &service, QByteArray body)
{
    service.script("GET", kReportsPath, {.body = std::move(body)});
}

} // namespace

VELK_GALLERY_ENTRY("reports", "loading", [](gallery::Stage &stage) {
    openReports(
        stage, [](standin::StandIn &service) { service.script("GET", kReportsPath, {.hang = true}); },
        owner(), false);
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("reports", "no-access", [](gallery::Stage &stage) {
    openReports(stage, {}, owner({QStringLiteral("stock.manage")}));
});

VELK_GALLERY_ENTRY("reports", "refused", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) {
        service.script("GET", kReportsPath, {.status = 403, .body = R"({"message":"Отчёты точки закрыты"})"});
    });
});

VELK_GALLERY_ENTRY("reports", "offline", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("reports", "reloading", [](gallery::Stage &stage) {
    standin::StandIn *held = nullptr;
    auto *page = openReports(stage, [&held](standin::StandIn &service) {
        held = &service;
        service.script("GET", kReportsPath, {.body = salesOfADay(true, true), .times = 1});
    });
    held->script("GET", kReportsPath, {.hang = true});
    page->load();
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("reports", "sales", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, true)); });
});

VELK_GALLERY_ENTRY("reports", "sales-older-server", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(false, false)); });
});

VELK_GALLERY_ENTRY("reports", "sales-no-previous", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, false)); });
});

VELK_GALLERY_ENTRY("reports", "picked-range", [](gallery::Stage &stage) {
    auto *page =
        openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, true)); });
    page->chooseDays({QDate(2026, 12, 1), QDate(2026, 12, 5)});
    gallery::waitUntil([page] { return !page->isLoading(); });
});
