// Gallery entries of the timesheet and the expenses register over the
// stand-in's demo location: a day with open, closed and overnight entries,
// an empty day, a failed load and both forms; the register wide and
// narrow, empty, without the right, with a search that finds nothing, and
// its dialog for a new and an existing expense with the delete question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/cabinet_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/office_dialog_button_row.h"
#include "office/ui/attendance_entry_form.h"
#include "office/ui/attendance_row.h"
#include "office/ui/attendance_screen.h"
#include "office/ui/expense_dialog.h"
#include "office/ui/expenses_screen.h"
#include "office/ui/new_attendance_form.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The token, the store and the pages' clients all take this id. The scripted expenses path and the
// attendance record below spell it out again, so a change has to reach them too.
const QString kSheetLocation = QStringLiteral("loc-center");

// The rights are a parameter so that an entry can show the same owner with one of them missing.
RosterUser sheetOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser sheetOwner()
{
    // The timesheet entries always use this pair; the register's no-access entry passes a list
    // without expenses.manage instead.
    return sheetOwner({QStringLiteral("staff.manage"), QStringLiteral("expenses.manage")});
}

// The demo's times are the service's own: the pages' clock is set to them.
standin::StandIn *startSheetService(gallery::Stage &stage,
                                    const std::function<void(standin::StandIn &)> &prepare)
{
    stage.clock->setNow(QDateTime::currentDateTimeUtc());
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // ServiceClient is given only a location, so the address and token must be in the shared HTTP
    // identity before the store or a page sends its first request.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kSheetLocation));
    sync::OfflineStore &store = sync::OfflineStore::instance();
    // waitFor runs an event loop until the task ends, so the start is complete before the sync
    // begins and the sync before the page is built.
    QCoro::waitFor(store.start(kSheetLocation));
    QCoro::waitFor(store.syncNow()); // the menu's currency
    // The demo records go in after the sync, and prepare comes last: it can add to them or script
    // an answer over them, and a scripted failure cannot disturb the sync above.
    service->addTimesheetDemo();
    if (prepare)
        prepare(*service);
    return service;
}

// Opens the page on today and then moves it by days: -1, the default, is yesterday, 0 stays on
// today and 1 is tomorrow.
AttendanceScreen *openSheet(gallery::Stage &stage,
                            const std::function<void(standin::StandIn &)> &prepare = {}, int days = -1)
{
    startSheetService(stage, prepare);
    auto *page = new AttendanceScreen(ServiceClient(kSheetLocation), sheetOwner());
    stage.navigator->push(page);
    // A failed load also ends the "loading" state, so the error entry gets past this wait. The add
    // button is awaited as well because new-entry calls add() straight after.
    gallery::waitUntil([page] { return page->showing() != u"loading" && page->addButton()->isActive(); });
    // Any nonzero count moves the page, negative ones included. The second wait keeps the entry
    // from being shown while the other day is still loading.
    if (days) {
        page->moveDays(days);
        gallery::waitUntil([page] { return page->showing() != u"loading"; });
    }
    return page;
}

// Yesterday: a closed day shift, a night that ended this morning, and one
// still open.
void openOnYesterday(standin::StandIn &service)
{
    // Appends only the open entry to the attendance list, so it has to run after addTimesheetDemo,
    // as prepare does. The date follows the real calendar: run on a Wednesday, it gives Tuesday at
    // 11:40. That is local time, and the text carries no zone suffix. The null clockedOutAt is
    // what leaves the entry open.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    service.state()["store"]["org"]["attendance"].push_back(
        {{"id", "att-gallery-1"},
         {"userId", "u-owner"},
         {"locationId", "loc-center"},
         {"clockedInAt", QDateTime(yesterday, QTime(11, 40)).toString(Qt::ISODateWithMs).toStdString()},
         {"clockedOutAt", nullptr}});
}

// Returns once the first load has settled, so callers can open a row or type a search at once.
ExpensesScreen *openRegister(gallery::Stage &stage,
                             const std::function<void(standin::StandIn &)> &prepare = {},
                             RosterUser user = sheetOwner())
{
    startSheetService(stage, prepare);
    auto *page = new ExpensesScreen(ServiceClient(kSheetLocation), std::move(user), cabinetL().expenses);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->busy(); });
    return page;
}

// An empty row opens the dialog for a new expense, a number the one at that index. The page must
// have finished loading, which openRegister sees to.
ExpenseDialog *openExpense(gallery::Stage &stage, ExpensesScreen *page, std::optional<int> row)
{
    page->open(row);
    // The dialog is looked up as a child of whatever is on top of the navigator; findChild gives
    // null until it is there, and callers use the result without checking it.
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<ExpenseDialog *>() != nullptr; });
    return stage.navigator->top()->findChild<ExpenseDialog *>();
}

} // namespace

VELK_GALLERY_ENTRY("timesheet", "day", [](gallery::Stage &stage) { openSheet(stage, openOnYesterday); });

VELK_GALLERY_ENTRY("timesheet", "today", [](gallery::Stage &stage) { openSheet(stage, {}, 0); });

// Tomorrow lies past the time the clock was set to, which gives a day without entries.
VELK_GALLERY_ENTRY("timesheet", "empty-day", [](gallery::Stage &stage) { openSheet(stage, {}, 1); });

// The 500 is scripted before the page exists, so its very first load fails; with 0 days there is
// no move afterwards.
VELK_GALLERY_ENTRY("timesheet", "error", [](gallery::Stage &stage) {
    openSheet(
        stage,
        [](standin::StandIn &service) {
            service.script("GET", QStringLiteral("/api/staff/attendance"), {.status = 500});
        },
        0);
});

VELK_GALLERY_ENTRY("timesheet", "new-entry", [](gallery::Stage &stage) {
    AttendanceScreen *page = openSheet(stage, {}, 0);
    page->add();
    gallery::waitUntil(
        [&stage] { return stage.navigator->top()->findChild<NewAttendanceForm *>() != nullptr; });
});

// Uses the default of one day back and no extra record, so row 0 has to come from the demo's own
// entries for yesterday.
VELK_GALLERY_ENTRY("timesheet", "edit-entry", [](gallery::Stage &stage) {
    AttendanceScreen *page = openSheet(stage);
    page->edit(0);
    gallery::waitUntil(
        [&stage] { return stage.navigator->top()->findChild<AttendanceEntryForm *>() != nullptr; });
});

VELK_GALLERY_ENTRY("expenses", "register", [](gallery::Stage &stage) { openRegister(stage); });

// Resized before the page is created, so it is laid out at 560 from the start.
VELK_GALLERY_ENTRY("expenses", "narrow", [](gallery::Stage &stage) {
    stage.window->resize(560, 800);
    openRegister(stage);
});

// The scripted body stands in for the demo's expenses for this one request.
VELK_GALLERY_ENTRY("expenses", "empty", [](gallery::Stage &stage) {
    openRegister(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/expenses"), {.body = R"({"expenses":[]})"});
    });
});

VELK_GALLERY_ENTRY("expenses", "no-access", [](gallery::Stage &stage) {
    openRegister(stage, {}, sheetOwner({QStringLiteral("staff.manage")}));
});

// The text is set after the load, so it is the search that leaves nothing to show, not an empty
// register.
VELK_GALLERY_ENTRY("expenses", "no-match", [](gallery::Stage &stage) {
    ExpensesScreen *page = openRegister(stage);
    page->listBody()->searchField()->editor()->setText(QStringLiteral("Склад"));
});

// The fields are filled but not saved, so the dialog stays open with the entered values.
VELK_GALLERY_ENTRY("expenses", "new", [](gallery::Stage &stage) {
    ExpenseDialog *dialog = openExpense(stage, openRegister(stage), std::nullopt);
    dialog->categoryEdit()->setText(QStringLiteral("Ремонт"));
    dialog->amountEdit()->setText(QStringLiteral("250000"));
});

VELK_GALLERY_ENTRY("expenses", "existing", [](gallery::Stage &stage) {
    ExpensesScreen *page = openRegister(stage);
    openExpense(stage, page, 0);
});

// The wait is the reverse of openExpense's: it ends when the top of the navigator no longer holds
// the dialog, that is, when the question covers it.
VELK_GALLERY_ENTRY("expenses", "delete-question", [](gallery::Stage &stage) {
    ExpensesScreen *page = openRegister(stage);
    ExpenseDialog *dialog = openExpense(stage, page, 0);
    dialog->buttons()->deleteButton()->click();
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<ExpenseDialog *>() == nullptr; });
});
