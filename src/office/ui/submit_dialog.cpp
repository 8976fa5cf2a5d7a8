/*
 * Runs the send-then-close cycle for dialogs that make their own request. A subclass builds its
 * content and supplies check(), submit() and snapshot(); save() calls the first two in that order
 * and pops the dialog on success. The busy flag ties it together: it blocks a second save,
 * disables the button and makes the modal refuse to pop.
 */
#include "office/ui/submit_dialog.h"

#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/screen_places.h"
#include "kit/unsaved_guard.h"

#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

SubmitDialog::SubmitDialog(const QString &cancelLabel, const QString &saveLabel, QWidget *parent)
    : QWidget(parent)
{
    m_buttons = new OfficeDialogButtonRow(
        {.cancelLabel = cancelLabel, .onSave = [this] { save(); }, .saveLabel = saveLabel}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    new ScreenPlaces(this);
}

KitButton *SubmitDialog::saveButton() const
{
    return m_buttons->saveButton();
}

void SubmitDialog::setContent(QWidget *content)
{
    layout()->addWidget(new OfficeDialogBody(content, m_buttons, this));
}

// submit() has to turn its failures into false, because an exception would leave this function
// before busy is cleared.
QCoro::Task<> SubmitDialog::save()
{
    if (m_busy || !check())
        co_return;
    QPointer<SubmitDialog> self(this);
    m_busy = true;
    follow();
    const bool taken = co_await submit();
    if (!self)
        co_return;
    // Cleared before the pop below, since the pop guard set in guarded() answers false while the
    // dialog is busy.
    self->m_busy = false;
    self->follow();
    if (taken) {
        if (Navigator *navigator = Navigator::of(self))
            navigator->popFromWith(self.data(), true);
    }
}

void SubmitDialog::follow()
{
    if (KitButton *button = saveButton())
        button->setEnabled(!m_busy);
}

QWidget *SubmitDialog::guarded(SubmitDialog *dialog, QWidget *modal)
{
    QPointer<SubmitDialog> live(dialog);
    // A dialog that is already gone must not hold its modal open, so a null pointer allows the
    // pop.
    Navigator::setPopGuard(modal, [live](const RouteResult &) { return !live || !live->isBusy(); });
    return new UnsavedGuard([live] { return live ? Snapshot(live->snapshot()) : Snapshot(); },
                            [live]() -> QCoro::Task<> {
                                if (live)
                                    co_await live->save();
                            },
                            dialog, modal);
}

} // namespace velk::office
