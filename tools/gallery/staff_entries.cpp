// Gallery entries of the staff list and card and of the positions page over
// the stand-in's demo location: the lists (one PIN shown), empty, no access,
// a failed load; the position form with its red note and a permission
// without a label; the staff card for a new and an existing employee, with
// the password block and with a refusal on top.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/position_dialog.h"
#include "office/ui/positions_screen.h"
#include "office/ui/staff_dialog.h"
#include "office/ui/staff_screen.h"
#include "standin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kStaffLocation = QStringLiteral("loc-center");

RosterUser staffOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser staffOwner()
{
    return staffOwner({QStringLiteral("staff.manage")});
}

standin::StandIn *startStaffService(gallery::Stage &stage,
                                    const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kStaffLocation));
    return service;
}

StaffScreen *openStaffPage(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {},
                           RosterUser user = staffOwner())
{
    startStaffService(stage, prepare);
    auto *page = new StaffScreen(ServiceClient(kStaffLocation), std::move(user), QStringLiteral("Персонал"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

PositionsScreen *openPositionsPage(gallery::Stage &stage,
                                   const std::function<void(standin::StandIn &)> &prepare = {},
                                   RosterUser user = staffOwner())
{
    startStaffService(stage, prepare);
    auto *page =
        new PositionsScreen(ServiceClient(kStaffLocation), std::move(user), QStringLiteral("Роли доступа"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isBusy(); });
    return page;
}

StaffDialog *openStaffCard(gallery::Stage &stage, StaffScreen *page, std::optional<qsizetype> index)
{
    page->openCard(index);
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<StaffDialog *>() != nullptr; });
    return stage.navigator->top()->findChild<StaffDialog *>();
}

PositionDialog *openPositionForm(gallery::Stage &stage, PositionsScreen *page, std::optional<qsizetype> index)
{
    page->openForm(index);
    gallery::waitUntil([&stage] { return stage.navigator->top()->findChild<PositionDialog *>() != nullptr; });
    return stage.navigator->top()->findChild<PositionDialog *>();
}

} // namespace

VELK_GALLERY_ENTRY("staff", "list", [](gallery::Stage &stage) {
    StaffScreen *page = openStaffPage(stage);
    page->toggleRevealed(QStringLiteral("u-cashier"));
});

VELK_GALLERY_ENTRY("staff", "empty", [](gallery::Stage &stage) {
    openStaffPage(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/staff"), {.body = R"({"staff":[]})"});
    });
});

VELK_GALLERY_ENTRY("staff", "no-access", [](gallery::Stage &stage) {
    openStaffPage(stage, {}, staffOwner({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("staff", "error", [](gallery::Stage &stage) {
    openStaffPage(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("staff", "card-new",
                   [](gallery::Stage &stage) { openStaffCard(stage, openStaffPage(stage), std::nullopt); });

// The owner's card: an office position, so the password block shows.
VELK_GALLERY_ENTRY("staff", "card-existing",
                   [](gallery::Stage &stage) { openStaffCard(stage, openStaffPage(stage), 0); });

// A new administrator whose PIN another employee has: the refusal on top.
VELK_GALLERY_ENTRY("staff", "card-error", [](gallery::Stage &stage) {
    StaffDialog *card = openStaffCard(stage, openStaffPage(stage), std::nullopt);
    card->nameEdit()->setText(QStringLiteral("Сардор Алиев"));
    card->phoneEdit()->setText(QStringLiteral("+998 90 000 00 01"));
    card->pinEdit()->setText(QStringLiteral("2222"));
    const int admin = card->positionBox()->findText(QStringLiteral("Администратор"));
    card->positionBox()->setCurrentIndex(admin);
    emit card->positionBox()->activated(admin);
    card->passwordEdit()->setText(QStringLiteral("secret-1"));
    card->save();
    gallery::waitUntil([card] { return !card->isSaving() && card->errorLabel()->isVisible(); });
});

VELK_GALLERY_ENTRY("positions", "list", [](gallery::Stage &stage) { openPositionsPage(stage); });

VELK_GALLERY_ENTRY("positions", "empty", [](gallery::Stage &stage) {
    openPositionsPage(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/positions"),
                       {.body = R"({"positions":[]})"});
    });
});

VELK_GALLERY_ENTRY("positions", "no-access", [](gallery::Stage &stage) {
    openPositionsPage(stage, {}, staffOwner({QStringLiteral("reports.view")}));
});

VELK_GALLERY_ENTRY("positions", "error", [](gallery::Stage &stage) {
    openPositionsPage(stage, [](standin::StandIn &service) { service.setDown(true); });
});

// A new position named but with no access yet: the red note.
VELK_GALLERY_ENTRY("positions", "form-note", [](gallery::Stage &stage) {
    PositionDialog *form = openPositionForm(stage, openPositionsPage(stage), std::nullopt);
    form->nameEdit()->setText(QStringLiteral("Стажёр"));
});

// The cashier's position with the service's full list: the keys without a
// label of their own stand as they are.
VELK_GALLERY_ENTRY("positions", "form-existing",
                   [](gallery::Stage &stage) { openPositionForm(stage, openPositionsPage(stage), 2); });
