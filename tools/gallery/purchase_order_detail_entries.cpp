// Gallery entries of a purchase order's page over the stand-in's demo
// location (an order in each status, loading, a failed load), its cancel
// question, its invoice and receive dialogs (the narrow forms are the same
// entries rendered below 460 wide), and the best-before pieces.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/stock_expiry_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/pick_office_date.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/expiry_reason_chip.h"
#include "office/ui/purchase_order_detail_screen.h"
#include "office/ui/purchase_receive_dialog.h"
#include "standin.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kDetailLocation = QStringLiteral("loc-center");

RosterUser detailBuyer()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = QStringList{QStringLiteral("suppliers.manage")},
            .accessTypes = QStringList{QStringLiteral("office")}};
}

// Runs prepare before the page exists, so that a scripted answer or an outage is already in place
// for the page's first request.
PurchaseOrderDetailScreen *openOrder(gallery::Stage &stage, const QString &id,
                                     const std::function<void(standin::StandIn &)> &prepare = {})
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The default is an empty std::function, and calling one throws std::bad_function_call.
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kDetailLocation));
    auto *page = new PurchaseOrderDetailScreen(ServiceClient(kDetailLocation), detailBuyer(), id);
    stage.navigator->push(page);
    // Either outcome ends the wait. With the order alone as the condition, the error entry would
    // wait for something that never comes.
    gallery::waitUntil([page] { return page->order().has_value() || page->errorText().has_value(); });
    return page;
}

// Runs a step of the page and waits for the question or dialog it opens.
void openOver(gallery::Stage &stage, const std::function<void()> &step)
{
    // Read before the step: a step that pushes at once would otherwise be counted in, and the
    // depth could not exceed it. From depth 1 the wait ends at 2.
    const int depth = stage.navigator->depth();
    step();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
}

} // namespace

VELK_GALLERY_ENTRY("purchase-order", "draft",
                   [](gallery::Stage &stage) { openOrder(stage, QStringLiteral("po-4")); });
VELK_GALLERY_ENTRY("purchase-order", "ordered",
                   [](gallery::Stage &stage) { openOrder(stage, QStringLiteral("po-3")); });
VELK_GALLERY_ENTRY("purchase-order", "received",
                   [](gallery::Stage &stage) { openOrder(stage, QStringLiteral("po-2")); });
VELK_GALLERY_ENTRY("purchase-order", "cancelled",
                   [](gallery::Stage &stage) { openOrder(stage, QStringLiteral("po-1")); });

// Does not go through openOrder, whose wait needs an order or an error; a request left hanging
// brings neither.
VELK_GALLERY_ENTRY("purchase-order", "loading", [](gallery::Stage &stage) {
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The path spells out the location, so it has to change together with kDetailLocation.
    service->script("GET", QStringLiteral("/api/pos/loc-center/purchase-orders"), {.hang = true});
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kDetailLocation));
    stage.navigator->push(
        new PurchaseOrderDetailScreen(ServiceClient(kDetailLocation), detailBuyer(), QStringLiteral("po-4")));
    // The condition is never true, so the event loop runs for the whole limit of 200 while the
    // page stays in its loading state.
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("purchase-order", "error", [](gallery::Stage &stage) {
    openOrder(stage, QStringLiteral("po-4"), [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("purchase-order", "cancel-question", [](gallery::Stage &stage) {
    PurchaseOrderDetailScreen *page = openOrder(stage, QStringLiteral("po-3"));
    openOver(stage, [page] { page->cancelOrder(); });
});

VELK_GALLERY_ENTRY("purchase-order", "invoice", [](gallery::Stage &stage) {
    PurchaseOrderDetailScreen *page = openOrder(stage, QStringLiteral("po-2"));
    openOver(stage, [page] { page->editInvoice(); });
});

VELK_GALLERY_ENTRY("purchase-order", "receive", [](gallery::Stage &stage) {
    PurchaseOrderDetailScreen *page = openOrder(stage, QStringLiteral("po-4"));
    openOver(stage, [page] { page->receive(); });
    // findChild gives null when the top page holds no such dialog, so this lookup has to follow
    // openOver's wait.
    auto *dialog = stage.navigator->top()->findChild<PurchaseReceiveDialog *>();
    dialog->expiryField(0)->setValue(QDate(2027, 3, 5));
});

VELK_GALLERY_ENTRY("purchase-order", "receive-error", [](gallery::Stage &stage) {
    PurchaseOrderDetailScreen *page = openOrder(stage, QStringLiteral("po-4"));
    openOver(stage, [page] { page->receive(); });
    auto *dialog = stage.navigator->top()->findChild<PurchaseReceiveDialog *>();
    // Index 1 is the second line, so po-4 must keep at least two lines for this entry.
    dialog->quantityEdit(1)->clear();
    dialog->saveButton()->click();
    gallery::waitUntil([] { return false; }, 100);
});

namespace {

// The best-before pieces on a plain page: the field with and without a
// day, the reason chip under an empty note and under one that has it.
void showExpiryPieces(gallery::Stage &stage, std::optional<QDate> day, const QString &note)
{
    auto *page = new QWidget;
    // A plain child QWidget does not paint its own background by default; whatever lies behind
    // would show through.
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new ExpiryDateField(day, {}, true, page));
    column->addWidget(new ExpiryDateField(day, {}, false, page));
    auto *edit = new QPlainTextEdit(note, page);
    edit->setFixedHeight(80);
    column->addWidget(edit);
    // The alignment keeps the chip at its own width instead of the column's, on the side where the
    // text starts, which is the right in a right-to-left language.
    column->addWidget(new ExpiryReasonChip(edit, page), 0, Qt::AlignLeading);
    column->addStretch(1);
    stage.navigator->push(page);
    gallery::waitUntil([] { return false; }, 50);
}

} // namespace

VELK_GALLERY_ENTRY("expiry-date-field", "empty-chip-on",
                   [](gallery::Stage &stage) { showExpiryPieces(stage, std::nullopt, QString()); });
VELK_GALLERY_ENTRY("expiry-date-field", "set-chip-off", [](gallery::Stage &stage) {
    // The note already begins with the reason, in the language shown.
    showExpiryPieces(stage, QDate(2026, 3, 5), stockExpiryL().expiredReason);
});

VELK_GALLERY_ENTRY("office-date-picker", "picker", [](gallery::Stage &stage) {
    pickOfficeDate(stage.navigator->top(), stockExpiryL().bestBefore, QDate(2026, 6, 10), QDate(2025, 1, 1),
                   QDate(2036, 1, 1));
    gallery::waitUntil([] { return false; }, 100);
});
