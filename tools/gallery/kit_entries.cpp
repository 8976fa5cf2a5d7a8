// Gallery entries of the kit: the confirmation, the modal and office dialog,
// the toasts and the busy veil.
#include "gallery.h"

#include "i18n/l.h"
#include "i18n/string_table.h"
#include "i18n/unsaved_l.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/text_block.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"

#include <QVBoxLayout>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::kit;

namespace {

// Puts the kit's dialogs, toasts and busy veil over the stage's sample page, each through its
// navigator. The dialog and toast entries make one opening call and return at once, with empty
// handlers where a button needs one. The busy entries also depend on time: they start a task that
// does not finish and move the test clock to the moment to be shown.
ConfirmRequest missingIngredient()
{
    // Fields left out of the list, such as the cancel label and the danger and light flags, keep
    // their defaults. The pair handed to fmt() supplies Mozzarella under the key "names".
    return {.title = l().missingIngredientTitle,
            .message =
                fmt(l().missingIngredientText, {{QStringLiteral("names"), QStringLiteral("Mozzarella")}}),
            .confirmLabel = l().missingIngredientConfirm};
}

VELK_GALLERY_ENTRY("confirm-action", "plain",
                   [](gallery::Stage &stage) { confirmAction(stage.navigator, missingIngredient()); });

VELK_GALLERY_ENTRY("confirm-action", "danger", [](gallery::Stage &stage) {
    confirmAction(stage.navigator, {.title = unsavedL().discardTitle,
                                    .message = unsavedL().discardMessage,
                                    .confirmLabel = unsavedL().leave,
                                    .cancelLabel = unsavedL().stay,
                                    .danger = true});
});

VELK_GALLERY_ENTRY("confirm-action", "light", [](gallery::Stage &stage) {
    // Changes a single flag on the same request, so any difference from the plain entry comes from
    // the light look.
    ConfirmRequest request = missingIngredient();
    request.light = true;
    confirmAction(stage.navigator, request);
});

VELK_GALLERY_ENTRY("modal", "untitled", [](gallery::Stage &stage) {
    openCenteredModal(
        stage.navigator,
        [](QWidget *modal) {
            auto *body = new QWidget(modal);
            auto *column = new QVBoxLayout(body);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(new TextBlock(l().noPaidReceipts, 16, 400, 1.35, Qt::white, body));
            return body;
        },
        360);
});

// Builds the same form for all three office dialogs, so they differ only in the delete button and
// the width. The text blocks are created without a parent and receive content as theirs when added
// to its layout.
QWidget *officeForm(QWidget *modal, bool withDelete)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // No margins here: the space around the form is left to the dialog body.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new TextBlock(l().textSizeHint, 16, 400, 1.35, QColor::fromRgba(palette::officeText)));
    column->addWidget(
        new TextBlock(l().tileSizeHint, 14, 400, 1.35, QColor::fromRgba(palette::officeSecondary)));
    OfficeDialogActions actions{.cancelLabel = l().cancel, .onSave = [] {}, .saveLabel = l().save};
    // The delete label and its handler are set together; without them the actions keep their
    // defaults.
    if (withDelete) {
        actions.deleteLabel = l().deleteLine;
        actions.onDelete = [] {};
    }
    return new OfficeDialogBody(content, officeDialogButtons(modal, actions), modal);
}

VELK_GALLERY_ENTRY("office-dialog", "plain", [](gallery::Stage &stage) {
    openOfficeDialog(
        stage.navigator, [](QWidget *modal) { return officeForm(modal, false); }, l().screenSettings);
});

VELK_GALLERY_ENTRY("office-dialog", "delete", [](gallery::Stage &stage) {
    openOfficeDialog(
        stage.navigator, [](QWidget *modal) { return officeForm(modal, true); }, l().screenSettings);
});

// Same form as the delete entry, with only maxWidth changed, so the two can be compared side by
// side.
VELK_GALLERY_ENTRY("office-dialog", "delete-wide", [](gallery::Stage &stage) {
    openOfficeDialog(stage.navigator, [](QWidget *modal) { return officeForm(modal, true); },
                     l().screenSettings, {.maxWidth = 480});
});

VELK_GALLERY_ENTRY("toast", "success",
                   [](gallery::Stage &stage) { showVelkToast(stage.navigator, l().sentToKitchen); });

VELK_GALLERY_ENTRY("toast", "info", [](gallery::Stage &stage) {
    showVelkToast(stage.navigator, l().noPaidReceipts, ToastKind::Info);
});

VELK_GALLERY_ENTRY("toast", "warning", [](gallery::Stage &stage) {
    showVelkToast(stage.navigator, l().shiftNotOpenAskManager, ToastKind::Warning);
});

VELK_GALLERY_ENTRY("toast", "error", [](gallery::Stage &stage) {
    showVelkToast(stage.navigator, l().noMenuOffline, ToastKind::Error);
});

VELK_GALLERY_ENTRY("toast", "error-action", [](gallery::Stage &stage) {
    showVelkToast(stage.navigator, l().guestAddFailed, ToastKind::Error,
                  {.actionLabel = l().tryAgain, .onAction = [] {}});
});

// The kind is spelled out although success is what the first toast shows without it, since the
// options come after it in the argument list. QMargins takes left, top, right, bottom: 24 at the
// sides, 0 above and 96 below.
VELK_GALLERY_ENTRY("toast", "margin", [](gallery::Stage &stage) {
    showVelkToast(stage.navigator, l().sentToKitchen, ToastKind::Success,
                  {.margin = QMargins(24, 0, 24, 96)});
});

// Sleeps for the largest int, 2147483647, so the coroutine stays suspended while the entry is on
// show.
QCoro::Task<> endless()
{
    co_await sleepFor(std::numeric_limits<int>::max());
}

// The task is static so that its handle outlives this call; a later busy entry in the same process
// replaces it.
void busy(gallery::Stage &stage, qint64 elapsed)
{
    // The task never ends: the gallery only shows the moment given.
    static QCoro::Task<> running;
    running = runWithBusy(stage.navigator, [] { return endless(); });
    // Advanced only after the task has started, so that elapsed is measured from its start.
    stage.clock->advance(elapsed);
}

// Moves exactly to the veil's delay and follows the constant if it changes. The early entry uses a
// fixed 300, which shows the time before the veil only while the delay is longer than that.
VELK_GALLERY_ENTRY("busy", "veil", [](gallery::Stage &stage) { busy(stage, BusyLayer::kVeilDelayMs); });
VELK_GALLERY_ENTRY("busy", "early", [](gallery::Stage &stage) { busy(stage, 300); });

} // namespace
