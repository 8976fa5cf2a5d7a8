// Gallery entries of the suppliers page over the stand-in's demo location:
// the list, an empty one, no access, a failed load, the dialog for a new and
// an existing supplier, and the delete question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office_dialog_button_row.h"
#include "office/ui/suppliers_screen.h"
#include "standin.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Both the token and the page's ServiceClient are built from this id, so the two can't drift
// apart. The path scripted in the "empty" entry repeats it as a literal and must change with it.
const QString kSuppliersLocation = QStringLiteral("loc-center");

RosterUser supplierManager(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser supplierManager()
{
    return supplierManager({QStringLiteral("suppliers.manage")});
}

SuppliersScreen *openSuppliers(gallery::Stage &stage,
                               const std::function<void(standin::StandIn &)> &prepare = {},
                               RosterUser user = supplierManager())
{
    // Allocated on the heap and handed the window, because it has to go on answering requests
    // after this function returns.
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (prepare)
        prepare(*service);
    // The client below is given just the location, so the base address and the token must already
    // be in the shared identity when the page starts loading.
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kSuppliersLocation));
    auto *page =
        new SuppliersScreen(ServiceClient(kSuppliersLocation), std::move(user), QStringLiteral("Поставщики"));
    stage.navigator->push(page);
    // The condition names no outcome, so a list, an empty page and a failed load can each end the
    // wait.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isBusy(); });
    return page;
}

// A null index opens the form for a new supplier, and 0 opens it for the first one. The page must
// have finished loading, which openSuppliers waits for.
void openDialog(gallery::Stage &stage, SuppliersScreen *page, std::optional<qsizetype> index)
{
    page->openForm(index);
    // The suppliers page is itself one level of the navigator, so a depth above 1 means the dialog
    // has been pushed.
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 1; });
}

} // namespace

VELK_GALLERY_ENTRY("suppliers", "list", [](gallery::Stage &stage) { openSuppliers(stage); });

VELK_GALLERY_ENTRY("suppliers", "empty", [](gallery::Stage &stage) {
    openSuppliers(stage, [](standin::StandIn &service) {
        service.script("GET", QStringLiteral("/api/pos/loc-center/suppliers"),
                       {.body = R"({"suppliers":[]})"});
    });
});

VELK_GALLERY_ENTRY("suppliers", "no-access", [](gallery::Stage &stage) {
    // The token is issued as in the other entries. What differs is the user handed to the page,
    // who holds stock.manage in place of suppliers.manage.
    openSuppliers(stage, {}, supplierManager({QStringLiteral("stock.manage")}));
});

VELK_GALLERY_ENTRY("suppliers", "error", [](gallery::Stage &stage) {
    // Set through prepare, so the service is already down at the page's first load.
    openSuppliers(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("suppliers", "dialog-new",
                   [](gallery::Stage &stage) { openDialog(stage, openSuppliers(stage), std::nullopt); });

VELK_GALLERY_ENTRY("suppliers", "dialog-existing",
                   [](gallery::Stage &stage) { openDialog(stage, openSuppliers(stage), 0); });

VELK_GALLERY_ENTRY("suppliers", "delete-question", [](gallery::Stage &stage) {
    SuppliersScreen *page = openSuppliers(stage);
    openDialog(stage, page, 0);
    QWidget *dialog = stage.navigator->top()->findChild<QWidget *>(QStringLiteral("supplierButtons"));
    // qobject_cast gives null for a null pointer as well as for a widget of another class, so one
    // test covers both lookups.
    if (auto *buttons = qobject_cast<kit::OfficeDialogButtonRow *>(dialog))
        buttons->deleteButton()->click();
    // Three levels are expected by now: the page, the dialog and the question over it.
    gallery::waitUntil([&stage] { return stage.navigator->depth() > 2; });
});
