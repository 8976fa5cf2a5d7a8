// Gallery entries of the payroll pages over the stand-in's demo location:
// the month wide and narrow with a negative balance, a search that matches
// nobody, a month without staff, no access and a failed load; one
// employee's month with every kind of entry and with none; the entry form
// with the till switch on.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/toggle_switch.h"
#include "office/ui/payroll_detail_screen.h"
#include "office/ui/payroll_entry_form.h"
#include "office/ui/payroll_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kPayrollLocation = QStringLiteral("loc-center");
const QString kPayrollPath = QStringLiteral("/api/pos/loc-center/payroll");

RosterUser payrollOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser payrollOwner()
{
    return payrollOwner({QStringLiteral("payroll.manage")});
}

// The demo's month, with the waiter paid ahead of what she earned.
void demoMonth(standin::StandIn &service)
{
    service.addPastShift();
    service.addPayrollDemo();
    standin::Json &payroll = service.state()["store"]["loc-center"]["payroll"];
    payroll.push_back(
        {{"id", "pay-gallery-1"},
         {"userId", "u-waiter"},
         {"kind", "payout"},
         {"amount", 150000000},
         {"periodMonth",
          QDateTime::currentDateTimeUtc().addSecs(18000).toString(Qt::ISODate).left(7).toStdString()},
         {"note", "За прошлый месяц"},
         {"fromCash", false},
         {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
         {"createdByName", "Азиза Каримова"}});
}

PayrollScreen *openPayroll(gallery::Stage &stage,
                           const std::function<void(standin::StandIn &)> &prepare = demoMonth,
                           RosterUser user = payrollOwner())
{
    // The demo's figures are the service's own month: the page's clock is set to it.
    stage.clock->setNow(QDateTime::currentDateTimeUtc());
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPayrollLocation));
    sync::OfflineStore &store = sync::OfflineStore::instance();
    QCoro::waitFor(store.start(kPayrollLocation));
    QCoro::waitFor(store.syncNow()); // the menu's currency
    if (prepare)
        prepare(*service);
    auto *page = new PayrollScreen(ServiceClient(kPayrollLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

PayrollDetailScreen *openDetail(gallery::Stage &stage, PayrollScreen *page, int row)
{
    page->open(row);
    gallery::waitUntil(
        [&stage] { return qobject_cast<PayrollDetailScreen *>(stage.navigator->top()) != nullptr; });
    return qobject_cast<PayrollDetailScreen *>(stage.navigator->top());
}

} // namespace

VELK_GALLERY_ENTRY("payroll", "month", [](gallery::Stage &stage) { openPayroll(stage); });

// Below 760 the table keeps accrued, paid and to pay, without the currency.
VELK_GALLERY_ENTRY("payroll", "month-narrow", [](gallery::Stage &stage) {
    stage.window->resize(720, 800);
    openPayroll(stage);
});

VELK_GALLERY_ENTRY("payroll", "no-match", [](gallery::Stage &stage) {
    PayrollScreen *page = openPayroll(stage);
    page->listBody()->searchField()->editor()->setText(QStringLiteral("Жасур"));
});

VELK_GALLERY_ENTRY("payroll", "empty", [](gallery::Stage &stage) {
    openPayroll(stage, [](standin::StandIn &service) {
        service.script("GET", kPayrollPath, {.body = R"({"rows":[],"entries":[]})"});
    });
});

VELK_GALLERY_ENTRY("payroll", "no-access", [](gallery::Stage &stage) {
    openPayroll(stage, {}, payrollOwner({QStringLiteral("staff.manage")}));
});

VELK_GALLERY_ENTRY("payroll", "error", [](gallery::Stage &stage) {
    openPayroll(stage, [](standin::StandIn &service) { service.setDown(true); });
});

// The cashier: a bonus, a fine and an advance paid from yesterday's shift.
VELK_GALLERY_ENTRY("payroll", "detail", [](gallery::Stage &stage) {
    PayrollDetailScreen *detail = openDetail(stage, openPayroll(stage), 1);
    (void)detail;
});

// The cook: hours only, no entries.
VELK_GALLERY_ENTRY("payroll", "detail-empty",
                   [](gallery::Stage &stage) { openDetail(stage, openPayroll(stage), 2); });

VELK_GALLERY_ENTRY("payroll", "form", [](gallery::Stage &stage) {
    PayrollDetailScreen *detail = openDetail(stage, openPayroll(stage), 1);
    detail->add();
    gallery::waitUntil(
        [&stage] { return stage.navigator->top()->findChild<PayrollEntryForm *>() != nullptr; });
    auto *form = stage.navigator->top()->findChild<PayrollEntryForm *>();
    form->amountEdit()->setText(QStringLiteral("250 000"));
    form->fromCashSwitch()->click();
    form->noteEdit()->setPlainText(QStringLiteral("Аванс за первую половину месяца"));
});
