// Gallery entries of the transfers over the stand-in's demo locations: the
// list with transfers awaiting acceptance, its two empty texts, no access and
// a failed load; a new transfer with a line above what is on hand and its
// problem, and with its items failing to load; a transfer at its source and
// at its destination, received with short lines, cancelled; the accept
// dialog with its error and the cancel question.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/transfers_l.h"
#include "kit/navigator.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/new_transfer_screen.h"
#include "office/ui/transfer_accept_dialog.h"
#include "office/ui/transfer_detail_screen.h"
#include "office/ui/transfer_line_row.h"
#include "office/ui/transfers_screen.h"
#include "standin.h"

#include "kit/kit_button.h"

#include <QLabel>
#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The token and every page's client use this id, and the path below repeats it, so both must
// change together.
const QString kTransfersLocation = QStringLiteral("loc-center");
const QString kTransfersApi = QStringLiteral("/api/pos/loc-center/transfers");

// Rights are passed in so that the no-access entry can show the same user without stock.manage.
RosterUser stockUser(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser stockUser()
{
    return stockUser({QStringLiteral("stock.manage")});
}

// An empty prepare is skipped. Otherwise it runs before the shared HTTP identity is given this
// service's address, so scripted answers and the down state are in place before a page can ask for
// anything.
void serve(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kTransfersLocation));
}

// The user is a parameter for the no-access entry alone; the other list entries take the default.
TransfersScreen *openList(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {},
                          RosterUser user = stockUser())
{
    serve(stage, prepare);
    auto *page =
        new TransfersScreen(ServiceClient(kTransfersLocation), std::move(user), i18n::transfersL().title);
    stage.navigator->push(page);
    // Both conditions hold after a failed load too, which lets the error entry finish.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

// The locations text is spliced into the body as it is, so it must be a complete JSON array: "[]"
// gives "transfers":[],"locations":[] followed by the current location. Starting from a QByteArray
// is what makes the plus signs join text, since two plain char pointers cannot be added.
void emptyList(standin::StandIn &service, const char *locations)
{
    service.script("GET", kTransfersApi,
                   {.body = QByteArray(R"({"transfers":[],"locations":)") + locations +
                            R"(,"here":{"id":"loc-center","name":"Велк Центр"}})"});
}

// The page gets its possible destinations through the constructor, here a single one, and loads
// only the items itself.
NewTransferScreen *openNew(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {})
{
    serve(stage, prepare);
    auto *page =
        new NewTransferScreen(ServiceClient(kTransfersLocation), stockUser(), QStringLiteral("Велк Центр"),
                              Json::parse(R"([{"id":"loc-park","name":"Велк Парк"}])"));
    stage.navigator->push(page);
    // Either outcome ends the wait; without the loadError half, the items-failed entry would never
    // satisfy it.
    gallery::waitUntil([page] { return page->items().has_value() || page->loadError().has_value(); });
    return page;
}

// Every transfer entry opens with the same location and user, so the id alone decides which side
// and state are shown.
TransferDetailScreen *openTransfer(gallery::Stage &stage, const QString &id)
{
    serve(stage, {});
    auto *page = new TransferDetailScreen(ServiceClient(kTransfersLocation), stockUser(), id);
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->transfer().has_value() || page->errorText().has_value(); });
    return page;
}

// Runs a step of the page and waits for the question or dialog it opens.
void openOver(gallery::Stage &stage, const std::function<void()> &step)
{
    // The depth is taken before the step, since the step may open its dialog at once. From a depth
    // of 2 the wait ends at 3; read afterwards, it could already be 3 and the wait would look for
    // 4.
    const int depth = stage.navigator->depth();
    step();
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
}

} // namespace

VELK_GALLERY_ENTRY("transfers", "list", [](gallery::Stage &stage) { openList(stage); });

// One other location exists but there are no transfers; the next entry empties the locations too,
// which brings up the other empty text.
VELK_GALLERY_ENTRY("transfers", "empty", [](gallery::Stage &stage) {
    openList(stage, [](standin::StandIn &service) {
        emptyList(service, R"([{"id":"loc-park","name":"Велк Парк"}])");
    });
});

VELK_GALLERY_ENTRY("transfers", "no-other-locations", [](gallery::Stage &stage) {
    openList(stage, [](standin::StandIn &service) { emptyList(service, "[]"); });
});

VELK_GALLERY_ENTRY("transfers", "no-access", [](gallery::Stage &stage) {
    openList(stage, {}, stockUser({QStringLiteral("suppliers.manage")}));
});

// Takes the whole service down instead of scripting one answer.
VELK_GALLERY_ENTRY("transfers", "error", [](gallery::Stage &stage) {
    openList(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("new-transfer", "excess", [](gallery::Stage &stage) {
    NewTransferScreen *page = openNew(stage);
    page->noteEditor()->setText(QStringLiteral("К вечерней смене"));
    page->addItem(QStringLiteral("st-flour"));
    page->addItem(QStringLiteral("st-sugar"));
    // Insert puts the text in at the cursor and runs it through the field's validator, much as
    // typing would, while setText would replace the content without reporting an edit by the user.
    const auto type = [](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->insert(text);
    };
    // Rows are addressed by position, so they follow the order of the addItem calls: flour first,
    // then sugar. The quantity is written with a decimal comma and means twelve and a half.
    type(page->lineRows()[0]->quantity()->editor(), QStringLiteral("12,5"));
    type(page->lineRows()[1]->quantity()->editor(), QStringLiteral("10"));
    page->save();
    // Waits for the attempt to be registered, not for the page to close, since the entry is there
    // to show the problem on the open form.
    gallery::waitUntil([page] { return page->wasTried(); });
});

// The items are read from the transfers path, so failing that one request is enough to give the
// page its loadError.
VELK_GALLERY_ENTRY("new-transfer", "items-failed", [](gallery::Stage &stage) {
    openNew(stage, [](standin::StandIn &service) {
        service.script("GET", kTransfersApi, {.status = 500, .body = "{}"});
    });
});

VELK_GALLERY_ENTRY("transfer", "destination",
                   [](gallery::Stage &stage) { openTransfer(stage, QStringLiteral("tr-9")); });
VELK_GALLERY_ENTRY("transfer", "source",
                   [](gallery::Stage &stage) { openTransfer(stage, QStringLiteral("tr-20")); });
VELK_GALLERY_ENTRY("transfer", "received",
                   [](gallery::Stage &stage) { openTransfer(stage, QStringLiteral("tr-3")); });
VELK_GALLERY_ENTRY("transfer", "cancelled",
                   [](gallery::Stage &stage) { openTransfer(stage, QStringLiteral("tr-4")); });

// The transfer needs at least two lines, as the dialog's fields 0 and 1 are both used. The first
// gets a quantity and the second is cleared, so saving ends in the error label instead of an
// acceptance.
VELK_GALLERY_ENTRY("transfer", "accept-error", [](gallery::Stage &stage) {
    TransferDetailScreen *page = openTransfer(stage, QStringLiteral("tr-5"));
    openOver(stage, [page] { page->accept(); });
    // The lookup needs no wait of its own, because openOver returns only after the navigator has
    // grown deeper.
    auto *dialog = stage.navigator->top()->findChild<TransferAcceptDialog *>();
    dialog->receivedEdit(0)->setText(QStringLiteral("12"));
    dialog->receivedEdit(1)->clear();
    dialog->saveButton()->click();
    gallery::waitUntil([dialog] { return dialog->errorLabel()->isVisible(); });
});

// Uses the transfer seen from its source. The question is left unanswered, so nothing is
// cancelled.
VELK_GALLERY_ENTRY("transfer", "cancel-question", [](gallery::Stage &stage) {
    TransferDetailScreen *page = openTransfer(stage, QStringLiteral("tr-20"));
    openOver(stage, [page] { page->cancelTransfer(); });
});
