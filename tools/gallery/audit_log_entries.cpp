// Gallery entries of the audit log over the stand-in: alarming and plain
// rows, the pager, an empty period, no access and a failure.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/audit_log_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kAuditGalleryLocation = QStringLiteral("loc-center");

// The role here is manager, in spite of the function's name, and reports.view is the permission
// that opens the log. The no-access entry shows the same person as an owner without that
// permission.
RosterUser auditGalleryOwner()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("manager"),
            .permissions = {QStringLiteral("reports.view")},
            .accessTypes = {QStringLiteral("office")}};
}

// A busy evening: refunds and cancellations among cash operations and shifts.
QByteArray auditEvening(int page, int pages)
{
    // One JSON array put together from adjacent literals, newest row first. Discounts appear
    // twice, 25 percent marked alarming and 10 percent not, so the mark must be taken from the row
    // and cannot be derived from the action. The detail fields differ from row to row, which shows
    // the screen coping with a missing reason or number.
    const QByteArray rows =
        R"([{"actionLabel":"Возврат","by":"Тимур Юсупов","at":"2026-12-17T16:42:00.000Z","alarming":true,)"
        R"("detail":{"amount":-150000,"number":1042,"reason":"Гость передумал"}},)"
        R"({"actionLabel":"Внесение в кассу","by":"Азиза Каримова","at":"2026-12-17T16:05:00.000Z",)"
        R"("alarming":false,"detail":{"amount":20000000}},)"
        R"({"actionLabel":"Скидка","by":"Дилноза Рахимова","at":"2026-12-17T15:31:00.000Z","alarming":true,)"
        R"("detail":{"discount":4500000,"percent":25,"number":1038}},)"
        R"({"actionLabel":"Удаление позиции после кухни","by":"Дилноза Рахимова",)"
        R"("at":"2026-12-17T14:12:00.000Z","alarming":true,"detail":{"quantity":2,"number":1031,)"
        R"("reason":"Ошибка официанта"}},)"
        R"({"actionLabel":"Скидка","by":"Тимур Юсупов","at":"2026-12-17T12:48:00.000Z","alarming":false,)"
        R"("detail":{"discount":1200000,"percent":10,"number":1019}},)"
        R"({"actionLabel":"Изъятие из кассы","by":"Азиза Каримова","at":"2026-12-17T10:00:00.000Z",)"
        R"("alarming":false,"detail":{"amount":50000000,"reason":"Инкассация"}},)"
        R"({"actionLabel":"Открытие смены","by":"Тимур Юсупов","at":"2026-12-17T03:55:00.000Z",)"
        R"("alarming":false,"detail":{"amount":30000000}}])";
    // Only the numbers change with the arguments: page 2 of 3 gives the same seven rows followed
    // by "page":2,"pages":3.
    return R"({"rows":)" + rows + R"(,"page":)" + QByteArray::number(page) + R"(,"pages":)" +
           QByteArray::number(pages) + "}";
}

// Common path of all entries: the answer is scripted first, then the client and the store are set
// up, and the screen is pushed last, so its first load meets the scripted answer.
AuditLogScreen *openAudit(gallery::Stage &stage, int status, QByteArray body,
                          RosterUser user = auditGalleryOwner())
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // Status 200 with an empty body means no script, and the service answers by itself, as in the
    // no-access entry. The error entry passes 502 with an empty body and is scripted, because the
    // status alone is enough.
    if (status != 200 || !body.isEmpty())
        service->script("GET", QStringLiteral("/api/pos/loc-center/audit-log"),
                        {.status = status, .body = std::move(body)});
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kAuditGalleryLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kAuditGalleryLocation));
    QCoro::waitFor(sync::OfflineStore::instance().sync());
    auto *page = new AuditLogScreen(ServiceClient(kAuditGalleryLocation), std::move(user));
    stage.navigator->push(page);
    // Waits for the end of loading and not for rows, since the same helper serves the entries that
    // end empty, refused or failed.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("audit-log", "rows",
                   [](gallery::Stage &stage) { openAudit(stage, 200, auditEvening(1, 1)); });
// Page 2 of 3 is a middle page, with a page to go to on either side.
VELK_GALLERY_ENTRY("audit-log", "pager",
                   [](gallery::Stage &stage) { openAudit(stage, 200, auditEvening(2, 3)); });
VELK_GALLERY_ENTRY("audit-log", "empty",
                   [](gallery::Stage &stage) { openAudit(stage, 200, R"({"rows":[],"page":1,"pages":1})"); });
VELK_GALLERY_ENTRY("audit-log", "no-access", [](gallery::Stage &stage) {
    openAudit(stage, 200, {},
              {.id = QStringLiteral("u-owner"),
               .name = QStringLiteral("Азиза Каримова"),
               .role = QStringLiteral("owner"),
               .permissions = {},
               .accessTypes = {QStringLiteral("office")}});
});
VELK_GALLERY_ENTRY("audit-log", "error", [](gallery::Stage &stage) { openAudit(stage, 502, {}); });
